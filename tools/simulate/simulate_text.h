// `hourvane simulate`'s words: the timeline as text, an event as its line.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "tools/simulate/simulate.h"

namespace hourvane {

// The words of one event, as its line of the timeline tells it.
std::string EventText(const SimulateEvent& event);

// A pace as the timeline tells it: "4000 ms per game minute, a day of 96
// real minutes".
std::string PaceText(std::uint32_t msPerGameMinute);

// The session's line, then one line per event: its time, and what a press,
// the timer or a reload caused indented under it.
void PrintTimeline(const SimulateOptions& options, const SimulateResult& result, std::ostream& out);

}  // namespace hourvane
