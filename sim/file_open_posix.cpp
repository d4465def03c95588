// Native builds open files by their UTF-8 names as they are, or from memory
// where the simulation serves the name (sim/sim_files.h).
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "host/file_open.h"
#include "sim/sim_files.h"

namespace hourvane {

namespace {

struct MemoryFile {
  std::string name;
  std::string_view bytes;
};

std::vector<MemoryFile> g_memoryFiles;
std::vector<std::string> g_heldFiles;

}  // namespace

void SimServeFileFromMemory(std::string_view name, std::string_view bytes) {
  for (MemoryFile& file : g_memoryFiles) {
    if (file.name == name) {
      file.bytes = bytes;
      return;
    }
  }
  g_memoryFiles.push_back({std::string(name), bytes});
}

void SimForgetMemoryFiles() { g_memoryFiles.clear(); }

void SimHoldFileOpen(std::string_view name, bool held) {
  std::erase(g_heldFiles, name);
  if (held) g_heldFiles.emplace_back(name);
}

std::FILE* OpenFileForReading(const char* utf8Path) {
  if (std::find(g_heldFiles.begin(), g_heldFiles.end(), utf8Path) != g_heldFiles.end()) {
    errno = EACCES;  // what the game's C library makes of a sharing violation
    return nullptr;
  }
  for (const MemoryFile& file : g_memoryFiles) {
    if (file.name == utf8Path) {
      // Read only: fmemopen's buffer is not written through a "r" stream.
      // An empty file still needs a buffer of its own (a null one would be
      // one fmemopen allocates).
      static char empty[1];
      char* bytes = file.bytes.empty() ? empty : const_cast<char*>(file.bytes.data());
      std::FILE* stream = fmemopen(bytes, file.bytes.size(), "r");
      // The bytes are in memory already: no stdio buffer on top.
      if (stream != nullptr) std::setvbuf(stream, nullptr, _IONBF, 0);
      return stream;
    }
  }
  return std::fopen(utf8Path, "rb");
}

}  // namespace hourvane
