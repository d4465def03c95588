// Native builds open files by their UTF-8 names as they are.
#include "host/file_open.h"

namespace hourvane {

std::FILE* OpenFileForReading(const char* utf8Path) { return std::fopen(utf8Path, "rb"); }

}  // namespace hourvane
