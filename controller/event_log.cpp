/*
 * Opens the log for appending, then writes text to it piece by piece, splitting at each LF.
 */
#include "controller/event_log.h"

#include <cstring>

namespace event_log_detail {

// Binary mode: in text mode Windows would turn the CR LF written below into CR CR LF.
std::FILE* OpenForAppend() { return std::fopen(kEventLogFileName, "ab"); }

void WriteAndClose(std::FILE* file, const char* text, std::size_t length) {
  const char* at = text;
  const char* const end = text + length;
  while (at < end) {
    const char* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (lf == nullptr) {
      // A tail without LF gains no line end.
      std::fwrite(at, 1, static_cast<std::size_t>(end - at), file);
      break;
    }
    std::fwrite(at, 1, static_cast<std::size_t>(lf - at), file);
    std::fwrite("\r\n", 1, 2, file);
    at = lf + 1;
  }
  std::fclose(file);
}

}  // namespace event_log_detail
