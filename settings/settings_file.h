// Splits a settings file into lines: a line ends at LF, a CR directly before
// the LF goes with it (any other CR stays), a byte 26 ends the file, and the
// last line needs no LF. The file is read in binary so that every build
// splits it the same way. Memory grows with the longest line only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

inline constexpr char kEndOfFileByte = 26;

// How reading ended.
struct SplitStop {
  std::size_t lines = 0;        // lines handed over
  bool atEndOfFileByte = false;  // a byte 26 ended the file
  std::uint64_t offset = 0;     // bytes read before the end: the byte 26's offset, if it was one
};

// Calls onLine(std::string_view line, std::size_t lineNumber) for each line,
// in order; lineNumber counts from 1. Stops at the end, at byte 26, or at a
// read error. A line that lies within one read is handed over in place; only
// a line that spans reads is gathered in a buffer.
template <class OnLine>
SplitStop ForEachSettingsLine(std::FILE* file, OnLine&& onLine) {
  char chunk[1 << 16];
  std::string line;
  std::size_t lineNumber = 0;
  SplitStop stop;
  while (!stop.atEndOfFileByte) {
    std::size_t size = std::fread(chunk, 1, sizeof chunk, file);
    if (size == 0) break;
    if (const void* eof = std::memchr(chunk, kEndOfFileByte, size)) {
      size = static_cast<std::size_t>(static_cast<const char*>(eof) - chunk);
      stop.atEndOfFileByte = true;
    }
    stop.offset += size;
    const char* at = chunk;
    const char* const end = chunk + size;
    while (at < end) {
      const char* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      if (lf == nullptr) {
        line.append(at, end);
        break;
      }
      std::string_view text(at, static_cast<std::size_t>(lf - at));
      if (!line.empty()) {
        line.append(text);
        text = line;
      }
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      onLine(text, ++lineNumber);
      line.clear();
      at = lf + 1;
    }
  }
  if (!line.empty()) onLine(std::string_view(line), ++lineNumber);
  stop.lines = lineNumber;
  return stop;
}
