// `hourvane check`, line by line: what the plug-in makes of each line that
// matters, and the traps it passes over in silence.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "controller/clock_transition.h"
#include "controller/controller_state.h"
#include "host/ascii_text.h"
#include "settings/button_names.h"
#include "settings/key_names.h"
#include "settings/number_forms.h"
#include "settings/settings_line.h"
#include "tools/check/check_report.h"
#include "tools/common/tool_text.h"

namespace hourvane {

// check reads as the loader does: its loop and its number forms.
using namespace settings_internal;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr double kDayMs = 86400000.0;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Invisible bytes an editor or a copy from a web page may leave in front of
// a setting name, and what to call them.
struct Invisible {
  std::string_view bytes;
  const char* name;
};
constexpr Invisible kInvisibles[] = {
    {"\xEF\xBB\xBF", "a byte-order mark"},
    {"\xE2\x80\x8B", "a zero-width space"},
    {"\xE2\x80\x8C", "a zero-width non-joiner (U+200C)"},
    {"\xE2\x80\x8D", "a zero-width joiner (U+200D)"},
    {"\xE2\x80\x8E", "a left-to-right mark (U+200E)"},
    {"\xE2\x80\x8F", "a right-to-left mark (U+200F)"},
    {"\xE2\x81\xA0", "a word joiner (U+2060)"},
    {"\xE3\x80\x80", "an ideographic space (U+3000)"},
    {"\xC2\xAD", "a soft hyphen (U+00AD)"},
    {"\xC2\xA0", "a no-break space"},
    {"\xA0", "a no-break space"},
};

// Other spellings players use for a part of a name, and whole names that
// stand for a setting.
constexpr std::pair<std::string_view, std::string_view> kOtherSpellings[] = {
    {"Colour", "Color"}, {"Size", "Scale"}, {"Btn", "Button"}, {"Time_", "Time"}};
constexpr std::pair<std::string_view, std::string_view> kOtherNames[] = {
    {"Reload", "ReloadOnSave"}, {"Interval", "CycleInterval"}, {"Duration", "DisplayDuration"},
    {"Scale", "TextScale"},     {"Size", "TextScale"},         {"Color", "TextColor"},
    {"Colour", "TextColor"}};

// Edits (insert, delete, change, swap of neighbours) from `a` to `b`, ignoring
// case; anything past `most` counts as most + 1. Runs for every setting name
// on every line that names something, so it keeps three rows on the stack
// (`b` is a setting name, short) and stops once a row is past `most`.
std::size_t EditsBetween(std::string_view a, std::string_view b, std::size_t most) {
  constexpr std::size_t kLongestName = 63;
  if (a.size() > b.size() + most || b.size() > a.size() + most || b.size() > kLongestName) return most + 1;
  std::array<std::array<std::size_t, kLongestName + 1>, 3> rows{};  // used in turn: row i is rows[i % 3]
  for (std::size_t j = 0; j <= b.size(); ++j) rows[0][j] = j;
  const auto same = [](char x, char y) { return LowerAscii(x) == LowerAscii(y); };
  std::size_t previousBest = 0;  // the smallest of the row before
  for (std::size_t i = 1; i <= a.size(); ++i) {
    auto& current = rows[i % 3];
    const auto& previous = rows[(i - 1) % 3];
    const auto& twoBack = rows[(i + 1) % 3];  // row i - 2
    current[0] = i;
    std::size_t rowBest = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = same(a[i - 1], b[j - 1]) ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1])) {
        current[j] = std::min(current[j], twoBack[j - 2] + 1);
      }
      rowBest = std::min(rowBest, current[j]);
    }
    // Each cell comes from the row before, or by a swap from the one before
    // that plus one: once two rows in a row are past `most`, all after are.
    if (rowBest > most && previousBest > most) return most + 1;
    previousBest = rowBest;
  }
  return std::min(rows[a.size() % 3][b.size()], most + 1);
}

