#include <csignal>
#include <string>
#include <vector>

#include "tools/command/command.h"

int main(int argc, char** argv) {
  // A reader that closes the pipe makes writes fail, to be reported, rather
  // than end the process without a word.
  std::signal(SIGPIPE, SIG_IGN);
  return hourvane::RunHourvane(std::vector<std::string>(argv + 1, argv + argc));
}
