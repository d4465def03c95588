// The messages of time.log, one function per line. Every line is a message,
// then " at " and the tick it was written at, then its line end: the event
// log adds all three, so each function makes the message alone. Each writes
// its own literal printf format, which the compiler checks against the
// values it is given.
#pragma once

#include <cstdint>
#include <string>

namespace hourvane {

// The controller's actions. `state` is "enabled" or "disabled", "paused" or
// "unpaused"; `trigger` the key's or the combination's name.
std::string CycleLogMessage(const char* state, std::int32_t hour, std::int32_t minute,
                            const char* trigger);
std::string PauseLogMessage(const char* state, const char* trigger);
std::string AutoCycleLogMessage(std::int32_t hour, std::int32_t minute);
// A press that came while a mission owns the clock.
std::string HeldForMissionLogMessage(const char* trigger);
// The settings file read again after it was saved.
std::string SettingsReloadedLogMessage();

// Lines of the settings file that are skipped, `line` as read (printed up
// to its first NUL byte, if it has one).
std::string SkippedTimeLogMessage(const char* line, std::int32_t hour, std::int32_t minute);
std::string SkippedTimeEntryLogMessage(const char* line);
std::string SkippedSettingLogMessage(const char* line);

}  // namespace hourvane
