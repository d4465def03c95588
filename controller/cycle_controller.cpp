#include "controller/cycle_controller.h"

#include "controller/announcer.h"
#include "controller/clock_steps.h"
#include "controller/clock_transition.h"
#include "controller/pass_report.h"
#include "host/host_natives.h"
#include "host/key_state.h"
#include "host/script_hook.h"
#include "host/tick_counter.h"
#include "settings/always_inline.h"
#include "settings/settings_loader.h"

namespace hourvane {

namespace {

// The keys a pass tests with these settings.
TestedKeys TestedKeysOf(const Settings& settings) {
  return {settings.cycleKey.value, settings.pauseKey.value, settings.clockKey.value};
}

bool DebouncePassed(const CycleController& c, std::uint32_t now) {
  return !c.actedYet || static_cast<std::uint32_t>(now - c.lastActionTime) > kDebounceMs;
}

const TimePreset& AdvancePreset(CycleController& c) {
  const auto count = static_cast<std::int32_t>(c.settings.presets.size());
  c.presetIndex = (c.presetIndex + 1) % count;
  return c.settings.presets[static_cast<std::size_t>(c.presetIndex)];
}

// Whether an action set off at `now` passes the debounce; notes a dropped
// one (a key's release or a combination) in its outcome.
template <class Outcome>
bool PassesDebounce(const CycleController& c, std::uint32_t now, Outcome& outcome) {
  if (!DebouncePassed(c, now)) {
    outcome.fate = PressFate::TooSoon;
    outcome.lastActionTime = c.lastActionTime;
    return false;
  }
  outcome.fate = PressFate::Acted;
  return true;
}

// Whether a release of `key` is reported and passes the debounce, at `now`;
// notes what became of the key's release in the report.
HOURVANE_ALWAYS_INLINE inline bool AcceptRelease(const CycleController& c, KeyCode key,
                                                 KeyOutcome& outcome, std::uint32_t& now) {
  now = ReadTickCount();
  outcome.key = key;
  outcome.testedAt = now;
  const KeyReleaseTest test = TestKeyRelease(key.value, now);
  outcome.release = test.release;
  if (!test.reported) {
    // A key no test looked at when it came: a reload made it the action's
    // since. The keys are read only then: copied on every pass, the load
    // of the test's record just written waited on its stores (10 ns a pass).
    if (test.stale) {
      outcome.fate = test.otherThan.cycle != 0 ? PressFate::NotABinding : PressFate::TooOld;
      outcome.otherThan = test.otherThan;
    }
    return false;
  }
  return PassesDebounce(c, now, outcome);
}

const TimePreset& CurrentPreset(const CycleController& c) {
  return c.settings.presets[static_cast<std::size_t>(c.presetIndex)];
}

// What the pad reading found, in the report; returns the presses.
PadReading PadStep(CycleController& c, FramePassReport& report) {
  const PadReading reading = ReadPad(c.pad, c.settings);
  report.padRead = reading.read;
  report.keyboardInUse = reading.keyboardInUse;
  for (const PlayerAction action : kPlayerActions) {
    const std::size_t i = IndexOf(action);
    ButtonOutcome& button = report.presses[i].button;
    button.combo = c.settings.*BindingOf(action).combo;
    if (reading.heldUnseen[i]) {
      button.fate = reading.firstPass ? PressFate::HeldAtRunStart : PressFate::HeldAfterAHold;
    }
    if (reading.stillHeld[i]) button.fate = PressFate::StillHeld;
    if (reading.dropped[i]) {
      button.fate = PressFate::Dropped;
      button.testedAt = reading.at;
    }
  }
  return reading;
}

// A press accepted by a trigger step: when, by what, and where the report
// notes the action it sets off.
struct Press {
  bool accepted = false;
  std::uint32_t at = 0;
  Trigger trigger = Trigger::Key;
  PassIndex* action = nullptr;
};

// The action's key release, or else its combination pressed this pass,
// accepted as a key release would be (the same debounce). A combination that
// became held in a pass where another press acted is dropped: one press, one
// action.
HOURVANE_ALWAYS_INLINE inline Press TriggerStep(const CycleController& c, PlayerAction action,
                                                bool buttonPressed, PressOutcome& outcome,
                                                bool pressActed) {
  Press press;
  if (AcceptRelease(c, c.settings.*BindingOf(action).key, outcome.key, press.at)) {
    press.accepted = true;
    press.action = &outcome.key.action;
    // The combination pressed in the same pass is the same press.
    if (buttonPressed) {
      outcome.button.fate = PressFate::Dropped;
      outcome.button.testedAt = press.at;
    }
    return press;
  }
  if (!buttonPressed) return press;
  press.trigger = Trigger::Button;
  press.at = ReadTickCount();
  press.action = &outcome.button.action;
  outcome.button.testedAt = press.at;
  press.accepted = PassesDebounce(c, press.at, outcome.button);
  if (press.accepted && pressActed) {
    outcome.button.fate = PressFate::Dropped;
    press.accepted = false;
  }
  return press;
}

// The action at `index` glides to `preset`; the report holds the glide, and
// names it as the action's, from its start on. The clock on screen waits
// with it.
void Glide(CycleController& c, FramePassReport& report, PassIndex index, const TimePreset& preset) {
  const GlidePath path =
      c.settings.glideByMinutes ? GlidePath::ByMinutes : GlidePath::HourAndMinute;
  const PassIndex glide = report.actions[index].glide = report.glideCount++;
  ClockGlideContext clock{c, report};
  TransitionClockTo(report.glides[glide], preset.hour, preset.minute, path, ClockGlideWait(clock));
}

// An accepted press while a mission owns the clock: it counts as an action
// for the debounce, and only says that the mission has the clock.
bool HeldForMission(CycleController& c, FramePassReport& report, const Press& press,
                    ControllerAction held) {
  if (!MissionRuns(c, report)) return false;
  *press.action = Act(c, report, held, CurrentPreset(c), press.trigger);
  return true;
}

// The cycle action: cycling on (advance and glide) or off.
void ToggleCycling(CycleController& c, FramePassReport& report, const Press& press) {
  if (!c.cyclingEnabled) {
    c.cyclingEnabled = true;
    const TimePreset& preset = AdvancePreset(c);
    const PassIndex index = *press.action =
        BeginAction(report, ControllerAction::CycleOn, preset, press.trigger);
    Glide(c, report, index, preset);
    Announce(c, report, index);
  } else {
    c.cyclingEnabled = false;
    const PassIndex index = *press.action =
        BeginAction(report, ControllerAction::CycleOff, CurrentPreset(c), press.trigger);
    // The player's pause holds: the clock runs again only when they resume.
    if (!c.clockPaused) report.actions[index].pauseCall = CallPause(report, false);
    Announce(c, report, index);
  }
}

// The pause action: pause (which also stops cycling) or resume.
void TogglePause(CycleController& c, FramePassReport& report, const Press& press) {
  const bool wasPaused = c.clockPaused;
  c.clockPaused = !wasPaused;
  const ControllerAction action = wasPaused ? ControllerAction::Resume : ControllerAction::Pause;
  const PassIndex index = *press.action =
      BeginAction(report, action, CurrentPreset(c), press.trigger);
  report.actions[index].pauseCall = CallPause(report, !wasPaused);
  if (!wasPaused) c.cyclingEnabled = false;
  Announce(c, report, index);
}

// One step for every player action, in their order: a press accepted counts
// as an action, is held while a mission owns the clock, or does what the
// action does.
void PressSteps(CycleController& c, FramePassReport& report, const PadReading& pad) {
  bool pressActed = false;
  // Unrolled: a pass tests every action's key, and most passes find nothing.
#pragma GCC unroll 4
  for (const PlayerAction action : kPlayerActions) {
    const std::size_t i = IndexOf(action);
    const Press press = TriggerStep(c, action, pad.pressed[i], report.presses[i], pressActed);
    if (!press.accepted) continue;
    pressActed = true;
    c.lastActionTime = press.at;
    c.actedYet = true;
    if (HeldForMission(c, report, press, HeldAnnouncement(action))) continue;
    c.autoAdvanceHeld = false;
    switch (action) {
      case PlayerAction::Cycle: ToggleCycling(c, report, press); break;
      case PlayerAction::Pause: TogglePause(c, report, press); break;
    }
  }
}

// The game's own scripts lift a pause (a mission's cleanup, a death): the
// player's pause is applied again at every pass that begins and ends with
// it, so it holds until the player resumes, unless a mission owns the clock.
void HoldPauseStep(const CycleController& c, FramePassReport& report, bool pausedAtStart) {
  if (!pausedAtStart || !c.clockPaused) return;
  if (MissionRuns(c, report)) return;
  report.pauseHeld = CallPause(report, true);
}

void AutoAdvanceStep(CycleController& c, FramePassReport& report) {
  if (!c.cyclingEnabled || c.clockPaused) return;
  if (static_cast<std::uint32_t>(ReadTickCount() - c.lastActionTime) <=
      c.settings.cycleIntervalMs.value)
    return;
  // A move due during a mission waits for its end; the interval then starts
  // again, so the next move comes one full interval after the mission.
  if (MissionRuns(c, report)) {
    c.autoAdvanceHeld = true;
    return;
  }
  if (c.autoAdvanceHeld) {
    c.autoAdvanceHeld = false;
    c.lastActionTime = ReadTickCount();
    return;
  }
  const TimePreset& preset = AdvancePreset(c);
  const PassIndex index =
      BeginAction(report, ControllerAction::AutoAdvance, preset, Trigger::Timer);
  Glide(c, report, index, preset);
  c.lastActionTime = ReadTickCount();
  Announce(c, report, index);
}

// With DayLength or NightLength, or while a pace we set may still be in
// effect: the game's pace is read once, and kept at ours only when it is
// ours to keep. The mission flag, and with NightLength the clock's hour,
// are asked only then, and at most once a pass.
void DayPaceStep(CycleController& c, FramePassReport& report) {
  if (!PaceToLookAt(c.pace, c.settings)) return;
  report.pace.read = true;
  report.pace.at = ReadTickCount();
  report.pace.found = static_cast<std::uint32_t>(GetMsPerGameMinute());
  const bool ours = PaceIsOurs(c.pace, c.settings, report.pace.found);
  c.pace.readYet = true;
  if (!ours) return;
  const bool missionRuns = LengthsOn(c.settings) && MissionRuns(c, report);
  KeepPace(c.pace, report.pace, WantedPace(c.settings, missionRuns, report.pace));
}

// With ReloadOnSave: a save that has settled is read. The run's state
// stays: cycling, the pause, the last action's time, the place in the
// preset list.
void SettingsLookStep(CycleController& c, FramePassReport& report) {
  if (!SaveSettled(c.watch)) return;
  Settings fresh;
  // Lines it skips are logged now; a setting whose every line is skipped
  // keeps the value in effect.
  const SettingsFileRead read = LoadSettings(c.watch.path, fresh, &c.settings);
  // A save that cannot be read now (another program holds it open without
  // sharing, or the name is briefly a folder) or names no setting yet (an
  // editor truncated it and has not written it back) changes nothing and
  // says nothing: the next look tries again, and reads the finished save.
  if (!read.opened || !read.namedASetting) return;
  SaveRead(c.watch);
  // The player's choice of the clock holds, unless the file changed ShowClock.
  c.clock.shown = ClockShownAfterRead(c.clock.shown, c.settings.showClock, fresh.showClock);
  c.settings = std::move(fresh);
  c.watch.watching = c.settings.reloadOnSave;
  c.presetIndex %= static_cast<std::int32_t>(c.settings.presets.size());
  // A banner still on screen names the keys and buttons now in effect.
  FormatBanner(c.banner.text, c.settings);
  SetTestedKeys(TestedKeysOf(c.settings));
  ActionTaken& reload = report.actions[Act(c, report, ControllerAction::SettingsReloaded,
                                           CurrentPreset(c), Trigger::FileSaved)];
  reload.firstLoadLine = read.firstLoggedLine;
  reload.loadLines = read.loggedLines;
}

}  // namespace

SettingsFileRead StartController(CycleController& controller, const char* settingsPath,
                                 const Settings* inEffect) {
  controller = CycleController{};
  controller.banner.endTime = ReadTickCount() + kBannerDurationMs;
  // A missing or unreadable file leaves the defaults; the player is told
  // nothing, as the game shows no errors of ours.
  const SettingsFileRead read = LoadSettings(settingsPath, controller.settings, inEffect);
  FormatBanner(controller.banner.text, controller.settings);
  SetTestedKeys(TestedKeysOf(controller.settings));
  StartWatch(controller.watch, settingsPath, controller.settings.reloadOnSave);
  controller.clock.shown = controller.settings.showClock;
  return read;
}

void RunFramePass(CycleController& controller, FramePassReport& report) {
  BeginReport(report);
  SettingsLookStep(controller, report);
  NoteDrawn(report.banner, BannerStep(controller.banner, controller.settings),
            controller.banner.text);
  const PadReading pad = PadStep(controller, report);
  // Before the actions: a glide they start waits with the clock as it is.
  ClockToggleStep(controller, report, pad);
  const bool pausedAtStart = controller.clockPaused;
  PressSteps(controller, report, pad);
  HoldPauseStep(controller, report, pausedAtStart);
  AutoAdvanceStep(controller, report);
  DayPaceStep(controller, report);
  NoteDrawn(report.notice, NoticeStep(controller.notice, controller.settings),
            controller.notice.text, controller.notice.announcement);
  ClockStep(controller, report);
  NoteYield(controller.pad, ReadTickCount());
  report.over = true;
  scriptWait(0);
}

}  // namespace hourvane
