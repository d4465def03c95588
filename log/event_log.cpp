#include "log/event_log.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace hourvane {

namespace {

EventLogSink g_sink;

// Writes `line` with each LF as CR LF, then the line's own CR LF: the log's
// text-mode line ends, on every build.
void WriteLineToFile(void* context, std::string_view line, std::uint32_t /*tick*/) {
  std::FILE* file = std::fopen(static_cast<const char*>(context), "ab");
  if (file == nullptr) return;
  const char* at = line.data();
  const char* const end = at + line.size();
  while (at < end) {
    const char* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (lf == nullptr) lf = end;
    std::fwrite(at, 1, static_cast<std::size_t>(lf - at), file);
    if (lf == end) break;
    std::fwrite("\r\n", 1, 2, file);
    at = lf + 1;
  }
  std::fwrite("\r\n", 1, 2, file);
  std::fclose(file);
}

}  // namespace

void InstallEventLogSink(EventLogSink sink) { g_sink = sink; }

EventLogSink FileEventLogSink(const char* path) {
  return {WriteLineToFile, const_cast<char*>(path)};
}

void AppendLogMessage(std::string_view message) {
  if (g_sink.write == nullptr) return;
  const std::uint32_t tick = ReadTickCount();
  // "%lu" of a 32-bit tick: the same digits on every build.
  char suffix[16];
  const int length = std::snprintf(suffix, sizeof suffix, " at %lu", static_cast<unsigned long>(tick));
  std::string line;
  line.reserve(message.size() + static_cast<std::size_t>(length));
  line.append(message).append(suffix, static_cast<std::size_t>(length));
  g_sink.write(g_sink.context, line, tick);
}

}  // namespace hourvane
