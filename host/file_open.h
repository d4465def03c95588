// Opening a file named in UTF-8 for binary reading, on every build: Windows'
// fopen takes names in the ANSI code page, so there the name goes through
// UTF-16 instead. "Hourvane.ini" reads the same either way; names with other
// letters, as a player's files may have, open too. One implementation per
// program, chosen at link time: host/file_open_win.cpp in the plug-in, the
// simulated game's sim/sim_files.cpp in the native builds and the tool.
#pragma once

#include <cstdio>
#include <memory>

namespace hourvane {

std::FILE* OpenFileForReading(const char* utf8Path);

// An open file closed by its owner, on every path out.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace hourvane
