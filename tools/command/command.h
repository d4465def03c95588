// The hourvane command once its arguments are read: the same on Linux and
// Windows, which differ only in how they get the arguments and print.
#pragma once

#include <string>
#include <vector>

namespace hourvane {

// Runs `hourvane ARGS...`; returns the exit status.
int RunHourvane(const std::vector<std::string>& args);

// The arguments of a start from Windows Explorer: none (a double-click)
// checks `settingsBesideTheExe`; files dropped on the exe are checked, the
// first of them; anything else is taken as typed.
std::vector<std::string> ExplorerArguments(const std::vector<std::string>& args,
                                           const std::string& settingsBesideTheExe);

}  // namespace hourvane
