// The tools' rules for a setting's value, one row per value form: what is
// said of every value of the form once its line is read, why a value is no
// value, and how the summary shows it. Every setting of a form gets its
// form's rules, worded with its name and with what its row says it is for:
// a setting of an existing form needs no code here.
#pragma once

#include <cstddef>
#include <string>

#include "settings/settings_line.h"
#include "tools/common/lint_report.h"

namespace hourvane {

struct FormRules {
  ValueForm form;
  // What the lint says of a line that set the setting: notes and warnings.
  void (*onSet)(LintReport& report, std::size_t line, const SettingsLine& effect,
                const SettingRow& row);
  // Why the line's value is no value of the form, after the setting's name.
  std::string (*invalid)(const SettingsLine& effect);
  // Lines of the form are numbered after the name (Time1=, Time2=).
  bool numberedNames = false;
  // What the number the line read counts ("seconds"), when it says so.
  const char* unit = nullptr;
};

const FormRules& RulesOf(ValueForm form);

// What the lint says of a line that set a setting (OptionSet), by its form.
void CheckValue(LintReport& report, std::size_t line, const SettingsLine& effect);
// Why a setting's line is skipped (InvalidSetting), by its form.
std::string InvalidValueReason(const SettingsLine& effect);

// A setting's value as the summary shows it, by its form.
std::string SummaryText(const Settings& settings, SettingName setting);

// A float, and a colour as TextColor writes it ("R,G,B,A"), as the tools
// show them.
std::string FloatText(float value);
std::string ColorText(const TextColor& color);

}  // namespace hourvane