// `text` with the first `other` in it, in any case, written as `ours`.
std::string Respelled(std::string text, std::string_view other, std::string_view ours) {
  for (std::size_t at = 0; at + other.size() <= text.size(); ++at) {
    if (SameIgnoringCase(std::string_view(text).substr(at, other.size()), other)) {
      return text.replace(at, other.size(), ours);
    }
  }
  return text;
}

// The setting a name not the plug-in's most likely meant: a known other name,
// another spelling of a part (in any case), or the one setting nearest to it
// by edits: one edit for a name of up to seven letters, two for a longer
// one, and a length within one, so that everyday words ("Test", "Sunset")
// are not taken for settings. Two settings as near as each other: none.
std::optional<std::string> MeantSetting(std::string_view written) {
  for (const auto& [other, ours] : kOtherNames) {
    if (SameIgnoringCase(written, other)) return std::string(ours);
  }
  std::string respelled(written);
  for (const auto& [other, ours] : kOtherSpellings) respelled = Respelled(std::move(respelled), other, ours);
  for (SettingName setting : kSettingNames) {
    const std::string_view name = SettingNameText(setting);
    if (SameIgnoringCase(respelled, name)) return std::string(name);
  }
  std::optional<std::string_view> nearest;
  std::size_t nearestEdits = 0;
  bool tie = false;
  for (SettingName setting : kSettingNames) {
    const std::string_view name = SettingNameText(setting);
    if (written.size() + 1 < name.size() || name.size() + 1 < written.size()) continue;
    const std::size_t allowed = name.size() >= 8 ? 2 : 1;
    const std::size_t edits = EditsBetween(written, name, allowed);
    if (edits > allowed) continue;
    if (!nearest || edits < nearestEdits) {
      nearest = name;
      nearestEdits = edits;
      tie = false;
    } else if (edits == nearestEdits) {
      tie = true;
    }
  }
  if (!nearest || tie) return std::nullopt;
  return std::string(*nearest);
}

// What stands in front of a line's first word: the invisible characters and
// white space the plug-in does not pass over, and the name of the first.
struct InFront {
  std::string_view rest;  // the line after them
  std::string hiddenBy;   // empty: nothing stood in front
};

InFront StripInFront(std::string_view line, bool firstLine) {
  InFront front{line, {}};
  for (bool found = true; found;) {
    found = false;
    for (const Invisible& invisible : kInvisibles) {
      if (!front.rest.starts_with(invisible.bytes)) continue;
      if (front.hiddenBy.empty()) {
        front.hiddenBy = invisible.name;
        if (firstLine && invisible.bytes == kBom) front.hiddenBy += " (the editor saved the file as \"UTF-8 with BOM\")";
      }
      front.rest.remove_prefix(invisible.bytes.size());
      found = true;
    }
    std::size_t blanks = 0;
    while (blanks < front.rest.size() && IsNumberBlank(front.rest[blanks])) ++blanks;
    if (blanks > 0) {
      if (front.hiddenBy.empty()) front.hiddenBy = "white space";
      front.rest.remove_prefix(blanks);
      found = true;
    }
  }
  return front;
}

// A line NAME=VALUE whose name is no setting: the plug-in passes over it in
// silence, so it is told, with the setting it most likely meant when one is
// near ("TextColour", "Text Color", "CycleBtn"); and when something stood in
// front of a name that would be a setting once mended, that too.
std::optional<std::string> UnknownSettingName(const InFront& front) {
  const std::string_view line = front.rest;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view written = line.substr(0, equals);
  while (!written.empty() && IsNumberBlank(written.back())) written.remove_suffix(1);
  // A name of letters, digits, "_" and blanks between words, starting with a
  // letter: not a comment, a section header or prose.
  const bool nameLike = !written.empty() && std::isalpha(static_cast<unsigned char>(written[0])) &&
                        std::all_of(written.begin(), written.end(), [](char c) {
                          return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ' || c == '\t';
                        });
  if (!nameLike) return std::nullopt;
  std::string joined(written);
  std::erase_if(joined, [](char c) { return c == ' ' || c == '\t'; });
  const auto meant = MeantSetting(joined);
  std::string warning = "'" + Printable(written) + "' is not a setting the plug-in knows, so it ignores this line";
  if (!meant) return warning;
  warning += ": did you mean '" + *meant + "'?";
  if (!front.hiddenBy.empty()) {
    warning += " (it is also preceded by " + front.hiddenBy + ", and a setting's name must start the line)";
  }
  return warning;
}

