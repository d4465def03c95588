// Splits a settings file into lines: a line ends at LF, a CR directly before
// the LF goes with it (any other CR stays), a byte 26 ends the file, and the
// last line needs no LF. The file is read in binary so that every build
// splits it the same way. Memory grows with the longest line only.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hourvane {

inline constexpr char kEndOfFileByte = 26;

// How reading ended.
struct SplitStop {
  std::size_t lines = 0;        // lines handed over
  bool atEndOfFileByte = false;  // a byte 26 ended the file
  std::uint64_t offset = 0;     // bytes read before the end: the byte 26's offset, if it was one
};

// Calls onLineFeed(std::size_t offset) for each line feed of `data`, in
// order. Sixteen bytes at a time where the processor has SSE2 (every x86-64
// build): one compare finds every line feed of a block, with no call per line.
template <class OnLineFeed>
void ForEachLineFeed(const char* data, std::size_t size, OnLineFeed&& onLineFeed) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  for (; i + 16 <= size; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lineFeeds)));
    for (; mask != 0; mask &= mask - 1) onLineFeed(i + static_cast<std::size_t>(std::countr_zero(mask)));
  }
#endif
  for (; i < size; ++i) {
    if (data[i] == '\n') onLineFeed(i);
  }
}

// Calls onLine(std::string_view line, std::size_t lineNumber) for each line,
// in order; lineNumber counts from 1. The view points into this function's
// buffers and lives only during the call: a callback that keeps a line
// copies it. Stops at the end, at byte 26, or at a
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
    std::size_t lineStart = 0;
    ForEachLineFeed(chunk, size, [&](std::size_t lf) {
      std::string_view text(chunk + lineStart, lf - lineStart);
      if (!line.empty()) {
        line.append(text);
        text = line;
      }
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      onLine(text, ++lineNumber);
      line.clear();
      lineStart = lf + 1;
    });
    line.append(chunk + lineStart, size - lineStart);
  }
  if (!line.empty()) onLine(std::string_view(line), ++lineNumber);
  stop.lines = lineNumber;
  return stop;
}

}  // namespace hourvane
