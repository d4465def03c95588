// `hourvane check`: says, line by line, what the plug-in will make of a
// settings file, and warns of the traps it passes over in silence.
#pragma once

#include <ostream>
#include <string>

struct CheckOptions {
  std::string file = "Hourvane.ini";
  bool quiet = false;  // errors only
};

// 0: nothing skipped or warned about; 1: something was; 2: unreadable file.
int RunSettingsCheck(const CheckOptions& options, std::ostream& out);
