// The lint's parts, for its own files and check's summary: what it says of
// each line, of the name a line starts with when it names no setting the
// plug-in sees, of a value by its form's codec (settings/value_codecs.h
// reads, checks and shows it: every setting of a form gets its form's words,
// with its name and what its row says it is for), and the rules that tie
// settings together.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "settings/internal/settings_load_loop.h"
#include "tools/common/lint_report.h"

namespace hourvane {

// What the lint says of one line of the file, as the loader read it.
void LintLine(LintReport& report, SettingsSeen& seen, const Settings& settings,
              std::string_view line, std::size_t number, const SettingsLine& effect);

// At most one of the two is said of a line.
struct NameFindings {
  // A setting name the plug-in would take but for what stands in front of
  // it (white space, an invisible character, a byte-order mark) or its case.
  std::optional<std::string> hidden;
  // A NAME= line whose name is no setting, with the setting meant when one
  // is near.
  std::optional<std::string> unknown;
};

// What stands in the way of the setting name of `line`, a line that names
// no setting for the plug-in.
NameFindings FindNameTraps(std::string_view line, bool firstLine);

// What the lint says of a line that set a setting (OptionSet), by its form.
void CheckValue(LintReport& report, std::size_t line, const SettingsLine& effect);
// Why a setting's line is skipped (InvalidSetting), by its form.
std::string InvalidValueReason(const SettingsLine& effect);

// Whether the lines of a setting are numbered after its name (Time1=,
// Time2=), and what the number its line reads counts ("seconds"; nullptr).
bool NumberedNames(SettingName setting);
const char* UnitOf(SettingName setting);

// A setting's value as the summary shows it, by its form.
std::string SummaryText(const Settings& settings, SettingName setting);

// What the lint knows when a rule that ties settings together is tested.
struct InteractionFacts {
  const Settings& settings;  // so far (at a line), or in effect (after the file)
  const SettingsSeen& seen;
  const settings_internal::SettingsLoad* load;  // after the file: what the load found
  std::size_t line;                             // at a line: its number
  const SettingsLine* effect;                   // at a line: what it did
};

// The rules of one setting read at its line (with its value).
void LintInteractionsAtLine(LintReport& report, const InteractionFacts& facts);
// The rules that tie settings together, on the settings in effect.
void LintInteractionsAfterFile(LintReport& report, const InteractionFacts& facts);

}  // namespace hourvane
