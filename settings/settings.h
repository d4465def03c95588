// The options of one run and the loader of Hourvane.ini.
#pragma once

#include <cstdint>
#include <vector>

struct TimePreset {
  std::int32_t hour;    // 0 to 23
  std::int32_t minute;  // 0 to 59
  friend bool operator==(const TimePreset&, const TimePreset&) = default;
};

struct Settings {
  std::vector<TimePreset> presets;        // never empty once loaded
  std::uint32_t cycleIntervalMs = 30000;  // CycleInterval, seconds x 1000
  float textX = 0.5f;                     // screen position of banner and notices
  float textY = 0.5f;
  std::uint32_t displayDurationMs = 3000;  // DisplayDuration, in ms as written
};

inline constexpr char kSettingsFileName[] = "Hourvane.ini";

// 0:00, 6:00, 12:00, 18:00: the list used when the file gives no valid preset.
const std::vector<TimePreset>& DefaultPresets();

// Reads Hourvane.ini from the working folder into `settings` (which holds the
// defaults on entry). A missing file leaves the defaults; afterwards
// `presets` is never empty. Problems go to the event log only.
void LoadSettings(Settings& settings);

// The same from a named file. Returns false when it cannot be opened (the
// settings are then the defaults).
bool LoadSettingsFrom(const char* path, Settings& settings);