// A setting name the plug-in would take, hidden by something in front of it
// or by its case. Returns a warning, or nothing when the line is a plain
// comment or names no setting.
std::optional<std::string> HiddenSettingName(std::string_view line, const InFront& front, bool firstLine) {
  const std::string_view rest = front.rest;
  const std::string& hiddenBy = front.hiddenBy;
  for (SettingName setting : kSettingNames) {
    const std::string_view name = SettingNameText(setting);
    if (rest.starts_with(name) && !hiddenBy.empty()) {
      return "setting '" + std::string(name) + "' is preceded by " + hiddenBy +
             ", so the plug-in ignores this line; the setting's name must start the line";
    }
    if (!rest.starts_with(name) && StartsWithIgnoringCase(rest, name)) {
      return "'" + std::string(rest.substr(0, name.size())) + "' is not a setting: setting names are case-sensitive (write '" +
             std::string(name) + "'); the plug-in ignores this line";
    }
  }
  if (!hiddenBy.empty() && firstLine && line.starts_with(kBom)) {
    return "the file starts with a byte-order mark; save it without one, or a setting on the first line is not seen";
  }
  return std::nullopt;
}

// Text between the setting name and "=" is passed over by the plug-in:
// "CycleIntervalMs=30000" sets CycleInterval to 30000 seconds, "Timezone=5,0"
// adds a preset. Digits after Time (Time1=) and blanks are the usual forms.
void CheckTextBeforeEquals(CheckReport& report, std::size_t number, std::string_view line, const SettingsLine& effect) {
  const std::string_view name = SettingNameText(effect.setting);
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view between = line.substr(name.size(), equals - name.size());
  const bool usual = std::all_of(between.begin(), between.end(), [&](char c) {
    return IsNumberBlank(c) || (effect.setting == SettingName::Time && c >= '0' && c <= '9');
  });
  if (usual) return;
  std::string does = "it is read as a " + std::string(name) + " line";
  if (effect.verdict == LineVerdict::PresetAdded) {
    does = "it adds the preset " + ClockText(effect.time.hour, effect.time.minute);
  } else if (effect.verdict == LineVerdict::OptionSet && effect.setting == SettingName::CycleInterval) {
    does = "it sets CycleInterval to " + std::to_string(effect.integer) + " seconds";
  } else if (effect.verdict == LineVerdict::OptionSet) {
    does = "it sets " + std::string(name);
  }
  report.Warning(number, "'" + Printable(line.substr(0, equals)) + "' starts with '" + std::string(name) +
                             "', and the plug-in ignores what stands between a setting's name and '=': " + does);
}

std::string DaysText(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ms / kDayMs);
  return text;
}

