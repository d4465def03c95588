// What the tools find in a settings file: errors are lines the plug-in
// skips, warnings are traps it passes over in silence, notes explain and
// count for nothing. `hourvane check` prints them in the form compilers use,
// `hourvane simulate` as its warnings: both say the same of every file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings_line.h"

namespace hourvane {

enum class FindingLevel : std::uint8_t { Error, Warning, Note };

constexpr const char* LevelText(FindingLevel level) {
  constexpr const char* kTexts[] = {"error", "warning", "note"};
  return kTexts[static_cast<std::size_t>(level)];
}

struct Finding {
  std::size_t line;  // counted from 1; 0: the file as a whole
  FindingLevel level;
  std::string message;
};

// A file of millions of bad lines must not give millions of findings: each
// kind (each place in the lint that says something) keeps this many, and
// counts the rest.
inline constexpr std::uint64_t kShownPerKind = 100;

// A kind of finding that said more than was kept.
struct FindingsNotKept {
  FindingLevel level;
  std::size_t firstLine;
  std::uint64_t count;  // past the kept ones
};

// The earlier line of each setting: where it was last given (0: never).
struct SettingsSeen {
  std::size_t line[kSettingNameCount + 1] = {};  // by SettingName
  std::size_t& operator[](SettingName setting) { return line[static_cast<std::size_t>(setting)]; }
  std::size_t operator[](SettingName setting) const {
    return line[static_cast<std::size_t>(setting)];
  }
};

// The findings of one file, as the lint says them.
struct LintReport {
  std::vector<Finding> findings;  // in the order found, at most kShownPerKind of each kind
  std::uint64_t errors = 0;       // every one, kept or not
  std::uint64_t warnings = 0;

  // The place in the lint's source that says something, as the compilers'
  // builtins give it to a default argument: the caller's file and line.
  struct Site {
    const char* file;
    int line;
  };
  struct Kind {
    Site site;
    FindingLevel level;
    std::size_t firstLine;
    std::uint64_t said;
  };
  std::vector<Kind> kinds;  // one per place that spoke: a few dozen at most

  void Say(std::size_t line, FindingLevel level, std::string message, Site where);
  void Error(std::size_t line, std::string message, const char* file = __builtin_FILE(),
             int site = __builtin_LINE()) {
    ++errors;
    Say(line, FindingLevel::Error, std::move(message), {file, site});
  }
  void Warning(std::size_t line, std::string message, const char* file = __builtin_FILE(),
               int site = __builtin_LINE()) {
    ++warnings;
    Say(line, FindingLevel::Warning, std::move(message), {file, site});
  }
  void Note(std::size_t line, std::string message, const char* file = __builtin_FILE(),
            int site = __builtin_LINE()) {
    Say(line, FindingLevel::Note, std::move(message), {file, site});
  }
  // The kinds that said more than was kept, in the order they first spoke.
  std::vector<FindingsNotKept> NotKept() const;
};

// The log line of a message, as the lint quotes it: time.log gets "... at
// <tick>" (the tick is only known in the game).
std::string LogQuote(std::string_view message);

}  // namespace hourvane
