// time.log: one printf-style line per event, the tick always last. Lines go
// to the installed sink; the plug-in installs a file sink on time.log, which
// opens the file for each line and closes it at once (the lines of a settings
// load go through one open, closed when the load is done), so a log that
// cannot be opened loses its lines and nothing else. A test or a tool installs its own
// sink and receives each line with its tick, with no file at all.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/tick_counter.h"

namespace hourvane {

// One line as the log writes it: its text without its line end, the tick it
// carries, its number (lines are numbered from 1 as they are written, for as
// long as the module is loaded: what wrote a line can say which it was), and
// whether a run of lines held it (the lines of a settings load).
struct LogLineWritten {
  std::string_view text;
  std::uint32_t tick;
  std::uint64_t number;
  bool ofARun;
};

// Receives each line. `hold`, when set, is told when a run of lines begins
// (true) and ends (false), so a sink may keep its file open in between.
struct EventLogSink {
  void (*write)(void* context, const LogLineWritten& line) = nullptr;
  void* context = nullptr;
  void (*hold)(void* context, bool begin) = nullptr;
};

// Lines written from now on go to `sink`; a sink without `write` drops them.
// Installed by the script thread before the first line, not while writing.
void InstallEventLogSink(EventLogSink sink);

// A sink that appends each line to the file `path` (which must outlive the
// sink), ending it in CR LF on every build: open, write, close, per line;
// within a held run of lines (EventLogRun), one open for all of them.
EventLogSink FileEventLogSink(const char* path);

// While one lives, the lines written go through one open of the log, which
// closes when it ends: a settings file of many bad lines is logged without
// opening the log for each of them, and no handle outlives the load.
// Runs nest; only the outermost opens and closes.
struct EventLogRun {
  EventLogRun();
  ~EventLogRun();
  EventLogRun(const EventLogRun&) = delete;
  EventLogRun& operator=(const EventLogRun&) = delete;
};

// Appends the line "<message> at <tick>", with the tick read now; returns
// its number.
std::uint64_t AppendLogMessage(std::string_view message);

// The number the next line will have.
std::uint64_t NextLogLineNumber();

}  // namespace hourvane
