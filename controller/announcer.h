// What the player sees, hears and finds in the log for each action, and the
// drawing of the banner and the notice.
#pragma once

#include "controller/controller_state.h"

#ifndef HOURVANE_VERSION
#error "HOURVANE_VERSION comes from the build"
#endif

inline constexpr char kBannerText[] = "Hourvane v" HOURVANE_VERSION " loaded! F1: Cycle, F2: Pause";
inline constexpr char kSoundSet[] = "HUD_FRONTEND_DEFAULT_SOUNDSET";
inline constexpr char kSoundSelect[] = "SELECT";
inline constexpr char kSoundToggle[] = "TOGGLE_ON";

// The notice text of an action.
void FormatNotice(char (&out)[kNoticeCapacity], ControllerAction action, const TimePreset& preset);

// Sets the notice (text, and end = now + displayDurationMs), plays the
// action's sound, appends its log line. `preset` is used by CycleOn, CycleOff
// and AutoAdvance.
void Announce(CycleController& controller, ControllerAction action, const TimePreset& preset);

void DrawBanner(const CycleController& controller);
void DrawNotice(const CycleController& controller);