void CheckInterval(CheckReport& report, std::size_t number, std::int32_t seconds) {
  const std::uint32_t ms = CycleIntervalMs(seconds);
  const std::int64_t written = std::int64_t{seconds} * 1000;
  const std::string length =
      ms >= kDayMs ? "an interval of about " + DaysText(ms) + " days" : "an interval of " + Seconds(ms);
  if (seconds < 0) {
    report.Warning(number, "CycleInterval is negative: it becomes " + std::to_string(ms) + " ms, " + length +
                               " (the plug-in keeps seconds x 1000 modulo 2^32)");
  } else if (written > 0xFFFFFFFFll) {
    report.Warning(number, "CycleInterval " + std::to_string(seconds) + " s is " + std::to_string(written) +
                               " ms, past what the plug-in holds (2^32 ms): it wraps to " + std::to_string(ms) +
                               " ms (" + Seconds(ms) + ")");
  }
  // The interval counts from the end of each glide, and for the debounce
  // after it the keys are dropped; the keys are tested before the timer in
  // a frame. So a key acts between glides unless the interval runs out
  // within the debounce: then the next glide always comes first.
  constexpr std::uint32_t kGlideMs = kGlideSteps * kGlideStepMs;
  if (ms >= kGlideMs) return;
  const std::string shorter = "the interval (" + Seconds(ms) + ") is shorter than a glide (" + Seconds(kGlideMs) +
                              "): cycling runs glide after glide";
  if (ms < kDebounceMs) {
    report.Warning(number, shorter + ", and the interval runs out within the " + std::to_string(kDebounceMs) +
                               " ms after each glide in which the cycle and pause keys are dropped: the next glide "
                               "always starts first, so once cycling is on it cannot be switched off, nor the clock "
                               "paused, until the game restarts");
  } else {
    report.Warning(number, shorter + "; the cycle and pause keys act only when released in the " +
                               Seconds(ms - kDebounceMs) + " between the end of the " + std::to_string(kDebounceMs) +
                               " ms after a glide and the next glide (a press during a glide is lost)");
  }
}

void CheckDuration(CheckReport& report, std::size_t number, std::int32_t ms) {
  if (ms < 0) {
    report.Warning(number, "DisplayDuration is negative: it becomes " + std::to_string(static_cast<std::uint32_t>(ms)) +
                               " ms, so every notice stays for about " + DaysText(static_cast<std::uint32_t>(ms)) +
                               " days");
  } else if (ms == 0) {
    report.Warning(number, "DisplayDuration=0 turns notices off: no notice is drawn (sounds and time.log lines stay)");
  } else if (ms < 100) {
    report.Warning(number, "DisplayDuration is in milliseconds: " + std::to_string(ms) +
                               " ms is too short to read (did you mean " + std::to_string(ms) + " seconds, " +
                               std::to_string(ms * 1000) + "?)");
  }
}

void CheckNumberOption(CheckReport& report, std::size_t number, const SettingsLine& effect) {
  const std::string name(SettingNameText(effect.setting));
  const bool isPosition = effect.setting == SettingName::TextX || effect.setting == SettingName::TextY;
  const bool isFloat = isPosition || effect.setting == SettingName::TextScale;
  if (effect.trailingText) {
    report.Warning(number, "text after the number is ignored: " + name + " reads as " +
                               (isFloat ? FloatText(effect.real) : std::to_string(effect.integer)));
  }
  if (const SettingNote& note = RowOf(effect.setting)->note; note.whenOn != nullptr) {
    report.Note(number, effect.integer != 0 ? note.whenOn : note.whenOff);
  }
  if (effect.setting == SettingName::CycleInterval) CheckInterval(report, number, effect.integer);
  if (effect.setting == SettingName::DisplayDuration) CheckDuration(report, number, effect.integer);
  if (effect.setting == SettingName::TextScale && effect.real < kSmallestReadableTextScale) {
    report.Warning(number, "TextScale " + FloatText(effect.real) + " is below a readable size (" +
                               FloatText(kSmallestReadableTextScale) + "; mods draw lines of text at 0.35 to 0.6): "
                               "banner and notices are drawn but cannot be read");
  }
  if (isPosition && !(effect.real >= 0.0f && effect.real <= 1.0f)) {
    report.Warning(number, name + " " + FloatText(effect.real) + " is outside 0 to 1: the text is drawn off the screen");
  }
}

void CheckColorOption(CheckReport& report, std::size_t number, const SettingsLine& effect) {
  report.Note(number, "banner and notices are drawn in red, green, blue, alpha " + ColorText(effect.color));
  if (effect.color.alpha == 0) {
    report.Warning(number, "alpha 0 is fully transparent: banner and notices are drawn but cannot be seen");
  }
}

