// Splits a settings file into lines: a line ends at LF, a CR directly before
// the LF goes with it (any other CR stays), a byte 26 ends the file, and the
// last line needs no LF. The file is read in binary so that every build
// splits it the same way. Memory stays within a read and one line of at most
// kMaxLineBytes, whatever the file.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "settings/always_inline.h"

namespace hourvane {

inline constexpr char kEndOfFileByte = 26;
// The longest line read whole. A file that is one line of gigabytes (a
// corrupted or hostile file) would otherwise take the game's memory with it.
inline constexpr std::size_t kMaxLineBytes = std::size_t{64} * 1024;

// Where the splitter reads its bytes: `read` fills `into` with up to `most`
// bytes from `from` and returns how many; 0 ends the reading (the end, or an
// error the owner of `from` can tell). A file and bytes in memory read alike.
struct ByteSource {
  std::size_t (*read)(void* from, char* into, std::size_t most);
  void* from;
};

inline ByteSource FileBytes(std::FILE* file) {
  return {[](void* from, char* into, std::size_t most) {
            return std::fread(into, 1, most, static_cast<std::FILE*>(from));
          },
          file};
}

// Bytes in memory, handed out from the front.
struct MemoryBytesLeft {
  std::string_view bytes;
};
inline ByteSource MemoryBytes(MemoryBytesLeft& left) {
  return {[](void* from, char* into, std::size_t most) {
            std::string_view& rest = static_cast<MemoryBytesLeft*>(from)->bytes;
            const std::size_t size = rest.size() < most ? rest.size() : most;
            if (size > 0) std::memcpy(into, rest.data(), size);
            rest.remove_prefix(size);
            return size;
          },
          &left};
}

// How reading ended.
struct SplitStop {
  std::size_t lines = 0;         // lines handed over
  std::size_t cutLines = 0;      // lines longer than kMaxLineBytes, handed over cut
  bool atEndOfFileByte = false;  // a byte 26 ended the file
  std::uint64_t offset = 0;      // bytes read before the end: the byte 26's offset, if it was one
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
    for (; mask != 0; mask &= mask - 1)
      onLineFeed(i + static_cast<std::size_t>(std::countr_zero(mask)));
  }
#endif
  for (; i < size; ++i) {
    if (data[i] == '\n') onLineFeed(i);
  }
}

// Calls onLine(std::string_view line, std::size_t lineNumber) for each line,
// in order, or onLine(line, lineNumber, bool cut) when it takes a third
// argument; lineNumber counts from 1. The view points into this function's
// buffers and lives only during the call: a callback that keeps a line
// copies it. Stops at the end, at byte 26, or at a read error. A line that
// lies within one read is handed over in place; only a line that spans reads
// is gathered in a buffer. A line is read up to kMaxLineBytes (its line end
// aside): the rest of a longer one is passed over, and it is handed over cut.
template <class OnLine>
SplitStop ForEachSettingsLine(ByteSource source, OnLine&& onLine) {
  char chunk[1 << 16];
  std::string line;       // a line that spans reads: at most one byte past the limit
  bool overflow = false;  // bytes of that line were passed over
  std::size_t lineNumber = 0;
  SplitStop stop;
  const auto gather = [&](std::string_view part) {
    const std::size_t room = kMaxLineBytes + 1 - line.size();
    if (part.size() > room) overflow = true;
    line.append(part.substr(0, room));
  };
  // Inlined into the line feeds' loop: a call per line would cost more than
  // most lines' own work.
  const auto hand = [&](std::string_view text, bool cut) HOURVANE_ALWAYS_INLINE {
    if (text.size() > kMaxLineBytes) {
      text = text.substr(0, kMaxLineBytes);
      cut = true;
    }
    if (cut) ++stop.cutLines;
    if constexpr (std::is_invocable_v<OnLine&, std::string_view, std::size_t, bool>) {
      onLine(text, ++lineNumber, cut);
    } else {
      onLine(text, ++lineNumber);
    }
  };
  while (!stop.atEndOfFileByte) {
    std::size_t size = source.read(source.from, chunk, sizeof chunk);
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
        gather(text);
        text = line;
      }
      // A CR right before the LF goes with it; one past the limit is no
      // longer there to see, but that line is cut whatever it ended in.
      if (!overflow && !text.empty() && text.back() == '\r') text.remove_suffix(1);
      hand(text, overflow);
      line.clear();
      overflow = false;
      lineStart = lf + 1;
    });
    gather(std::string_view(chunk + lineStart, size - lineStart));
  }
  if (!line.empty()) hand(line, overflow);
  stop.lines = lineNumber;
  return stop;
}

}  // namespace hourvane
