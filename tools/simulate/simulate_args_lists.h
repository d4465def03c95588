// The parsers of the lists simulate's flags take, for the flags' table:
// each reads its list into the options, or says what is wrong with it.
#pragma once

#include <optional>
#include <string>

#include "tools/simulate/simulate.h"

namespace hourvane::simulate_internal {

using Error = std::optional<std::string>;

Error ParseKeys(const std::string& flag, const std::string& list, SimulateOptions& options);
Error ParseSaves(const std::string& flag, const std::string& list, SimulateOptions& options);
Error ParseDevices(const std::string& flag, const std::string& list, SimulateOptions& options);
Error ParseGameEvents(const std::string& flag, const std::string& list, SimulateOptions& options);

}  // namespace hourvane::simulate_internal
