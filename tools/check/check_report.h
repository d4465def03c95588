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

// The earlier line of each key, so a key given twice is told.
struct KeysSeen {
  std::size_t line[kSettingsKeyCount + 1] = {};  // by SettingsKey; 0: not seen
};

// The log line the plug-in writes for a skipped line, as check quotes it:
// time.log gets "...<tick>" (its tick is only known in the game).
std::string LogQuote(const SettingsLine& effect, std::string_view line);

// A float as check shows it.
std::string FloatText(float value);
// A colour as TextColor writes it: "R,G,B,A".
std::string ColorText(const TextColor& color);

// What check says of one line of the file.
void CheckLine(CheckReport& report, KeysSeen& seen, std::string_view line, std::size_t number,
               const SettingsLine& effect);
