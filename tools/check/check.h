// `hourvane check`: says, line by line, what the plug-in will make of a
// settings file, and warns of the traps it passes over in silence.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "plugin/plugin_files.h"

namespace hourvane {

struct CheckOptions {
  std::string file = kSettingsFileName;
  bool quiet = false;  // errors only
};

// Exit status: 0 nothing skipped or warned about; 1 something was (also with
// --quiet, which prints only the errors); 2 the file cannot be read, or is a
// folder. The report goes to `out`; a file that cannot be read to `err`.
int RunSettingsCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);
// The same on the bytes of a file, named options.file in the report, read as
// the file would be.
int RunSettingsCheckOnBytes(const CheckOptions& options, std::string_view bytes, std::ostream& out,
                            std::ostream& err);

}  // namespace hourvane
