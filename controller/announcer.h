// What the player sees, hears and finds in the log for each action, and the
// drawing of the banner and the notice.
#pragma once

#include "controller/controller_state.h"

#ifndef HOURVANE_VERSION
#error "HOURVANE_VERSION comes from the build"
#endif

namespace hourvane {

// The banner for the settings' keys, as the player sees it.
void FormatBanner(char (&out)[kBannerCapacity], const Settings& settings);

// The notice text of an action.
void FormatNotice(char (&out)[kNoticeCapacity], ControllerAction action, const TimePreset& preset);

// Sets the notice (text, and end = now + displayDurationMs), plays the
// action's sound, appends its log line. `preset` is used by CycleOn, CycleOff
// and AutoAdvance; the log line names `trigger` (the key or the pad
// combination of the action). Returns the tick of the announcement.
std::uint32_t Announce(CycleController& controller, ControllerAction action, const TimePreset& preset,
                       Trigger trigger = Trigger::Key);

// Each draws its text in the settings' style (scale and colour, set right
// before the text) at the settings' position.
void DrawBanner(const CycleController& controller);
void DrawNotice(const CycleController& controller);

}  // namespace hourvane
