// The one loop that reads a settings file: open it in binary, split it into
// lines, say what each line does, apply it, fall back to the default presets.
// The plug-in and `hourvane check` both read through it and differ only in
// what they do with each line.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings/settings_line.h"

struct SettingsLoad {
  bool opened = false;
  int openError = 0;         // errno of a failed open
  bool readError = false;    // reading stopped at an error; the lines before it count
  bool presetsFromFile = false;  // false: the default presets were filled in
  SplitStop stop;            // where and why reading ended
};

// Reads `path` into `settings` (which holds the defaults on entry), calling
// onLine(std::string_view line, std::size_t number, const SettingsLine& effect)
// for each line after it has been applied. Afterwards `presets` is never empty.
template <class OnLine>
SettingsLoad LoadSettingsFile(const char* path, Settings& settings, OnLine&& onLine) {
  SettingsLoad load;
  if (std::FILE* file = std::fopen(path, "rb")) {
    load.opened = true;
    load.stop = ForEachSettingsLine(file, [&](std::string_view line, std::size_t number) {
      const SettingsLine effect = MayHoldKey(line) ? ReadSettingsLine(line) : SettingsLine{};
      UpdateSettings(effect, settings);
      onLine(line, number, effect);
    });
    load.readError = std::ferror(file) != 0;
    std::fclose(file);
  } else {
    load.openError = errno;
  }
  load.presetsFromFile = !settings.presets.empty();
  if (!load.presetsFromFile) settings.presets = DefaultPresets();
  return load;
}

// The plug-in's loader: skipped lines go to the event log. A missing file
// leaves the defaults. Returns whether the file could be opened.
bool LoadSettings(const char* path, Settings& settings);
