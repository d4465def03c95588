#include "settings/settings_line.h"

#include <cstring>

#include "log/event_log.h"
#include "log/log_formats.h"
#include "settings/key_names.h"
#include "settings/number_forms.h"

namespace {

template <SettingsKey key>
bool StartsWithKey(std::string_view line) {
  // A name of constant length: the comparison compiles to a few loads.
  constexpr std::string_view name = SettingsKeyName(key);
  return line.size() >= name.size() && std::memcmp(line.data(), name.data(), name.size()) == 0;
}

// Most lines of a file are comments, blanks or other text: the first byte
// settles them before any name is compared. No key name begins with another,
// so the order within a letter does not matter.
SettingsKey KeyOfLine(std::string_view line) {
  if (!MayHoldKey(line)) return SettingsKey::None;
  switch (line[0]) {
    case 'T':
      if (StartsWithKey<SettingsKey::Time>(line)) return SettingsKey::Time;
      if (StartsWithKey<SettingsKey::TextX>(line)) return SettingsKey::TextX;
      if (StartsWithKey<SettingsKey::TextY>(line)) return SettingsKey::TextY;
      if (StartsWithKey<SettingsKey::TextScale>(line)) return SettingsKey::TextScale;
      if (StartsWithKey<SettingsKey::TextColor>(line)) return SettingsKey::TextColor;
      break;
    case 'C':
      if (StartsWithKey<SettingsKey::CycleInterval>(line)) return SettingsKey::CycleInterval;
      if (StartsWithKey<SettingsKey::CycleKey>(line)) return SettingsKey::CycleKey;
      if (StartsWithKey<SettingsKey::CycleSound>(line)) return SettingsKey::CycleSound;
      break;
    case 'D':
      if (StartsWithKey<SettingsKey::DisplayDuration>(line)) return SettingsKey::DisplayDuration;
      break;
    case 'P':
      if (StartsWithKey<SettingsKey::PauseKey>(line)) return SettingsKey::PauseKey;
      if (StartsWithKey<SettingsKey::PauseSound>(line)) return SettingsKey::PauseSound;
      break;
    case 'S':
      if (StartsWithKey<SettingsKey::SoundSet>(line)) return SettingsKey::SoundSet;
      break;
    default: break;
  }
  return SettingsKey::None;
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
  out.verdict = parsed.status == NumberStatus::Ok ? LineVerdict::OptionSet : LineVerdict::InvalidSetting;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsNumberBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsNumberBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsSoundName(std::string_view name) {
  if (name.size() >= kSoundNameCapacity) return false;
  for (const char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// A key or sound line. Without "=" it has no value: an invalid setting.
void ReadTextOption(SettingsKey key, bool hasEquals, std::string_view value, SettingsLine& out) {
  out.verdict = LineVerdict::InvalidSetting;
  if (!hasEquals) return;
  const std::string_view text = TrimBlanks(value);
  if (key == SettingsKey::CycleKey || key == SettingsKey::PauseKey) {
    const auto code = ParseKeyName(text);
    if (!code) return;
    out.integer = static_cast<std::int32_t>(*code);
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
  out.key = KeyOfLine(line);
  if (out.key == SettingsKey::None) return out;

  // Anything between the key and the first "=" is ignored. An option line
  // without "=" has the whole line as its value, which never reads as a number.
  // The key's own letters hold no "=", and the "=" mostly follows them at
  // once: a plain scan from there beats a library call on such short runs.
  std::size_t equals = SettingsKeyName(out.key).size();
  while (equals < line.size() && line[equals] != '=') ++equals;
  if (equals == line.size()) equals = std::string_view::npos;
  const bool hasEquals = equals != std::string_view::npos;
  const std::string_view value = hasEquals ? line.substr(equals + 1) : line;

  switch (out.key) {
    case SettingsKey::Time:
      if (!hasEquals) {
        out.verdict = LineVerdict::TimeWithoutEquals;
      } else {
        ReadTime(value, out);
      }
      break;
    case SettingsKey::CycleInterval:
    case SettingsKey::DisplayDuration: {
      const auto parsed = ParseIntegerForm(value);
      out.integer = parsed.value;
      ReadOption(parsed, out);
      break;
    }
    case SettingsKey::TextX:
    case SettingsKey::TextY: {
      const auto parsed = ParseFloatForm(value);
      out.real = parsed.value;
      ReadOption(parsed, out);
      break;
    }
    case SettingsKey::CycleKey:
    case SettingsKey::PauseKey:
    case SettingsKey::SoundSet:
    case SettingsKey::CycleSound:
    case SettingsKey::PauseSound: ReadTextOption(out.key, hasEquals, value, out); break;
    case SettingsKey::TextScale: ReadTextScale(value, out); break;
    case SettingsKey::TextColor: ReadTextColor(hasEquals, value, out); break;
    case SettingsKey::None: break;
  }
  return out;
}

namespace {

// Calls write(format, values...) with the log line of a skipped line.
template <class Write>
void WithSkippedLineLog(const SettingsLine& effect, std::string_view line, Write&& write) {
  if (!IsLogged(effect.verdict)) return;  // no copy of the line unless it is logged
  // The log's "%s" prints the line up to its first NUL byte, if it has one.
  const std::string text(line);
  switch (effect.verdict) {
    case LineVerdict::InvalidTime: write(kLogInvalidTime, text.c_str(), effect.time.hour, effect.time.minute); break;
    case LineVerdict::InvalidTimeEntry: write(kLogInvalidTimeEntry, text.c_str()); break;
    case LineVerdict::InvalidSetting: write(kLogInvalidSetting, text.c_str()); break;
    default: break;
  }
}

}  // namespace

void SetOption(const SettingsLine& effect, Settings& settings) {
  switch (effect.key) {
    case SettingsKey::CycleInterval:
      // Seconds to milliseconds, modulo 2^32, in unsigned arithmetic.
      settings.cycleIntervalMs = static_cast<std::uint32_t>(effect.integer) * 1000u;
      break;
    case SettingsKey::DisplayDuration:
      settings.displayDurationMs = static_cast<std::uint32_t>(effect.integer);
      break;
    case SettingsKey::TextX: settings.textX = effect.real; break;
    case SettingsKey::TextY: settings.textY = effect.real; break;
    case SettingsKey::CycleKey: settings.cycleKey = static_cast<std::uint32_t>(effect.integer); break;
    case SettingsKey::PauseKey: settings.pauseKey = static_cast<std::uint32_t>(effect.integer); break;
    case SettingsKey::SoundSet: CopySoundName(effect.text, settings.soundSet); break;
    case SettingsKey::CycleSound: CopySoundName(effect.text, settings.cycleSound); break;
    case SettingsKey::PauseSound: CopySoundName(effect.text, settings.pauseSound); break;
    case SettingsKey::TextScale: settings.textScale = effect.real; break;
    case SettingsKey::TextColor: settings.textColor = effect.color; break;
    case SettingsKey::Time:
    case SettingsKey::None: break;
  }
}

std::string SkippedLineLogText(const SettingsLine& effect, std::string_view line, unsigned long tick) {
  std::string text;
  WithSkippedLineLog(effect, line, [&](const char* format, auto... values) {
    text = FormatLogLine(tick, format, values...);
    if (!text.empty() && text.back() == '\n') text.pop_back();
  });
  return text;
}

void LogSkipped(const SettingsLine& effect, std::string_view line) {
  WithSkippedLineLog(effect, line, [](const char* format, auto... values) { AppendLogLine(format, values...); });
}
