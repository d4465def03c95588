#include "settings/settings.h"

#include <cstdio>

#include "settings/settings_file.h"
#include "settings/settings_line.h"

const std::vector<TimePreset>& DefaultPresets() {
  static const std::vector<TimePreset> presets{{0, 0}, {6, 0}, {12, 0}, {18, 0}};
  return presets;
}

bool LoadSettingsFrom(const char* path, Settings& settings) {
  std::FILE* file = std::fopen(path, "rb");
  const bool opened = file != nullptr;
  if (opened) {
    ForEachSettingsLine(file, [&settings](std::string_view line, std::size_t) {
      ApplySettingsLine(ReadSettingsLine(line), line, settings);
    });
    std::fclose(file);
  }
  if (settings.presets.empty()) settings.presets = DefaultPresets();
  return opened;
}

void LoadSettings(Settings& settings) { LoadSettingsFrom(kSettingsFileName, settings); }
