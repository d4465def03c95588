// The plug-in's loader of the settings file.
#pragma once

#include <cstdint>
#include <string_view>

#include "settings/settings.h"

namespace hourvane {

// What a read of the settings file found, and the lines it logged (their
// numbers, from the first; none when `loggedLines` is 0).
struct SettingsFileRead {
  bool opened = false;         // the file could be opened
  bool namedASetting = false;  // a line of it named a setting (valid or not)
  std::uint64_t firstLoggedLine = 0;
  std::uint64_t loggedLines = 0;
};

// Reads `path` into `settings` (which holds the defaults on entry): skipped
// lines go to the event log, and so does the line that put both actions on
// one key. A missing file leaves the defaults. Afterwards `presets` is never
// empty. A reload passes the settings in effect as `inEffect`: a setting
// whose lines in the file were all skipped keeps its value there (Time:
// the presets), one with no line takes its default.
[[nodiscard]] SettingsFileRead LoadSettings(const char* path, Settings& settings,
                                            const Settings* inEffect = nullptr);
// The same on the bytes of a file, read as the file would be.
[[nodiscard]] SettingsFileRead LoadSettingsFromBytes(std::string_view bytes, Settings& settings,
                                                     const Settings* inEffect = nullptr);

}  // namespace hourvane
