// Native builds open a file by its UTF-8 name as it is.
#include "sim/sim_files.h"

namespace hourvane {

std::FILE* OpenOnTheSystem(const char* utf8Path) { return std::fopen(utf8Path, "rb"); }

}  // namespace hourvane
