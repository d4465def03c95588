// The simulated game's files, on every build: a file opens by its UTF-8 name
// through the system's own call (sim/system_open_*.cpp), unless another
// program holds it open without sharing, when the open fails as on the
// game's system, or the name is served as another file.
#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "host/file_open.h"
#include "sim/sim_files.h"

namespace hourvane {

namespace {

std::vector<std::string> g_heldFiles;
std::vector<std::pair<std::string, std::string>> g_servedFiles;  // name, the file it opens

}  // namespace

void SimHoldFileOpen(std::string_view name, bool held) {
  std::erase(g_heldFiles, name);
  if (held) g_heldFiles.emplace_back(name);
}

void SimServeFile(std::string_view name, std::optional<std::string_view> file) {
  std::erase_if(g_servedFiles, [name](const auto& served) { return served.first == name; });
  if (file) g_servedFiles.emplace_back(name, *file);
}

const std::string* SimServedFile(std::string_view name) {
  for (const auto& [served, file] : g_servedFiles) {
    if (served == name) return &file;
  }
  return nullptr;
}

std::FILE* OpenFileForReading(const char* utf8Path) {
  if (std::find(g_heldFiles.begin(), g_heldFiles.end(), utf8Path) != g_heldFiles.end()) {
    errno = EACCES;  // what the game's C library makes of a sharing violation
    return nullptr;
  }
  const std::string* served = SimServedFile(utf8Path);
  if (served != nullptr && served->empty()) {
    errno = ENOENT;
    return nullptr;
  }
  return OpenOnTheSystem(served != nullptr ? served->c_str() : utf8Path);
}

}  // namespace hourvane
