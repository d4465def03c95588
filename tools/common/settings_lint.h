// What the tools say of a settings file: it is read through the plug-in's
// own loader loop, line by line, then as a whole, and every finding goes to
// one list. `hourvane check` prints it with the settings that result,
// `hourvane simulate` prints its errors and warnings as warnings of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "tools/common/lint_report.h"

namespace hourvane {

struct SettingsFileLint {
  bool opened = false;
  int openError = 0;  // errno, when the file could not be opened
  LintReport report;
  Settings settings;             // what the plug-in will use
  bool presetsFromFile = false;  // false: the default presets
  SettingsSeen seen;             // the last line of each setting
};

// Lints the file `name`, or `bytes` as that file when they are given.
SettingsFileLint LintSettingsFile(const std::string& name,
                                  std::optional<std::string_view> bytes = std::nullopt);

}  // namespace hourvane