// Combinations other menus and trainers of this game open on.
constexpr const char* kMenuCombinations[] = {"RB+Left", "LB+RB", "RB+X", "RB+A"};

void CheckButtonOption(CheckReport& report, std::size_t number, const SettingsLine& effect) {
  const bool cycle = effect.setting == SettingName::CycleButton;
  if (effect.combo.count == 0) {
    report.Note(number, std::string("an empty ") + (cycle ? "CycleButton" : "PauseButton") +
                            " turns that combination off");
    return;
  }
  char name[kComboNameCapacity];
  FormatButtonCombo(effect.combo, name);
  report.Note(number, std::string(name) + (effect.combo.count == 1 ? " pressed" : " held together") +
                          " on a pad " + (cycle ? "cycles time" : "pauses the clock") +
                          " (not while keyboard and mouse are in use)");
  if (effect.combo.count == 1) {
    report.Warning(number, std::string(name) + " alone is a button the game uses in play all the time: every press "
                           "of it " + (cycle ? "cycles time" : "pauses the clock") +
                           "; a combination of two or three buttons held together is safer");
  }
  for (const char* menu : kMenuCombinations) {
    if (SameButtons(effect.combo, *ParseButtonCombo(menu))) {
      report.Warning(number, std::string("other menus and trainers of this game open on ") + menu +
                                 ": with one of them installed, both act at once");
    }
  }
}

void CheckKeyOption(CheckReport& report, std::size_t number, const SettingsLine& effect) {
  const auto code = static_cast<std::uint32_t>(effect.integer);
  const std::string name = KeyText(code);
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", code);
  const bool cycle = effect.setting == SettingName::CycleKey;
  report.Note(number, name + " (virtual-key code " + hex + ") " + (cycle ? "cycles time" : "pauses the clock"));
  if (code == 1 || code == 2 || (code >= 4 && code <= 6)) {
    report.Warning(number, std::string("code ") + hex + " is a mouse button, not a key of the keyboard: the plug-in "
                           "hears only keyboard keys, so it never acts");
  } else if (code == 3) {
    report.Warning(number, std::string("code ") + hex + " is Ctrl-Break, a key that is seldom there and that "
                           "Windows may keep for itself");
  }
  if (IsTypingKey(code)) {
    report.Warning(number, name + " is a letter, digit or number-pad key: the game's own controls, chat or another "
                                  "mod may already use it, and they may clash");
  }
}

void CheckSoundOption(CheckReport& report, std::size_t number, const SettingsLine& effect) {
  const std::string name(SettingNameText(effect.setting));
  if (effect.text.empty()) {
    report.Note(number, effect.setting == SettingName::SoundSet ? "an empty SoundSet turns every sound off"
                                                            : "an empty " + name + " turns that sound off");
    return;
  }
  const char* what = effect.setting == SettingName::SoundSet     ? "sound set of every sound"
                     : effect.setting == SettingName::CycleSound ? "sound of the cycle key and the auto-advance"
                                                             : "sound of pause and resume";
  report.Note(number, "the " + std::string(what) + " is " + std::string(effect.text));
}

