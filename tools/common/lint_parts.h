// The lint's parts, for its own files: what it says of each line, and the
// rules that tie settings together.
#pragma once

#include <cstddef>
#include <string_view>

#include "settings/internal/settings_load_loop.h"
#include "tools/common/lint_report.h"

namespace hourvane {

// What the lint says of one line of the file, as the loader read it.
void LintLine(LintReport& report, SettingsSeen& seen, const Settings& settings,
              std::string_view line, std::size_t number, const SettingsLine& effect);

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
