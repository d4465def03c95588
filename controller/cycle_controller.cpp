#include "controller/cycle_controller.h"

#include "controller/announcer.h"
#include "controller/clock_transition.h"
#include "host/host_natives.h"
#include "host/key_state.h"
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
  if (!DebouncePassed(c, now)) {
    outcome.outcome = ReleaseOutcome::TooSoon;
    outcome.lastActionTime = c.lastActionTime;
    return false;
  }
  outcome.outcome = ReleaseOutcome::Acted;
  return true;
}

// Announces the action and notes it in the report.
void Act(CycleController& c, FramePassReport& report, ControllerAction action, const TimePreset& preset) {
  const std::uint32_t announcedAt = Announce(c, action, preset);
  report.actions[report.actionCount++] = {action, preset, announcedAt};
}

void Glide(FramePassReport& report, const TimePreset& preset) {
  report.glides[report.glideCount++] = TransitionClockTo(preset.hour, preset.minute);
}

void CycleKeyStep(CycleController& c, FramePassReport& report) {
  std::uint32_t now = 0;
  if (!AcceptRelease(c, c.settings.cycleKey, report.cycleKey, now)) return;
  c.lastActionTime = now;
  if (!c.cyclingEnabled) {
    c.cyclingEnabled = true;
    const TimePreset& preset = AdvancePreset(c);
    Glide(report, preset);
    Act(c, report, ControllerAction::CycleOn, preset);
  } else {
    c.cyclingEnabled = false;
    PauseClock(0);
    Act(c, report, ControllerAction::CycleOff, c.settings.presets[static_cast<std::size_t>(c.presetIndex)]);
  }
}

void PauseKeyStep(CycleController& c, FramePassReport& report) {
  std::uint32_t now = 0;
  if (!AcceptRelease(c, c.settings.pauseKey, report.pauseKey, now)) return;
  const bool wasPaused = c.clockPaused;
  c.clockPaused = !wasPaused;
  c.lastActionTime = now;
  const TimePreset& current = c.settings.presets[static_cast<std::size_t>(c.presetIndex)];
  if (!wasPaused) {
    PauseClock(1);
    c.cyclingEnabled = false;
    Act(c, report, ControllerAction::Pause, current);
  } else {
    PauseClock(0);
    Act(c, report, ControllerAction::Resume, current);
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
  // A missing or unreadable file leaves the defaults; the player is told
  // nothing, as the game shows no errors of ours.
  static_cast<void>(LoadSettings(settingsPath, controller.settings));
  FormatBanner(controller.bannerText, controller.settings);
}

FramePassReport RunFramePass(CycleController& controller) {
  FramePassReport report;
  BannerStep(controller);
  CycleKeyStep(controller, report);
  PauseKeyStep(controller, report);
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
