// `hourvane check`: reads the file through the plug-in's own loader loop and
// reports on each line, then on the file as a whole, then the settings that
// result.
#include "tools/check/check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "host/file_open.h"
#include "host/game_sounds.h"
#include "settings/internal/settings_load_loop.h"
#include "settings/number_forms.h"
#include "tools/check/check_report.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_text.h"

namespace hourvane {

// check reads as the loader does: its loop and its number forms.
using namespace settings_internal;

namespace {

bool IsUtf16WithBom(std::string_view firstLine) {
  return firstLine.starts_with("\xFF\xFE") || firstLine.starts_with("\xFE\xFF");
}

void CheckEncoding(CheckReport& report, std::string_view firstLine) {
  if (IsUtf16WithBom(firstLine)) {
    report.Warning(1,
                   "the file is saved as UTF-16 (\"Unicode\"): the plug-in reads single bytes and "
                   "finds no setting "
                   "in it; save it as ANSI or UTF-8 without BOM");
  }
}

// What a byte 26 keeps from the plug-in: read on from it, and look at the
// byte before it.
// The file check reads: by its name, or its bytes handed over (named in the
// report all the same).
struct CheckedFile {
  const std::string& name;
  std::optional<std::string_view> bytes;
};

struct LostToEndOfFileByte {
  bool atLineStart = true;     // it starts a line (or the file)
  bool restOfLine = false;     // mid-line: text after it on its line
  std::size_t linesAfter = 0;  // lines after its own
  bool anything = false;       // any text at all after it
};

// What follows a byte 26: `rest` reads from the byte after it.
LostToEndOfFileByte LostAfter(ByteSource rest, bool atLineStart) {
  LostToEndOfFileByte lost;
  lost.atLineStart = atLineStart;
  std::size_t segment = 0;      // 0: the byte 26's own line; then the lines after it
  bool segmentHasText = false;  // bytes other than a line end's CR
  char chunk[1 << 16];
  const auto endSegment = [&] {
    if (segment == 0) {
      lost.restOfLine = segmentHasText;
    } else {
      ++lost.linesAfter;
    }
    lost.anything = lost.anything || segmentHasText;
    ++segment;
    segmentHasText = false;
  };
  bool pending = false;
  for (std::size_t n; (n = rest.read(rest.from, chunk, sizeof chunk)) > 0;) {
    for (std::size_t i = 0; i < n; ++i) {
      if (chunk[i] == '\n') {
        endSegment();
        pending = false;
      } else {
        pending = true;
        if (chunk[i] != '\r') segmentHasText = true;
      }
    }
  }
  if (pending) endSegment();
  return lost;
}

// What a byte 26 at `offset` keeps from the plug-in, read on in the file
// (or in the bytes check was handed).
LostToEndOfFileByte ReadPastEndOfFileByte(const CheckedFile& checked, std::uint64_t offset) {
  if (checked.bytes) {
    const std::string_view bytes = *checked.bytes;
    MemoryBytesLeft rest{bytes.substr(static_cast<std::size_t>(offset) + 1)};
    return LostAfter(MemoryBytes(rest),
                     offset == 0 || bytes[static_cast<std::size_t>(offset) - 1] == '\n');
  }
  const OwnedFile owned{OpenFileForReading(checked.name.c_str())};
  std::FILE* file = owned.get();
  if (file == nullptr) return {};
  bool atLineStart = true;
  if (offset > 0 && SeekFileTo(file, offset - 1)) atLineStart = std::fgetc(file) == '\n';
  if (!SeekFileTo(file, offset + 1)) return {.atLineStart = atLineStart};
  return LostAfter(FileBytes(file), atLineStart);
}

// A byte 26 ends the file for the plug-in. Told with the line it stands on
// and what is really lost; one at the very end loses nothing.
void CheckEndOfFileByte(CheckReport& report, const CheckedFile& checked, const SettingsLoad& load) {
  if (!load.stop.atEndOfFileByte) return;
  const LostToEndOfFileByte lost = ReadPastEndOfFileByte(checked, load.stop.offset);
  if (!lost.anything) return;
  const std::string at = "a byte 26 (Ctrl-Z) at byte " + std::to_string(load.stop.offset) +
                         " ends the file for the plug-in: reading stops there, and ";
  if (lost.atLineStart) {
    // Its own line and those after it are lines the plug-in never reads.
    report.Warning(load.stop.lines + 1, at + "the " + std::to_string(lost.linesAfter + 1) +
                                            " line(s) after it are not read");
  } else {
    const std::string line = std::to_string(load.stop.lines);
    report.Warning(load.stop.lines,
                   at + (lost.restOfLine ? "the rest of line " + line + " and " : std::string()) +
                       "the " + std::to_string(lost.linesAfter) + " line(s) after it are not read");
  }
}

// Nothing the plug-in reads: bytes 0 in the file (UTF-16 without a byte-order
// mark, or not a text file at all) and no line with a setting name.
void CheckNothingRead(CheckReport& report, const SettingsLoad& load, bool sawSettingName,
                      bool sawNul) {
  if (sawSettingName || !sawNul || load.stop.lines == 0) return;
  report.Warning(
      1,
      "the plug-in finds no line with a setting in this file: nothing in it will be read (it holds "
      "bytes 0, as a file saved as UTF-16 without a byte-order mark, or one that is not text, "
      "does)");
}

// "  (default)" after a setting no line of the file gave.
const char* Origin(const SettingsSeen& seen, SettingName setting) {
  return seen.line[static_cast<std::size_t>(setting)] ? "" : "  (default)";
}

// A setting's value as the summary shows it, by its form.
std::string ValueText(ValueForm form, std::uint32_t value) {
  if (form == ValueForm::Key) return KeyText(value);
  if (form == ValueForm::Milliseconds) return std::to_string(value) + " ms";
  if (form == ValueForm::DayMinutes) {
    return value == 0 ? "off (the game's own day of 48 min)" : std::to_string(value) + " min a day";
  }
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "%.3f s", value / 1000.0);
  return seconds;
}
std::string ValueText(ValueForm, float value) { return FloatText(value); }
std::string ValueText(ValueForm, bool on) { return on ? "on" : "off"; }
std::string ValueText(ValueForm, const SoundName& name) {
  return name.text[0] ? name.text : "(off)";
}
std::string ValueText(ValueForm, const TextColor& color) { return ColorText(color); }
std::string ValueText(ValueForm, const ButtonCombo& combo) {
  char name[kComboNameCapacity];
  FormatButtonCombo(combo, name);
  return combo.count ? std::string(name) : std::string("(none)");
}

// The summary lists this many presets, then counts the rest.
constexpr std::size_t kPresetsShown = 100;

std::string ValueText(ValueForm, const std::vector<TimePreset>& presets) {
  std::string text;
  for (std::size_t i = 0; i < presets.size() && i < kPresetsShown; ++i) {
    text += (i ? ", " : "") + ClockText(presets[i].hour, presets[i].minute);
  }
  if (presets.size() > kPresetsShown) {
    text += ", ... and " + std::to_string(presets.size() - kPresetsShown) + " more (" +
            std::to_string(presets.size()) + " in all)";
  }
  return text;
}

// One line of the summary: "  Name:" padded to a column, the value, and
// whether it is the default.
void PrintSummaryLine(std::ostream& out, std::string_view label, const std::string& value,
                      const char* origin) {
  constexpr std::size_t kValueColumn = 19;  // where values start; past it, one space
  constexpr std::string_view kPadding = "                   ";
  static_assert(kPadding.size() == kValueColumn);
  const std::size_t used = label.size() + 3;  // "  " and ":"
  out << "  " << label << ':' << kPadding.substr(0, used < kValueColumn ? kValueColumn - used : 1)
      << value << origin << '\n';
}

// Every setting of the table, in its order.
void PrintSummary(std::ostream& out, const Settings& s, bool presetsFromFile,
                  const SettingsSeen& seen) {
  out << "Settings the plug-in will use:\n";
  // Presets are shown by what they hold.
#define HOURVANE_SETTING_SUMMARY(name, form, field, note)                       \
  if (ValueForm::form == ValueForm::Preset) {                                   \
    PrintSummaryLine(out, "presets", ValueText(ValueForm::form, s.field),       \
                     presetsFromFile ? "" : "  (default: no valid Time line)"); \
  } else {                                                                      \
    PrintSummaryLine(out, #name, ValueText(ValueForm::form, s.field),           \
                     Origin(seen, SettingName::name));                          \
  }
  HOURVANE_SETTINGS(HOURVANE_SETTING_SUMMARY)
#undef HOURVANE_SETTING_SUMMARY
}

// The sound pairs the game is known to play: "SET (NAME NAME ...), ...".
std::string KnownSoundsText() {
  std::string text;
  for (const SoundSetSounds& row : kKnownSounds) {
    text += (text.empty() ? "" : ", ") + std::string(row.set) + " (";
    bool first = true;
    for (std::string_view name : row.names) {
      if (name.empty()) continue;
      text += (first ? "" : " ") + std::string(name);
      first = false;
    }
    text += ")";
  }
  return text;
}

// A sound in effect that the game is not known to play: the player most
// likely hears nothing. Told at the last line that chose it.
void CheckSoundsInEffect(CheckReport& report, const Settings& s, const SettingsSeen& seen) {
  if (s.soundSet.text[0] == '\0') return;
  bool told = false;
  const auto check = [&](const SoundName& sound, SettingName setting, const char* what) {
    if (sound.text[0] == '\0' || IsKnownSound(sound.text, s.soundSet.text)) return;
    const std::size_t line = std::max(seen.line[static_cast<std::size_t>(setting)],
                                      seen.line[static_cast<std::size_t>(SettingName::SoundSet)]);
    report.Warning(line, std::string("the game is not known to play ") + sound.text + " of " +
                             s.soundSet.text + " (the " + what +
                             "): the player most likely hears nothing" +
                             (told ? "" : "; the pairs it is known to play: " + KnownSoundsText()));
    told = true;
  };
  check(s.cycleSound, SettingName::CycleSound, "sound of cycling");
  check(s.pauseSound, SettingName::PauseSound, "sound of pause and resume");
}

// One combination inside the other: on a real pad the player holds the
// smaller on the way to the larger, so the smaller acts first. Told at the
// later of the two lines.
void CheckNestedCombinations(CheckReport& report, const Settings& s, const SettingsSeen& seen) {
  const bool cycleInside = ButtonsWithin(s.cycleButton, s.pauseButton);
  if (!cycleInside && !ButtonsWithin(s.pauseButton, s.cycleButton)) return;
  const std::string smaller =
      ValueText(ValueForm::Combo, cycleInside ? s.cycleButton : s.pauseButton);
  const std::string larger =
      ValueText(ValueForm::Combo, cycleInside ? s.pauseButton : s.cycleButton);
  const std::size_t line = std::max(seen.line[static_cast<std::size_t>(SettingName::CycleButton)],
                                    seen.line[static_cast<std::size_t>(SettingName::PauseButton)]);
  report.Warning(
      line,
      std::string(cycleInside ? "CycleButton " : "PauseButton ") + smaller + " is part of " +
          (cycleInside ? "PauseButton " : "CycleButton ") + larger +
          ": on a pad the smaller combination is held first on the way to the larger, so it acts "
          "first; the larger acts only when all its buttons go down in the same frame");
}

void ReportActionClash(CheckReport& report, const ActionClash& clash) {
  if (!clash.found) return;
  report.Error(clash.lineNumber,
               "CycleKey and PauseKey name the same key: both go back to F1 and F2; " +
                   LogQuote(InvalidSettingLogMessage(clash.line)));
}

}  // namespace

