// Native builds open files by their UTF-8 names as they are. The simulated
// game can play another program holding a file open without sharing
// (sim/sim_files.h): opening it then fails, as on the game's system.
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "host/file_open.h"
#include "sim/sim_files.h"

namespace hourvane {

namespace {

std::vector<std::string> g_heldFiles;

}  // namespace

void SimHoldFileOpen(std::string_view name, bool held) {
  std::erase(g_heldFiles, name);
  if (held) g_heldFiles.emplace_back(name);
}

std::FILE* OpenFileForReading(const char* utf8Path) {
  if (std::find(g_heldFiles.begin(), g_heldFiles.end(), utf8Path) != g_heldFiles.end()) {
    errno = EACCES;  // what the game's C library makes of a sharing violation
    return nullptr;
  }
  return std::fopen(utf8Path, "rb");
}

}  // namespace hourvane
