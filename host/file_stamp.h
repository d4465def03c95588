// Whether a file exists, when it was last written and how long it is, read
// without opening it: the game's GetFileAttributesExW on Windows, the
// simulated file system in native builds. Cheap enough to ask once a second.
#pragma once

#include <cstdint>

namespace hourvane {

struct FileStamp {
  bool exists = false;
  std::uint64_t writeTime = 0;  // in the file system's own units
  std::uint64_t size = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Makes no allocation. A name too long to convert reads as no file.
FileStamp ReadFileStamp(const char* utf8Path);

}  // namespace hourvane