namespace {

int CheckFile(const CheckOptions& options, const CheckedFile& checked, std::ostream& out,
              std::ostream& err) {
  CheckReport report{options, out, 0, 0, {}};
  Settings settings;
  SettingsSeen seen;
  bool sawSettingName = false, sawNul = false, utf16WithBom = false;
  const auto onLine = [&](std::string_view line, std::size_t number, const SettingsLine& effect,
                          bool cut) {
    if (number == 1) {
      CheckEncoding(report, line);
      utf16WithBom = IsUtf16WithBom(line);
    }
    sawSettingName = sawSettingName || effect.setting != SettingName::None;
    sawNul = sawNul || line.find('\0') != std::string_view::npos;
    if (cut) {
      report.Warning(number, "this line is longer than " + std::to_string(kMaxLineBytes) +
                                 " bytes: the plug-in reads its first " +
                                 std::to_string(kMaxLineBytes) + " bytes and passes over the rest");
    }
    CheckLine(report, seen, line, number, effect);
  };
  MemoryBytesLeft handed{checked.bytes.value_or(std::string_view())};
  const SettingsLoad load = checked.bytes
                                ? LoadSettingsFrom(MemoryBytes(handed), settings, onLine)
                                : LoadSettingsFile(options.file.c_str(), settings, onLine);
  if (!load.opened) {
    err << options.file << ": error: cannot be read: " << SystemReason(load.openError)
        << " (the plug-in would use the default settings)\n";
    return 2;
  }
  if (load.readError) report.Error(0, "reading stopped at a read error; the lines before it count");
  CheckEndOfFileByte(report, checked, load);
  // A UTF-16 file with its byte-order mark is told of already, once.
  if (!utf16WithBom) CheckNothingRead(report, load, sawSettingName, sawNul);
  ReportActionClash(report, load.keyClash);
  if (load.buttonClash.found) {
    report.Error(
        load.buttonClash.lineNumber,
        "CycleButton and PauseButton are the same combination: both are turned off (the keys still "
        "work); " +
            LogQuote(InvalidSettingLogMessage(load.buttonClash.line)));
  }
  CheckNestedCombinations(report, settings, seen);
  CheckSoundsInEffect(report, settings, seen);
  report.SayHowManyMore();
  if (!options.quiet) {
    if (report.errors + report.warnings > 0) out << '\n';
    PrintSummary(out, settings, load.presetsFromFile, seen);
    out << report.errors << " error(s), " << report.warnings << " warning(s)\n";
  }
  return report.errors + report.warnings > 0 ? 1 : 0;
}

}  // namespace

int RunSettingsCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
  if (auto why = NotASettingsFile(options.file)) {
    err << options.file << ": error: " << *why << '\n';
    return 2;
  }
  return CheckFile(options, {options.file, std::nullopt}, out, err);
}

int RunSettingsCheckOnBytes(const CheckOptions& options, std::string_view bytes, std::ostream& out,
                            std::ostream& err) {
  return CheckFile(options, {options.file, bytes}, out, err);
}

}  // namespace hourvane
