/*
 * Opens UTF-8-named files by handing them to the wide-path helper.
 */
#include "host/file_open.h"

#include "host/utf8_path_win.h"

namespace hourvane {

// Null when conversion or opening fails, so check before reading.
std::FILE* OpenFileForReading(const char* utf8Path) { return OpenWideForReading(utf8Path); }

}  // namespace hourvane
