#include "controller/cycle_controller.h"

#include "controller/announcer.h"
#include "controller/clock_transition.h"
#include "host/host_natives.h"
#include "host/file_stamp.h"
#include "host/key_state.h"
#include "host/pad_controls.h"
#include "host/script_hook.h"
#include "host/tick_counter.h"
#include "settings/settings_loader.h"

namespace hourvane {

namespace {

bool DebouncePassed(const CycleController& c, std::uint32_t now) {
  return static_cast<std::uint32_t>(now - c.lastActionTime) > kDebounceMs;
}

const TimePreset& AdvancePreset(CycleController& c) {
  const auto count = static_cast<std::int32_t>(c.settings.presets.size());
  c.presetIndex = (c.presetIndex + 1) % count;
  return c.settings.presets[static_cast<std::size_t>(c.presetIndex)];
}

void BannerStep(CycleController& c) {
  if (!c.bannerActive) return;
  // Elapsed since the start of the run, so the banner also shows when the run
  // starts just before the tick counter wraps.
  const std::uint32_t runStart = c.bannerEndTime - kBannerDurationMs;
  if (TickWithin(ReadTickCount(), runStart, kBannerDurationMs)) {
    DrawBanner(c);
  } else {
    c.bannerActive = false;
  }
}

// Whether an action set off at `now` passes the debounce; notes a dropped
// one (a key's release or a combination) in its outcome.
template <class Outcome>
bool PassesDebounce(const CycleController& c, std::uint32_t now, Outcome& outcome) {
  if (!DebouncePassed(c, now)) {
    outcome.outcome = ReleaseOutcome::TooSoon;
    outcome.lastActionTime = c.lastActionTime;
    return false;
  }
  outcome.outcome = ReleaseOutcome::Acted;
  return true;
}

// Whether a release of `key` is reported and passes the debounce, at `now`;
// notes what became of the key's release in the report.
bool AcceptRelease(const CycleController& c, std::uint32_t key, KeyOutcome& outcome, std::uint32_t& now) {
  now = ReadTickCount();
  outcome.testedAt = now;
  const KeyReleaseTest test = TestKeyRelease(key, now);
  if (!test.reported) {
    if (test.stale) {
      outcome.outcome = ReleaseOutcome::Stale;
      outcome.releasedAt = test.releasedAt;
    }
    return false;
  }
  return PassesDebounce(c, now, outcome);
}

// Announces the action and notes it in the report.
void Act(CycleController& c, FramePassReport& report, ControllerAction action, const TimePreset& preset,
         Trigger trigger = Trigger::Key) {
  const std::uint32_t announcedAt = Announce(c, action, preset, trigger);
  report.actions[report.actionCount++] = {action, preset, announcedAt, trigger};
}

// Whether all buttons of `combo` are held; every button is read.
bool ComboHeld(const ButtonCombo& combo) {
  bool all = true;
  for (std::size_t i = 0; i < combo.count; ++i) {
    all = IsDisabledControlPressed(kFrontendControls, PadButtonOf(combo.buttons[i]).control) && all;
  }
  return all;
}

// Reads the pad when a combination is set: one device call, then each
// button of each set combination. A combination is pressed at the pass at
// which all its buttons are held and were not at the last pass that read
// them. Nothing is read, and nothing acts, while keyboard and mouse are in
// use: the front-end controls are bound to keys too.
void PadStep(CycleController& c, FramePassReport& report, bool& cyclePressed, bool& pausePressed) {
  const Settings& s = c.settings;
  if (s.cycleButton.count == 0 && s.pauseButton.count == 0) return;
  report.padRead = true;
  if (IsUsingKeyboardAndMouse(kFrontendControls)) {
    report.keyboardInUse = true;
    return;
  }
  const auto read = [](const ButtonCombo& combo, bool& wasHeld) {
    if (combo.count == 0) return false;
    const bool held = ComboHeld(combo);
    const bool pressed = held && !wasHeld;
    wasHeld = held;
    return pressed;
  };
  cyclePressed = read(s.cycleButton, c.cycleButtonHeld);
  pausePressed = read(s.pauseButton, c.pauseButtonHeld);
}

// A combination pressed this pass: accepted as a key release would be (the
// same debounce), unless the key's release already set the action off.
bool AcceptButton(const CycleController& c, bool pressed, ButtonOutcome& outcome, std::uint32_t& now) {
  if (!pressed) return false;
  now = ReadTickCount();
  outcome.testedAt = now;
  return PassesDebounce(c, now, outcome);
}

void Glide(FramePassReport& report, const TimePreset& preset) {
  report.glides[report.glideCount++] = TransitionClockTo(preset.hour, preset.minute);
}

void CycleKeyStep(CycleController& c, FramePassReport& report, bool buttonPressed) {
  std::uint32_t now = 0;
  Trigger trigger = Trigger::Key;
  if (!AcceptRelease(c, c.settings.cycleKey, report.cycleKey, now)) {
    if (!AcceptButton(c, buttonPressed, report.cycleButton, now)) return;
    trigger = Trigger::Button;
  }
  c.lastActionTime = now;
  if (!c.cyclingEnabled) {
    c.cyclingEnabled = true;
    const TimePreset& preset = AdvancePreset(c);
    Glide(report, preset);
    Act(c, report, ControllerAction::CycleOn, preset, trigger);
  } else {
    c.cyclingEnabled = false;
    PauseClock(0);
    Act(c, report, ControllerAction::CycleOff, c.settings.presets[static_cast<std::size_t>(c.presetIndex)], trigger);
  }
}

void PauseKeyStep(CycleController& c, FramePassReport& report, bool buttonPressed) {
  std::uint32_t now = 0;
  Trigger trigger = Trigger::Key;
  if (!AcceptRelease(c, c.settings.pauseKey, report.pauseKey, now)) {
    if (!AcceptButton(c, buttonPressed, report.pauseButton, now)) return;
    trigger = Trigger::Button;
  }
  const bool wasPaused = c.clockPaused;
  c.clockPaused = !wasPaused;
  c.lastActionTime = now;
  const TimePreset& current = c.settings.presets[static_cast<std::size_t>(c.presetIndex)];
  if (!wasPaused) {
    PauseClock(1);
    c.cyclingEnabled = false;
    Act(c, report, ControllerAction::Pause, current, trigger);
  } else {
    PauseClock(0);
    Act(c, report, ControllerAction::Resume, current, trigger);
  }
}

void AutoAdvanceStep(CycleController& c, FramePassReport& report) {
  if (!c.cyclingEnabled || c.clockPaused) return;
  if (static_cast<std::uint32_t>(ReadTickCount() - c.lastActionTime) <= c.settings.cycleIntervalMs) return;
  const TimePreset& preset = AdvancePreset(c);
  Glide(report, preset);
  c.lastActionTime = ReadTickCount();
  Act(c, report, ControllerAction::AutoAdvance, preset);
}

// With ReloadOnSave: at least a second after the last look, look at the
// file's stamp again. A save is read once its stamp has stayed the same for
// one look, so an editor's save in several writes is read once, whole; a
// missing file is never read. The run's state stays: cycling, the pause,
// the last action's time, the place in the preset list.
void SettingsLookStep(CycleController& c, FramePassReport& report) {
  if (!c.watchingSettings) return;
  const std::uint32_t now = ReadTickCount();
  if (static_cast<std::uint32_t>(now - c.settingsLookedAt) < kSettingsLookMs) return;
  const FileStamp seen = ReadFileStamp(c.settingsPath);
  const bool settled = seen.exists && seen != c.settingsRead && seen == c.settingsLooked;
  c.settingsLooked = seen;
  c.settingsLookedAt = now;
  if (!settled) return;
  Settings fresh;
  static_cast<void>(LoadSettings(c.settingsPath, fresh));  // lines it skips are logged now
  c.settings = std::move(fresh);
  c.settingsRead = seen;
  c.watchingSettings = c.settings.reloadOnSave;
  c.presetIndex %= static_cast<std::int32_t>(c.settings.presets.size());
  Act(c, report, ControllerAction::SettingsReloaded, c.settings.presets[static_cast<std::size_t>(c.presetIndex)]);
}

void NoticeStep(CycleController& c) {
  if (!c.noticeActive) return;
  // Measured from the announcement, so the notice neither reappears nor is
  // cut short when the tick counter wraps.
  const std::uint32_t duration = c.settings.displayDurationMs;
  if (TickWithin(ReadTickCount(), c.noticeEndTime - duration, duration)) {
    DrawNotice(c);
  } else {
    c.noticeActive = false;
  }
}

}  // namespace

void StartController(CycleController& controller, const char* settingsPath) {
  controller = CycleController{};
  controller.bannerEndTime = ReadTickCount() + kBannerDurationMs;
  controller.settingsPath = settingsPath;
  // A missing or unreadable file leaves the defaults; the player is told
  // nothing, as the game shows no errors of ours.
  static_cast<void>(LoadSettings(settingsPath, controller.settings));
  FormatBanner(controller.bannerText, controller.settings);
  if (controller.settings.reloadOnSave) {
    // The read counts as a look.
    controller.watchingSettings = true;
    controller.settingsRead = controller.settingsLooked = ReadFileStamp(settingsPath);
    controller.settingsLookedAt = ReadTickCount();
  }
}

FramePassReport RunFramePass(CycleController& controller) {
  FramePassReport report;
  SettingsLookStep(controller, report);
  BannerStep(controller);
  bool cycleButtonPressed = false, pauseButtonPressed = false;
  PadStep(controller, report, cycleButtonPressed, pauseButtonPressed);
  CycleKeyStep(controller, report, cycleButtonPressed);
  PauseKeyStep(controller, report, pauseButtonPressed);
  AutoAdvanceStep(controller, report);
  NoticeStep(controller);
  scriptWait(0);
  return report;
}

void Run(const char* settingsPath) {
  CycleController controller;
  StartController(controller, settingsPath);
  for (;;) RunFramePass(controller);
}

}  // namespace hourvane
