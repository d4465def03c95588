#include <string>
#include <vector>

#include "tools/command/command.h"

int main(int argc, char** argv) { return hourvane::RunHourvane(std::vector<std::string>(argv + 1, argv + argc)); }
