// What one line of the settings file does. The loader and the check tool both
// go through here, so the rules live in one place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings.h"

enum class SettingsKey { None, Time, CycleInterval, TextX, TextY, DisplayDuration };

// The keys in the order they are tried; the first a line begins with takes it.
inline constexpr SettingsKey kSettingsKeys[] = {SettingsKey::Time, SettingsKey::CycleInterval, SettingsKey::TextX,
                                                SettingsKey::TextY, SettingsKey::DisplayDuration};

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

struct SettingsLine {
  SettingsKey key = SettingsKey::None;
  LineVerdict verdict = LineVerdict::Ignored;
  TimePreset time{0, 0};        // PresetAdded and InvalidTime: the numbers read
  std::int32_t integer = 0;     // OptionSet of CycleInterval, DisplayDuration
  float real = 0.0f;            // OptionSet of TextX, TextY
  bool trailingText = false;    // a number was followed by other text
};

// The key names, in the order they are tried.
std::string_view SettingsKeyName(SettingsKey key);

// Says what `line` (without its line end) does. Pure: touches nothing.
SettingsLine ReadSettingsLine(std::string_view line);

// What the line changes in the settings: appends the preset or sets the
// option. Writes nothing.
void UpdateSettings(const SettingsLine& effect, Settings& settings);

// The event-log line a skipped line gets (without the final line end), with
// `tick` as its tick; empty for lines that are not logged.
std::string SkippedLineLogText(const SettingsLine& effect, std::string_view line, unsigned long tick);

// For a skipped line, its entry in the event log, with `line` as read.
void LogSkippedLine(const SettingsLine& effect, std::string_view line);
