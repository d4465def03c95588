// The session as a picture: the game clock (time of day) against real time,
// with glides, notices and key presses marked. Plain SVG for a browser.
#pragma once

#include <string>

#include "tools/simulate/simulate.h"

namespace hourvane {

std::string SimulateSvg(const SimulateOptions& options, const SimulateResult& result);

}  // namespace hourvane
