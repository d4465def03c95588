#include "settings/settings_loader.h"

bool LoadSettings(const char* path, Settings& settings) {
  return LoadSettingsFile(path, settings, [](std::string_view line, std::size_t, const SettingsLine& effect) {
    LogSkippedLine(effect, line);
  }).opened;
}
