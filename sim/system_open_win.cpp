// The Windows tool opens a file by its UTF-8 name through UTF-16, as the
// plug-in does (host/file_open_win.cpp).
#include "host/utf8_path_win.h"
#include "sim/sim_files.h"

namespace hourvane {

std::FILE* OpenOnTheSystem(const char* utf8Path) { return OpenWideForReading(utf8Path); }

}  // namespace hourvane
