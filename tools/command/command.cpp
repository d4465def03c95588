// hourvane: see what the plug-in will make of a settings file, and simulate a
// session, before starting the game. The commands and their arguments; the
// mains of each system only hand the arguments over.
#include <cerrno>

#include <fmt/format.h>
#include <iostream>
#include <string>
#include <vector>

#include "tools/check/check.h"
#include "tools/command/command.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_text.h"
#include "tools/simulate/simulate.h"

namespace hourvane {

namespace {

// The usage; simulate's options come from the table that reads them, so
// that none is missing.
std::string Usage() {
  return fmt::format(
      "usage: hourvane check [--quiet] [--] [FILE]\n"
      "           what the plug-in makes of a settings file (default Hourvane.ini here;\n"
      "           a file by its name: standard input is not read)\n"
      "           exit status: 0 clean; 1 a line is skipped or warned about (with --quiet too,\n"
      "           which prints only the errors); 2 the file cannot be read, or is a folder,\n"
      "           a device or a pipe, or the report cannot be written\n"
      "{}"
      "           a session of the plug-in on a simulated game, as a timeline\n"
      "           lengths and times take a unit: ms, s, min (or m) or h\n"
      "           exit status: 0 done; 2 bad arguments, or the file cannot be read or written\n"
      "       hourvane --help\n",
      SimulateUsageOptions("       hourvane simulate ", 100));
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h" || arg == "help"; }

int Check(const std::vector<std::string>& args) {
  CheckOptions options;
  bool haveFile = false, optionsEnded = false;
  for (const std::string& arg : args) {
    if (!optionsEnded && IsHelp(arg)) {
      std::cout << Usage();
      return 0;
    }
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--quiet" || arg == "-q")) {
      options.quiet = true;
    } else if (!optionsEnded && arg == "-") {
      std::cerr << "hourvane check: standard input is not read: name the settings file, as in "
                   "hourvane check "
                   "Hourvane.ini\n"
                << Usage();
      return 2;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      std::cerr << "hourvane check: unknown option '" << arg << "'\n" << Usage();
      return 2;
    } else if (arg.empty()) {
      std::cerr
          << "hourvane check: the file name is empty: name the settings file, as in hourvane check "
             "Hourvane.ini\n";
      return 2;
    } else if (haveFile) {
      std::cerr << "hourvane check: one settings file at a time\n" << Usage();
      return 2;
    } else {
      options.file = arg;
      haveFile = true;
    }
  }
  return RunSettingsCheck(options, std::cout, std::cerr);
}

int Simulate(const std::vector<std::string>& args) {
  // Help where a flag may stand; "--svg help" names a file.
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; i += 2) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::cout << Usage();
      return 0;
    }
  }
  SimulateOptions options;
  if (auto error = ParseSimulateArgs(args, options)) {
    std::cerr << "hourvane simulate: " << *error << '\n' << Usage();
    return 2;
  }
  return RunSimulateCommand(options, std::cout, std::cerr);
}

}  // namespace

std::vector<std::string> ExplorerArguments(const std::vector<std::string>& args,
                                           const std::string& settingsBesideTheExe) {
  if (args.empty()) return {"check", settingsBesideTheExe};
  const std::string& first = args[0];
  const bool command =
      first == "check" || first == "simulate" || IsHelp(first) || first.starts_with("-");
  if (command) return args;
  return {"check", "--", first};
}

namespace {

int RunCommand(const std::vector<std::string>& args) {
  if (args.empty() || IsHelp(args[0])) {
    (args.empty() ? std::cerr : std::cout) << Usage();
    return args.empty() ? 2 : 0;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "check") return Check(rest);
  if (args[0] == "simulate") return Simulate(rest);
  std::cerr << "hourvane: unknown command '" << args[0] << "'\n" << Usage();
  return 2;
}

}  // namespace

int RunHourvane(const std::vector<std::string>& args) {
  const int status = RunCommand(args);
  // Output that never arrived (a full disk, a closed pipe) is a failure. A
  // write that failed earlier left its reason in errno.
  if (std::cout) errno = 0;
  std::cout.flush();
  if (!std::cout) {
    const int error = FailedOutputError();
    std::cerr << "hourvane: cannot write the output: "
              << (error != 0 ? SystemReason(error) : "write failed") << '\n';
    return 2;
  }
  return status;
}

}  // namespace hourvane
