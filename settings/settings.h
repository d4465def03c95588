// The options of one run of the script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/key_state.h"

struct TimePreset {
  std::int32_t hour;    // 0 to 23
  std::int32_t minute;  // 0 to 59
  friend bool operator==(const TimePreset&, const TimePreset&) = default;
};

// A front-end sound or sound set name: 1 to 63 letters, digits or "_"; empty
// turns the sound off.
inline constexpr std::size_t kSoundNameCapacity = 64;
struct SoundName {
  char text[kSoundNameCapacity] = {};
};

struct Settings {
  std::vector<TimePreset> presets;        // never empty once loaded
  std::uint32_t cycleIntervalMs = 30000;  // CycleInterval, seconds x 1000
  float textX = 0.5f;                     // screen position of banner and notices
  float textY = 0.5f;
  std::uint32_t displayDurationMs = 3000;  // DisplayDuration, in ms as written
  std::uint32_t cycleKey = kKeyF1;         // CycleKey: virtual-key code
  std::uint32_t pauseKey = kKeyF2;         // PauseKey
  SoundName soundSet{"HUD_FRONTEND_DEFAULT_SOUNDSET"};
  SoundName cycleSound{"SELECT"};          // F1 and the auto-advance
  SoundName pauseSound{"TOGGLE_ON"};       // pause and resume
};

// 0:00, 6:00, 12:00, 18:00: the list used when the file gives no valid preset.
const std::vector<TimePreset>& DefaultPresets();
