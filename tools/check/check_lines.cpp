// `hourvane check`, line by line: what the plug-in makes of each line that
// matters, and the traps it passes over in silence.
#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>

#include "controller/clock_transition.h"
#include "controller/controller_state.h"
#include "settings/key_names.h"
#include "settings/number_forms.h"
#include "settings/settings_line.h"
#include "tools/check/check_report.h"
#include "tools/common/tool_text.h"

namespace hourvane {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr double kDayMs = 86400000.0;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// A setting name the plug-in would take, hidden by something in front of it
// or by its case. Returns a warning, or nothing when the line is a plain
// comment.
std::optional<std::string> HiddenSettingName(std::string_view line, bool firstLine) {
  std::string_view rest = line;
  std::string hiddenBy;
  if (firstLine && rest.starts_with(kBom)) {
    rest.remove_prefix(kBom.size());
    hiddenBy = "a byte-order mark (the editor saved the file as \"UTF-8 with BOM\")";
  } else {
    std::size_t blanks = 0;
    while (blanks < rest.size() && IsNumberBlank(rest[blanks])) ++blanks;
    if (blanks > 0) hiddenBy = "white space";
    rest.remove_prefix(blanks);
  }
  for (SettingName setting : kSettingNames) {
    const std::string_view name = SettingNameText(setting);
    if (rest.starts_with(name) && !hiddenBy.empty()) {
      return "key '" + std::string(name) + "' is preceded by " + hiddenBy +
             ", so the plug-in ignores this line; the key must be the line's first character";
    }
    if (!rest.starts_with(name) && StartsWithIgnoringCase(rest, name)) {
      return "'" + std::string(rest.substr(0, name.size())) + "' is not a key: keys are case-sensitive (write '" +
             std::string(name) + "'); the plug-in ignores this line";
    }
  }
  if (!hiddenBy.empty() && firstLine && line.starts_with(kBom)) {
    return "the file starts with a byte-order mark; save it without one, or a key on the first line is not seen";
  }
  return std::nullopt;
}

std::string DaysText(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ms / kDayMs);
  return text;
}

void CheckInterval(CheckReport& report, std::size_t number, std::int32_t seconds) {
  const std::uint32_t ms = CycleIntervalMs(seconds);
  const std::int64_t written = std::int64_t{seconds} * 1000;
  if (seconds < 0) {
    report.Warning(number, "CycleInterval is negative: it becomes " + std::to_string(ms) +
                               " ms, an interval of about " + DaysText(ms) + " days");
  } else if (written > 0xFFFFFFFFll) {
    report.Warning(number, "CycleInterval " + std::to_string(seconds) + " s is " + std::to_string(written) +
                               " ms, past what the plug-in holds (2^32 ms): it wraps to " + std::to_string(ms) +
                               " ms (" + Seconds(ms) + ")");
  }
  constexpr std::uint32_t kGlideMs = kGlideSteps * kGlideStepMs;
  if (ms < kGlideMs) {
    report.Warning(number, "the interval (" + Seconds(ms) + ") is shorter than a glide (" + Seconds(kGlideMs) +
                               "): cycling runs glide after glide, every F1 or F2 falls inside a glide or the " +
                               std::to_string(kDebounceMs) +
                               " ms after it, and cycling cannot be switched off without restarting the game");
  }
}

void CheckDuration(CheckReport& report, std::size_t number, std::int32_t ms) {
  if (ms < 0) {
    report.Warning(number, "DisplayDuration is negative: it becomes " + std::to_string(static_cast<std::uint32_t>(ms)) +
                               " ms, so every notice stays for about " + DaysText(static_cast<std::uint32_t>(ms)) +
                               " days");
  } else if (ms == 0) {
    report.Warning(number, "DisplayDuration=0 turns notices off: no notice is drawn (sounds and time.log lines stay)");
  } else if (ms < 100) {
    report.Warning(number, "DisplayDuration is in milliseconds: " + std::to_string(ms) +
                               " ms is too short to read (did you mean " + std::to_string(ms) + " seconds, " +
                               std::to_string(ms * 1000) + "?)");
  }
}

