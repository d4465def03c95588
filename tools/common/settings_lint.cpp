#include "tools/common/settings_lint.h"

#include <cstdio>

#include "settings/settings_loader.h"
#include "tools/common/tool_text.h"

namespace hourvane {

bool NamesNoSetting(const std::string& file) {
  const SettingsFileProbe probe = ProbeSettingsFile(file.c_str());
  return probe.opened && probe.text && !probe.namedASetting;
}

std::vector<std::string> LintSettings(const Settings& settings) {
  std::vector<std::string> warnings;
  if (settings.textColor.alpha == 0) {
    warnings.push_back(
        "TextColor has alpha 0, fully transparent: banner and notices are drawn but cannot be "
        "seen");
  }
  if (settings.textScale < kSmallestReadableTextScale) {
    char scale[32];
    std::snprintf(scale, sizeof scale, "%g", static_cast<double>(settings.textScale));
    warnings.push_back(
        "TextScale " + std::string(scale) +
        " is below a readable size: banner and notices are drawn but cannot be read");
  }
  return warnings;
}

}  // namespace hourvane