void CheckInvalidOption(CheckReport& report, std::size_t number, std::string_view line, const SettingsLine& effect) {
  const std::string name(SettingNameText(effect.setting));
  std::string why = name + " value is not a number the plug-in can use";
  if (effect.outOfRange) {
    const bool isFloat = effect.setting == SettingName::TextX || effect.setting == SettingName::TextY ||
                         effect.setting == SettingName::TextScale;
    why = name + " value is a number past what the plug-in holds (" +
          (isFloat ? std::string("a 32-bit float: about 1.2e-38 to 3.4e38 in size, or 0")
                   : std::string("a 32-bit integer: -2147483648 to 2147483647")) +
          "): the plug-in reads it as no number";
  }
  if (effect.setting == SettingName::CycleKey || effect.setting == SettingName::PauseKey) {
    why = name + " value is not a key the plug-in knows (" + kKeyNamesText + ")";
  } else if (IsTextSetting(effect.setting)) {
    why = name + " value is not a sound name (1 to 63 letters, digits or '_'; empty turns it off)";
  } else if (effect.setting == SettingName::TextScale) {
    why = name + " value is not a text size the plug-in can use (a number above 0 and at most 2; 0.5 is the "
                 "default)";
  } else if (IsButtonSetting(effect.setting)) {
    const std::string problem = ComboProblem(effect.value);
    why = name + " value is not a pad combination (one to three of " + kButtonNamesText +
          " joined by '+', each once; empty turns it off)" + (problem.empty() ? "" : ": " + problem);
  } else if (effect.setting == SettingName::TextColor) {
    why = name + " value is not a colour (R,G,B or R,G,B,A: whole numbers 0 to 255, as in 255,200,0)";
  }
  report.Error(number, why + "; the line is skipped and the setting keeps its value; " + LogQuote(SkippedLineLogMessage(effect, line)));
}

void CheckOption(CheckReport& report, SettingsSeen& seen, std::string_view line, std::size_t number,
                 const SettingsLine& effect) {
  if (effect.verdict == LineVerdict::InvalidSetting) return CheckInvalidOption(report, number, line, effect);
  const std::string name(SettingNameText(effect.setting));
  std::size_t& earlier = seen.line[static_cast<std::size_t>(effect.setting)];
  if (earlier != 0) {
    report.Warning(number, name + " is given again; only the last line counts");
    report.Note(earlier, "earlier " + name + " line, overridden");
  }
  earlier = number;
  CheckTextBeforeEquals(report, number, line, effect);
  if (effect.setting == SettingName::CycleKey || effect.setting == SettingName::PauseKey) {
    CheckKeyOption(report, number, effect);
  } else if (IsTextSetting(effect.setting)) {
    CheckSoundOption(report, number, effect);
  } else if (effect.setting == SettingName::TextColor) {
    CheckColorOption(report, number, effect);
  } else if (IsButtonSetting(effect.setting)) {
    CheckButtonOption(report, number, effect);
  } else {
    CheckNumberOption(report, number, effect);
  }
}

void CheckTimeWithoutComma(CheckReport& report, std::size_t number, std::string_view line) {
  std::string message = "Time line without ',' in its value (write hour,minute as in Time1=6,30): skipped silently";
  const std::string_view afterName = line.substr(SettingNameText(SettingName::Time).size());
  if (!afterName.empty() && std::isalpha(static_cast<unsigned char>(afterName[0])) && afterName[0] != '=') {
    message = "'" + std::string(line.substr(0, line.find('='))) +
              "' starts with 'Time', so the plug-in reads it as a Time line; " + message;
  }
  report.Warning(number, message);
}

void CheckTime(CheckReport& report, std::size_t number, std::string_view line, const SettingsLine& effect) {
  switch (effect.verdict) {
    case LineVerdict::PresetAdded:
      CheckTextBeforeEquals(report, number, line, effect);
      if (effect.trailingText) {
        report.Warning(number, "text after a number is ignored: the line reads as " +
                                   ClockText(effect.time.hour, effect.time.minute));
      }
      break;
    case LineVerdict::TimeWithoutEquals:
      report.Warning(number, "a line starting with 'Time' is a Time line, but it has no '=': skipped silently");
      break;
    case LineVerdict::TimeWithoutComma: CheckTimeWithoutComma(report, number, line); break;
    case LineVerdict::InvalidTimeEntry:
      report.Error(number, "the hour or the minute is not a number (or too large); the line is skipped; " +
                               LogQuote(SkippedLineLogMessage(effect, line)));
      break;
    case LineVerdict::InvalidTime:
      report.Error(number, "hour " + std::to_string(effect.time.hour) + ", minute " +
                               std::to_string(effect.time.minute) +
                               " is not a time of day (hour 0-23, minute 0-59); the line is skipped; " +
                               LogQuote(SkippedLineLogMessage(effect, line)));
      break;
    default: break;
  }
}

