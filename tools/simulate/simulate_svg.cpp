#include "tools/simulate/simulate_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/common/tool_text.h"

namespace hourvane {

namespace {

constexpr double kWidth = 1000, kHeight = 400;
constexpr double kLeft = 60, kRight = 20, kTop = 96, kBottom = 40;
// Key labels go in rows above the plot, so labels that fall together stack.
constexpr int kLabelRows = 6;
constexpr double kLabelRowHeight = 11, kLabelWidth = 7 * 8.0;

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

struct Scale {
  std::uint64_t startMs, endMs;
  double X(std::uint64_t ms) const {
    const double span = static_cast<double>(endMs > startMs ? endMs - startMs : 1);
    return kLeft + (kWidth - kLeft - kRight) * static_cast<double>(ms - startMs) / span;
  }
  static double Y(double hours) { return kTop + (kHeight - kTop - kBottom) * (1.0 - hours / 24.0); }
};

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

double Hours(const ClockPoint& p) { return p.hour + p.minute / 60.0; }

// A round step that gives at most about a dozen labels along the foot.
struct TimeStep {
  std::uint64_t ms;
  std::uint64_t unitMs;
  const char* unit;
};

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
  return {21600000, 3600000, "h"};
}

void Axes(std::ostringstream& svg, const Scale& scale) {
  svg << "<g class=\"axes\" stroke=\"#ccc\">\n";
  for (int h = 0; h <= 24; h += 6) {
    svg << "<line x1=\"" << kLeft << "\" x2=\"" << kWidth - kRight << "\" y1=\"" << Num(Scale::Y(h))
        << "\" y2=\"" << Num(Scale::Y(h)) << "\"/><text x=\"8\" y=\"" << Num(Scale::Y(h) + 4)
        << "\" stroke=\"none\" fill=\"#555\">" << h << ":00</text>\n";
  }
  const TimeStep step = StepFor(scale.endMs - scale.startMs);
  for (std::uint64_t t = (scale.startMs + step.ms - 1) / step.ms * step.ms; t <= scale.endMs;
       t += step.ms) {
    // A label at the right edge ends there instead of running off the picture.
    const bool atRightEdge = scale.X(t) > kWidth - kRight - 20;
    svg << "<text class=\"tick\" x=\"" << Num(scale.X(t)) << "\" y=\"" << kHeight - 15
        << "\" stroke=\"none\" fill=\"#555\" text-anchor=\"" << (atRightEdge ? "end" : "middle")
        << "\">" << t / step.unitMs << ' ' << step.unit << "</text>\n";
  }
  svg << "</g>\n";
}

void PausedSpans(std::ostringstream& svg, const Scale& scale, const SimulateResult& result) {
  for (const PausedSpan& p : result.paused) {
    svg << "<g class=\"paused\" data-from-ms=\"" << p.fromMs << "\" data-until-ms=\"" << p.untilMs
        << "\"><rect x=\"" << Num(scale.X(p.fromMs)) << "\" y=\"" << kTop << "\" width=\""
        << Num(std::max(1.0, scale.X(p.untilMs) - scale.X(p.fromMs))) << "\" height=\""
        << kHeight - kTop - kBottom
        << "\" fill=\"#e5e7eb\"/><title>game clock paused</title></g>\n";
  }
}

void Notices(std::ostringstream& svg, const Scale& scale, const SimulateResult& result) {
  for (const SimulateNotice& n : result.notices) {
    if (!n.drawn) continue;
    svg << "<g class=\"notice\" data-text=\"" << Escape(n.text) << "\" data-from-ms=\""
        << n.shownFromMs << "\" data-until-ms=\"" << n.shownUntilMs << "\"><rect x=\""
        << Num(scale.X(n.shownFromMs)) << "\" y=\"8\" width=\""
        << Num(std::max(1.0, scale.X(n.shownUntilMs) - scale.X(n.shownFromMs)))
        << "\" height=\"14\" fill=\"#fde68a\"/>"
        << "<title>" << Escape(n.text) << "</title></g>\n";
  }
}

// Flat from a setting to the next, stepping through each glide, and sloped
// where the clock ran on between two readings; a step across midnight starts
// a new line instead of crossing the picture. Each glide's settings are
// drawn as points.
void ClockLine(std::ostringstream& svg, const Scale& scale, const SimulateResult& result) {
  svg << "<g class=\"clock\" fill=\"none\" stroke=\"#2563eb\" stroke-width=\"1.5\">\n";
  std::ostringstream points;
  const auto flush = [&]() {
    if (!points.str().empty()) svg << "<polyline points=\"" << points.str() << "\"/>\n";
    points.str("");
  };
  for (std::size_t i = 0; i < result.clock.size(); ++i) {
    const ClockPoint& p = result.clock[i];
    if (i > 0) {
      const double before = Hours(result.clock[i - 1]);
      if (std::abs(Hours(p) - before) > 12) {
        flush();
      } else if (!p.running) {
        points << Num(scale.X(p.atMs)) << ',' << Num(Scale::Y(before)) << ' ';
      }
    }
    points << Num(scale.X(p.atMs)) << ',' << Num(Scale::Y(Hours(p))) << ' ';
  }
  points << Num(scale.X(result.endMs)) << ',' << Num(Scale::Y(Hours(result.clock.back())));
  flush();
  svg << "</g>\n";
}

void Glides(std::ostringstream& svg, const Scale& scale, const SimulateResult& result) {
  std::size_t point = 0;
  for (const SimulateGlide& g : result.glides) {
    svg << "<g class=\"glide-steps\" fill=\"#1e40af\">";
    for (; point < result.clock.size() && result.clock[point].atMs < g.startMs; ++point) {
    }
    for (std::size_t i = point; i < result.clock.size() && result.clock[i].atMs <= g.endMs; ++i) {
      if (result.clock[i].running) continue;
      svg << "<circle cx=\"" << Num(scale.X(result.clock[i].atMs)) << "\" cy=\""
          << Num(Scale::Y(Hours(result.clock[i]))) << "\" r=\"1.2\"/>";
    }
    svg << "</g>\n";
    svg << "<g class=\"glide\" data-from=\"" << ClockText(g.fromHour, g.fromMinute)
        << "\" data-to=\"" << ClockText(g.toHour, g.toMinute) << "\" data-start-ms=\"" << g.startMs
        << "\" data-end-ms=\"" << g.endMs << "\"><circle cx=\"" << Num(scale.X(g.endMs))
        << "\" cy=\"" << Num(Scale::Y(g.toHour + g.toMinute / 60.0))
        << "\" r=\"3\" fill=\"#2563eb\"/><title>glide to " << ClockText(g.toHour, g.toMinute)
        << "</title></g>\n";
  }
}

// Green when acted on, red when dropped. A label goes in the first row where
// it clears the one before it; with every row taken it is left out (the mark
// and its tooltip stay).
void Keys(std::ostringstream& svg, const Scale& scale, const SimulateResult& result) {
  double rowEnd[kLabelRows];
  std::fill(std::begin(rowEnd), std::end(rowEnd), -1e9);
  for (const SimulateKeyOutcome& k : result.keys) {
    const char* colour = k.accepted ? "#16a34a" : "#dc2626";
    const double x = scale.X(k.atMs);
    const std::string name = KeyText(k.key);
    svg << "<g class=\"key\" data-key=\"" << name << "\" data-at-ms=\"" << k.atMs
        << "\" data-accepted=\"" << (k.accepted ? "true" : "false") << "\"><line x1=\"" << Num(x)
        << "\" x2=\"" << Num(x) << "\" y1=\"" << kTop << "\" y2=\"" << kHeight - kBottom
        << "\" stroke=\"" << colour << "\" stroke-dasharray=\"3,3\"/><title>" << name << " at "
        << Seconds(k.atMs) << "</title>";
    const auto row =
        std::find_if(std::begin(rowEnd), std::end(rowEnd), [&](double end) { return x + 2 > end; });
    if (row != std::end(rowEnd)) {
      const double y = kTop - 6 - kLabelRowHeight * static_cast<double>(row - std::begin(rowEnd));
      svg << "<text x=\"" << Num(x + 2) << "\" y=\"" << Num(y) << "\" fill=\"" << colour << "\">"
          << name << "</text>";
      *row = x + 2 + kLabelWidth * static_cast<double>(name.size()) / 8.0 + 2;
    }
    svg << "</g>\n";
  }
}

// A strip below the picture, added when there is something to mark: the
// game's events as labelled bands (a moment as a line), the saves and the
// pad presses as labelled lines, green when a press acted, red when not.
// Labels that would fall on the one before wait for the next free place in
// one of two rows.
constexpr double kMarksHeight = 44;

void Marks(std::ostringstream& svg, const Scale& scale, const SimulateResult& result) {
  constexpr double kStripTop = kHeight, kStripHeight = 26;
  double rowEnd[2] = {-1e9, -1e9};
  for (const SimulateMark& m : result.marks) {
    const char* kind = m.kind == SimulateMark::Kind::Game   ? "game"
                       : m.kind == SimulateMark::Kind::Save ? "save"
                                                            : "pad";
    const char* colour = m.kind == SimulateMark::Kind::Game   ? "#7c3aed"
                         : m.kind == SimulateMark::Kind::Save ? "#0891b2"
                         : m.acted                            ? "#16a34a"
                                                              : "#dc2626";
    const double x = scale.X(m.fromMs), width = scale.X(m.untilMs) - x;
    svg << "<g class=\"mark\" data-kind=\"" << kind << "\" data-label=\"" << Escape(m.label)
        << "\" data-from-ms=\"" << m.fromMs << "\" data-until-ms=\"" << m.untilMs << "\">";
    if (m.untilMs > m.fromMs) {
      svg << "<rect x=\"" << Num(x) << "\" y=\"" << Num(kStripTop) << "\" width=\""
          << Num(std::max(1.0, width)) << "\" height=\"" << Num(kStripHeight) << "\" fill=\""
          << colour << "\" fill-opacity=\"0.15\"/>";
    } else {
      svg << "<line x1=\"" << Num(x) << "\" x2=\"" << Num(x) << "\" y1=\"" << Num(kStripTop)
          << "\" y2=\"" << Num(kStripTop + kStripHeight) << "\" stroke=\"" << colour << "\"/>";
    }
    const auto row =
        std::find_if(std::begin(rowEnd), std::end(rowEnd), [&](double end) { return x + 2 > end; });
    if (row != std::end(rowEnd)) {
      const double y = kStripTop + 10 + 12 * static_cast<double>(row - std::begin(rowEnd));
      svg << "<text x=\"" << Num(x + 2) << "\" y=\"" << Num(y) << "\" fill=\"" << colour << "\">"
          << Escape(m.label) << "</text>";
      *row = x + 2 + kLabelWidth * static_cast<double>(m.label.size()) / 8.0 + 2;
    }
    svg << "<title>" << Escape(m.label) << " at " << Seconds(m.fromMs)
        << (m.untilMs > m.fromMs ? " until " + Seconds(m.untilMs) : std::string())
        << "</title></g>\n";
  }
}

}  // namespace

