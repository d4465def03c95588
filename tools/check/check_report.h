// What `hourvane check` says, in the form compilers use: FILE:LINE: level:
// message. Errors are lines the plug-in skips; warnings are traps it passes
// over in silence; notes explain and count for nothing.
#pragma once

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>

#include "settings/settings_line.h"
#include "tools/check/check.h"

namespace hourvane {

struct CheckReport {
  const CheckOptions& options;
  std::ostream& out;
  int errors = 0;
  int warnings = 0;

  void Say(std::size_t line, const char* level, const std::string& message) {
    if (options.quiet && std::strcmp(level, "error") != 0) return;
    out << options.file << ':' << line << ": " << level << ": " << message << '\n';
  }
  void Error(std::size_t line, const std::string& message) {
    ++errors;
    Say(line, "error", message);
  }
  void Warning(std::size_t line, const std::string& message) {
    ++warnings;
    Say(line, "warning", message);
  }
  void Note(std::size_t line, const std::string& message) { Say(line, "note", message); }
};

// The earlier line of each setting, so a setting given twice is told.
struct SettingsSeen {
  std::size_t line[kSettingNameCount + 1] = {};  // by SettingName; 0: not seen
};

// Settings whose value is text: a key name or a sound name.
constexpr bool IsTextSetting(SettingName setting) {
  return setting == SettingName::CycleKey || setting == SettingName::PauseKey || setting == SettingName::SoundSet ||
         setting == SettingName::CycleSound || setting == SettingName::PauseSound;
}

// The log line of a message, as check quotes it: time.log gets "... at
// <tick>" (the tick is only known in the game).
std::string LogQuote(std::string_view message);

// A float as check shows it.
std::string FloatText(float value);
// A colour as TextColor writes it: "R,G,B,A".
std::string ColorText(const TextColor& color);

// What check says of one line of the file.
void CheckLine(CheckReport& report, SettingsSeen& seen, std::string_view line, std::size_t number,
               const SettingsLine& effect);

}  // namespace hourvane
