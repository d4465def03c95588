// The value types of the settings file, one codec each: how a value's text
// is read and checked (the loader's), how a value is shown and the words of
// what it takes (the tools', made from the constants the checks use). The
// tools' parts are inline and never called by the plug-in, so none of them
// is in the DLL, and none reaches the frame pass.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/game_paces.h"
#include "settings/button_names.h"
#include "settings/key_names.h"
#include "settings/number_forms.h"
#include "settings/settings.h"

namespace hourvane {

enum class SettingName : std::uint8_t;  // settings_line.h names them

enum class LineOutcome {
  Ignored,            // no setting name stands at the line's first byte
  PresetAdded,        // a valid Time line
  TimeWithoutEquals,  // Time line skipped silently: no "="
  TimeWithoutComma,   // Time line skipped silently: its value has no ","
  InvalidTimeEntry,   // hour or minute not a number, or out of range: logged
  InvalidTime,        // hour not 0-23 or minute not 0-59: logged
  OptionSet,          // an option line with a usable number
  InvalidSetting,     // an option line whose value is no usable number: logged
};

// What one line of the settings file says: its setting, what became of
// it, and what its value read as (by its setting's codec).
struct SettingsLine {
  SettingName setting{};  // None
  LineOutcome outcome = LineOutcome::Ignored;
  TimePreset time{0, 0};     // PresetAdded and InvalidTime: the numbers read
  std::int32_t integer = 0;  // an integer form's number; a key's code
  float real = 0.0f;         // a float form's number (out of range too)
  TextColor color;
  ButtonCombo combo;      // none: turned off
  std::string_view text;  // a sound's name (empty: off), in the line
  // What follows the setting's first "=" (the whole line without one).
  std::string_view value;
  bool hasEquals = false;
  bool trailingText = false;  // a number was followed by other text
  bool outOfRange = false;    // a number past a 32-bit integer's or float's range
  // InvalidSetting of ClockKey or ClockButton: the setting of the action
  // that has that key or combination when the line is read.
  SettingName takenBy{};  // None
};

// The number a value is read as: the integer form, the float form, or text
// of its own.
enum class NumberKind : std::uint8_t { Integer, Float, Text };

namespace codec_detail {

template <class Number>
void ReadNumber(const settings_internal::ParsedNumber<Number>& parsed, SettingsLine& out) {
  using settings_internal::NumberStatus;
  out.trailingText = parsed.trailingText;
  out.outOfRange = parsed.status == NumberStatus::OutOfRange;
  out.outcome =
      parsed.status == NumberStatus::Ok ? LineOutcome::OptionSet : LineOutcome::InvalidSetting;
}
inline void ReadInteger(SettingsLine& out) {
  const auto parsed = settings_internal::ParseIntegerForm(out.value);
  out.integer = parsed.value;
  ReadNumber(parsed, out);
}
inline void ReadFloat(SettingsLine& out) {
  const auto parsed = settings_internal::ParseFloatForm(out.value);
  out.real = parsed.value;
  ReadNumber(parsed, out);
}
// A value of text, trimmed of the number forms' white space; invalid until
// it reads as one (without "=" it never does).
inline std::string_view TextOf(SettingsLine& out) {
  out.outcome = LineOutcome::InvalidSetting;
  return settings_internal::TrimBlanks(out.value);
}
inline void Valid(SettingsLine& out, bool valid) {
  if (out.outcome == LineOutcome::OptionSet && !valid) out.outcome = LineOutcome::InvalidSetting;
}

template <class Number>
std::string Shown(const char* format, Number value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace codec_detail

// A float as the tools show it ("0.25", "1e-05").
inline std::string FloatText(float value) {
  return codec_detail::Shown("%g", static_cast<double>(value));
}
// A time of day ("6:05").
inline std::string ClockText(std::int32_t hour, std::int32_t minute) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(hour), static_cast<int>(minute));
  return text;
}

// Time: hour "," minute, each of the integer form; a preset is appended.
struct PresetCodec {
  using Field = std::vector<TimePreset>;
  static constexpr NumberKind kNumber = NumberKind::Integer;
  static constexpr bool kNumbered = true;  // Time1=, Time2=
  static constexpr std::int32_t kLastHour = 23, kLastMinute = 59;
  // The summary lists this many presets, then counts the rest.
  static constexpr std::size_t kShown = 100;
  static void Read(SettingsLine& out) {
    using namespace settings_internal;
    const std::size_t comma = out.value.find(',');
    if (!out.hasEquals || comma == std::string_view::npos) {
      out.outcome = out.hasEquals ? LineOutcome::TimeWithoutComma : LineOutcome::TimeWithoutEquals;
      return;
    }
    const auto hour = ParseIntegerForm(out.value.substr(0, comma));
    const auto minute = ParseIntegerForm(out.value.substr(comma + 1));
    out.trailingText = hour.trailingText || minute.trailingText;
    if (hour.status != NumberStatus::Ok || minute.status != NumberStatus::Ok) {
      out.outcome = LineOutcome::InvalidTimeEntry;
      return;
    }
    out.time = {hour.value, minute.value};
    const bool valid = hour.value >= 0 && hour.value <= kLastHour && minute.value >= 0 &&
                       minute.value <= kLastMinute;
    out.outcome = valid ? LineOutcome::PresetAdded : LineOutcome::InvalidTime;
  }
  static void Set(const SettingsLine&, Field&) {}  // appended by UpdateSettings
  static std::string Show(const Field& presets) {
    std::string text;
    for (std::size_t i = 0; i < presets.size() && i < kShown; ++i) {
      text += (i ? ", " : "") + ClockText(presets[i].hour, presets[i].minute);
    }
    if (presets.size() <= kShown) return text;
    return text + ", ... and " + std::to_string(presets.size() - kShown) + " more (" +
           std::to_string(presets.size()) + " in all)";
  }
  static std::string Range() {
    return "hour 0-" + std::to_string(kLastHour) + ", minute 0-" + std::to_string(kLastMinute);
  }
};

// CycleInterval: whole seconds of the integer form, kept as milliseconds
// modulo 2^32.
struct SecondsCodec {
  using Field = IntervalMs;
  static constexpr NumberKind kNumber = NumberKind::Integer;
  static constexpr const char* kUnit = "seconds";
  static void Read(SettingsLine& out) { codec_detail::ReadInteger(out); }
  static void Set(const SettingsLine& line, Field& field) { field = CycleIntervalMs(line.integer); }
  static std::string Show(Field ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%03u s", ms.value / 1000, ms.value % 1000);
    return text;
  }
};

// DisplayDuration: milliseconds of the integer form, kept as written (two's
// complement).
struct MillisecondsCodec {
  using Field = DurationMs;
  static constexpr NumberKind kNumber = NumberKind::Integer;
  static void Read(SettingsLine& out) { codec_detail::ReadInteger(out); }
  static void Set(const SettingsLine& line, Field& field) {
    field = {static_cast<std::uint32_t>(line.integer)};
  }
  static std::string Show(Field ms) { return std::to_string(ms.value) + " ms"; }
};

// TextX, TextY, ClockX, ClockY: the float form, 0 to 1 on the screen.
struct PositionCodec {
  using Field = ScreenPosition;
  static constexpr NumberKind kNumber = NumberKind::Float;
  static void Read(SettingsLine& out) { codec_detail::ReadFloat(out); }
  static void Set(const SettingsLine& line, Field& field) { field = {line.real}; }
  static std::string Show(Field position) { return FloatText(position.value); }
};

// TextScale: the float form, above 0 and at most kMaxTextScale.
struct ScaleCodec {
  using Field = TextSize;
  static constexpr NumberKind kNumber = NumberKind::Float;
  static void Read(SettingsLine& out) {
    codec_detail::ReadFloat(out);
    codec_detail::Valid(out, out.real > 0.0f && out.real <= kMaxTextScale);
  }
  static void Set(const SettingsLine& line, Field& field) { field = {line.real}; }
  static std::string Show(Field size) { return FloatText(size.value); }
  static std::string Range() { return "a number above 0 and at most " + FloatText(kMaxTextScale); }
};

// TextColor: R,G,B or R,G,B,A, whole decimal numbers, blanks around each;
// alpha 255 when left out.
struct ColorCodec {
  using Field = TextColor;
  static constexpr NumberKind kNumber = NumberKind::Text;
  static constexpr unsigned kMaxChannel = 255;
  static bool ReadChannel(std::string_view part, std::uint8_t& channel) {
    const std::string_view digits = settings_internal::TrimBlanks(part);
    if (digits.empty()) return false;
    unsigned value = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<unsigned>(c - '0');
      if (value > kMaxChannel) return false;  // also keeps a long run of digits from overflowing
    }
    channel = static_cast<std::uint8_t>(value);
    return true;
  }
  static void Read(SettingsLine& out) {
    out.outcome = LineOutcome::InvalidSetting;
    if (!out.hasEquals) return;
    std::string_view value = out.value;
    std::uint8_t* channels[] = {&out.color.red, &out.color.green, &out.color.blue,
                                &out.color.alpha};
    out.color = TextColor{};
    std::size_t count = 0;
    for (;;) {
      const std::size_t comma = value.find(',');
      if (count == 4 || !ReadChannel(value.substr(0, comma), *channels[count])) return;
      ++count;
      if (comma == std::string_view::npos) break;
      value.remove_prefix(comma + 1);
    }
    if (count >= 3) out.outcome = LineOutcome::OptionSet;
  }
  static void Set(const SettingsLine& line, Field& field) { field = line.color; }
  static std::string Show(const Field& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) +
           "," + std::to_string(c.alpha);
  }
  static std::string Range() {
    return "R,G,B or R,G,B,A: whole numbers 0 to " + std::to_string(kMaxChannel);
  }
};

