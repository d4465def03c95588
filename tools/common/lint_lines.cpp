// The lint, line by line: what the plug-in makes of each line that matters,
// and the traps it passes over in silence.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "settings/number_forms.h"
#include "tools/common/lint_parts.h"
#include "tools/common/tool_text.h"

namespace hourvane {

// The lint reads as the loader does: its number forms' white space.
using settings_internal::IsNumberBlank;

namespace {

// Text between the setting name and "=" is passed over by the plug-in:
// "CycleIntervalMs=30000" sets CycleInterval to 30000 seconds, "Timezone=5,0"
// adds a preset. Blanks, and digits after a name its form numbers (Time1=),
// are the usual forms.
void CheckTextBeforeEquals(LintReport& report, std::size_t number, std::string_view line,
                           const SettingsLine& effect) {
  const SettingRow& row = *RowOf(effect.setting);
  const bool numbered = NumberedNames(effect.setting);
  const char* unit = UnitOf(effect.setting);
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view between = line.substr(row.name.size(), equals - row.name.size());
  const bool usual = std::all_of(between.begin(), between.end(), [&](char c) {
    return IsNumberBlank(c) || (numbered && c >= '0' && c <= '9');
  });
  if (usual) return;
  std::string does = fmt::format("it is read as a {} line", row.name);
  if (effect.outcome == LineOutcome::PresetAdded) {
    does = fmt::format("it adds the preset {}", ClockText(effect.time.hour, effect.time.minute));
  } else if (effect.outcome == LineOutcome::OptionSet && unit != nullptr) {
    does = fmt::format("it sets {} to {} {}", row.name, effect.integer, unit);
  } else if (effect.outcome == LineOutcome::OptionSet) {
    does = fmt::format("it sets {}", row.name);
  }
  report.Warning(number, fmt::format("'{}' starts with '{}', and the plug-in ignores what stands "
                                     "between a setting's name and '=': {}",
                                     Printable(line.substr(0, equals)), row.name, does));
}

void CheckOption(LintReport& report, SettingsSeen& seen, const Settings& settings,
                 std::string_view line, std::size_t number, const SettingsLine& effect) {
  if (effect.outcome == LineOutcome::InvalidSetting) {
    report.Error(number, fmt::format("{}; the line is skipped and the setting keeps its value; {}",
                                     InvalidValueReason(effect),
                                     LogQuote(SkippedLineLogMessage(effect, line))));
    return;
  }
  const std::string_view name = SettingNameText(effect.setting);
  std::size_t& earlier = seen[effect.setting];
  if (earlier != 0) {
    report.Warning(number, fmt::format("{} is given again; only the last line counts", name));
    report.Note(earlier, fmt::format("earlier {} line, overridden", name));
  }
  earlier = number;
  CheckTextBeforeEquals(report, number, line, effect);
  CheckValue(report, number, effect);
  LintInteractionsAtLine(report, {settings, seen, nullptr, number, &effect});
}

void CheckPresetWithoutComma(LintReport& report, std::size_t number, std::string_view line,
                             std::string_view name) {
  std::string message = fmt::format(
      "{} line without ',' in its value (write hour,minute as in {}1=6,30): skipped silently", name,
      name);
  const std::string_view afterName = line.substr(name.size());
  if (!afterName.empty() && std::isalpha(static_cast<unsigned char>(afterName[0]))) {
    message = fmt::format("'{}' starts with '{}', so the plug-in reads it as a {} line; {}",
                          line.substr(0, line.find('=')), name, name, message);
  }
  report.Warning(number, message);
}

void CheckPreset(LintReport& report, std::size_t number, std::string_view line,
                 const SettingsLine& effect) {
  const std::string_view name = SettingNameText(effect.setting);
  switch (effect.outcome) {
    case LineOutcome::PresetAdded:
      CheckTextBeforeEquals(report, number, line, effect);
      if (effect.trailingText) {
        report.Warning(number, fmt::format("text after a number is ignored: the line reads as {}",
                                           ClockText(effect.time.hour, effect.time.minute)));
      }
      break;
    case LineOutcome::TimeWithoutEquals:
      report.Warning(number, fmt::format("a line starting with '{}' is a {} line, but it has no "
                                         "'=': skipped silently",
                                         name, name));
      break;
    case LineOutcome::TimeWithoutComma: CheckPresetWithoutComma(report, number, line, name); break;
    case LineOutcome::InvalidTimeEntry:
      report.Error(number, fmt::format("the hour or the minute is not a number (or too large); the "
                                       "line is skipped; {}",
                                       LogQuote(SkippedLineLogMessage(effect, line))));
      break;
    case LineOutcome::InvalidTime:
      report.Error(number, fmt::format("hour {}, minute {} is not a time of day ({}); the line is "
                                       "skipped; {}",
                                       effect.time.hour, effect.time.minute, PresetCodec::Range(),
                                       LogQuote(SkippedLineLogMessage(effect, line))));
      break;
    default: break;
  }
}

// Carriage returns left inside a line: line ends of CR alone, as old Mac
// editors save them. Told when a setting name follows one, as it would start
// a line.
void CheckCarriageReturns(LintReport& report, std::size_t number, std::string_view line) {
  for (std::size_t cr = line.find('\r'); cr != std::string_view::npos;
       cr = line.find('\r', cr + 1)) {
    const std::string_view after = line.substr(cr + 1);
    if (ReadSettingsLine(after).setting == SettingName::None) continue;
    report.Warning(number, fmt::format("this line has line ends of a carriage return alone (CR "
                                       "without LF): the plug-in reads everything up to the next "
                                       "line feed as one line (in a file without line feeds, the "
                                       "whole file), so '{}' after a CR is not a line of its own "
                                       "and is not read; save the file with CR LF or LF line ends",
                                       Printable(after.substr(0, after.find('\r')))));
    return;
  }
}

// Where a NUL byte at `first` stands in a line: in the setting's name or
// value, or in front of a name it hides; nothing for a comment or other text.
std::string WhereTheNulStands(std::string_view line, std::size_t first,
                              const SettingsLine& effect) {
  if (effect.setting != SettingName::None) {
    const std::string_view name = SettingNameText(effect.setting);
    const std::size_t equals = line.find('=', name.size());
    if (equals != std::string_view::npos && first > equals) {
      return fmt::format("in the value of {}, which the plug-in reads with the byte in it", name);
    }
    return fmt::format("after the name {}{}, where the plug-in ignores it", name,
                       equals == std::string_view::npos ? "" : ", before '='");
  }
  std::string written(line);
  std::erase(written, '\0');
  const SettingName meant =
      MayHoldSettingName(written) ? ReadSettingsLine(written).setting : SettingName::None;
  if (meant == SettingName::None) return {};
  const std::string_view name = SettingNameText(meant);
  const bool vowel = std::string_view("AEIOU").find(name[0]) != std::string_view::npos;
  return fmt::format("{} {}: the plug-in does not see {} {} line there and ignores the line",
                     first == 0 ? "in front of the name" : "in the name", name, vowel ? "an" : "a",
                     name);
}

// A byte 0 (NUL) that an editor shows as nothing, a space or a box, in a
// setting's name or value: told with the byte where it stands. A line of
// many of them is text in UTF-16, or no text, told of for the whole file.
void CheckNulBytes(LintReport& report, std::size_t number, std::string_view line,
                   const SettingsLine& effect) {
  const std::size_t first = line.find('\0');
  if (first == std::string_view::npos) return;
  const auto nuls = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\0'));
  if (nuls * 4 > line.size()) return;
  const std::string where = WhereTheNulStands(line, first, effect);
  if (where.empty()) return;
  report.Warning(number, fmt::format("a NUL byte (byte value 0), which editors show as nothing, a "
                                     "space or a box, is byte {} of this line (counting from 1), "
                                     "{}{}; delete it",
                                     first + 1, where,
                                     nuls > 1 ? fmt::format("; the line holds {} more", nuls - 1)
                                              : std::string()));
}

}  // namespace

void LintLine(LintReport& report, SettingsSeen& seen, const Settings& settings,
              std::string_view line, std::size_t number, const SettingsLine& effect) {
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
  } else if (RowOf(effect.setting)->form == ValueForm::Preset) {
    CheckPreset(report, number, line, effect);
  } else {
    CheckOption(report, seen, settings, line, number, effect);
  }
}

}  // namespace hourvane
