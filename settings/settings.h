// The options of one run of the script.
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

// 0:00, 6:00, 12:00, 18:00: the list used when the file gives no valid preset.
const std::vector<TimePreset>& DefaultPresets();
