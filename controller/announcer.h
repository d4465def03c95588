// What the player sees, hears and finds in the log for each action.
#pragma once

#include "controller/controller_state.h"

namespace hourvane {

// The notice text of an action.
void FormatNotice(char (&out)[kNoticeCapacity], ControllerAction action, const TimePreset& preset);

// What an announcement did: when, the sound it played (none for an empty
// sound name or set, a reload and a press a mission holds) and the number of
// its log line.
struct Announcement {
  std::uint32_t at;
  const char* soundName;  // nullptr: no sound
  const char* soundSet;
  std::uint64_t logLine;
};

// Sets the notice (text, and end = now + displayDurationMs), plays the
// action's sound, appends its log line. `preset` is used by CycleOn, CycleOff
// and AutoAdvance; the log line names `trigger` (the key or the pad
// combination of the action).
Announcement Announce(CycleController& controller, ControllerAction action,
                      const TimePreset& preset, Trigger trigger = Trigger::Key);

}  // namespace hourvane
