// The plug-in's loader of the settings file.
#pragma once

#include <string_view>

#include "settings/settings.h"

namespace hourvane {

// What a read of the settings file found.
struct SettingsFileRead {
  bool opened = false;         // the file could be opened
  bool namedASetting = false;  // a line of it named a setting (valid or not)
};

// Reads `path` into `settings` (which holds the defaults on entry): skipped
// lines go to the event log, and so does the line that put both actions on
// one key. A missing file leaves the defaults. Afterwards `presets` is never
// empty.
[[nodiscard]] SettingsFileRead LoadSettings(const char* path, Settings& settings);
// The same on the bytes of a file, read as the file would be.
[[nodiscard]] SettingsFileRead LoadSettingsFromBytes(std::string_view bytes, Settings& settings);

// What a file holds for the loader, read as LoadSettings reads it, logging
// nothing and keeping no setting.
struct SettingsFileProbe {
  bool opened = false;
  bool namedASetting = false;  // a line named a setting
  bool text = false;           // a line held more than white space
};
[[nodiscard]] SettingsFileProbe ProbeSettingsFile(const char* path);

}  // namespace hourvane
