// What the player sees, hears and finds in the log for each action.
#pragma once

#include "controller/controller_state.h"

namespace hourvane {

// The notice text of an action.
void FormatNotice(char (&out)[kNoticeCapacity], ControllerAction action, const TimePreset& preset);

// Sets the notice (text, and end = now + displayDurationMs), plays the
// action's sound, appends its log line. `preset` is used by CycleOn, CycleOff
// and AutoAdvance; the log line names `trigger` (the key or the pad
// combination of the action). Returns the tick of the announcement.
std::uint32_t Announce(CycleController& controller, ControllerAction action, const TimePreset& preset,
                       Trigger trigger = Trigger::Key);

}  // namespace hourvane