// Carriage returns left inside a line: line ends of CR alone, as old Mac
// editors save them. Told when a setting name follows one, as it would start
// a line.
void CheckCarriageReturns(CheckReport& report, std::size_t number, std::string_view line) {
  for (std::size_t cr = line.find('\r'); cr != std::string_view::npos; cr = line.find('\r', cr + 1)) {
    const std::string_view after = line.substr(cr + 1);
    if (ReadSettingsLine(after).setting == SettingName::None) continue;
    const std::string_view shown = after.substr(0, after.find('\r'));
    report.Warning(number, "this line has line ends of a carriage return alone (CR without LF): the plug-in reads "
                           "everything up to the next line feed as one line (in a file without line feeds, the whole "
                           "file), so '" + Printable(shown) +
                           "' after a CR is not a line of its own and is not read; save the file with CR LF or LF "
                           "line ends");
    return;
  }
}

// A byte 0 (NUL) that an editor shows as nothing, a space or a box, in a
// setting's name or value: told with the byte where it stands. A line of
// many of them is text in UTF-16, or no text, told of for the whole file.
void CheckNulBytes(CheckReport& report, std::size_t number, std::string_view line, const SettingsLine& effect) {
  const std::size_t first = line.find('\0');
  if (first == std::string_view::npos) return;
  const auto nuls = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\0'));
  if (nuls * 4 > line.size()) return;
  std::string where;
  if (effect.setting != SettingName::None) {
    const std::string_view name = SettingNameText(effect.setting);
    const std::size_t equals = line.find('=', name.size());
    where = equals == std::string_view::npos || first < equals
                ? "after the name " + std::string(name) + (equals == std::string_view::npos ? "" : ", before '='") +
                      ", where the plug-in ignores it"
                : "in the value of " + std::string(name) + ", which the plug-in reads with the byte in it";
  } else {
    std::string written(line);
    std::erase(written, '\0');
    const SettingName meant = MayHoldSettingName(written) ? ReadSettingsLine(written).setting : SettingName::None;
    if (meant == SettingName::None) return;  // a comment or other text: no setting's
    const std::string name(SettingNameText(meant));
    where = std::string(first == 0 ? "in front of the name " : "in the name ") + name +
            ": the plug-in does not see " + (std::string("AEIOU").find(name[0]) != std::string::npos ? "an " : "a ") + name +
                " line there and ignores the line";
  }
  report.Warning(number, "a NUL byte (byte value 0), which editors show as nothing, a space or a box, is byte " +
                             std::to_string(first + 1) + " of this line (counting from 1), " + where +
                             (nuls > 1 ? "; the line holds " + std::to_string(nuls - 1) + " more" : std::string()) +
                             "; delete it");
}

}  // namespace

std::string LogQuote(std::string_view message) {
  return "time.log gets \"" + Printable(message) + " at <tick>\"";
}

std::string ColorText(const TextColor& color) {
  return std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue) + "," +
         std::to_string(color.alpha);
}

std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

void CheckLine(CheckReport& report, SettingsSeen& seen, std::string_view line, std::size_t number,
               const SettingsLine& effect) {
  CheckNulBytes(report, number, line, effect);
  CheckCarriageReturns(report, number, line);
  if (effect.setting == SettingName::None) {
    // Two kinds, each with its own count: names that would be settings but
    // for what hides them, and names that are none.
    const InFront front = StripInFront(line, number == 1);
    if (auto hidden = HiddenSettingName(line, front, number == 1)) {
      report.Warning(number, *hidden);
    } else if (auto unknown = UnknownSettingName(front)) {
      report.Warning(number, *unknown);
    }
  } else if (effect.setting == SettingName::Time) {
    CheckTime(report, number, line, effect);
  } else {
    CheckOption(report, seen, line, number, effect);
  }
}

}  // namespace hourvane
