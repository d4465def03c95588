#include "controller/announcer.h"

#include <cstdio>

#include "controller/event_log.h"
#include "host/host_natives.h"
#include "host/tick_counter.h"

namespace {

// "<lead><hour>:<minute, two digits>!" — the hour never padded.
void SetTimedNotice(std::string& notice, const char* lead, const TimePreset& preset) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%d:%s%d!", lead, preset.hour, preset.minute < 10 ? "0" : "",
                preset.minute);
  notice = text;
}

}  // namespace

void Announce(CycleController& controller, ControllerAction action, const TimePreset& preset) {
  std::string& notice = controller.noticeText;
  switch (action) {
    case ControllerAction::CycleOn: SetTimedNotice(notice, "Time cycle toggled to ", preset); break;
    case ControllerAction::CycleOff: notice = "Time cycle toggled off!"; break;
    case ControllerAction::Pause: notice = "Time paused!"; break;
    case ControllerAction::Resume: notice = "Time unpaused!"; break;
    case ControllerAction::AutoAdvance: SetTimedNotice(notice, "Time cycled to ", preset); break;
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
  DrawScreenText(controller.settings.textX, controller.settings.textY, controller.noticeText.c_str());
}
