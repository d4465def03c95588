// The session as a picture: the game clock against real time, with glides,
// notices, key and pad presses and the game's events marked, from the
// timeline's events.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controller/day_pace.h"
#include "tools/common/tool_text.h"
#include "tools/simulate/simulate_svg_parts.h"

namespace hourvane {

namespace svg_internal {

// Makes text fit for element content and for attributes in double quotes; the single quote passes
// unchanged, so attributes must not be quoted with it. The cast to unsigned matters where char is
// signed: bytes of 0x80 and above, as in UTF-8 text, would otherwise count as negative and be
// dropped with the control bytes.
std::string Escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control bytes are not allowed in XML text.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

}  // namespace svg_internal

namespace {

using namespace svg_internal;

// ---- the rest of the picture ----

// Key labels go in rows above the plot, so labels that fall together stack.
constexpr int kLabelRows = 6;
// The width is that of eight characters, 56 px, so the label code divides by 8 to get 7 px a
// character. It is an estimate: nothing here measures the text.
constexpr double kLabelRowHeight = 11, kLabelWidth = 7 * 8.0;

// Along the foot: the game's events (a span, or a moment), the saves of the
// settings file, and the pad presses.
struct Mark {
  // Marks uses the value as an index into its tables of names and colours, so the order here must
  // match theirs. Pad stays last because it has no entry in the colour table.
  enum class Kind : std::uint8_t { Game, Save, Pad } kind;
  std::uint64_t fromMs, untilMs;  // the same: a moment
  std::string label;
  bool acted = false;  // Pad: the press acted
};

// The label and span of a game event on the foot, if it has one.
std::optional<Mark> GameMark(const SimulateEvent& e, const GameRecord& r, std::uint64_t endMs) {
  switch (r.what) {
    case Happening::MissionStarts:
    case Happening::CampStarts:
    case Happening::MenuOpens:
    case Happening::SaveLoaded:
    case Happening::Death:
      return Mark{Mark::Kind::Game, e.atMs, std::min(e.untilMs, endMs), HappeningName(r.what)};
    case Happening::MissionEnds:
    case Happening::MissionHoldsHour:
    case Happening::CampEnds:
    case Happening::MenuCloses:
    case Happening::LoadingEnds:
    case Happening::StartUp:
    case Happening::PaceSet: break;
  }
  return std::nullopt;
}

// The marks along the foot, in time order.
std::vector<Mark> MarksOf(const SimulateResult& result) {
  std::vector<Mark> marks;
  for (const SimulateEvent& e : result.timeline) {
    if (const auto* pad = std::get_if<PadPressed>(&e.what)) {
      marks.push_back({Mark::Kind::Pad, e.atMs, e.atMs, ComboText(pad->combo),
                       pad->told.fate == PressFate::Acted});
    } else if (const auto* save = std::get_if<SettingsSaved>(&e.what)) {
      marks.push_back({Mark::Kind::Save, e.atMs, e.atMs, fmt::format("save: {}", save->file)});
    } else if (const auto* record = std::get_if<GameRecord>(&e.what)) {
      if (auto mark = GameMark(e, *record, result.endMs)) marks.push_back(*mark);
    }
  }
  std::stable_sort(marks.begin(), marks.end(),
                   [](const Mark& a, const Mark& b) { return a.fromMs < b.fromMs; });
  return marks;
}

// Calls `draw(event, what)` for each event of the timeline that holds a `What`.
template <class What, class Draw>
void ForEach(const SimulateResult& result, Draw&& draw) {
  for (const SimulateEvent& e : result.timeline) {
    if (const auto* what = std::get_if<What>(&e.what)) draw(e, *what);
  }
}

// A round step that gives at most about a dozen labels along the foot.
struct TimeStep {
  std::uint64_t ms;
  // A tick's time is divided by this to get the number shown: 45000 with a unit of 1000 reads "45
  // s".
  std::uint64_t unitMs;
  const char* unit;
};

// The steps must stay in rising order, as the first that fits is taken. For a span of 60000 ms,
// 1000 gives 60 and 2000 gives 30, but 5000 gives 12, so labels come every 5 s: 13 of them from 0
// to 60.
TimeStep StepFor(std::uint64_t spanMs) {
  static constexpr TimeStep kSteps[] = {
      {1000, 1000, "s"},       {2000, 1000, "s"},       {5000, 1000, "s"},
      {10000, 1000, "s"},      {15000, 1000, "s"},      {30000, 1000, "s"},
      {60000, 60000, "min"},   {120000, 60000, "min"},  {300000, 60000, "min"},
      {600000, 60000, "min"},  {900000, 60000, "min"},  {1800000, 60000, "min"},
      {3600000, 3600000, "h"}, {7200000, 3600000, "h"}, {10800000, 3600000, "h"}};
  for (const TimeStep& step : kSteps) {
    if (spanMs / step.ms <= 12) return step;
  }
  // Reached by spans of 39 hours and more, where even the three-hour step goes in 13 times. From
  // here on the number of labels grows with the span.
  return {21600000, 3600000, "h"};
}

void Axes(Out svg, const Scale& scale) {
  fmt::format_to(svg, "<g class=\"axes\" stroke=\"#ccc\">\n");
  for (int h = 0; h <= 24; h += 6) {
    fmt::format_to(svg,
                   "<line x1=\"{}\" x2=\"{}\" y1=\"{}\" y2=\"{}\"/><text x=\"8\" y=\"{}\" "
                   "stroke=\"none\" fill=\"#555\">{}:00</text>\n",
                   kLeft, kWidth - kRight, Num(Scale::Y(h)), Num(Scale::Y(h)), Num(Scale::Y(h) + 4),
                   h);
  }
  const TimeStep step = StepFor(scale.endMs - scale.startMs);
  // The first label is the start rounded up to a whole step, so labels show round times even when
  // the session does not start on one: with a step of 5000, a start of 7000 gives (7000 + 4999) /
  // 5000 * 5000 = 10000. A start already on a step keeps its own label.
  for (std::uint64_t t = (scale.startMs + step.ms - 1) / step.ms * step.ms; t <= scale.endMs;
       t += step.ms) {
    // A label at the right edge ends there instead of running off the picture.
    const bool atRightEdge = scale.X(t) > kWidth - kRight - 20;
    fmt::format_to(svg,
                   "<text class=\"tick\" x=\"{}\" y=\"{}\" stroke=\"none\" fill=\"#555\" "
                   "text-anchor=\"{}\">{} {}</text>\n",
                   Num(scale.X(t)), kHeight - 15, atRightEdge ? "end" : "middle", t / step.unitMs,
                   step.unit);
  }
  fmt::format_to(svg, "</g>\n");
}

void PausedSpans(Out svg, const Scale& scale, const SimulateResult& result) {
  for (const PausedSpan& p : result.paused) {
    // The width is at least 1 px, so that a very short pause still shows.
    fmt::format_to(svg,
                   "<g class=\"paused\" data-from-ms=\"{}\" data-until-ms=\"{}\"><rect x=\"{}\" "
                   "y=\"{}\" width=\"{}\" height=\"{}\" fill=\"#e5e7eb\"/><title>game clock "
                   "paused</title></g>\n",
                   p.fromMs, p.untilMs, Num(scale.X(p.fromMs)), kTop,
                   Num(std::max(1.0, scale.X(p.untilMs) - scale.X(p.fromMs))),
                   kHeight - kTop - kBottom);
  }
}

// With NightLength deciding the pace, the night's hours (from 20:00 to
// 5:59) shaded across the plot, so that the clock line's change of slope
// at dusk and dawn shows against them.
void NightHours(Out svg, const SimulateResult& result) {
  if (!result.nightsOwnPace) return;
  // Later hours lie higher in the plot and so have the smaller y: the rectangle's top is at toHour
  // and its height is the lower edge minus the upper.
  const auto band = [&](std::int32_t fromHour, std::int32_t toHour) {
    fmt::format_to(svg,
                   "<rect class=\"night\" x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" "
                   "fill=\"#1e3a8a\" fill-opacity=\"0.08\"><title>night: NightLength's "
                   "pace</title></rect>\n",
                   kLeft, Num(Scale::Y(toHour)), kWidth - kLeft - kRight,
                   Num(Scale::Y(fromHour) - Scale::Y(toHour)));
  };
  std::int32_t from = 0;
  // Runs to 24 so that the last run is closed as well; the test on hour < 24 keeps IsNightHour
  // from being asked about hour 24. With the night above, this gives bands 0 to 6 and 20 to 24: a
  // night across midnight is two bands, one at each end of the plot.
  for (std::int32_t hour = 1; hour <= 24; ++hour) {
    // Each run of night hours, or of day hours, ends where the next begins.
    if (hour < 24 && IsNightHour(hour) == IsNightHour(from)) continue;
    if (IsNightHour(from)) band(from, hour);
    from = hour;
  }
}

// The banners first, then the notices that were drawn.
void Notices(Out svg, const Scale& scale, const SimulateResult& result) {
  for (const bool banners : {true, false}) {
    ForEach<TextShown>(result, [&](const SimulateEvent& e, const TextShown& n) {
      if ((n.announcement == 0) != banners || !n.drawn) return;
      fmt::format_to(svg,
                     "<g class=\"notice\" data-text=\"{}\" data-from-ms=\"{}\" "
                     "data-until-ms=\"{}\"><rect x=\"{}\" y=\"8\" width=\"{}\" height=\"14\" "
                     "fill=\"#fde68a\"/><title>{}</title></g>\n",
                     Escape(n.text), e.atMs, e.untilMs, Num(scale.X(e.atMs)),
                     Num(std::max(1.0, scale.X(e.untilMs) - scale.X(e.atMs))), Escape(n.text));
    });
  }
}

// The clock on screen: a thin row under the notices' for each stretch it
// was drawn, labelled at the left when there is one.
void ClockShown(Out svg, const Scale& scale, const SimulateResult& result) {
  bool shown = false;
  ForEach<ClockOnScreen>(result, [&](const SimulateEvent& e, const ClockOnScreen& c) {
    shown = true;
    fmt::format_to(svg,
                   "<g class=\"clock-shown\" data-from-ms=\"{}\" data-until-ms=\"{}\"><rect "
                   "x=\"{}\" y=\"24\" width=\"{}\" height=\"5\" fill=\"#60a5fa\"/><title>clock on "
                   "screen: {} to {}</title></g>\n",
                   e.atMs, e.untilMs, Num(scale.X(e.atMs)),
                   Num(std::max(1.0, scale.X(e.untilMs) - scale.X(e.atMs))), Escape(c.first),
                   Escape(c.last));
  });
  if (shown) {
    fmt::format_to(svg, "<text class=\"legend\" x=\"8\" y=\"30\" fill=\"#555\">clock</text>\n");
  }
}

void Glides(Out svg, const Scale& scale, const SimulateResult& result) {
  std::size_t point = 0;
  ForEach<GlideMade>(result, [&](const SimulateEvent& glide, const GlideMade& g) {
    fmt::format_to(svg, "<g class=\"glide-steps\" fill=\"#1e40af\">");
    for (; point < result.clock.size() && result.clock[point].atMs < glide.atMs; ++point) {
    }
    for (std::size_t i = point; i < result.clock.size() && result.clock[i].atMs <= glide.untilMs;
         ++i) {
      if (result.clock[i].how == ClockPoint::How::Read) continue;
      fmt::format_to(svg, "<circle cx=\"{}\" cy=\"{}\" r=\"1.2\"/>",
                     Num(scale.X(result.clock[i].atMs)), Num(Scale::Y(Hours(result.clock[i]))));
    }
    // A glide that never landed (a load cut it, or the pause menu held it
    // at the session's end) is drawn landing where it stopped.
    const bool stopped = g.cut || g.heldAtEnd;
    const std::int32_t hour = stopped ? g.stoppedHour : g.toHour;
    const std::int32_t minute = stopped ? g.stoppedMinute : g.toMinute;
    fmt::format_to(
        svg,
        "</g>\n<g class=\"glide\" data-from=\"{}\" data-to=\"{}\" data-start-ms=\"{}\" "
        "data-end-ms=\"{}\"{}><circle cx=\"{}\" cy=\"{}\" r=\"3\" fill=\"#2563eb\"/>"
        "<title>glide to {}{}</title></g>\n",
        ClockText(g.fromHour, g.fromMinute), ClockText(g.toHour, g.toMinute), glide.atMs,
        glide.untilMs, stopped ? fmt::format(" data-stopped=\"{}\"", ClockText(hour, minute)) : "",
        Num(scale.X(glide.untilMs)), Num(Scale::Y(hour + minute / 60.0)),
        ClockText(g.toHour, g.toMinute),
        stopped ? fmt::format(", {} at {}", g.cut ? "cut by a load" : "held by the pause menu",
                              ClockText(hour, minute))
                : "");
  });
}

// The first of the rows where a label at `x` clears the one before it, now
// taken up to the label's end; none when every row is taken.
template <std::size_t Rows>
std::optional<std::size_t> LabelRow(double (&rowEnd)[Rows], double x, std::size_t length) {
  for (std::size_t row = 0; row < Rows; ++row) {
    if (x + 2 <= rowEnd[row]) continue;
    rowEnd[row] = x + 2 + kLabelWidth * static_cast<double>(length) / 8.0 + 2;
    return row;
  }
  return std::nullopt;
}

// Green when acted on, red when dropped. A label goes in the first row where
// it clears the one before it; with every row taken it is left out (the mark
// and its tooltip stay).
void Keys(Out svg, const Scale& scale, const SimulateResult& result) {
  double rowEnd[kLabelRows];
  std::fill(std::begin(rowEnd), std::end(rowEnd), -1e9);
  ForEach<KeyReleased>(result, [&](const SimulateEvent& e, const KeyReleased& k) {
    const bool accepted = k.told.fate == PressFate::Acted;
    const char* colour = accepted ? "#16a34a" : "#dc2626";
    const double x = scale.X(e.atMs);
    const std::string name = KeyText(k.key);
    fmt::format_to(svg,
                   "<g class=\"key\" data-key=\"{}\" data-at-ms=\"{}\" data-accepted=\"{}\"><line "
                   "x1=\"{}\" x2=\"{}\" y1=\"{}\" y2=\"{}\" stroke=\"{}\" "
                   "stroke-dasharray=\"3,3\"/><title>{} at {}</title>",
                   name, e.atMs, accepted, Num(x), Num(x), kTop, kHeight - kBottom, colour, name,
                   Seconds(e.atMs));
    if (const auto row = LabelRow(rowEnd, x, name.size())) {
      fmt::format_to(svg, "<text x=\"{}\" y=\"{}\" fill=\"{}\">{}</text>", Num(x + 2),
                     Num(kTop - 6 - kLabelRowHeight * static_cast<double>(*row)), colour, name);
    }
    fmt::format_to(svg, "</g>\n");
  });
}

// A strip below the picture, when there is something to mark: the game's
// events as labelled bands (a moment as a line), the saves and the pad
// presses as labelled lines (green acted, red not), labels in two rows.
constexpr double kMarksHeight = 44;

void Marks(Out svg, const Scale& scale, const std::vector<Mark>& marks, double top) {
  constexpr double kStripHeight = 26;
  constexpr const char* kKinds[] = {"game", "save", "pad"};
  constexpr const char* kColours[] = {"#7c3aed", "#0891b2"};
  double rowEnd[2] = {-1e9, -1e9};
  for (const Mark& m : marks) {
    const auto kind = static_cast<std::size_t>(m.kind);
    const char* colour = m.kind != Mark::Kind::Pad ? kColours[kind]
                         : m.acted                 ? "#16a34a"
                                                   : "#dc2626";
    const double x = scale.X(m.fromMs), width = scale.X(m.untilMs) - x;
    fmt::format_to(svg,
                   "<g class=\"mark\" data-kind=\"{}\" data-label=\"{}\" data-from-ms=\"{}\" "
                   "data-until-ms=\"{}\">",
                   kKinds[kind], Escape(m.label), m.fromMs, m.untilMs);
    if (m.untilMs > m.fromMs) {
      fmt::format_to(svg,
                     "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"{}\" "
                     "fill-opacity=\"0.15\"/>",
                     Num(x), Num(top), Num(std::max(1.0, width)), Num(kStripHeight), colour);
    } else {
      fmt::format_to(svg, "<line x1=\"{}\" x2=\"{}\" y1=\"{}\" y2=\"{}\" stroke=\"{}\"/>", Num(x),
                     Num(x), Num(top), Num(top + kStripHeight), colour);
    }
    if (const auto row = LabelRow(rowEnd, x, m.label.size())) {
      fmt::format_to(svg, "<text x=\"{}\" y=\"{}\" fill=\"{}\">{}</text>", Num(x + 2),
                     Num(top + 10 + 12 * static_cast<double>(*row)), colour, Escape(m.label));
    }
    fmt::format_to(svg, "<title>{} at {}{}</title></g>\n", Escape(m.label), Seconds(m.fromMs),
                   m.untilMs > m.fromMs ? fmt::format(" until {}", Seconds(m.untilMs)) : "");
  }
}

}  // namespace

std::string SimulateSvg(const SimulateOptions& options, const SimulateResult& result) {
  const std::vector<Mark> marks = MarksOf(result);
  const Scale scale{options.startMs, result.endMs};
  // The clock's band is drawn when the line drawn goes too fast: drawn
  // apart first, so that the legend's rows are known before the height.
  std::string clock;
  const bool banded = ClockLine(std::back_inserter(clock), scale, result);
  const std::vector<std::string> legend = LegendOfTheClock(banded, result.nightsOwnPace);
  const double stripTop = kHeight + LegendHeight(legend);
  const double height =
      stripTop + (marks.empty() ? 0 : kMarksHeight + LegendHeight(LegendOfTheStrip()));
  std::string text;
  const Out svg = std::back_inserter(text);
  fmt::format_to(svg,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "
                 "xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" viewBox=\"0 0 "
                 "{} {}\" font-family=\"sans-serif\" font-size=\"11\">\n<title>Hourvane session: "
                 "game clock against real time</title>\n<rect width=\"100%\" height=\"100%\" "
                 "fill=\"white\"/>\n",
                 kWidth, height, kWidth, height);
  Axes(svg, scale);
  NightHours(svg, result);
  PausedSpans(svg, scale, result);
  Notices(svg, scale, result);
  ClockShown(svg, scale, result);
  text += clock;
  Glides(svg, scale, result);
  Keys(svg, scale, result);
  Marks(svg, scale, marks, stripTop);
  Legend(svg, legend, kHeight - 2);
  if (!marks.empty())
    Legend(svg, LegendOfTheStrip(), height - 4 - LegendHeight(LegendOfTheStrip()));
  fmt::format_to(svg, "</svg>\n");
  return text;
}

}  // namespace hourvane
