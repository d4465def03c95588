// The hourvane command once its arguments are read: the same on Linux and
// Windows, which differ only in how they get the arguments and print.
#pragma once

#include <string>
#include <vector>

// Runs `hourvane ARGS...`; returns the exit status.
int RunHourvane(const std::vector<std::string>& args);
