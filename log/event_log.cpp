#include "log/event_log.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace hourvane {

namespace {

EventLogSink g_sink;
int g_runDepth = 0;  // nested EventLogRun objects
std::uint64_t g_nextLine = 1;

// The file sink's run of lines: the log is opened at the run's first line
// (a load that logs nothing leaves no log behind) and kept open to its end.
bool g_holding = false;
std::FILE* g_heldFile = nullptr;
bool g_heldOpenFailed = false;

// Writes `line` with each LF as CR LF, then the line's own CR LF: the log's
// text-mode line ends, on every build.
void WriteLine(std::FILE* file, std::string_view line) {
  const char* at = line.data();
  const char* const end = at + line.size();
  while (at < end) {
    const char* lf =
        static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (lf == nullptr) lf = end;
    std::fwrite(at, 1, static_cast<std::size_t>(lf - at), file);
    if (lf == end) break;
    std::fwrite("\r\n", 1, 2, file);
    at = lf + 1;
  }
  std::fwrite("\r\n", 1, 2, file);
}

void WriteLineToFile(void* context, const LogLineWritten& written) {
  const char* path = static_cast<const char*>(context);
  const std::string_view line = written.text;
  if (g_holding) {
    // A log that cannot be opened for the run loses the run's lines, as it
    // would lose each of them: no open per line behind its back.
    if (g_heldFile == nullptr && !g_heldOpenFailed) {
      g_heldFile = std::fopen(path, "ab");
      g_heldOpenFailed = g_heldFile == nullptr;
    }
    if (g_heldFile != nullptr) WriteLine(g_heldFile, line);
    return;
  }
  std::FILE* file = std::fopen(path, "ab");
  if (file == nullptr) return;
  WriteLine(file, line);
  std::fclose(file);
}

void HoldFile(void* /*context*/, bool begin) {
  g_holding = begin;
  if (!begin && g_heldFile != nullptr) std::fclose(g_heldFile);
  g_heldFile = nullptr;
  g_heldOpenFailed = false;
}

}  // namespace

void InstallEventLogSink(EventLogSink sink) { g_sink = sink; }

EventLogSink FileEventLogSink(const char* path) {
  return {WriteLineToFile, const_cast<char*>(path), HoldFile};
}

EventLogRun::EventLogRun() {
  if (g_runDepth++ == 0 && g_sink.hold != nullptr) g_sink.hold(g_sink.context, true);
}

EventLogRun::~EventLogRun() {
  if (--g_runDepth == 0 && g_sink.hold != nullptr) g_sink.hold(g_sink.context, false);
}

std::uint64_t AppendLogMessage(std::string_view message) {
  const std::uint64_t number = g_nextLine++;
  if (g_sink.write == nullptr) return number;
  const std::uint32_t tick = ReadTickCount();
  // "%lu" of a 32-bit tick: the same digits on every build.
  char suffix[16];
  const int length =
      std::snprintf(suffix, sizeof suffix, " at %lu", static_cast<unsigned long>(tick));
  std::string line;
  line.reserve(message.size() + static_cast<std::size_t>(length));
  line.append(message).append(suffix, static_cast<std::size_t>(length));
  g_sink.write(g_sink.context, {line, tick, number, g_runDepth > 0});
  return number;
}

std::uint64_t NextLogLineNumber() { return g_nextLine; }

}  // namespace hourvane