void CheckNumberOption(CheckReport& report, std::size_t number, const SettingsLine& effect) {
  const std::string name(SettingNameText(effect.setting));
  const bool isPosition = effect.setting == SettingName::TextX || effect.setting == SettingName::TextY;
  const bool isFloat = isPosition || effect.setting == SettingName::TextScale;
  if (effect.trailingText) {
    report.Warning(number, "text after the number is ignored: " + name + " reads as " +
                               (isFloat ? FloatText(effect.real) : std::to_string(effect.integer)));
  }
  if (effect.setting == SettingName::CycleInterval) CheckInterval(report, number, effect.integer);
  if (effect.setting == SettingName::DisplayDuration) CheckDuration(report, number, effect.integer);
  if (isPosition && !(effect.real >= 0.0f && effect.real <= 1.0f)) {
    report.Warning(number, name + " " + FloatText(effect.real) + " is outside 0 to 1: the text is drawn off the screen");
  }
}

void CheckColorOption(CheckReport& report, std::size_t number, const SettingsLine& effect) {
  report.Note(number, "banner and notices are drawn in red, green, blue, alpha " + ColorText(effect.color));
  if (effect.color.alpha == 0) {
    report.Warning(number, "alpha 0 is fully transparent: banner and notices are drawn but cannot be seen");
  }
}

void CheckKeyOption(CheckReport& report, std::size_t number, const SettingsLine& effect) {
  const auto code = static_cast<std::uint32_t>(effect.integer);
  const std::string name = KeyText(code);
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", code);
  const bool cycle = effect.setting == SettingName::CycleKey;
  report.Note(number, name + " (virtual-key code " + hex + ") " + (cycle ? "cycles time" : "pauses the clock"));
  if (IsTypingKey(code)) {
    report.Warning(number, name + " is a letter, digit or number-pad key: the game's own controls, chat or another "
                                  "mod may already use it, and they may clash");
  }
}

void CheckSoundOption(CheckReport& report, std::size_t number, const SettingsLine& effect) {
  const std::string name(SettingNameText(effect.setting));
  if (effect.text.empty()) {
    report.Note(number, effect.setting == SettingName::SoundSet ? "an empty SoundSet turns every sound off"
                                                            : "an empty " + name + " turns that sound off");
    return;
  }
  const char* what = effect.setting == SettingName::SoundSet     ? "sound set of every sound"
                     : effect.setting == SettingName::CycleSound ? "sound of the cycle key and the auto-advance"
                                                             : "sound of pause and resume";
  report.Note(number, "the " + std::string(what) + " is " + std::string(effect.text));
}

void CheckInvalidOption(CheckReport& report, std::size_t number, std::string_view line, const SettingsLine& effect) {
  const std::string name(SettingNameText(effect.setting));
  std::string why = name + " value is not a number the plug-in can use";
  if (effect.setting == SettingName::CycleKey || effect.setting == SettingName::PauseKey) {
    why = name + " value is not a key the plug-in knows (" + kKeyNamesText + ")";
  } else if (IsTextSetting(effect.setting)) {
    why = name + " value is not a sound name (1 to 63 letters, digits or '_'; empty turns it off)";
  } else if (effect.setting == SettingName::TextScale) {
    why = name + " value is not a text size the plug-in can use (a number above 0 and at most 2; 0.5 is the "
                 "default)";
  } else if (effect.setting == SettingName::TextColor) {
    why = name + " value is not a colour (R,G,B or R,G,B,A: whole numbers 0 to 255, as in 255,200,0)";
  }
  report.Error(number, why + "; the line is skipped and the option keeps its value; " + LogQuote(SkippedLineLogMessage(effect, line)));
}

