/*
 * Runs a settings file through the plug-in's loader and explains which lines it ignores, skips or
 * takes in a surprising way. The loader calls back with each line and its verdict, and the
 * callback passes it to the check for lines without a key, for Time lines or for the other
 * options. These write through one Report, which also counts. The summary then shows the settings
 * the loader filled in, and the result is 2 for a file that cannot be opened, 1 if anything was
 * counted and 0 otherwise.
 */
#include "tools/settings_check.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "settings/number_forms.h"
#include "settings/settings.h"
#include "settings/settings_line.h"
#include "settings/settings_loader.h"
#include "tools/time_text.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct Report {
  const CheckOptions& options;
  std::ostream& out;
  int errors = 0;
  int warnings = 0;

  void Say(std::size_t line, const char* level, const std::string& message) {
    // Quiet mode hides warnings and notes, but warnings were counted before this point, so they
    // still make the result 1.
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

std::string FloatText(float value) {
  char text[32];
  // %g keeps six significant digits and drops trailing zeros, so the float nearest 0.1 prints as
  // "0.1" and not with the digits of its double.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // tolower is defined for unsigned char values and EOF; a negative char from a non-ASCII byte
    // would be outside that range.
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// A key the plug-in would take, hidden by something in front of it or by its
// case. Returns a warning, or nothing when the line is a plain comment.
std::optional<std::string> HiddenKey(std::string_view line, bool firstLine) {
  std::string_view rest = line;
  std::string hiddenBy;
  // A mark counts on the first line alone. Blanks after it are not stripped, so a mark, a space
  // and a key end in the general warning at the bottom.
  if (firstLine && rest.starts_with(kBom)) {
    rest.remove_prefix(kBom.size());
    hiddenBy = "a byte-order mark (the editor saved the file as \"UTF-8 with BOM\")";
  } else {
    std::size_t blanks = 0;
    while (blanks < rest.size() && IsNumberBlank(rest[blanks])) ++blanks;
    if (blanks > 0) hiddenBy = "white space";
    rest.remove_prefix(blanks);
  }
  // A line of a tab and "TextX=0.5" leaves "TextX=0.5" in `rest` and is reported as hidden by
  // white space; "textx=0.5" matches only without regard to case and is reported for its spelling.
  for (SettingsKey key : kSettingsKeys) {
    const std::string_view name = SettingsKeyName(key);
    if (rest.starts_with(name) && !hiddenBy.empty()) {
      return "key '" + std::string(name) + "' is preceded by " + hiddenBy +
             ", so the plug-in ignores this line; the key must be the line's first character";
    }
    if (!rest.starts_with(name) && StartsWithIgnoringCase(rest, name)) {
      return "'" + std::string(rest.substr(0, name.size())) + "' is not a key: keys are case-sensitive (write '" +
             std::string(name) + "'); the plug-in ignores this line";
    }
  }
  // Reached when the mark hides no key, for example in front of a comment.
  if (!hiddenBy.empty() && firstLine && line.starts_with(kBom)) {
    return "the file starts with a byte-order mark; save it without one, or a key on the first line is not seen";
  }
  return std::nullopt;
}

// The log line the plug-in writes for a skipped line; its tick is only known
// in the game.
std::string LogQuote(const SettingsLine& effect, std::string_view line) {
  std::string text = Printable(SkippedLineLogText(effect, line, 0));
  // Works because the log text ends with the tick and 0 is a single character; the placeholder
  // then takes its place.
  text.pop_back();  // the tick 0
  return "time.log gets \"" + text + "<tick>\"";
}

struct OptionSeen {
  // 0 means not seen yet, as lines are numbered from 1.
  std::size_t line = 0;
};

void CheckOption(Report& report, std::size_t number, std::string_view line, const SettingsLine& effect,
                 OptionSeen& seen) {
  const std::string name(SettingsKeyName(effect.key));
  // Returns before `seen` is set, so a bad line neither counts as an earlier one nor keeps the
  // summary from marking the option as default.
  if (effect.verdict == LineVerdict::InvalidSetting) {
    report.Error(number, name + " value is not a number the plug-in can use; the line is skipped and the option keeps its value; " +
                             LogQuote(effect, line));
    return;
  }
  if (seen.line != 0) {
    report.Warning(number, name + " is given again; only the last line counts");
    report.Note(seen.line, "earlier " + name + " line, overridden");
  }
  seen.line = number;
  if (effect.trailingText) {
    // TextX and TextY carry their value in `real`, the other options in `integer`; the choice must
    // follow the key.
    report.Warning(number, "text after the number is ignored: " + name + " reads as " +
                               (effect.key == SettingsKey::TextX || effect.key == SettingsKey::TextY
                                    ? FloatText(effect.real)
                                    : std::to_string(effect.integer)));
  }
  switch (effect.key) {
    case SettingsKey::CycleInterval:
      if (effect.integer < 0) {
        report.Warning(number, "CycleInterval is negative: it becomes " +
                                   std::to_string(static_cast<std::uint32_t>(effect.integer) * 1000u) +
                                   " ms, an interval of about 49 days");
      } else if (effect.integer < 1) {
        report.Warning(number, "CycleInterval is below 1 second: each glide starts one frame after the last one ends, "
                               "F1 and F2 always fall within the 500 ms after it, and cycling cannot be stopped "
                               "without restarting the game");
      }
      break;
    case SettingsKey::DisplayDuration:
      if (effect.integer < 0) {
        report.Warning(number, "DisplayDuration is negative: it becomes " +
                                   std::to_string(static_cast<std::uint32_t>(effect.integer)) +
                                   " ms, so every notice stays for about 49 days");
      } else if (effect.integer < 100) {
        report.Warning(number, "DisplayDuration is in milliseconds: " + std::to_string(effect.integer) +
                                   " ms is too short to read (did you mean " + std::to_string(effect.integer) +
                                   " seconds, " + std::to_string(effect.integer * 1000) + "?)");
      }
      break;
    case SettingsKey::TextX:
    case SettingsKey::TextY:
      // The negated form also warns about NaN, which a plain test for below 0 or above 1 would let
      // through.
      if (!(effect.real >= 0.0f && effect.real <= 1.0f)) {
        report.Warning(number, name + " " + FloatText(effect.real) +
                                   " is outside 0 to 1: the text is drawn off the screen");
      }
      break;
    default: break;
  }
}

void CheckTime(Report& report, std::size_t number, std::string_view line, const SettingsLine& effect) {
  // Lines that the plug-in drops without a log entry, or reads despite extra text, are warnings;
  // those it logs as skipped are errors and quote the log text.
  switch (effect.verdict) {
    case LineVerdict::PresetAdded:
      if (effect.trailingText) {
        report.Warning(number, "text after a number is ignored: the line reads as " +
                                   ClockText(effect.time.hour, effect.time.minute));
      }
      break;
    case LineVerdict::TimeWithoutEquals:
      report.Warning(number, "a line starting with 'Time' is a Time line, but it has no '=': skipped silently");
      break;
    case LineVerdict::TimeWithoutComma: {
      std::string message = "Time line without ',' in its value (write hour,minute as in Time1=6,30): skipped silently";
      // The verdict implies that the line begins with the key, so this substr cannot start past
      // its end. For "Timer=5" the rest is "r=5": the letter shows another word was meant, and the
      // message names "Timer". "Time1=5" gets the plain message.
      const std::string_view afterKey = line.substr(SettingsKeyName(SettingsKey::Time).size());
      if (!afterKey.empty() && std::isalpha(static_cast<unsigned char>(afterKey[0])) && afterKey[0] != '=') {
        message = "'" + std::string(line.substr(0, line.find('='))) +
                  "' starts with 'Time', so the plug-in reads it as a Time line; " + message;
      }
      report.Warning(number, message);
      break;
    }
    case LineVerdict::InvalidTimeEntry:
      report.Error(number, "the hour or the minute is not a number (or too large); the line is skipped; " +
                               LogQuote(effect, line));
      break;
    case LineVerdict::InvalidTime:
      // Both numbers could be read here, unlike in the case above, so the message can show them.
      report.Error(number, "hour " + std::to_string(effect.time.hour) + ", minute " +
                               std::to_string(effect.time.minute) +
                               " is not a time of day (hour 0-23, minute 0-59); the line is skipped; " +
                               LogQuote(effect, line));
      break;
    default: break;
  }
}

void CheckEncoding(Report& report, std::string_view firstLine) {
  // The UTF-16 mark in its two byte orders. ASCII letters in such a file have a zero byte beside
  // them, so no key name matches.
  if (firstLine.starts_with("\xFF\xFE") || firstLine.starts_with("\xFE\xFF")) {
    report.Warning(1, "the file is saved as UTF-16 (\"Unicode\"): the plug-in reads single bytes and finds no key "
                      "in it; save it as ANSI or UTF-8 without BOM");
  }
}

// `seen` is indexed by key number less one, so the fixed indexes 1 to 4 below must follow the
// order of SettingsKey. Slot 0 belongs to Time, for which presetsFromFile is used instead.
void PrintSummary(std::ostream& out, const Settings& s, bool presetsFromFile, const OptionSeen (&seen)[5]) {
  // Takes a line number as a bool: 0 means that no usable line set the option. A line that repeats
  // the default value is therefore not marked.
  const auto origin = [](bool fromFile) { return fromFile ? "" : "  (default)"; };
  out << "Settings the plug-in will use:\n  presets:         ";
  for (std::size_t i = 0; i < s.presets.size(); ++i) {
    out << (i ? ", " : "") << ClockText(s.presets[i].hour, s.presets[i].minute);
  }
  out << (presetsFromFile ? "" : "  (default: no valid Time line)") << '\n';
  char number[64];
  std::snprintf(number, sizeof number, "%.3f s", s.cycleIntervalMs / 1000.0);
  out << "  CycleInterval:   " << number << origin(seen[1].line) << '\n';
  out << "  TextX:           " << FloatText(s.textX) << origin(seen[2].line) << '\n';
  out << "  TextY:           " << FloatText(s.textY) << origin(seen[3].line) << '\n';
  out << "  DisplayDuration: " << s.displayDurationMs << " ms" << origin(seen[4].line) << '\n';
}

}  // namespace

int RunSettingsCheck(const CheckOptions& options, std::ostream& out) {
  Report report{options, out};
  Settings settings;
  OptionSeen seen[5];  // by key, Time included
  const SettingsLoad load = LoadSettingsFile(
      options.file.c_str(), settings, [&](std::string_view line, std::size_t number, const SettingsLine& effect) {
        if (number == 1) CheckEncoding(report, line);
        if (effect.key == SettingsKey::None) {
          if (auto warning = HiddenKey(line, number == 1)) report.Warning(number, *warning);
        } else if (effect.key == SettingsKey::Time) {
          CheckTime(report, number, line, effect);
        } else {
          // The None and Time branches come first, so the index is that of a real option.
          CheckOption(report, number, line, effect, seen[static_cast<int>(effect.key) - 1]);
        }
      });
  // Written directly rather than through Report, so it appears in quiet mode too and carries no
  // line number.
  if (!load.opened) {
    out << options.file << ": error: cannot be read: " << std::strerror(load.openError)
        << " (the plug-in would use the default settings)\n";
    return 2;
  }
  if (load.readError) report.Error(0, "reading stopped at a read error; the lines before it count");

  if (!options.quiet) {
    if (report.errors + report.warnings > 0) out << '\n';
    PrintSummary(out, settings, load.presetsFromFile, seen);
    out << report.errors << " error(s), " << report.warnings << " warning(s)\n";
  }
  return report.errors + report.warnings > 0 ? 1 : 0;
}
