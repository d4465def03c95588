// The line formats of time.log. Each ends in " at %lu" and a line feed: the
// tick, filled in by AppendLogLine when the line is written.
#pragma once

// The controller's actions.
inline constexpr char kLogCycle[] = "Time cycle %s at %d:%02d with %s at %lu\n";
inline constexpr char kLogPause[] = "Time %s with %s at %lu\n";
inline constexpr char kLogAutoCycle[] = "Time auto-cycled to %d:%02d at %lu\n";

// Lines of the settings file that are skipped.
inline constexpr char kLogInvalidTime[] = "Invalid time skipped: %s (Hour: %d, Minute: %d) at %lu\n";
inline constexpr char kLogInvalidTimeEntry[] = "Invalid time entry skipped: %s at %lu\n";
inline constexpr char kLogInvalidSetting[] = "Invalid setting skipped: %s at %lu\n";
