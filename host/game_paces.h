// The clock's paces the game's own scripts set, in real milliseconds per
// game minute: the standard pace (every session's start-up and every
// mission's cleanup), a stopped clock (missions and teleports), camps at
// half speed, and the fixed paces of chores, minigames and the script that
// runs the clock fast towards an hour. The plug-in never sets one of these
// but the standard one, so a pace it finds is always known to be the game's
// or its own; the simulated game plays them from here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace hourvane {

inline constexpr std::uint32_t kStandardMsPerGameMinute = 2000;  // a day of 48 real minutes
inline constexpr std::uint32_t kCampMsPerGameMinute = 4000;
inline constexpr std::uint32_t kStoppedMsPerGameMinute = 9999999;

inline constexpr std::uint32_t kGamesOwnPaces[] = {
    250, 500, 750, 1000, kCampMsPerGameMinute, 6000, 8000, 10000, kStoppedMsPerGameMinute};

// Whether the game's scripts set `pace` for a reason of their own (the
// standard pace is everybody's, and not among them).
constexpr bool IsAGamesOwnPace(std::uint32_t pace) {
  return std::find(std::begin(kGamesOwnPaces), std::end(kGamesOwnPaces), pace) !=
         std::end(kGamesOwnPaces);
}

}  // namespace hourvane
