// The options of one run of the script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <string_view>

#include "host/game_sounds.h"
#include "host/key_state.h"
#include "settings/button_names.h"

namespace hourvane {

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
  friend bool operator==(const SoundName&, const SoundName&) = default;
};
constexpr SoundName MakeSoundName(std::string_view name) {
  SoundName out;
  for (std::size_t i = 0; i < name.size() && i + 1 < kSoundNameCapacity; ++i) out.text[i] = name[i];
  return out;
}

// The colour of the banner and the notices, each channel 0 to 255.
struct TextColor {
  std::uint8_t red = 255, green = 255, blue = 255, alpha = 255;
  friend bool operator==(const TextColor&, const TextColor&) = default;
};

// A setting's value in the unit its field keeps: one type per value form, so
// that a row of the settings table bound to a field of another form does not
// compile, and no value is taken for a bare number but by its `value`.
template <class Form, class Number>
struct FormValue {
  Number value;
  friend constexpr bool operator==(const FormValue&, const FormValue&) = default;
};
using IntervalMs = FormValue<struct SecondsForm, std::uint32_t>;       // CycleInterval, in ms
using DurationMs = FormValue<struct MillisecondsForm, std::uint32_t>;  // as written, in ms
using ScreenPosition = FormValue<struct PositionForm, float>;          // 0 to 1 on the screen
using TextSize = FormValue<struct ScaleForm, float>;                   // above 0, at most 2
using KeyCode = FormValue<struct KeyForm, std::uint32_t>;              // a virtual-key code
using DayMinutes = FormValue<struct DayMinutesForm, std::uint32_t>;    // 0 off, or 1 to 1440

// CycleInterval's seconds as the interval in milliseconds, modulo 2^32.
constexpr IntervalMs CycleIntervalMs(std::int32_t seconds) {
  return {static_cast<std::uint32_t>(seconds) * 1000u};
}

// TextScale takes a number above 0 and up to this.
inline constexpr float kMaxTextScale = 2.0f;

// DayLength takes 0 (off) or a day of 1 minute up to this many (a day a day).
inline constexpr std::uint32_t kMaxDayLengthMinutes = 1440;

struct Settings {
  std::vector<TimePreset> presets;    // never empty once loaded
  IntervalMs cycleIntervalMs{30000};  // CycleInterval, seconds x 1000
  ScreenPosition textX{0.5f};         // screen position of banner and notices
  ScreenPosition textY{0.5f};
  DurationMs displayDurationMs{3000};  // DisplayDuration, in ms as written
  KeyCode cycleKey{kKeyF1};            // CycleKey: virtual-key code
  KeyCode pauseKey{kKeyF2};            // PauseKey
  SoundName soundSet = MakeSoundName(kDefaultSoundSet);
  SoundName cycleSound = MakeSoundName(kDefaultCycleSound);  // the cycle key and the auto-advance
  SoundName pauseSound = MakeSoundName(kDefaultPauseSound);  // pause and resume
  TextSize textScale{0.5f};        // TextScale: the size of banner and notices
  TextColor textColor;             // TextColor: opaque white unless the file says otherwise
  ButtonCombo cycleButton;         // CycleButton: a pad combination; none unless the file gives one
  ButtonCombo pauseButton;         // PauseButton
  bool reloadOnSave = false;       // ReloadOnSave: read the file again when it is saved
  bool actDuringMissions = false;  // ActDuringMissions: act while a mission owns the clock
  bool glideByMinutes = false;  // GlideByMinutes: glide the time of day, not hour and minute apart
  DayMinutes dayLengthMinutes{0};  // DayLength: real minutes a game day lasts at the standard pace
  // NightLength: real minutes a whole game day would last at the night's
  // pace (0: the night runs at the day's)
  DayMinutes nightLengthMinutes{0};
  // The clock on screen: shown from the start (ShowClock), the key and the
  // combination that show and hide it (none unless the file gives one),
  // where its text starts (the top right, clear of the notices' default
  // place), and the 12-hour form ("2:05 PM").
  bool showClock = false;
  KeyCode clockKey{0};
  ButtonCombo clockButton;
  ScreenPosition clockX{0.85f};
  ScreenPosition clockY{0.03f};
  bool clock12Hour = false;
  // Whole: a test that compares settings compares every one of them.
  friend bool operator==(const Settings&, const Settings&) = default;
};

// 0:00, 6:00, 12:00, 18:00: the list used when the file gives no valid preset.
const std::vector<TimePreset>& DefaultPresets();

}  // namespace hourvane
