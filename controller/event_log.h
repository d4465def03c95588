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

// `format` filled with `values` and `tick` for its final "%lu", as the bytes
// of one line (LF still single).
template <class... Values>
std::string FormatLogLine(unsigned long tick, const char* format, Values... values) {
  // "%lu" takes an unsigned long: 32-bit on Windows, 64-bit on Linux. The
  // value is the 32-bit tick either way, so both print the same digits.
  const int needed = std::snprintf(nullptr, 0, format, values..., tick);
  if (needed <= 0) return {};
  std::string text(static_cast<std::size_t>(needed) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, values..., tick);
  text.pop_back();
  return text;
}

// Appends `format` filled with `values` and, for its final "%lu", the tick
// read at the time of writing.
template <class... Values>
void AppendLogLine(const char* format, Values... values) {
  std::FILE* file = event_log_detail::OpenForAppend();
  if (file == nullptr) return;
  const std::string text = FormatLogLine(ReadTickCount(), format, values...);
  event_log_detail::WriteAndClose(file, text.data(), text.size());
}
