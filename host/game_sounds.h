// The front-end sounds the game is known to play: pairs of sound name and
// sound set found in the game's own scripts, none of which needs an audio
// bank loaded first. A pair outside this list may exist, but nobody has heard
// it in this game (names of another game of the same maker are the usual
// trap). The plug-in's defaults, the simulated game and `hourvane check` all
// read it from here.
#pragma once

#include <cstddef>
#include <string_view>

#include "host/ascii_text.h"

namespace hourvane {

struct SoundSetSounds {
  std::string_view set;
  std::string_view names[8];  // empty entries pad the row
};

inline constexpr SoundSetSounds kKnownSounds[] = {
    {"HUD_SHOP_SOUNDSET",
     {"BACK", "INFO", "INFO_HIDE", "PURCHASE", "QUIT", "READ", "SELECT", "SELL"}},
    {"HUD_PLAYER_MENU",
     {"MENU_ENTER", "MENU_CLOSE", "SELECT", "BACK", "NAV_UP", "NAV_DOWN", "NAV_LEFT", "NAV_RIGHT"}},
    {"PAUSE_MENU_SOUNDSET", {"NAV_LEFT", "NAV_RIGHT"}},
    {"Ledger_Sounds",
     {"INFO_HIDE", "INFO_SHOW", "NAV_UP", "NAV_DOWN", "NAV_LEFT", "NAV_RIGHT", "PURCHASE"}},
    {"HUD_REWARD_SOUNDSET", {"ITEM_TICKER_GENERIC", "REWARD_MORALE", "REWARD_NEW_GUN"}},
    {"HUD_FRONTEND_DEFAULT_SOUNDSET", {"JOURNAL_WRITE"}},
};

// The plug-in's own sounds: the pair the game's free-roam menus play on a
// choice, and the one they play on going back.
inline constexpr char kDefaultSoundSet[] = "HUD_SHOP_SOUNDSET";
inline constexpr char kDefaultCycleSound[] = "SELECT";
inline constexpr char kDefaultPauseSound[] = "BACK";

// Whether the game is known to play `name` of `set`. The game finds a sound
// by a hash of its name taken without regard to case.
constexpr bool IsKnownSound(std::string_view name, std::string_view set) {
  for (const SoundSetSounds& row : kKnownSounds) {
    if (!SameIgnoringCase(row.set, set)) continue;
    for (std::string_view known : row.names) {
      if (!known.empty() && SameIgnoringCase(known, name)) return true;
    }
  }
  return false;
}

static_assert(IsKnownSound(kDefaultCycleSound, kDefaultSoundSet) &&
                  IsKnownSound(kDefaultPauseSound, kDefaultSoundSet),
              "the default sounds are sounds the game plays");

}  // namespace hourvane
