// hourvane: see what the plug-in will make of a settings file, and simulate a
// session, before starting the game. The commands and their arguments; the
// mains of each system only hand the arguments over.
#include <iostream>
#include <string>
#include <vector>

#include "tools/simulate/simulate.h"
#include "tools/check/check.h"
#include "tools/command/command.h"

namespace hourvane {

namespace {

constexpr char kUsage[] =
    "usage: hourvane check [--quiet] [--] [FILE]\n"
    "           what the plug-in makes of a settings file (default Hourvane.ini here)\n"
    "           exit status: 0 clean; 1 a line is skipped or warned about (with --quiet too,\n"
    "           which prints only the errors); 2 the file cannot be read or is a folder\n"
    "       hourvane simulate [--ini FILE] [--keys F1@20s,F2@90.4s,...] [--for 120s]\n"
    "                         [--frame 16ms] [--clock 12:00] [--start 10s] [--svg FILE]\n"
    "           a session of the plug-in on a simulated game, as a timeline\n"
    "           exit status: 0 done; 2 bad arguments, or the file cannot be read or written\n"
    "       hourvane --help\n";

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h" || arg == "help"; }

int Check(const std::vector<std::string>& args) {
  CheckOptions options;
  bool haveFile = false, optionsEnded = false;
  for (const std::string& arg : args) {
    if (!optionsEnded && IsHelp(arg)) {
      std::cout << kUsage;
      return 0;
    }
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--quiet" || arg == "-q")) {
      options.quiet = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      std::cerr << "hourvane check: unknown option '" << arg << "'\n" << kUsage;
      return 2;
    } else if (haveFile) {
      std::cerr << "hourvane check: one settings file at a time\n" << kUsage;
      return 2;
    } else {
      options.file = arg;
      haveFile = true;
    }
  }
  return RunSettingsCheck(options, std::cout, std::cerr);
}

int Simulate(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (IsHelp(arg)) {
      std::cout << kUsage;
      return 0;
    }
  }
  SimulateOptions options;
  if (auto error = ParseSimulateArgs(args, options)) {
    std::cerr << "hourvane simulate: " << *error << '\n' << kUsage;
    return 2;
  }
  return RunSimulateCommand(options, std::cout, std::cerr);
}

}  // namespace

std::vector<std::string> ExplorerArguments(const std::vector<std::string>& args,
                                           const std::string& settingsBesideTheExe) {
  if (args.empty()) return {"check", settingsBesideTheExe};
  const std::string& first = args[0];
  const bool command = first == "check" || first == "simulate" || IsHelp(first) || first.starts_with("-");
  if (command) return args;
  return {"check", "--", first};
}

int RunHourvane(const std::vector<std::string>& args) {
  if (args.empty() || IsHelp(args[0])) {
    (args.empty() ? std::cerr : std::cout) << kUsage;
    return args.empty() ? 2 : 0;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "check") return Check(rest);
  if (args[0] == "simulate") return Simulate(rest);
  std::cerr << "hourvane: unknown command '" << args[0] << "'\n" << kUsage;
  return 2;
}

}  // namespace hourvane
