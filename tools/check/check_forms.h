// `hourvane check`'s checks of a value, one row per value form: what every
// setting of that form is checked for once its line is read.
#pragma once

#include <cstddef>
#include <string>

#include "settings/settings_line.h"
#include "tools/check/check_report.h"

namespace hourvane {

struct FormChecks {
  ValueForm form;
  // What check says of a line that set the setting: notes and warnings.
  void (*onSet)(CheckReport& report, std::size_t number, const SettingsLine& effect,
                const SettingRow& row);
  // Why a value of the form is no value, after the setting's name; nullptr:
  // said by the form's kind of number (keys and combinations say more).
  const char* invalid;
};

const FormChecks& ChecksOf(ValueForm form);

// What check says of a line that set a setting (OptionSet), by its form.
void CheckValue(CheckReport& report, std::size_t number, const SettingsLine& effect);
// Why a setting's line is skipped (InvalidSetting), by its form.
std::string InvalidValueReason(const SettingsLine& effect);

}  // namespace hourvane
