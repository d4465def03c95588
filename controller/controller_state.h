// The state of one run of the script: what the frame pass decides on, and
// the state each of its features keeps in a record of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/banner.h"
#include "controller/clock_display.h"
#include "controller/day_pace.h"
#include "controller/notice.h"
#include "controller/pad_latch.h"
#include "controller/settings_watch.h"
#include "settings/settings.h"

namespace hourvane {

// SettingsReloaded: the settings file was saved and read again.
// CycleHeld, PauseHeld: a press of the cycle or pause key (or combination)
// came while a mission owns the clock, and did nothing but say so.
enum class ControllerAction {
  CycleOn,
  CycleOff,
  Pause,
  Resume,
  AutoAdvance,
  SettingsReloaded,
  CycleHeld,
  PauseHeld
};

// What set an action off: the action's key, its pad combination, the cycle
// timer, or a save of the settings file.
enum class Trigger : std::uint8_t { Key, Button, Timer, FileSaved };

// The player's actions, in the order a pass tests them. Each is bound to a
// key and a pad combination of the settings; a new one is a value here, its
// binding below, what it does in the frame pass and how it is announced.
enum class PlayerAction : std::uint8_t { Cycle, Pause };
inline constexpr PlayerAction kPlayerActions[] = {PlayerAction::Cycle, PlayerAction::Pause};
inline constexpr std::size_t kPlayerActionCount = sizeof kPlayerActions / sizeof kPlayerActions[0];
constexpr std::size_t IndexOf(PlayerAction action) { return static_cast<std::size_t>(action); }

struct ActionBinding {
  KeyCode Settings::*key;
  ButtonCombo Settings::*combo;
};
inline constexpr ActionBinding kActionBindings[kPlayerActionCount] = {
    {&Settings::cycleKey, &Settings::cycleButton},
    {&Settings::pauseKey, &Settings::pauseButton},
};
constexpr const ActionBinding& BindingOf(PlayerAction action) {
  return kActionBindings[IndexOf(action)];
}

// The announcement of a press of `action` that a mission held.
constexpr ControllerAction HeldAnnouncement(PlayerAction action) {
  return action == PlayerAction::Pause ? ControllerAction::PauseHeld : ControllerAction::CycleHeld;
}

// The player's action behind an announcement (the timer's and a reload's
// count as the cycle's and have no binding of their own to name).
constexpr PlayerAction PlayerActionOf(ControllerAction action) {
  return action == ControllerAction::Pause || action == ControllerAction::Resume ||
                 action == ControllerAction::PauseHeld
             ? PlayerAction::Pause
             : PlayerAction::Cycle;
}

// The cycle and pause keys act only when more than this has passed since the
// last action.
inline constexpr std::uint32_t kDebounceMs = 500;

struct CycleController {
  Settings settings;
  bool cyclingEnabled = false;
  bool clockPaused = false;          // our own record; never read back from the game
  std::int32_t presetIndex = 0;      // preset last moved to
  std::uint32_t lastActionTime = 0;  // debounce reference and start of the cycle timer
  // No action yet in this run: nothing to debounce against, whatever the
  // tick counter reads (it passes 0 every 49.7 days).
  bool actedYet = false;
  // The cycle timer ran out while a mission owned the clock: the interval
  // starts again at the first pass that finds the mission over.
  bool autoAdvanceHeld = false;
  Notice notice;
  PadLatch pad;
  SettingsWatch watch;
  Banner banner;       // names the keys in effect; set once loading is done
  DayPace pace;        // the day's length: kept from the last run at a restart
  ClockDisplay clock;  // the clock on screen: its choice kept from the last run at a restart
};

}  // namespace hourvane