void CheckOption(CheckReport& report, SettingsSeen& seen, std::string_view line, std::size_t number,
                 const SettingsLine& effect) {
  if (effect.verdict == LineVerdict::InvalidSetting) return CheckInvalidOption(report, number, line, effect);
  const std::string name(SettingNameText(effect.setting));
  std::size_t& earlier = seen.line[static_cast<std::size_t>(effect.setting)];
  if (earlier != 0) {
    report.Warning(number, name + " is given again; only the last line counts");
    report.Note(earlier, "earlier " + name + " line, overridden");
  }
  earlier = number;
  if (effect.setting == SettingName::CycleKey || effect.setting == SettingName::PauseKey) {
    CheckKeyOption(report, number, effect);
  } else if (IsTextSetting(effect.setting)) {
    CheckSoundOption(report, number, effect);
  } else if (effect.setting == SettingName::TextColor) {
    CheckColorOption(report, number, effect);
  } else {
    CheckNumberOption(report, number, effect);
  }
}

void CheckTimeWithoutComma(CheckReport& report, std::size_t number, std::string_view line) {
  std::string message = "Time line without ',' in its value (write hour,minute as in Time1=6,30): skipped silently";
  const std::string_view afterName = line.substr(SettingNameText(SettingName::Time).size());
  if (!afterName.empty() && std::isalpha(static_cast<unsigned char>(afterName[0])) && afterName[0] != '=') {
    message = "'" + std::string(line.substr(0, line.find('='))) +
              "' starts with 'Time', so the plug-in reads it as a Time line; " + message;
  }
  report.Warning(number, message);
}

void CheckTime(CheckReport& report, std::size_t number, std::string_view line, const SettingsLine& effect) {
  switch (effect.verdict) {
    case LineVerdict::PresetAdded:
      if (effect.trailingText) {
        report.Warning(number, "text after a number is ignored: the line reads as " +
                                   ClockText(effect.time.hour, effect.time.minute));
      }
      break;
    case LineVerdict::TimeWithoutEquals:
      report.Warning(number, "a line starting with 'Time' is a Time line, but it has no '=': skipped silently");
      break;
    case LineVerdict::TimeWithoutComma: CheckTimeWithoutComma(report, number, line); break;
    case LineVerdict::InvalidTimeEntry:
      report.Error(number, "the hour or the minute is not a number (or too large); the line is skipped; " +
                               LogQuote(SkippedLineLogMessage(effect, line)));
      break;
    case LineVerdict::InvalidTime:
      report.Error(number, "hour " + std::to_string(effect.time.hour) + ", minute " +
                               std::to_string(effect.time.minute) +
                               " is not a time of day (hour 0-23, minute 0-59); the line is skipped; " +
                               LogQuote(SkippedLineLogMessage(effect, line)));
      break;
    default: break;
  }
}

// Carriage returns left inside a line: line ends of CR alone, as old Mac
// editors save them. Told when a setting name follows one, as it would start
// a line.
void CheckCarriageReturns(CheckReport& report, std::size_t number, std::string_view line) {
  for (std::size_t cr = line.find('\r'); cr != std::string_view::npos; cr = line.find('\r', cr + 1)) {
    const std::string_view after = line.substr(cr + 1);
    if (ReadSettingsLine(after).setting == SettingName::None) continue;
    const std::string_view shown = after.substr(0, after.find('\r'));
    report.Warning(number, "this line has line ends of a carriage return alone (CR without LF): the plug-in reads "
                           "everything up to the next line feed as one line (in a file without line feeds, the whole "
                           "file), so '" + Printable(shown) +
                           "' after a CR is not a line of its own and is not read; save the file with CR LF or LF "
                           "line ends");
    return;
  }
}

}  // namespace

std::string LogQuote(std::string_view message) {
  return "time.log gets \"" + Printable(message) + " at <tick>\"";
}

std::string ColorText(const TextColor& color) {
  return std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue) + "," +
         std::to_string(color.alpha);
}

std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

void CheckLine(CheckReport& report, SettingsSeen& seen, std::string_view line, std::size_t number,
               const SettingsLine& effect) {
  CheckCarriageReturns(report, number, line);
  if (effect.setting == SettingName::None) {
    if (auto warning = HiddenSettingName(line, number == 1)) report.Warning(number, *warning);
  } else if (effect.setting == SettingName::Time) {
    CheckTime(report, number, line, effect);
  } else {
    CheckOption(report, seen, line, number, effect);
  }
}

}  // namespace hourvane
