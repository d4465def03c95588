// The messages of time.log, as printf formats. Every line is a message, then
// " at " and the tick it was written at, then its line end: the event log
// adds all three, so the formats hold the message alone.
#pragma once

namespace hourvane {

// The controller's actions.
inline constexpr char kLogCycle[] = "Time cycle %s at %d:%02d with %s";
inline constexpr char kLogPause[] = "Time %s with %s";
inline constexpr char kLogAutoCycle[] = "Time auto-cycled to %d:%02d";
// A press that came while a mission owns the clock.
inline constexpr char kLogHeldForMission[] = "Time held for a mission with %s";
// The settings file read again after it was saved.
inline constexpr char kLogSettingsReloaded[] = "Settings reloaded";

// Lines of the settings file that are skipped.
inline constexpr char kLogInvalidTime[] = "Invalid time skipped: %s (Hour: %d, Minute: %d)";
inline constexpr char kLogInvalidTimeEntry[] = "Invalid time entry skipped: %s";
inline constexpr char kLogInvalidSetting[] = "Invalid setting skipped: %s";

}  // namespace hourvane
