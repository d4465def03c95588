#include "settings/settings_line.h"

#include <cstring>

#include "log/event_log.h"
#include "log/log_formats.h"
#include "settings/key_names.h"
#include "settings/number_forms.h"

namespace hourvane {

using namespace settings_internal;  // the loader's own forms and loop

namespace {

// Most lines of a file are comments, blanks or other text: the first byte
// settles them before any name is compared. No setting name begins with
// another, so the first name the line begins with is its setting.
SettingName SettingOfLine(std::string_view line) {
  if (!MayHoldSettingName(line)) return SettingName::None;
  for (const SettingRow& row : kSettingRows) {
    if (row.name[0] == line[0] && line.size() >= row.name.size() &&
        std::memcmp(line.data(), row.name.data(), row.name.size()) == 0) {
      return row.setting;
    }
  }
  return SettingName::None;
}

void ReadTime(std::string_view value, SettingsLine& out) {
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos) {
    out.verdict = LineVerdict::TimeWithoutComma;
    return;
  }
  const auto hour = ParseIntegerForm(value.substr(0, comma));
  const auto minute = ParseIntegerForm(value.substr(comma + 1));
  out.trailingText = hour.trailingText || minute.trailingText;
  if (hour.status != NumberStatus::Ok || minute.status != NumberStatus::Ok) {
    out.verdict = LineVerdict::InvalidTimeEntry;
    return;
  }
  out.time = {hour.value, minute.value};
  const bool valid = hour.value >= 0 && hour.value <= 23 && minute.value >= 0 && minute.value <= 59;
  out.verdict = valid ? LineVerdict::PresetAdded : LineVerdict::InvalidTime;
}

template <class Number>
void ReadOption(const Number& parsed, SettingsLine& out) {
  out.trailingText = parsed.trailingText;
  out.outOfRange = parsed.status == NumberStatus::OutOfRange;
  out.verdict =
      parsed.status == NumberStatus::Ok ? LineVerdict::OptionSet : LineVerdict::InvalidSetting;
}

bool IsSoundName(std::string_view name) {
  if (name.size() >= kSoundNameCapacity) return false;
  for (const char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// A key, sound or button line: the text after the first "=" with the number
// forms' white space taken off both ends. Without "=" it has no value: an invalid
// setting.
void ReadTextOption(ValueForm form, bool hasEquals, std::string_view value, SettingsLine& out) {
  out.verdict = LineVerdict::InvalidSetting;
  if (!hasEquals) return;
  const std::string_view text = TrimBlanks(value);
  if (form == ValueForm::Key) {
    const auto code = ParseKeyName(text);
    if (!code) return;
    out.integer = static_cast<std::int32_t>(*code);
  } else if (form == ValueForm::Combo) {
    const auto combo = ParseButtonCombo(text);
    if (!combo) return;
    out.combo = *combo;
  } else {
    if (!IsSoundName(text)) return;
    out.text = text;
  }
  out.verdict = LineVerdict::OptionSet;
}

// TextScale: the float form, above 0 and at most kMaxTextScale.
void ReadTextScale(std::string_view value, SettingsLine& out) {
  const auto parsed = ParseFloatForm(value);
  out.real = parsed.value;
  ReadOption(parsed, out);
  if (!(parsed.value > 0.0f && parsed.value <= kMaxTextScale))
    out.verdict = LineVerdict::InvalidSetting;
}

// One channel of TextColor: decimal digits for 0 to 255, blanks around them.
bool ReadColorChannel(std::string_view part, std::uint8_t& channel) {
  const std::string_view digits = TrimBlanks(part);
  if (digits.empty()) return false;
  unsigned value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 255) return false;  // also keeps a long run of digits from overflowing
  }
  channel = static_cast<std::uint8_t>(value);
  return true;
}

// TextColor: R,G,B or R,G,B,A; alpha 255 when left out.
void ReadTextColor(bool hasEquals, std::string_view value, SettingsLine& out) {
  out.verdict = LineVerdict::InvalidSetting;
  if (!hasEquals) return;
  std::uint8_t* channels[] = {&out.color.red, &out.color.green, &out.color.blue, &out.color.alpha};
  out.color = TextColor{};
  std::size_t count = 0;
  for (;;) {
    const std::size_t comma = value.find(',');
    if (count == 4 || !ReadColorChannel(value.substr(0, comma), *channels[count])) return;
    ++count;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  if (count >= 3) out.verdict = LineVerdict::OptionSet;
}

void CopySoundName(std::string_view name, SoundName& out) {
  std::memcpy(out.text, name.data(), name.size());
  out.text[name.size()] = '\0';
}

}  // namespace

SettingsLine ReadSettingsLine(std::string_view line) {
  SettingsLine out;
  out.setting = SettingOfLine(line);
  if (out.setting == SettingName::None) return out;

  // Anything between the setting name and the first "=" is ignored. An option line
  // without "=" has the whole line as its value, which never reads as a number.
  // The name's own letters hold no "=", and the "=" mostly follows them at
  // once: a plain scan from there beats a library call on such short runs.
  std::size_t equals = SettingNameText(out.setting).size();
  while (equals < line.size() && line[equals] != '=') ++equals;
  if (equals == line.size()) equals = std::string_view::npos;
  const bool hasEquals = equals != std::string_view::npos;
  const std::string_view value = hasEquals ? line.substr(equals + 1) : line;
  out.value = value;

  switch (RowOf(out.setting)->form) {
    case ValueForm::Preset:
      if (!hasEquals) {
        out.verdict = LineVerdict::TimeWithoutEquals;
      } else {
        ReadTime(value, out);
      }
      break;
    case ValueForm::Seconds:
    case ValueForm::Milliseconds:
    case ValueForm::Switch: {
      const auto parsed = ParseIntegerForm(value);
      out.integer = parsed.value;
      ReadOption(parsed, out);
      break;
    }
    case ValueForm::DayMinutes: {
      const auto parsed = ParseIntegerForm(value);
      out.integer = parsed.value;
      ReadOption(parsed, out);
      const bool inRange =
          parsed.value >= 0 && static_cast<std::uint32_t>(parsed.value) <= kMaxDayLengthMinutes;
      if (!inRange) out.verdict = LineVerdict::InvalidSetting;
      break;
    }
    case ValueForm::Position: {
      const auto parsed = ParseFloatForm(value);
      out.real = parsed.value;
      ReadOption(parsed, out);
      break;
    }
    case ValueForm::Key:
    case ValueForm::Sound:
    case ValueForm::Combo: ReadTextOption(RowOf(out.setting)->form, hasEquals, value, out); break;
    case ValueForm::Scale: ReadTextScale(value, out); break;
    case ValueForm::Color: ReadTextColor(hasEquals, value, out); break;
  }
  return out;
}

void RefuseActionsBindingOfClock(SettingsLine& effect, const Settings& settings) {
  if (effect.verdict != LineVerdict::OptionSet) return;
  if (effect.setting == SettingName::ClockKey) {
    const auto key = static_cast<std::uint32_t>(effect.integer);
    if (key == settings.cycleKey) effect.takenBy = SettingName::CycleKey;
    if (key == settings.pauseKey) effect.takenBy = SettingName::PauseKey;
  } else if (effect.setting == SettingName::ClockButton && effect.combo.count > 0) {
    if (SameButtons(effect.combo, settings.cycleButton)) effect.takenBy = SettingName::CycleButton;
    if (SameButtons(effect.combo, settings.pauseButton)) effect.takenBy = SettingName::PauseButton;
  }
  if (effect.takenBy != SettingName::None) effect.verdict = LineVerdict::InvalidSetting;
}

namespace {

// Each form's value into its field, chosen by the field's type.
void Apply(const SettingsLine& effect, IntervalMs& field) {
  field = CycleIntervalMs(effect.integer);
}
void Apply(const SettingsLine& effect, DurationMs& field) {
  field = {static_cast<std::uint32_t>(effect.integer)};
}
void Apply(const SettingsLine& effect, KeyCode& field) {
  field = {static_cast<std::uint32_t>(effect.integer)};
}
void Apply(const SettingsLine& effect, DayMinutes& field) {
  field = {static_cast<std::uint32_t>(effect.integer)};
}
void Apply(const SettingsLine& effect, ScreenPosition& field) { field = {effect.real}; }
void Apply(const SettingsLine& effect, TextSize& field) { field = {effect.real}; }
void Apply(const SettingsLine& effect, bool& field) { field = effect.integer != 0; }
void Apply(const SettingsLine& effect, SoundName& field) { CopySoundName(effect.text, field); }
void Apply(const SettingsLine& effect, TextColor& field) { field = effect.color; }
void Apply(const SettingsLine& effect, ButtonCombo& field) { field = effect.combo; }
// Presets are appended by UpdateSettings, not set.
void Apply(const SettingsLine&, std::vector<TimePreset>&) {}

}  // namespace

void SetOption(const SettingsLine& effect, Settings& settings) {
#define HOURVANE_SETTING_APPLY(name, form, field, note) \
  case SettingName::name: Apply(effect, settings.field); break;
  switch (effect.setting) {
    HOURVANE_SETTINGS(HOURVANE_SETTING_APPLY)
    case SettingName::None: break;
  }
#undef HOURVANE_SETTING_APPLY
}

void KeepSetting(SettingName setting, const Settings& from, Settings& to) {
#define HOURVANE_SETTING_KEEP(name, form, field, note) \
  case SettingName::name: to.field = from.field; break;
  switch (setting) {
    HOURVANE_SETTINGS(HOURVANE_SETTING_KEEP)
    case SettingName::None: break;
  }
#undef HOURVANE_SETTING_KEEP
}

std::string SkippedLineLogMessage(const SettingsLine& effect, std::string_view line) {
  // The log's "%s" prints the line up to its first NUL byte, if it has one.
  switch (effect.verdict) {
    case LineVerdict::InvalidTime:
      return SkippedTimeLogMessage(std::string(line).c_str(), effect.time.hour, effect.time.minute);
    case LineVerdict::InvalidTimeEntry:
      return SkippedTimeEntryLogMessage(std::string(line).c_str());
    case LineVerdict::InvalidSetting: return InvalidSettingLogMessage(line);
    default: return {};  // not a logged line: no copy of it
  }
}

std::string InvalidSettingLogMessage(std::string_view line) {
  const std::string text(line);
  return SkippedSettingLogMessage(text.c_str());
}

}  // namespace hourvane