std::string SimulateSvg(const SimulateOptions& options, const SimulateResult& result) {
  const Scale scale{options.startMs, result.endMs};
  const double height = kHeight + (result.marks.empty() ? 0 : kMarksHeight);
  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << kWidth << ' ' << height
      << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
      << "<title>Hourvane session: game clock against real time</title>\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  Axes(svg, scale);
  PausedSpans(svg, scale, result);
  Notices(svg, scale, result);
  ClockLine(svg, scale, result);
  Glides(svg, scale, result);
  Keys(svg, scale, result);
  Marks(svg, scale, result);
  svg << "<text class=\"legend\" x=\"" << kWidth - kRight << "\" y=\"" << kHeight - 2
      << "\" text-anchor=\"end\" fill=\"#555\">blue: game clock (time of day), dots: glide steps - "
         "yellow: notice on screen - "
         "grey: clock paused - green/red dashes: key acted on/dropped</text>\n";
  if (!result.marks.empty()) {
    svg << "<text class=\"legend\" x=\"" << kWidth - kRight << "\" y=\"" << height - 4
        << "\" text-anchor=\"end\" fill=\"#555\">below: the game's events (purple), saves of the "
           "settings file (teal), "
           "pad presses (green acted on, red not)</text>\n";
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace hourvane
