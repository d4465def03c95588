// `hourvane simulate`'s output: the timeline on standard output, warnings on
// standard error, and the picture if asked for.
#include <fstream>

#include "tools/simulate/simulate.h"
#include "tools/simulate/simulate_svg.h"
#include "tools/common/tool_text.h"

namespace hourvane {

namespace {

void PrintTimeline(const SimulateOptions& options, const SimulateResult& result, std::ostream& out) {
  out << "Session from " << Seconds(options.startMs) << " to " << Seconds(result.endMs) << ", frames of "
      << options.frameMs << " ms, game clock at " << ClockText(options.clockHour, options.clockMinute)
      << " (times are of the tick counter)\n";
  for (const SimulateEvent& e : result.timeline) {
    const std::string when = Seconds(e.atMs);
    out << std::string(when.size() < 11 ? 11 - when.size() : 0, ' ') << when << "  " << e.text << '\n';
  }
}

}  // namespace

int RunSimulateCommand(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto result = Simulate(options, error);
  if (!result) {
    err << "hourvane simulate: " << error << '\n';
    return 2;
  }
  for (const std::string& warning : result->warnings) err << "hourvane simulate: warning: " << warning << '\n';
  PrintTimeline(options, *result, out);
  if (options.svg) {
    std::ofstream svg(PathFromUtf8(*options.svg), std::ios::binary | std::ios::trunc);
    svg << SimulateSvg(options, *result);
    if (!svg) {
      err << "hourvane simulate: cannot write " << *options.svg << '\n';
      return 2;
    }
    out << "Picture written to " << *options.svg << '\n';
  }
  return 0;
}

}  // namespace hourvane
