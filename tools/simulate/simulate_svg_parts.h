// What the picture's parts share: its size, where the plot lies, how a
// time and a clock reading map to it.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "tools/simulate/simulate.h"

namespace hourvane::svg_internal {

inline constexpr double kWidth = 1000, kHeight = 400;
inline constexpr double kLeft = 60, kRight = 20, kTop = 96, kBottom = 40;

using Out = std::back_insert_iterator<std::string>;

struct Scale {
  std::uint64_t startMs, endMs;
  double X(std::uint64_t ms) const {
    const double span = static_cast<double>(endMs > startMs ? endMs - startMs : 1);
    return kLeft + (kWidth - kLeft - kRight) * static_cast<double>(ms - startMs) / span;
  }
  static double Y(double hours) { return kTop + (kHeight - kTop - kBottom) * (1.0 - hours / 24.0); }
};

inline std::string Num(double v) { return fmt::format("{:.1f}", v); }

inline double Hours(const ClockPoint& p) { return p.hour + p.minute / 60.0; }

// The game clock against real time: lines, jumps, and bands where the day
// goes by too fast to draw. Returns whether it drew a band.
bool ClockLine(Out svg, const Scale& scale, const SimulateResult& result);

}  // namespace hourvane::svg_internal
