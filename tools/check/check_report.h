// What `hourvane check` says, in the form compilers use: FILE:LINE: level:
// message. Errors are lines the plug-in skips; warnings are traps it passes
// over in silence; notes explain and count for nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "settings/settings_line.h"
#include "tools/check/check.h"

namespace hourvane {

// A file of millions of bad lines must not print millions of diagnostics:
// each kind (each place in check that says something) stops after this many,
// and one line at the end says how many more there were.
inline constexpr std::uint64_t kShownPerKind = 100;

struct CheckReport {
  const CheckOptions& options;
  std::ostream& out;
  std::uint64_t errors = 0;
  std::uint64_t warnings = 0;

  // The place in check's source that says something, as the compilers'
  // builtins give it to a default argument: the caller's file and line.
  struct Site {
    const char* file;
    int line;
  };
  struct Kind {
    Site site;
    const char* level;
    std::size_t firstLine;
    std::uint64_t said = 0;
  };
  std::vector<Kind> kinds;  // one per place that spoke: a few dozen at most

  void Say(std::size_t line, const char* level, const std::string& message, Site where) {
    if (options.quiet && std::strcmp(level, "error") != 0) return;
    Kind* kind = nullptr;
    for (Kind& k : kinds) {
      if (k.site.line == where.line && std::strcmp(k.site.file, where.file) == 0 &&
          std::strcmp(k.level, level) == 0) {
        kind = &k;
      }
    }
    if (kind == nullptr) kind = &kinds.emplace_back(Kind{where, level, line});
    if (++kind->said > kShownPerKind) return;
    out << options.file << ':' << line << ": " << level << ": " << message << '\n';
  }
  void Error(std::size_t line, const std::string& message, const char* file = __builtin_FILE(),
             int site = __builtin_LINE()) {
    ++errors;
    Say(line, "error", message, {file, site});
  }
  void Warning(std::size_t line, const std::string& message, const char* file = __builtin_FILE(),
               int site = __builtin_LINE()) {
    ++warnings;
    Say(line, "warning", message, {file, site});
  }
  void Note(std::size_t line, const std::string& message, const char* file = __builtin_FILE(),
            int site = __builtin_LINE()) {
    Say(line, "note", message, {file, site});
  }
  // One line for each kind that said more than was shown.
  void SayHowManyMore() {
    for (const Kind& k : kinds) {
      if (k.said <= kShownPerKind) continue;
      out << options.file << ": note: " << (k.said - kShownPerKind) << " more " << k.level
          << "(s) like the one at line " << k.firstLine << " not shown (the first " << kShownPerKind
          << " are above)\n";
    }
  }
};

// The earlier line of each setting, so a setting given twice is told.
struct SettingsSeen {
  std::size_t line[kSettingNameCount + 1] = {};  // by SettingName; 0: not seen
};

// Settings whose value is text: a key name or a sound name.
constexpr bool IsTextSetting(SettingName setting) {
  const SettingRow* row = RowOf(setting);
  return row != nullptr && (row->form == ValueForm::Key || row->form == ValueForm::Sound);
}
constexpr bool IsButtonSetting(SettingName setting) {
  const SettingRow* row = RowOf(setting);
  return row != nullptr && row->form == ValueForm::Combo;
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
