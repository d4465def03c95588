// The plug-in's loader of the settings file.
#pragma once

#include "settings/settings.h"

namespace hourvane {

// Reads `path` into `settings` (which holds the defaults on entry): skipped
// lines go to the event log, and so does the line that put both actions on
// one key. A missing file leaves the defaults. Afterwards `presets` is never
// empty. Returns whether the file could be opened.
[[nodiscard]] bool LoadSettings(const char* path, Settings& settings);

}  // namespace hourvane
