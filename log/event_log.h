// time.log: one printf-style line per event, the tick always last. Lines go
// to the installed sink; the plug-in installs a file sink on time.log, which
// opens the file for each line and closes it at once, so a log that cannot be
// opened loses the line and nothing else. A test or a tool installs its own
// sink and receives each line with its tick, with no file at all.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/tick_counter.h"

// Receives one line, without its line end, and the tick it carries.
struct EventLogSink {
  void (*write)(void* context, std::string_view line, std::uint32_t tick) = nullptr;
  void* context = nullptr;
};

// Lines written from now on go to `sink`; a sink without `write` drops them.
// Installed by the script thread before the first line, not while writing.
void InstallEventLogSink(EventLogSink sink);

// A sink that appends each line to the file `path` (which must outlive the
// sink), ending it in CR LF on every build: open, write, close, per line.
EventLogSink FileEventLogSink(const char* path);

// `format` filled with `values` and `tick` for its final "%lu", as the bytes
// of one line (its LF still single).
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

namespace event_log_detail {
void Write(std::string_view line, std::uint32_t tick);
}

// Appends `format` filled with `values` and, for its final "%lu", the tick
// read at the time of writing.
template <class... Values>
void AppendLogLine(const char* format, Values... values) {
  const std::uint32_t tick = ReadTickCount();
  std::string text = FormatLogLine(tick, format, values...);
  if (text.empty()) return;
  if (text.back() == '\n') text.pop_back();
  event_log_detail::Write(text, tick);
}
