// `hourvane check`, line by line: what the plug-in makes of each line that
// matters, and the traps it passes over in silence.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "controller/clock_transition.h"
#include "controller/controller_state.h"
#include "host/ascii_text.h"
#include "settings/button_names.h"
#include "settings/key_names.h"
#include "settings/number_forms.h"
#include "settings/settings_line.h"
#include "tools/check/check_forms.h"
#include "tools/check/check_names.h"
#include "tools/check/check_report.h"
#include "tools/common/tool_text.h"

namespace hourvane {

// check reads as the loader does: its loop and its number forms.
using namespace settings_internal;

namespace {

// Text between the setting name and "=" is passed over by the plug-in:
// "CycleIntervalMs=30000" sets CycleInterval to 30000 seconds, "Timezone=5,0"
// adds a preset. Digits after Time (Time1=) and blanks are the usual forms.
void CheckTextBeforeEquals(CheckReport& report, std::size_t number, std::string_view line,
                           const SettingsLine& effect) {
  const std::string_view name = SettingNameText(effect.setting);
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view between = line.substr(name.size(), equals - name.size());
  const bool usual = std::all_of(between.begin(), between.end(), [&](char c) {
    return IsNumberBlank(c) || (effect.setting == SettingName::Time && c >= '0' && c <= '9');
  });
  if (usual) return;
  std::string does = "it is read as a " + std::string(name) + " line";
  if (effect.verdict == LineVerdict::PresetAdded) {
    does = "it adds the preset " + ClockText(effect.time.hour, effect.time.minute);
  } else if (effect.verdict == LineVerdict::OptionSet &&
             RowOf(effect.setting)->form == ValueForm::Seconds) {
    does = "it sets " + std::string(name) + " to " + std::to_string(effect.integer) + " seconds";
  } else if (effect.verdict == LineVerdict::OptionSet) {
    does = "it sets " + std::string(name);
  }
  report.Warning(
      number,
      "'" + Printable(line.substr(0, equals)) + "' starts with '" + std::string(name) +
          "', and the plug-in ignores what stands between a setting's name and '=': " + does);
}

// The cycle interval against the glide: the interval counts from the end of
// each glide, and for the debounce after it the keys are dropped; the keys
// are tested before the timer in a frame. So a key acts between glides
// unless the interval runs out within the debounce: then the next glide
// always comes first.
void CheckIntervalAgainstGlide(CheckReport& report, std::size_t number,
                               const SettingsLine& effect) {
  const std::uint32_t ms = CycleIntervalMs(effect.integer);
  constexpr std::uint32_t kGlideMs = kGlideSteps * kGlideStepMs;
  if (ms >= kGlideMs) return;
  const std::string shorter = "the interval (" + Seconds(ms) + ") is shorter than a glide (" +
                              Seconds(kGlideMs) + "): cycling runs glide after glide";
  if (ms < kDebounceMs) {
    report.Warning(
        number,
        shorter + ", and the interval runs out within the " + std::to_string(kDebounceMs) +
            " ms after each glide in which the cycle and pause keys are dropped: the next glide "
            "always starts first, so once cycling is on it cannot be switched off, nor the clock "
            "paused, until the game restarts");
  } else {
    report.Warning(number,
                   shorter + "; the cycle and pause keys act only when released in the " +
                       Seconds(ms - kDebounceMs) + " between the end of the " +
                       std::to_string(kDebounceMs) +
                       " ms after a glide and the next glide (a press during a glide is lost)");
  }
}

// What a setting's value means together with the rest of the plug-in, beyond
// what its form's checks say.
struct SettingInteraction {
  SettingName setting;
  void (*check)(CheckReport& report, std::size_t number, const SettingsLine& effect);
};
constexpr SettingInteraction kInteractions[] = {
    {SettingName::CycleInterval, CheckIntervalAgainstGlide}};

void CheckOption(CheckReport& report, SettingsSeen& seen, std::string_view line, std::size_t number,
                 const SettingsLine& effect) {
  if (effect.verdict == LineVerdict::InvalidSetting) {
    report.Error(number, InvalidValueReason(effect) +
                             "; the line is skipped and the setting keeps its value; " +
                             LogQuote(SkippedLineLogMessage(effect, line)));
    return;
  }
  const std::string name(SettingNameText(effect.setting));
  std::size_t& earlier = seen.line[static_cast<std::size_t>(effect.setting)];
  if (earlier != 0) {
    report.Warning(number, name + " is given again; only the last line counts");
    report.Note(earlier, "earlier " + name + " line, overridden");
  }
  earlier = number;
  CheckTextBeforeEquals(report, number, line, effect);
  CheckValue(report, number, effect);
  for (const SettingInteraction& interaction : kInteractions) {
    if (interaction.setting == effect.setting) interaction.check(report, number, effect);
  }
}

void CheckTimeWithoutComma(CheckReport& report, std::size_t number, std::string_view line) {
  std::string message =
      "Time line without ',' in its value (write hour,minute as in Time1=6,30): skipped silently";
  const std::string_view afterName = line.substr(SettingNameText(SettingName::Time).size());
  if (!afterName.empty() && std::isalpha(static_cast<unsigned char>(afterName[0])) &&
      afterName[0] != '=') {
    message = "'" + std::string(line.substr(0, line.find('='))) +
              "' starts with 'Time', so the plug-in reads it as a Time line; " + message;
  }
  report.Warning(number, message);
}

void CheckTime(CheckReport& report, std::size_t number, std::string_view line,
               const SettingsLine& effect) {
  switch (effect.verdict) {
    case LineVerdict::PresetAdded:
      CheckTextBeforeEquals(report, number, line, effect);
      if (effect.trailingText) {
        report.Warning(number, "text after a number is ignored: the line reads as " +
                                   ClockText(effect.time.hour, effect.time.minute));
      }
      break;
    case LineVerdict::TimeWithoutEquals:
      report.Warning(
          number,
          "a line starting with 'Time' is a Time line, but it has no '=': skipped silently");
      break;
    case LineVerdict::TimeWithoutComma: CheckTimeWithoutComma(report, number, line); break;
    case LineVerdict::InvalidTimeEntry:
      report.Error(number,
                   "the hour or the minute is not a number (or too large); the line is skipped; " +
                       LogQuote(SkippedLineLogMessage(effect, line)));
      break;
    case LineVerdict::InvalidTime:
      report.Error(number,
                   "hour " + std::to_string(effect.time.hour) + ", minute " +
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
  for (std::size_t cr = line.find('\r'); cr != std::string_view::npos;
       cr = line.find('\r', cr + 1)) {
    const std::string_view after = line.substr(cr + 1);
    if (ReadSettingsLine(after).setting == SettingName::None) continue;
    const std::string_view shown = after.substr(0, after.find('\r'));
    report.Warning(
        number,
        "this line has line ends of a carriage return alone (CR without LF): the plug-in reads "
        "everything up to the next line feed as one line (in a file without line feeds, the whole "
        "file), so '" +
            Printable(shown) +
            "' after a CR is not a line of its own and is not read; save the file with CR LF or LF "
            "line ends");
    return;
  }
}

// A byte 0 (NUL) that an editor shows as nothing, a space or a box, in a
// setting's name or value: told with the byte where it stands. A line of
// many of them is text in UTF-16, or no text, told of for the whole file.
void CheckNulBytes(CheckReport& report, std::size_t number, std::string_view line,
                   const SettingsLine& effect) {
  const std::size_t first = line.find('\0');
  if (first == std::string_view::npos) return;
  const auto nuls = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\0'));
  if (nuls * 4 > line.size()) return;
  std::string where;
  if (effect.setting != SettingName::None) {
    const std::string_view name = SettingNameText(effect.setting);
    const std::size_t equals = line.find('=', name.size());
    where = equals == std::string_view::npos || first < equals
                ? "after the name " + std::string(name) +
                      (equals == std::string_view::npos ? "" : ", before '='") +
                      ", where the plug-in ignores it"
                : "in the value of " + std::string(name) +
                      ", which the plug-in reads with the byte in it";
  } else {
    std::string written(line);
    std::erase(written, '\0');
    const SettingName meant =
        MayHoldSettingName(written) ? ReadSettingsLine(written).setting : SettingName::None;
    if (meant == SettingName::None) return;  // a comment or other text: no setting's
    const std::string name(SettingNameText(meant));
    where = std::string(first == 0 ? "in front of the name " : "in the name ") + name +
            ": the plug-in does not see " +
            (std::string("AEIOU").find(name[0]) != std::string::npos ? "an " : "a ") + name +
            " line there and ignores the line";
  }
  report.Warning(
      number,
      "a NUL byte (byte value 0), which editors show as nothing, a space or a box, is byte " +
          std::to_string(first + 1) + " of this line (counting from 1), " + where +
          (nuls > 1 ? "; the line holds " + std::to_string(nuls - 1) + " more" : std::string()) +
          "; delete it");
}

}  // namespace

std::string LogQuote(std::string_view message) {
  return "time.log gets \"" + Printable(message) + " at <tick>\"";
}

std::string ColorText(const TextColor& color) {
  return std::to_string(color.red) + "," + std::to_string(color.green) + "," +
         std::to_string(color.blue) + "," + std::to_string(color.alpha);
}

std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

void CheckLine(CheckReport& report, SettingsSeen& seen, std::string_view line, std::size_t number,
               const SettingsLine& effect) {
  CheckNulBytes(report, number, line, effect);
  CheckCarriageReturns(report, number, line);
  if (effect.setting == SettingName::None) {
    // Two kinds, each with its own count: names that would be settings but
    // for what hides them, and names that are none.
    const NameFindings found = FindNameTraps(line, number == 1);
    if (found.hidden) {
      report.Warning(number, *found.hidden);
    } else if (found.unknown) {
      report.Warning(number, *found.unknown);
    }
  } else if (effect.setting == SettingName::Time) {
    CheckTime(report, number, line, effect);
  } else {
    CheckOption(report, seen, line, number, effect);
  }
}

}  // namespace hourvane
