// The picture's legends: each a list of entries flowed into rows that fit.
#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tools/simulate/simulate_svg_parts.h"

namespace hourvane::svg_internal {

namespace {

// ---- the legends ----

// A legend's entries, flowed into rows right-aligned at the right margin,
// each row as wide as fits from the left edge: a character counted 0.6 em
// wide, more than the sans-serif's average, so that a row's text fits.
constexpr double kLegendCharPx = 0.6 * 11, kLegendRowHeight = 12, kLegendLeft = 4;

std::vector<std::string> LegendRows(const std::vector<std::string>& entries) {
  constexpr std::string_view kBetween = " - ";
  std::vector<std::string> rows;
  for (const std::string& entry : entries) {
    const double wide =
        static_cast<double>(rows.empty() ? 0 : rows.back().size() + kBetween.size() + entry.size());
    if (!rows.empty() && wide * kLegendCharPx <= kWidth - kRight - kLegendLeft) {
      rows.back().append(kBetween).append(entry);
    } else {
      rows.push_back(entry);
    }
  }
  return rows;
}

}  // namespace

double LegendHeight(const std::vector<std::string>& rows) {
  return kLegendRowHeight * static_cast<double>(rows.size() - 1);
}

void Legend(Out svg, const std::vector<std::string>& rows, double firstY) {
  for (std::size_t row = 0; row < rows.size(); ++row) {
    fmt::format_to(svg,
                   "<text class=\"legend\" x=\"{}\" y=\"{}\" text-anchor=\"end\" "
                   "fill=\"#555\">{}</text>\n",
                   kWidth - kRight, firstY + kLegendRowHeight * static_cast<double>(row),
                   Escape(rows[row]));
  }
}

// What the clock's part of the picture holds, and what the strip below does.
std::vector<std::string> LegendOfTheClock(bool banded, bool nightsOwnPace) {
  std::vector<std::string> entries = {"blue: game clock (time of day), dots: glide steps",
                                      "yellow: notice on screen", "grey: clock paused",
                                      "green/red dashes: key acted on/dropped"};
  if (banded) entries.emplace_back("blue band: days too fast to draw");
  if (nightsOwnPace) entries.emplace_back("shaded: night hours");
  return LegendRows(entries);
}
const std::vector<std::string>& LegendOfTheStrip() {
  static const std::vector<std::string> rows = LegendRows(
      {"below: the game's events (purple), saves of the settings file (teal), pad presses (green "
       "acted on, red not)"});
  return rows;
}

}  // namespace hourvane::svg_internal