// CycleKey, PauseKey, ClockKey: a key name or a virtual-key code.
struct KeyCodec {
  using Field = KeyCode;
  static constexpr NumberKind kNumber = NumberKind::Text;
  static void Read(SettingsLine& out) {
    const std::string_view text = codec_detail::TextOf(out);
    const auto code = out.hasEquals ? ParseKeyName(text) : std::nullopt;
    if (!code) return;
    out.integer = static_cast<std::int32_t>(*code);
    out.outcome = LineOutcome::OptionSet;
  }
  static void Set(const SettingsLine& line, Field& field) {
    field = {static_cast<std::uint32_t>(line.integer)};
  }
  // No key (0): a key setting without a default key and no line.
  static std::string Show(Field code) {
    if (code.value == 0) return "(none)";
    char name[kKeyNameCapacity];
    FormatKeyName(code.value, name);
    return name;
  }
  static std::string Range() { return KeyNamesText(); }
};

// SoundSet, CycleSound, PauseSound: a name of letters, digits and "_";
// empty turns the sound off.
struct SoundCodec {
  using Field = SoundName;
  static constexpr NumberKind kNumber = NumberKind::Text;
  static bool IsName(std::string_view name) {
    if (name.size() >= kSoundNameCapacity) return false;
    for (const char c : name) {
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    return true;
  }
  static void Read(SettingsLine& out) {
    const std::string_view text = codec_detail::TextOf(out);
    if (!out.hasEquals || !IsName(text)) return;
    out.text = text;
    out.outcome = LineOutcome::OptionSet;
  }
  static void Set(const SettingsLine& line, Field& field) { field = MakeSoundName(line.text); }
  static std::string Show(const Field& name) { return name.text[0] ? name.text : "(off)"; }
  static std::string Range() {
    return "1 to " + std::to_string(kSoundNameCapacity - 1) + " letters, digits or '_'";
  }
};

// CycleButton, PauseButton, ClockButton: a pad combination; empty turns it
// off.
struct ComboCodec {
  using Field = ButtonCombo;
  static constexpr NumberKind kNumber = NumberKind::Text;
  static void Read(SettingsLine& out) {
    const std::string_view text = codec_detail::TextOf(out);
    const auto combo = out.hasEquals ? ParseButtonCombo(text) : std::nullopt;
    if (!combo) return;
    out.combo = *combo;
    out.outcome = LineOutcome::OptionSet;
  }
  static void Set(const SettingsLine& line, Field& field) { field = line.combo; }
  static std::string Show(const Field& combo) {
    char name[kComboNameCapacity];
    FormatButtonCombo(combo, name);
    return combo.count ? name : "(none)";
  }
  static std::string Range() {
    constexpr const char* kHowMany[] = {"", "one", "two", "three", "four"};
    static_assert(kMaxComboButtons < sizeof kHowMany / sizeof kHowMany[0]);
    // Appended, not a chain of +: g++ 12 at -O2 takes such a chain for a
    // write past the temporary strings (a false -Warray-bounds).
    std::string text = "one to ";
    text.append(kHowMany[kMaxComboButtons]).append(" of ").append(ButtonNamesText());
    return text.append(" joined by '+', each once");
  }
};

// ReloadOnSave, ActDuringMissions, GlideByMinutes, ShowClock, Clock12Hour:
// the integer form, 0 off and any other number on.
struct SwitchCodec {
  using Field = bool;
  static constexpr NumberKind kNumber = NumberKind::Integer;
  static void Read(SettingsLine& out) { codec_detail::ReadInteger(out); }
  static void Set(const SettingsLine& line, Field& field) { field = line.integer != 0; }
  static std::string Show(Field on) { return on ? "on" : "off"; }
};

// The pace of a day of `minutes` real minutes (1 to kMaxDayLengthMinutes),
// rounded to the nearest millisecond per game minute: minutes x 60000 / 1440;
// where that is a pace of the game's own (96 gives the camps' 4000), one
// millisecond more, so that ours is never taken for the game's, nor the
// game's for ours (a day of 96 minutes is then 1.4 s longer).
constexpr std::uint32_t DayPaceOf(std::uint32_t minutes) {
  const std::uint32_t pace = (minutes * 125 + 1) / 3;
  return IsAGamesOwnPace(pace) ? pace + 1 : pace;
}
static_assert(DayPaceOf(48) == kStandardMsPerGameMinute && DayPaceOf(96) == 4001 &&
              DayPaceOf(24) == 1001 && DayPaceOf(100) == 4167 && DayPaceOf(47) == 1958 &&
              DayPaceOf(1) == 42 && DayPaceOf(kMaxDayLengthMinutes) == 60000);

// DayLength, NightLength: the integer form, 0 off or the real minutes a
// game day lasts, 1 to kMaxDayLengthMinutes.
struct DayMinutesCodec {
  using Field = DayMinutes;
  static constexpr NumberKind kNumber = NumberKind::Integer;
  // The real minutes the game's own day lasts, at its standard pace.
  static constexpr std::uint32_t kGamesOwnDay = kStandardMsPerGameMinute * 24 * 60 / 60000;
  static void Read(SettingsLine& out) {
    codec_detail::ReadInteger(out);
    const bool inRange =
        out.integer >= 0 && static_cast<std::uint32_t>(out.integer) <= kMaxDayLengthMinutes;
    codec_detail::Valid(out, inRange);
  }
  static void Set(const SettingsLine& line, Field& field) {
    field = {static_cast<std::uint32_t>(line.integer)};
  }
  // `part`: the part of the day the setting runs at its pace (none: all).
  static std::string Show(Field minutes, const char* part = nullptr) {
    if (minutes.value == 0) {
      return part ? std::string("off (") + part + " at the day's pace)"
                  : "off (the game's own day of " + std::to_string(kGamesOwnDay) + " min)";
    }
    return std::to_string(minutes.value) + " min a day (" +
           std::to_string(DayPaceOf(minutes.value)) + " ms per game minute)";
  }
  static std::string Range() { return "0 off, or 1 to " + std::to_string(kMaxDayLengthMinutes); }
};

}  // namespace hourvane
