// The lint on the name a line starts with, when it names no setting
// the plug-in sees.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hourvane {

// At most one of the two is said of a line.
struct NameFindings {
  // A setting name the plug-in would take but for what stands in front of
  // it (white space, an invisible character, a byte-order mark) or its case.
  std::optional<std::string> hidden;
  // A NAME= line whose name is no setting, with the setting meant when one
  // is near.
  std::optional<std::string> unknown;
};

// What stands in the way of the setting name of `line`, a line that names
// no setting for the plug-in.
NameFindings FindNameTraps(std::string_view line, bool firstLine);

}  // namespace hourvane
