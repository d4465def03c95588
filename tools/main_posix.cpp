/*
 * Passes the arguments after the program name to RunHourvane and exits with its result.
 */
#include <string>
#include <vector>

#include "tools/tool_entry.h"

int main(int argc, char** argv) { return RunHourvane(std::vector<std::string>(argv + 1, argv + argc)); }
