// The start-up banner: the keys and buttons in effect, shown for the first
// five seconds of a run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/settings.h"

#ifndef HOURVANE_VERSION
#error "HOURVANE_VERSION comes from the build"
#endif

namespace hourvane {

inline constexpr std::uint32_t kBannerDurationMs = 5000;
// Room for the banner with the longest key names, "PageDown" or "Key 254",
// each with the longest pad combination, "Right+Down+Left".
inline constexpr std::size_t kBannerCapacity = 128;

struct Banner {
  // The game reads a drawn text after the script yields: the text lives
  // here, never freed or moved while the script runs.
  char text[kBannerCapacity] = {};
  bool active = true;
  std::uint32_t endTime = 0;  // start of the run + 5000
};

// The banner for the settings' keys, as the player sees it.
void FormatBanner(char (&out)[kBannerCapacity], const Settings& settings);

// Draws the banner while it is due (true); past its time it ends for the run.
bool DrawBannerWhileDue(Banner& banner, const Settings& settings);
// Inline: once the banner is over, a pass spends one test on it.
// Whether it drew the banner.
inline bool BannerStep(Banner& banner, const Settings& settings) {
  return banner.active && DrawBannerWhileDue(banner, settings);
}

}  // namespace hourvane
