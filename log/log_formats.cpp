/*
 * Builds message texts without a fixed buffer, so a long settings line quoted in one is not cut.
 * Each function with values to print wraps its snprintf call in a lambda that captures them by
 * reference. Filled makes its calls before it returns, while those values are still alive.
 */
#include "log/log_formats.h"

#include <cstdio>

namespace hourvane {

namespace {

// Runs `fill` (an snprintf with its literal format) once to size the text
// and once to write it.
template <class Fill>
std::string Filled(Fill fill) {
  // With a null buffer and size 0, snprintf writes nothing and returns the length needed, its NUL
  // not counted.
  const int needed = fill(nullptr, 0);
  // A negative count is a formatting error; it gives an empty string, as a zero length does.
  if (needed <= 0) return {};
  // The extra byte takes snprintf's NUL, which pop_back removes: "Time paused with F2" needs 19,
  // gets 20 and ends with size 19.
  std::string text(static_cast<std::size_t>(needed) + 1, '\0');
  fill(text.data(), text.size());
  text.pop_back();
  return text;
}

}  // namespace

std::string CycleLogMessage(const char* state, std::int32_t hour, std::int32_t minute,
                            const char* trigger) {
  return Filled([&](char* out, std::size_t size) {
    // Only the minute is padded: 6 and 5 print as "6:05".
    return std::snprintf(out, size, "Time cycle %s at %d:%02d with %s", state, hour, minute,
                         trigger);
  });
}

std::string PauseLogMessage(const char* state, const char* trigger) {
  return Filled([&](char* out, std::size_t size) {
    return std::snprintf(out, size, "Time %s with %s", state, trigger);
  });
}

std::string AutoCycleLogMessage(std::int32_t hour, std::int32_t minute) {
  return Filled([&](char* out, std::size_t size) {
    return std::snprintf(out, size, "Time auto-cycled to %d:%02d", hour, minute);
  });
}

std::string HeldForMissionLogMessage(const char* trigger) {
  return Filled([&](char* out, std::size_t size) {
    return std::snprintf(out, size, "Time held for a mission with %s", trigger);
  });
}

std::string SettingsReloadedLogMessage() { return "Settings reloaded"; }

std::string SkippedTimeLogMessage(const char* line, std::int32_t hour, std::int32_t minute) {
  return Filled([&](char* out, std::size_t size) {
    return std::snprintf(out, size, "Invalid time skipped: %s (Hour: %d, Minute: %d)", line, hour,
                         minute);
  });
}

std::string SkippedTimeEntryLogMessage(const char* line) {
  return Filled([&](char* out, std::size_t size) {
    return std::snprintf(out, size, "Invalid time entry skipped: %s", line);
  });
}

std::string SkippedSettingLogMessage(const char* line) {
  return Filled([&](char* out, std::size_t size) {
    return std::snprintf(out, size, "Invalid setting skipped: %s", line);
  });
}

}  // namespace hourvane
