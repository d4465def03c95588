// time.log: one printf-style line per event, the tick always last. The file is
// opened by its bare name for each line and closed at once; a log that cannot
// be opened loses the line and nothing else.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "host/tick_counter.h"

inline constexpr char kEventLogFileName[] = "time.log";

namespace event_log_detail {
std::FILE* OpenForAppend();
// Writes `length` bytes, each LF as CR LF (the log's text-mode line ends on
// every build), and closes the file.
void WriteAndClose(std::FILE* file, const char* text, std::size_t length);
}  // namespace event_log_detail

// Appends `format` filled with `values` and, for its final "%lu", the tick
// read at the time of writing.
template <class... Values>
void AppendLogLine(const char* format, Values... values) {
  std::FILE* file = event_log_detail::OpenForAppend();
  if (file == nullptr) return;
  // "%lu" takes an unsigned long: 32-bit on Windows, 64-bit on Linux. The
  // value is the 32-bit tick either way, so both print the same digits.
  const unsigned long tick = ReadTickCount();
  char small[256];
  const int needed = std::snprintf(small, sizeof small, format, values..., tick);
  if (needed < 0) {
    event_log_detail::WriteAndClose(file, "", 0);
    return;
  }
  const auto length = static_cast<std::size_t>(needed);
  if (length < sizeof small) {
    event_log_detail::WriteAndClose(file, small, length);
    return;
  }
  std::string large(length + 1, '\0');  // settings lines have no length limit
  std::snprintf(large.data(), large.size(), format, values..., tick);
  event_log_detail::WriteAndClose(file, large.data(), length);
}
