#include "settings/settings_line.h"

#include <cstring>

#include "log/event_log.h"
#include "log/log_formats.h"
#include "settings/key_names.h"
#include "settings/number_forms.h"

namespace hourvane {

namespace {

template <SettingName setting>
bool StartsWithName(std::string_view line) {
  // A name of constant length: the comparison compiles to a few loads.
  constexpr std::string_view name = SettingNameText(setting);
  return line.size() >= name.size() && std::memcmp(line.data(), name.data(), name.size()) == 0;
}

// Most lines of a file are comments, blanks or other text: the first byte
// settles them before any name is compared. No setting name begins with another,
// so the order within a letter does not matter.
SettingName SettingOfLine(std::string_view line) {
  if (!MayHoldSettingName(line)) return SettingName::None;
  switch (line[0]) {
    case 'T':
      if (StartsWithName<SettingName::Time>(line)) return SettingName::Time;
      if (StartsWithName<SettingName::TextX>(line)) return SettingName::TextX;
      if (StartsWithName<SettingName::TextY>(line)) return SettingName::TextY;
      if (StartsWithName<SettingName::TextScale>(line)) return SettingName::TextScale;
      if (StartsWithName<SettingName::TextColor>(line)) return SettingName::TextColor;
      break;
    case 'C':
      if (StartsWithName<SettingName::CycleInterval>(line)) return SettingName::CycleInterval;
      if (StartsWithName<SettingName::CycleKey>(line)) return SettingName::CycleKey;
      if (StartsWithName<SettingName::CycleSound>(line)) return SettingName::CycleSound;
      if (StartsWithName<SettingName::CycleButton>(line)) return SettingName::CycleButton;
      break;
    case 'D':
      if (StartsWithName<SettingName::DisplayDuration>(line)) return SettingName::DisplayDuration;
      break;
    case 'P':
      if (StartsWithName<SettingName::PauseKey>(line)) return SettingName::PauseKey;
      if (StartsWithName<SettingName::PauseSound>(line)) return SettingName::PauseSound;
      if (StartsWithName<SettingName::PauseButton>(line)) return SettingName::PauseButton;
      break;
    case 'S':
      if (StartsWithName<SettingName::SoundSet>(line)) return SettingName::SoundSet;
      break;
    case 'R':
      if (StartsWithName<SettingName::ReloadOnSave>(line)) return SettingName::ReloadOnSave;
      break;
    case 'A':
      if (StartsWithName<SettingName::ActDuringMissions>(line)) return SettingName::ActDuringMissions;
      break;
    case 'G':
      if (StartsWithName<SettingName::GlideByMinutes>(line)) return SettingName::GlideByMinutes;
      break;
    default: break;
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
  out.verdict = parsed.status == NumberStatus::Ok ? LineVerdict::OptionSet : LineVerdict::InvalidSetting;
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
void ReadTextOption(SettingName setting, bool hasEquals, std::string_view value, SettingsLine& out) {
  out.verdict = LineVerdict::InvalidSetting;
  if (!hasEquals) return;
  const std::string_view text = TrimNumberBlanks(value);
  if (setting == SettingName::CycleKey || setting == SettingName::PauseKey) {
    const auto code = ParseKeyName(text);
    if (!code) return;
    out.integer = static_cast<std::int32_t>(*code);
  } else if (setting == SettingName::CycleButton || setting == SettingName::PauseButton) {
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
  if (!(parsed.value > 0.0f && parsed.value <= kMaxTextScale)) out.verdict = LineVerdict::InvalidSetting;
}

// One channel of TextColor: decimal digits for 0 to 255, blanks around them.
bool ReadColorChannel(std::string_view part, std::uint8_t& channel) {
  const std::string_view digits = TrimNumberBlanks(part);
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

  switch (out.setting) {
    case SettingName::Time:
      if (!hasEquals) {
        out.verdict = LineVerdict::TimeWithoutEquals;
      } else {
        ReadTime(value, out);
      }
      break;
    case SettingName::CycleInterval:
    case SettingName::DisplayDuration:
    case SettingName::ReloadOnSave:
    case SettingName::ActDuringMissions:
    case SettingName::GlideByMinutes: {
      const auto parsed = ParseIntegerForm(value);
      out.integer = parsed.value;
      ReadOption(parsed, out);
      break;
    }
    case SettingName::TextX:
    case SettingName::TextY: {
      const auto parsed = ParseFloatForm(value);
      out.real = parsed.value;
      ReadOption(parsed, out);
      break;
    }
    case SettingName::CycleKey:
    case SettingName::PauseKey:
    case SettingName::SoundSet:
    case SettingName::CycleSound:
    case SettingName::PauseSound:
    case SettingName::CycleButton:
    case SettingName::PauseButton: ReadTextOption(out.setting, hasEquals, value, out); break;
    case SettingName::TextScale: ReadTextScale(value, out); break;
    case SettingName::TextColor: ReadTextColor(hasEquals, value, out); break;
    case SettingName::None: break;
  }
  return out;
}

void SetOption(const SettingsLine& effect, Settings& settings) {
  switch (effect.setting) {
    case SettingName::CycleInterval:
      settings.cycleIntervalMs = CycleIntervalMs(effect.integer);
      break;
    case SettingName::DisplayDuration:
      settings.displayDurationMs = static_cast<std::uint32_t>(effect.integer);
      break;
    case SettingName::TextX: settings.textX = effect.real; break;
    case SettingName::TextY: settings.textY = effect.real; break;
    case SettingName::CycleKey: settings.cycleKey = static_cast<std::uint32_t>(effect.integer); break;
    case SettingName::PauseKey: settings.pauseKey = static_cast<std::uint32_t>(effect.integer); break;
    case SettingName::SoundSet: CopySoundName(effect.text, settings.soundSet); break;
    case SettingName::CycleSound: CopySoundName(effect.text, settings.cycleSound); break;
    case SettingName::PauseSound: CopySoundName(effect.text, settings.pauseSound); break;
    case SettingName::TextScale: settings.textScale = effect.real; break;
    case SettingName::TextColor: settings.textColor = effect.color; break;
    case SettingName::CycleButton: settings.cycleButton = effect.combo; break;
    case SettingName::PauseButton: settings.pauseButton = effect.combo; break;
    case SettingName::ReloadOnSave:
    case SettingName::ActDuringMissions:
    case SettingName::GlideByMinutes:
      settings.*FindSwitchSetting(effect.setting)->field = effect.integer != 0;
      break;
    case SettingName::Time:
    case SettingName::None: break;
  }
}

std::string SkippedLineLogMessage(const SettingsLine& effect, std::string_view line) {
  // The log's "%s" prints the line up to its first NUL byte, if it has one.
  switch (effect.verdict) {
    case LineVerdict::InvalidTime:
      return FormatLogMessage(kLogInvalidTime, std::string(line).c_str(), effect.time.hour, effect.time.minute);
    case LineVerdict::InvalidTimeEntry: return FormatLogMessage(kLogInvalidTimeEntry, std::string(line).c_str());
    case LineVerdict::InvalidSetting: return InvalidSettingLogMessage(line);
    default: return {};  // not a logged line: no copy of it
  }
}

std::string InvalidSettingLogMessage(std::string_view line) {
  const std::string text(line);
  return FormatLogMessage(kLogInvalidSetting, text.c_str());
}

}  // namespace hourvane
