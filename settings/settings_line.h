// What one line of the settings file does. The loader and the check tool both
// go through here, so the rules live in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings.h"

enum class SettingsKey {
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
};

// The keys in the order they are tried; the first a line begins with takes it.
// No name begins with another, so a line belongs to at most one key.
inline constexpr SettingsKey kSettingsKeys[] = {
    SettingsKey::Time,     SettingsKey::CycleInterval, SettingsKey::TextX,     SettingsKey::TextY,
    SettingsKey::DisplayDuration, SettingsKey::CycleKey, SettingsKey::PauseKey, SettingsKey::SoundSet,
    SettingsKey::CycleSound, SettingsKey::PauseSound, SettingsKey::TextScale, SettingsKey::TextColor};
inline constexpr std::size_t kSettingsKeyCount = sizeof kSettingsKeys / sizeof kSettingsKeys[0];

// The value of a key or sound line: the text after the first "=" with the
// number forms' white space taken off both ends.
constexpr bool IsTextKey(SettingsKey key) {
  return key == SettingsKey::CycleKey || key == SettingsKey::PauseKey || key == SettingsKey::SoundSet ||
         key == SettingsKey::CycleSound || key == SettingsKey::PauseSound;
}

enum class LineVerdict {
  Ignored,           // no key stands at the line's first byte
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
  SettingsKey key = SettingsKey::None;
  LineVerdict verdict = LineVerdict::Ignored;
  TimePreset time{0, 0};        // PresetAdded and InvalidTime: the numbers read
  std::int32_t integer = 0;     // OptionSet of CycleInterval, DisplayDuration; of a key: its code
  float real = 0.0f;            // OptionSet of TextX, TextY, TextScale; TextScale out of range: the number
  TextColor color;              // OptionSet of TextColor
  std::string_view text;        // OptionSet of a sound: the name (empty: off), in the line
  bool trailingText = false;    // a number was followed by other text
};

// The key names, in the order they are tried.
constexpr std::string_view SettingsKeyName(SettingsKey key) {
  switch (key) {
    case SettingsKey::Time: return "Time";
    case SettingsKey::CycleInterval: return "CycleInterval";
    case SettingsKey::TextX: return "TextX";
    case SettingsKey::TextY: return "TextY";
    case SettingsKey::DisplayDuration: return "DisplayDuration";
    case SettingsKey::CycleKey: return "CycleKey";
    case SettingsKey::PauseKey: return "PauseKey";
    case SettingsKey::SoundSet: return "SoundSet";
    case SettingsKey::CycleSound: return "CycleSound";
    case SettingsKey::PauseSound: return "PauseSound";
    case SettingsKey::TextScale: return "TextScale";
    case SettingsKey::TextColor: return "TextColor";
    case SettingsKey::None: break;
  }
  return {};
}

// Whether a key name may start the line: its first byte is the first letter
// of a key. Most lines of a file (comments, blanks, sections) fail here.
inline bool MayHoldKey(std::string_view line) {
  if (line.empty()) return false;
  const char first = line[0];
  return first == 'T' || first == 'C' || first == 'D' || first == 'P' || first == 'S';
}

// Says what `line` (without its line end) does. Pure: touches nothing.
SettingsLine ReadSettingsLine(std::string_view line);

// Sets the option of an OptionSet line.
void SetOption(const SettingsLine& effect, Settings& settings);

// What the line changes in the settings: appends the preset or sets the
// option. Writes nothing.
inline void UpdateSettings(const SettingsLine& effect, Settings& settings) {
  if (effect.verdict == LineVerdict::PresetAdded) settings.presets.push_back(effect.time);
  if (effect.verdict == LineVerdict::OptionSet) SetOption(effect, settings);
}

// The event-log line a skipped line gets (without the final line end), with
// `tick` as its tick; empty for lines that are not logged.
std::string SkippedLineLogText(const SettingsLine& effect, std::string_view line, unsigned long tick);

// For a skipped line, its entry in the event log, with `line` as read.
void LogSkipped(const SettingsLine& effect, std::string_view line);
inline void LogSkippedLine(const SettingsLine& effect, std::string_view line) {
  if (IsLogged(effect.verdict)) LogSkipped(effect, line);
}
