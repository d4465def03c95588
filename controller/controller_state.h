// The state of one run of the script: what the frame pass decides on and
// what an announcement fills in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/file_stamp.h"
#include "settings/settings.h"

namespace hourvane {

// SettingsReloaded: the settings file was saved and read again.
// CycleHeld, PauseHeld: a press of the cycle or pause key (or combination)
// came while a mission owns the clock, and did nothing but say so.
enum class ControllerAction { CycleOn, CycleOff, Pause, Resume, AutoAdvance, SettingsReloaded, CycleHeld, PauseHeld };

// What set an action off: the action's key, its pad combination, the cycle
// timer, or a save of the settings file.
enum class Trigger : std::uint8_t { Key, Button, Timer, FileSaved };

inline constexpr std::uint32_t kBannerDurationMs = 5000;
// The cycle and pause keys act only when more than this has passed since the
// last action.
inline constexpr std::uint32_t kDebounceMs = 500;
// With ReloadOnSave, the settings file's stamp is looked at no more often.
inline constexpr std::uint32_t kSettingsLookMs = 1000;
// Room for the banner with the longest key names, "PageDown" or "Key 254",
// each with the longest pad combination, "Right+Down+Left".
inline constexpr std::size_t kBannerCapacity = 128;
// Room for the longest notice, "Time cycle toggled to 23:59!", with margin.
inline constexpr std::size_t kNoticeCapacity = 48;

struct CycleController {
  Settings settings;
  bool cyclingEnabled = false;
  bool clockPaused = false;          // our own record; never read back from the game
  std::int32_t presetIndex = 0;      // preset last moved to
  std::uint32_t lastActionTime = 0;  // debounce reference and start of the cycle timer
  // The cycle timer ran out while a mission owned the clock: the interval
  // starts again at the first pass that finds the mission over.
  bool autoAdvanceHeld = false;
  // The game reads a drawn text after the script yields, so the notice lives
  // here, in storage that is never freed or moved while the script runs.
  char noticeText[kNoticeCapacity] = {};
  std::uint32_t noticeEndTime = 0;  // announcement tick + displayDurationMs
  bool noticeActive = false;        // an announced notice whose time has not run out
  // Whether all buttons of each combination were held at the last pass that
  // read them: a combination acts when this turns true.
  bool cycleButtonHeld = false;
  bool pauseButtonHeld = false;
  // Looking for saves of the settings file (ReloadOnSave): the stamp of
  // the file as last read, and as seen at the last look, and when that was.
  const char* settingsPath = "";
  bool watchingSettings = false;
  FileStamp settingsRead, settingsLooked;
  std::uint32_t settingsLookedAt = 0;
  char bannerText[kBannerCapacity] = {};  // names the keys in effect; set once loading is done
  bool bannerActive = true;
  std::uint32_t bannerEndTime = 0;  // start of the run + 5000
};

}  // namespace hourvane
