#include "settings/settings_loader.h"

#include "settings/internal/settings_load_loop.h"
#include "settings/number_forms.h"

namespace hourvane {

using namespace settings_internal;  // the loader's own forms and loop

SettingsFileRead LoadSettings(const char* path, Settings& settings) {
  // The skipped lines of the whole file through one open of the log.
  const EventLogRun logRun;
  const SettingsLoad load =
      LoadSettingsFile(path, settings, [](std::string_view line, std::size_t, const SettingsLine& effect, bool) {
        LogSkippedLine(effect, line);
      });
  if (load.keyClash.found) AppendLogMessage(InvalidSettingLogMessage(load.keyClash.line));
  if (load.buttonClash.found) AppendLogMessage(InvalidSettingLogMessage(load.buttonClash.line));
  return {load.opened, load.namedASetting};
}

SettingsFileProbe ProbeSettingsFile(const char* path) {
  Settings scratch;
  bool text = false;
  const SettingsLoad load = LoadSettingsFile(path, scratch, [&](std::string_view line, std::size_t, const SettingsLine&, bool) {
    text = text || !TrimBlanks(line).empty();
  });
  return {load.opened, load.namedASetting, text};
}

}  // namespace hourvane
