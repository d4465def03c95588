#include "controller/announcer.h"

#include <cstdio>

#include "controller/event_log.h"
#include "host/host_natives.h"
#include "host/tick_counter.h"

namespace {

// Written in place: no allocation, and the storage handed to the game for
// earlier frames is never freed or moved.
void SetNotice(CycleController& controller, const char* text) {
  std::snprintf(controller.noticeText, sizeof controller.noticeText, "%s", text);
}

// "<lead><hour>:<minute, two digits>!" — the hour never padded.
void SetTimedNotice(CycleController& controller, const char* lead, const TimePreset& preset) {
  std::snprintf(controller.noticeText, sizeof controller.noticeText, "%s%d:%s%d!", lead, preset.hour,
                preset.minute < 10 ? "0" : "", preset.minute);
}

}  // namespace

void Announce(CycleController& controller, ControllerAction action, const TimePreset& preset) {
  switch (action) {
    case ControllerAction::CycleOn: SetTimedNotice(controller, "Time cycle toggled to ", preset); break;
    case ControllerAction::CycleOff: SetNotice(controller, "Time cycle toggled off!"); break;
    case ControllerAction::Pause: SetNotice(controller, "Time paused!"); break;
    case ControllerAction::Resume: SetNotice(controller, "Time unpaused!"); break;
    case ControllerAction::AutoAdvance: SetTimedNotice(controller, "Time cycled to ", preset); break;
  }

  controller.noticeEndTime = ReadTickCount() + controller.settings.displayDurationMs;
  controller.noticeActive = true;

  const bool isPauseKey = action == ControllerAction::Pause || action == ControllerAction::Resume;
  PlayFrontendSound(isPauseKey ? kSoundToggle : kSoundSelect, kSoundSet);

  switch (action) {
    case ControllerAction::CycleOn:
      AppendLogLine(kLogCycle, "enabled", preset.hour, preset.minute);
      break;
    case ControllerAction::CycleOff:
      AppendLogLine(kLogCycle, "disabled", preset.hour, preset.minute);
      break;
    case ControllerAction::Pause: AppendLogLine(kLogPause, "paused"); break;
    case ControllerAction::Resume: AppendLogLine(kLogPause, "unpaused"); break;
    case ControllerAction::AutoAdvance:
      AppendLogLine(kLogAutoCycle, preset.hour, preset.minute);
      break;
  }
}

void DrawBanner(const CycleController& controller) {
  DrawScreenText(controller.settings.textX, controller.settings.textY, kBannerText);
}

void DrawNotice(const CycleController& controller) {
  DrawScreenText(controller.settings.textX, controller.settings.textY, controller.noticeText);
}
