// The millisecond tick counter: GetTickCount on Windows, the simulated tick in
// native builds. Unsigned 32-bit; it wraps to 0 every 2^32 ms, so callers
// compare elapsed times (now - start), never absolute ticks.
#pragma once

#include <cstdint>

namespace hourvane {

std::uint32_t ReadTickCount();

// True while less than `duration` ms have passed since `start`, across the wrap.
inline bool TickWithin(std::uint32_t now, std::uint32_t start, std::uint32_t duration) {
  return static_cast<std::uint32_t>(now - start) < duration;
}

}  // namespace hourvane
