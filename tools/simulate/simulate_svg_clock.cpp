// The picture's clock line: flat from a setting to the next, stepping
// through each glide, sloped where the clock ran on, a band where the day
// goes too fast to follow.
#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/tool_text.h"
#include "tools/simulate/simulate_svg_parts.h"

namespace hourvane::svg_internal {

namespace {

// ---- the clock's line ----

// A day drawn narrower than this cannot be followed as a line: the clock's
// stretches at such a pace are drawn as a band over the hours it ran through.
constexpr double kNarrowestDayPx = 12;

// A stretch drawn as a band: the clock's reading it starts from.
struct Band {
  double x;
  ClockPoint from;
};

// The clock line as it is drawn: the polyline under way, the bands drawn so
// far and the band under way.
struct ClockDrawing {
  Out svg;
  std::string points, bands;
  std::optional<Band> band;
};

void AddPoint(ClockDrawing& d, double x, double hours) {
  fmt::format_to(std::back_inserter(d.points), "{},{} ", Num(x), Num(Scale::Y(hours)));
}

void EndPolyline(ClockDrawing& d) {
  if (!d.points.empty()) fmt::format_to(d.svg, "<polyline points=\"{}\"/>\n", d.points);
  d.points.clear();
}

// The band covers the hours the clock went through: all of them once it
// went round the clock (or past midnight), else from where it was to where
// it got (the day's hours of a day too fast and a night slow enough to see).
void EndBand(ClockDrawing& d, double x, const ClockPoint& to) {
  if (!d.band) return;
  const ClockPoint& from = d.band->from;
  const std::uint64_t day = std::uint64_t{from.msPerGameMinute} * 24 * 60;
  const bool partOfADay = to.atMs - from.atMs < day && Hours(to) >= Hours(from);
  const double top = Scale::Y(partOfADay ? Hours(to) : 24);
  const double bottom = Scale::Y(partOfADay ? Hours(from) : 0);
  fmt::format_to(std::back_inserter(d.bands),
                 "<rect class=\"clock-band\" x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\">"
                 "<title>a game day every {} here: too fast to draw as a line</title></rect>\n",
                 Num(d.band->x), Num(top), Num(std::max(1.0, x - d.band->x)),
                 Num(std::max(1.0, bottom - top)), Seconds(day));
  d.band.reset();
}

// From the clock's point before to this one: a band while the day is too
// fast to follow, else the line, flat up to a setting and through midnight.
void DrawStretch(ClockDrawing& d, const Scale& scale, const ClockPoint& last, const ClockPoint& p) {
  using How = ClockPoint::How;
  const double x = scale.X(p.atMs), after = Hours(p);
  const double lastX = scale.X(last.atMs), before = Hours(last);
  const double dayPxPerPace =
      scale.X(scale.startMs + std::uint64_t{24} * 60) - scale.X(scale.startMs);
  // A clock that stands (paused) is a line at any pace.
  const bool tooFast = last.msPerGameMinute * dayPxPerPace < kNarrowestDayPx &&
                       (p.hour != last.hour || p.minute != last.minute);
  if (p.how == How::Read && tooFast) {
    if (!d.band) {
      EndPolyline(d);
      d.band = Band{lastX, last};
    }
    return;
  }
  if (d.band) {
    EndBand(d, lastX, last);
    AddPoint(d, lastX, before);
  }
  if (p.how != How::Read) AddPoint(d, x, before);  // flat up to a setting
  // The plug-in's step goes on from its own last step, not from where the
  // game put the clock (a mission that holds its hour sets it back at each
  // frame of a glide): after the game's setting, a step is a jump.
  const bool forward = p.how == How::Read || (p.how == How::Set && last.how != How::Jumped);
  if (forward && after < before - 12) {
    // Forward past midnight: up to 24:00 where it crossed, on from 0:00.
    const double startX = p.how == How::Read ? lastX : x;
    const double crossX = startX + (x - startX) * (24 - before) / (after + 24 - before);
    AddPoint(d, crossX, 24);
    EndPolyline(d);
    AddPoint(d, crossX, 0);
  }
  AddPoint(d, x, after);
}

}  // namespace

// Flat from a setting to the next, stepping through each glide, sloped where
// the clock ran on, up to 24:00 and on from 0:00 past midnight, a jump where
// the game set it, bands where the day goes too fast. Whether it drew a band.
bool ClockLine(Out svg, const Scale& scale, const SimulateResult& result) {
  fmt::format_to(svg,
                 "<g class=\"clock\" fill=\"none\" stroke=\"#2563eb\" stroke-width=\"1.5\">\n");
  ClockDrawing d{svg, {}, {}, {}};
  for (std::size_t i = 0; i < result.clock.size(); ++i) {
    if (i == 0) {
      AddPoint(d, scale.X(result.clock[0].atMs), Hours(result.clock[0]));
    } else {
      DrawStretch(d, scale, result.clock[i - 1], result.clock[i]);
    }
  }
  if (d.band) {
    EndBand(d, scale.X(result.endMs), result.clock.back());
  } else {
    AddPoint(d, scale.X(result.endMs), Hours(result.clock.back()));
  }
  EndPolyline(d);
  fmt::format_to(svg, "</g>\n");
  if (!d.bands.empty()) {
    fmt::format_to(
        svg, "<g class=\"clock-bands\" fill=\"#2563eb\" fill-opacity=\"0.25\">\n{}</g>\n", d.bands);
  }
  return !d.bands.empty();
}

}  // namespace hourvane::svg_internal
