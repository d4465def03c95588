// The picture's parts that its files share: its size and margins, the
// scale from the session's times and the clock's hours to the picture, and
// the parts drawn in files of their own (the clock's line, the legends).
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "tools/simulate/simulate.h"

namespace hourvane::svg_internal {

constexpr double kWidth = 1000, kHeight = 400;
constexpr double kLeft = 60, kRight = 20, kTop = 96, kBottom = 40;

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

// The text as XML text or an attribute's value.
std::string Escape(const std::string& text);

// The clock's line (simulate_svg_clock.cpp): whether it drew a band.
bool ClockLine(Out svg, const Scale& scale, const SimulateResult& result);

// The legends (simulate_svg_legend.cpp): their rows, and the height the
// rows past the first add below the part they tell of.
std::vector<std::string> LegendOfTheClock(bool banded, bool nightsOwnPace);
const std::vector<std::string>& LegendOfTheStrip();
double LegendHeight(const std::vector<std::string>& rows);
void Legend(Out svg, const std::vector<std::string>& rows, double firstY);

}  // namespace hourvane::svg_internal
