#include "settings/settings_loader.h"

#include "settings/internal/settings_load_loop.h"
#include "settings/number_forms.h"

namespace hourvane {

using namespace settings_internal;  // the loader's own forms and loop

namespace {

// The plug-in's load: skipped lines to the event log as they are read, then
// the lines that put both actions on one key or combination, or gave an
// action the clock's.
template <class Load>
SettingsFileRead LoadAndLog(Load&& loadWith) {
  // The skipped lines of the whole file through one open of the log.
  const EventLogRun logRun;
  const std::uint64_t firstLine = NextLogLineNumber();
  const SettingsLoad load =
      loadWith([](std::string_view line, std::size_t, const SettingsLine& effect, bool) {
        LogSkippedLine(effect, line);
      });
  for (const ActionClash* clash :
       {&load.keyClash, &load.buttonClash, &load.clockKeyClash, &load.clockButtonClash}) {
    if (clash->found) AppendLogMessage(InvalidSettingLogMessage(clash->line));
  }
  return {load.opened, load.namedASetting, firstLine, NextLogLineNumber() - firstLine};
}

}  // namespace

SettingsFileRead LoadSettings(const char* path, Settings& settings, const Settings* inEffect) {
  return LoadAndLog(
      [&](auto&& onLine) { return LoadSettingsFile(path, settings, onLine, inEffect); });
}

SettingsFileRead LoadSettingsFromBytes(std::string_view bytes, Settings& settings,
                                       const Settings* inEffect) {
  MemoryBytesLeft left{bytes};
  return LoadAndLog([&](auto&& onLine) {
    return LoadSettingsFrom(MemoryBytes(left), settings, onLine, inEffect);
  });
}

}  // namespace hourvane
