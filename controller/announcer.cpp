#include "controller/announcer.h"

#include <cstdio>

#include "host/host_natives.h"
#include "host/tick_counter.h"
#include "log/event_log.h"
#include "log/log_formats.h"
#include "settings/button_names.h"
#include "settings/key_names.h"

namespace hourvane {

void FormatNotice(char (&out)[kNoticeCapacity], ControllerAction action, const TimePreset& preset) {
  // "<lead><hour>:<minute, two digits>!": the hour never padded.
  const auto timed = [&](const char* lead) {
    std::snprintf(out, sizeof out, "%s%d:%s%d!", lead, preset.hour, preset.minute < 10 ? "0" : "",
                  preset.minute);
  };
  switch (action) {
    case ControllerAction::CycleOn: timed("Time cycle toggled to "); break;
    case ControllerAction::CycleOff:
      std::snprintf(out, sizeof out, "Time cycle toggled off!");
      break;
    case ControllerAction::Pause: std::snprintf(out, sizeof out, "Time paused!"); break;
    case ControllerAction::Resume: std::snprintf(out, sizeof out, "Time unpaused!"); break;
    case ControllerAction::AutoAdvance: timed("Time cycled to "); break;
    case ControllerAction::SettingsReloaded:
      std::snprintf(out, sizeof out, "Settings reloaded!");
      break;
    case ControllerAction::CycleHeld:
    case ControllerAction::PauseHeld:
      std::snprintf(out, sizeof out, "Not during a mission!");
      break;
  }
}

namespace {

// An empty name or an empty set turns the sound off: no call at all.
const char* PlaySound(const Settings& settings, const SoundName& name) {
  if (name.text[0] == '\0' || settings.soundSet.text[0] == '\0') return nullptr;
  PlayFrontendSound(name.text, settings.soundSet.text);
  return name.text;
}

// The log line of an action, which names `trigger`.
std::uint64_t LogAction(ControllerAction action, const TimePreset& preset, const char* trigger) {
  switch (action) {
    case ControllerAction::CycleOn:
      return AppendLogMessage(CycleLogMessage("enabled", preset.hour, preset.minute, trigger));
    case ControllerAction::CycleOff:
      return AppendLogMessage(CycleLogMessage("disabled", preset.hour, preset.minute, trigger));
    case ControllerAction::Pause: return AppendLogMessage(PauseLogMessage("paused", trigger));
    case ControllerAction::Resume: return AppendLogMessage(PauseLogMessage("unpaused", trigger));
    case ControllerAction::AutoAdvance:
      return AppendLogMessage(AutoCycleLogMessage(preset.hour, preset.minute));
    case ControllerAction::SettingsReloaded: return AppendLogMessage(SettingsReloadedLogMessage());
    case ControllerAction::CycleHeld:
    case ControllerAction::PauseHeld: return AppendLogMessage(HeldForMissionLogMessage(trigger));
  }
  return 0;
}

}  // namespace

Announcement Announce(CycleController& controller, ControllerAction action,
                      const TimePreset& preset, Trigger trigger) {
  // Written in place: no allocation, and the storage handed to the game for
  // earlier frames is never freed or moved.
  Notice& notice = controller.notice;
  FormatNotice(notice.text, action, preset);

  const std::uint32_t now = ReadTickCount();
  notice.endTime = now + controller.settings.displayDurationMs.value;
  notice.active = true;

  const Settings& settings = controller.settings;
  const bool isPauseKey = PlayerActionOf(action) == PlayerAction::Pause;
  // A reload, and a press a mission holds, are told by notice and log line alone.
  const bool silent = action == ControllerAction::SettingsReloaded ||
                      action == ControllerAction::CycleHeld ||
                      action == ControllerAction::PauseHeld;
  const char* sound =
      silent ? nullptr
             : PlaySound(settings, isPauseKey ? settings.pauseSound : settings.cycleSound);

  // What set the action off, by the name the player knows it by.
  char keyName[kKeyNameCapacity], comboName[kComboNameCapacity];
  const char* triggerName = keyName;
  const ActionBinding& binding = BindingOf(PlayerActionOf(action));
  if (trigger == Trigger::Button) {
    FormatButtonCombo(settings.*binding.combo, comboName);
    triggerName = comboName;
  } else {
    FormatKeyName((settings.*binding.key).value, keyName);
  }
  const std::uint64_t logLine = LogAction(action, preset, triggerName);
  notice.announcement = logLine;
  return {now, sound, sound != nullptr ? settings.soundSet.text : nullptr, logLine};
}

}  // namespace hourvane
