// The tools' words on a setting's value, by its value form's codec
// (settings/value_codecs.h reads, checks and shows it): what is said of
// every value of the form once its line is read, and why a value is no
// value. Every setting of a form gets its form's words, worded with its name
// and with what its row says it is for: a setting of an existing form needs
// no code here.
#pragma once

#include <cstddef>
#include <string>

#include "settings/settings_line.h"
#include "tools/common/lint_report.h"

namespace hourvane {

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

}  // namespace hourvane
