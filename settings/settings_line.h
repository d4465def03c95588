// What one line of the settings file does. The loader and the check tool both
// go through here, so the rules live in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "log/event_log.h"
#include "settings/settings.h"

namespace hourvane {

enum class SettingName {
  None,
  Time,
  CycleInterval,
  TextX,
  TextY,
  DisplayDuration,
  CycleKey,
  PauseKey,
  SoundSet,
  CycleSound,
  PauseSound,
  TextScale,
  TextColor,
  CycleButton,
  PauseButton,
  ReloadOnSave,
  ActDuringMissions,
  GlideByMinutes,
};

// The setting names in the order they are tried; the first a line begins with
// takes it. No name begins with another, so a line belongs to at most one
// setting.
inline constexpr SettingName kSettingNames[] = {
    SettingName::Time,     SettingName::CycleInterval, SettingName::TextX,     SettingName::TextY,
    SettingName::DisplayDuration, SettingName::CycleKey, SettingName::PauseKey, SettingName::SoundSet,
    SettingName::CycleSound, SettingName::PauseSound, SettingName::TextScale, SettingName::TextColor,
    SettingName::CycleButton, SettingName::PauseButton, SettingName::ReloadOnSave, SettingName::ActDuringMissions,
    SettingName::GlideByMinutes};
inline constexpr std::size_t kSettingNameCount = sizeof kSettingNames / sizeof kSettingNames[0];

enum class LineVerdict {
  Ignored,           // no setting name stands at the line's first byte
  PresetAdded,       // a valid Time line
  TimeWithoutEquals, // Time line skipped silently: no "="
  TimeWithoutComma,  // Time line skipped silently: its value has no ","
  InvalidTimeEntry,  // hour or minute not a number, or out of range: logged
  InvalidTime,       // hour not 0-23 or minute not 0-59: logged
  OptionSet,         // an option line with a usable number
  InvalidSetting,    // an option line whose value is no usable number: logged
};

// The verdicts that write a line to the event log.
constexpr bool IsLogged(LineVerdict verdict) {
  return verdict == LineVerdict::InvalidTime || verdict == LineVerdict::InvalidTimeEntry ||
         verdict == LineVerdict::InvalidSetting;
}

struct SettingsLine {
  SettingName setting = SettingName::None;
  LineVerdict verdict = LineVerdict::Ignored;
  TimePreset time{0, 0};        // PresetAdded and InvalidTime: the numbers read
  std::int32_t integer = 0;     // OptionSet of CycleInterval, DisplayDuration, a switch; of CycleKey, PauseKey: the key code
  float real = 0.0f;            // OptionSet of TextX, TextY, TextScale; TextScale out of range: the number
  TextColor color;              // OptionSet of TextColor
  ButtonCombo combo;            // OptionSet of CycleButton, PauseButton (none: turned off)
  std::string_view text;        // OptionSet of a sound: the name (empty: off), in the line
  bool trailingText = false;    // a number was followed by other text
  bool outOfRange = false;      // InvalidSetting: a number past a 32-bit integer's or float's range
};

// The setting names as the file writes them.
constexpr std::string_view SettingNameText(SettingName setting) {
  switch (setting) {
    case SettingName::Time: return "Time";
    case SettingName::CycleInterval: return "CycleInterval";
    case SettingName::TextX: return "TextX";
    case SettingName::TextY: return "TextY";
    case SettingName::DisplayDuration: return "DisplayDuration";
    case SettingName::CycleKey: return "CycleKey";
    case SettingName::PauseKey: return "PauseKey";
    case SettingName::SoundSet: return "SoundSet";
    case SettingName::CycleSound: return "CycleSound";
    case SettingName::PauseSound: return "PauseSound";
    case SettingName::TextScale: return "TextScale";
    case SettingName::TextColor: return "TextColor";
    case SettingName::CycleButton: return "CycleButton";
    case SettingName::PauseButton: return "PauseButton";
    case SettingName::ReloadOnSave: return "ReloadOnSave";
    case SettingName::ActDuringMissions: return "ActDuringMissions";
    case SettingName::GlideByMinutes: return "GlideByMinutes";
    case SettingName::None: break;
  }
  return {};
}

// Whether a setting name may start the line: its first byte is the first
// letter of one. Most lines of a file (comments, blanks, sections) fail here.
inline bool MayHoldSettingName(std::string_view line) {
  if (line.empty()) return false;
  const char first = line[0];
  return first == 'T' || first == 'C' || first == 'D' || first == 'P' || first == 'S' || first == 'R' ||
         first == 'A' || first == 'G';
}

// The switches: settings of the integer form, 0 off and any other number on.
// One row each: the setting, the field it sets, and what `hourvane check`
// says of it on and off. A new switch is a row here, its name above and its
// field in Settings.
struct SwitchSetting {
  SettingName setting;
  bool Settings::*field;
  const char* whenOn;
  const char* whenOff;
};
inline constexpr SwitchSetting kSwitchSettings[] = {
    {SettingName::ReloadOnSave, &Settings::reloadOnSave,
     "the plug-in reads this file again about two seconds after each save, without a restart of the game (a file "
     "saved without this line is read once more, then no more)",
     "ReloadOnSave=0: the file is read once, when the game starts its scripts"},
    {SettingName::ActDuringMissions, &Settings::actDuringMissions,
     "the keys, the combinations, automatic cycling and a held pause act during missions too: the mission's own "
     "time and lighting are overridden, and the mission may set its time again",
     "ActDuringMissions=0: while a mission runs the mission owns the clock; a key shows \"Not during a mission!\", "
     "automatic cycling waits and a held pause comes back after the mission"},
    {SettingName::GlideByMinutes, &Settings::glideByMinutes,
     "the glide moves the time of day itself, minute by minute the shorter way round the clock (5:55 to 6:00 "
     "runs forward five minutes)",
     "GlideByMinutes=0: the glide moves the hour and the minute each on its own (5:55 to 6:00 sweeps the minute "
     "back from 55 to 0)"},
};

// The row of a switch, or nullptr for any other setting.
constexpr const SwitchSetting* FindSwitchSetting(SettingName setting) {
  for (const SwitchSetting& row : kSwitchSettings) {
    if (row.setting == setting) return &row;
  }
  return nullptr;
}

// Says what `line` (without its line end) does. Pure: touches nothing.
[[nodiscard]] SettingsLine ReadSettingsLine(std::string_view line);

// Sets the option of an OptionSet line.
void SetOption(const SettingsLine& effect, Settings& settings);

// What the line changes in the settings: appends the preset or sets the
// option. Writes nothing.
inline void UpdateSettings(const SettingsLine& effect, Settings& settings) {
  if (effect.verdict == LineVerdict::PresetAdded) settings.presets.push_back(effect.time);
  if (effect.verdict == LineVerdict::OptionSet) SetOption(effect, settings);
}

// The message time.log gets for a skipped line, with `line` as read (the
// event log adds " at" and the tick); empty for a line that is not logged.
[[nodiscard]] std::string SkippedLineLogMessage(const SettingsLine& effect, std::string_view line);
// The message of a setting line skipped for what the whole file did to it
// (both actions put on one key).
[[nodiscard]] std::string InvalidSettingLogMessage(std::string_view line);

// Writes the message of a skipped line to time.log; nothing for other lines.
// Inline: the loader calls it for every line of the file.
inline void LogSkippedLine(const SettingsLine& effect, std::string_view line) {
  if (IsLogged(effect.verdict)) AppendLogMessage(SkippedLineLogMessage(effect, line));
}

}  // namespace hourvane
