#include "settings/settings_line.h"

#include "log/event_log.h"
#include "log/log_formats.h"
#include "settings/number_forms.h"

namespace {

SettingsKey KeyOfLine(std::string_view line) {
  for (SettingsKey key : kSettingsKeys) {
    if (line.starts_with(SettingsKeyName(key))) return key;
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

}  // namespace

std::string_view SettingsKeyName(SettingsKey key) {
  switch (key) {
    case SettingsKey::Time: return "Time";
    case SettingsKey::CycleInterval: return "CycleInterval";
    case SettingsKey::TextX: return "TextX";
    case SettingsKey::TextY: return "TextY";
    case SettingsKey::DisplayDuration: return "DisplayDuration";
    case SettingsKey::None: break;
  }
  return {};
}

SettingsLine ReadSettingsLine(std::string_view line) {
  SettingsLine out;
  out.key = KeyOfLine(line);
  if (out.key == SettingsKey::None) return out;

  // Anything between the key and the first "=" is ignored. An option line
  // without "=" has the whole line as its value, which never reads as a number.
  const std::size_t equals = line.find('=');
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
    case SettingsKey::None: break;
  }
  return out;
}

namespace {

bool IsLogged(LineVerdict verdict) {
  return verdict == LineVerdict::InvalidTime || verdict == LineVerdict::InvalidTimeEntry ||
         verdict == LineVerdict::InvalidSetting;
}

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

void UpdateSettings(const SettingsLine& effect, Settings& settings) {
  if (effect.verdict == LineVerdict::PresetAdded) {
    settings.presets.push_back(effect.time);
    return;
  }
  if (effect.verdict != LineVerdict::OptionSet) return;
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

void LogSkippedLine(const SettingsLine& effect, std::string_view line) {
  WithSkippedLineLog(effect, line, [](const char* format, auto... values) { AppendLogLine(format, values...); });
}
