// What the player sees, hears and finds in the log for each action, and the
// drawing of the banner and the notice.
#pragma once

#include "controller/cycle_controller.h"

#ifndef HOURVANE_VERSION
#error "HOURVANE_VERSION comes from the build"
#endif

inline constexpr char kBannerText[] = "Hourvane v" HOURVANE_VERSION " loaded! F1: Cycle, F2: Pause";
inline constexpr char kSoundSet[] = "HUD_FRONTEND_DEFAULT_SOUNDSET";
inline constexpr char kSoundSelect[] = "SELECT";
inline constexpr char kSoundToggle[] = "TOGGLE_ON";

inline constexpr char kLogCycle[] = "Time cycle %s at %d:%02d with F1 at %lu\n";
inline constexpr char kLogPause[] = "Time %s with F2 at %lu\n";
inline constexpr char kLogAutoCycle[] = "Time auto-cycled to %d:%02d at %lu\n";

// Sets the notice (text, and end = now + displayDurationMs), plays the
// action's sound, appends its log line. `preset` is used by CycleOn, CycleOff
// and AutoAdvance.
void Announce(CycleController& controller, ControllerAction action, const TimePreset& preset);

void DrawBanner(const CycleController& controller);
void DrawNotice(const CycleController& controller);
