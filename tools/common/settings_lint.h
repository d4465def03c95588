// What the tools say of settings that the plug-in takes without a word but
// that cannot be what the player meant: text that cannot be seen or read, a
// file of which nothing is read.
#pragma once

#include <string>
#include <vector>

#include "settings/settings.h"

namespace hourvane {

// Whether `file` holds text but no line that names a setting (saved as
// UTF-16, say, or all comments): the plug-in then reads nothing from it.
// False when it cannot be read, and for a file of blank lines only.
bool NamesNoSetting(const std::string& file);

// The warnings of settings in effect whose text cannot be seen or read, in
// the words of the tools that tell a whole session.
std::vector<std::string> LintSettings(const Settings& settings);

}  // namespace hourvane
