// The lists of `hourvane simulate`'s flags: each reads its whole list into
// the options, or says what is wrong with the first item it cannot take.
#pragma once

#include <optional>
#include <string>

#include "tools/simulate/simulate.h"

namespace hourvane::args_internal {

using Error = std::optional<std::string>;

// --keys: KEY@TIME, pad buttons joined by "+" (or "pad:A"), each at a time.
Error ParseKeys(const std::string& list, SimulateOptions& options);
// --save: TIME=FILE, the file saved over the settings file at that time.
Error ParseSaves(const std::string& list, SimulateOptions& options);
// --device: the device in use (pad or keyboard) from a time on.
Error ParseDevices(const std::string& list, SimulateOptions& options);
// --game: the game's own events, one mission, camp, menu or load at a time.
Error ParseGameEvents(const std::string& list, SimulateOptions& options);

}  // namespace hourvane::args_internal
