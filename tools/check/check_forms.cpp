// `hourvane check`'s checks of a setting's value, chosen by the value's form:
// every setting of a form gets that form's checks, worded with its name and
// with what its row says it is for. A setting of an existing form needs no
// code here.
#include <cstdio>
#include <string>

#include "controller/clock_transition.h"
#include "controller/controller_state.h"
#include "controller/day_pace.h"
#include "settings/button_names.h"
#include "settings/key_names.h"
#include "tools/check/check_forms.h"
#include "tools/common/tool_text.h"

namespace hourvane {

namespace {

// A double, so that dividing by it keeps the fraction of a day that DaysText prints.
constexpr double kDayMs = 86400000.0;

std::string Name(const SettingRow& row) { return std::string(row.name); }

// One decimal is kept: 4294967295 ms, the largest 32-bit count, reads as "49.7".
std::string DaysText(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ms / kDayMs);
  return text;
}

// A number followed by other text: the number counts, the rest is passed over.
void CheckTrailingText(CheckReport& report, std::size_t number, const SettingsLine& effect,
                       const SettingRow& row) {
  // Does nothing for a value that is a number alone, so the checks of number forms can call this
  // first without a test of their own.
  if (!effect.trailingText) return;
  // Position and Scale values are in effect.real, the other number forms' in effect.integer. A new
  // form with a fractional value has to be added here, or the warning would show the wrong field.
  const bool isFloat = row.form == ValueForm::Position || row.form == ValueForm::Scale;
  report.Warning(number, "text after the number is ignored: " + Name(row) + " reads as " +
                             (isFloat ? FloatText(effect.real) : std::to_string(effect.integer)));
}

// Reports only values that change on their way into 32-bit milliseconds: negative ones and those
// too large. A value that fits gets nothing from here beyond the check for trailing text.
void CheckSeconds(CheckReport& report, std::size_t number, const SettingsLine& effect,
                  const SettingRow& row) {
  CheckTrailingText(report, number, effect, row);
  const std::int32_t seconds = effect.integer;
  const std::uint32_t ms = CycleIntervalMs(seconds);
  // Multiplied in 64 bits, since a 32-bit product would overflow above 2147483 s. It is the length
  // as the player wrote it, to set against the wrapped one in ms.
  const std::int64_t written = std::int64_t{seconds} * 1000;
  // A negative value can wrap to either end of the range, so both units are needed: -1 s becomes
  // 4294966296 ms, about 49.7 days, while -4294967 s becomes 296 ms.
  const std::string length = ms >= kDayMs ? "an interval of about " + DaysText(ms) + " days"
                                          : "an interval of " + Seconds(ms);
  if (seconds < 0) {
    report.Warning(number, Name(row) + " is negative: it becomes " + std::to_string(ms) + " ms, " +
                               length + " (the plug-in keeps seconds x 1000 modulo 2^32)");
  } else if (written > 0xFFFFFFFFll) {
    // 4294967 s still fits, as 4294967000 ms; 4294968 s is 4294968000 ms and wraps to 704 ms.
    report.Warning(number, Name(row) + " " + std::to_string(seconds) + " s is " +
                               std::to_string(written) +
                               " ms, past what the plug-in holds (2^32 ms): it wraps to " +
                               std::to_string(ms) + " ms (" + Seconds(ms) + ")");
  }
}

// Sorts the value into negative, zero and 1 to 99 ms; from 100 ms up it is accepted without a
// word.
void CheckMilliseconds(CheckReport& report, std::size_t number, const SettingsLine& effect,
                       const SettingRow& row) {
  CheckTrailingText(report, number, effect, row);
  const std::int32_t ms = effect.integer;
  if (ms < 0) {
    // The conversion to unsigned adds 2^32, so -1 becomes 4294967295 ms. Even the lowest 32-bit
    // value gives 2147483648 ms, so a negative number always means more than 24 days.
    const auto kept = static_cast<std::uint32_t>(ms);
    report.Warning(
        number,
        Name(row) + " is negative: it becomes " + std::to_string(kept) + " ms, " +
            (row.note.role ? "so " + std::string(row.note.role) + " for about " : "about ") +
            DaysText(kept) + " days");
  } else if (ms == 0) {
    // Zero is told of only where the setting's row says what it turns off; without that text it
    // passes in silence.
    if (row.note.whenOff != nullptr) report.Warning(number, row.note.whenOff);
  } else if (ms < 100) {
    // Guesses that seconds were meant: 5 brings the suggestion 5000. The product stays at or below
    // 99000, so it cannot overflow.
    report.Warning(number, Name(row) + " is in milliseconds: " + std::to_string(ms) +
                               " ms is too short to read (did you mean " + std::to_string(ms) +
                               " seconds, " + std::to_string(ms * 1000) + "?)");
  }
}

void CheckPosition(CheckReport& report, std::size_t number, const SettingsLine& effect,
                   const SettingRow& row) {
  CheckTrailingText(report, number, effect, row);
  // Written as a negated range so that a NaN, which fails every comparison, would be warned of
  // too. Both 0 and 1 themselves are accepted.
  if (!(effect.real >= 0.0f && effect.real <= 1.0f)) {
    report.Warning(number, Name(row) + " " + FloatText(effect.real) +
                               " is outside 0 to 1: the text is drawn off the screen");
  }
}

void CheckScale(CheckReport& report, std::size_t number, const SettingsLine& effect,
                const SettingRow& row) {
  CheckTrailingText(report, number, effect, row);
  // Strictly below: a scale equal to the limit gets no warning.
  if (effect.real < kSmallestReadableTextScale) {
    report.Warning(number, Name(row) + " " + FloatText(effect.real) +
                               " is below a readable size (" +
                               FloatText(kSmallestReadableTextScale) +
                               "; mods draw lines of text at 0.35 to 0.6): "
                               "banner and notices are drawn but cannot be read");
  }
}

// The colour is always echoed as four numbers, so the player sees which alpha is in force even if
// the line gave only R,G,B. The row goes unused because the texts name no setting.
void CheckColor(CheckReport& report, std::size_t number, const SettingsLine& effect,
                const SettingRow&) {
  report.Note(number,
              "banner and notices are drawn in red, green, blue, alpha " + ColorText(effect.color));
  if (effect.color.alpha == 0) {
    report.Warning(number,
                   "alpha 0 is fully transparent: banner and notices are drawn but cannot be seen");
  }
}

// Always notes which key was read and what it does, then adds warnings by code. The row of a Key
// setting must have a role, since it is appended without a null test.
void CheckKey(CheckReport& report, std::size_t number, const SettingsLine& effect,
              const SettingRow& row) {
  const auto code = static_cast<std::uint32_t>(effect.integer);
  const std::string name = KeyText(code);
  // A two-digit code takes five bytes with its terminator, as in "0x1B"; snprintf would cut a
  // longer one to seven characters.
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", code);
  report.Note(number, name + " (virtual-key code " + hex + ") " + row.note.role);
  // Code 3 sits among the mouse buttons' codes but is Ctrl-Break, so it is left out of this range
  // and gets its own warning below.
  if (code == 1 || code == 2 || (code >= 4 && code <= 6)) {
    report.Warning(number, std::string("code ") + hex +
                               " is a mouse button, not a key of the keyboard: the plug-in "
                               "hears only keyboard keys, so it never acts");
  } else if (code == 3) {
    report.Warning(number, std::string("code ") + hex +
                               " is Ctrl-Break, a key that is seldom there and that "
                               "Windows may keep for itself");
  }
  if (IsTypingKey(code)) {
    report.Warning(
        number,
        name +
            " is a letter, digit or number-pad key: the game's own controls, chat or another "
            "mod may already use it, and they may clash");
  }
}

void CheckSound(CheckReport& report, std::size_t number, const SettingsLine& effect,
                const SettingRow& row) {
  // An empty value is valid here and means off, so it gets a note and not a warning. The return
  // keeps the note below from naming an empty sound.
  if (effect.text.empty()) {
    report.Note(number, row.note.whenOff ? std::string(row.note.whenOff)
                                         : "an empty " + Name(row) + " turns that sound off");
    return;
  }
  report.Note(number, "the " + std::string(row.note.role) + " is " + std::string(effect.text));
}

// Combinations other menus and trainers of this game open on.
constexpr const char* kMenuCombinations[] = {"RB+Left", "LB+RB", "RB+X", "RB+A"};

// An empty combination is off and ends the check. Any other is noted by name, then tested for
// being a single button and for matching another menu's combination. As with keys, the row must
// have a role.
void CheckCombo(CheckReport& report, std::size_t number, const SettingsLine& effect,
                const SettingRow& row) {
  if (effect.combo.count == 0) {
    report.Note(number, row.note.whenOff ? std::string(row.note.whenOff)
                                         : "an empty " + Name(row) + " turns that combination off");
    return;
  }
  char name[kComboNameCapacity];
  FormatButtonCombo(effect.combo, name);
  report.Note(number, std::string(name) +
                          (effect.combo.count == 1 ? " pressed" : " held together") + " on a pad " +
                          row.note.role + " (not while keyboard and mouse are in use)");
  if (effect.combo.count == 1) {
    report.Warning(number, std::string(name) +
                               " alone is a button the game uses in play all the time: every press "
                               "of it " +
                               row.note.role +
                               "; a combination of two or three buttons held together is safer");
  }
  for (const char* menu : kMenuCombinations) {
    // The parse result is dereferenced without a test, so every text in kMenuCombinations must be
    // a combination ParseButtonCombo accepts.
    if (SameButtons(effect.combo, *ParseButtonCombo(menu))) {
      report.Warning(number, std::string("other menus and trainers of this game open on ") + menu +
                                 ": with one of them installed, both act at once");
    }
  }
}

void CheckSwitch(CheckReport& report, std::size_t number, const SettingsLine& effect,
                 const SettingRow& row) {
  CheckTrailingText(report, number, effect, row);
  // Any nonzero number counts as on. A row may leave either text null, and then nothing is said
  // for that state.
  const char* said = effect.integer != 0 ? row.note.whenOn : row.note.whenOff;
  if (said != nullptr) report.Note(number, said);
}

// A day shorter than this many real minutes is a few minutes of light and
// dark: most likely not what the player meant.
constexpr std::int32_t kShortestSensibleDay = 10;

void CheckDayMinutes(CheckReport& report, std::size_t number, const SettingsLine& effect,
                     const SettingRow& row) {
  CheckTrailingText(report, number, effect, row);
  const std::int32_t minutes = effect.integer;
  // Zero means off, not a day of no length; returning here also keeps 0 from reaching DayPaceOf.
  if (minutes == 0) {
    if (row.note.whenOff != nullptr) report.Note(number, row.note.whenOff);
    return;
  }
  report.Note(number, "a game day lasts " + std::to_string(minutes) + " real minute" +
                          (minutes == 1 ? " " : "s ") + (row.note.whenOn ? row.note.whenOn : ""));
  if (minutes < kShortestSensibleDay) {
    // The pace is the real milliseconds of one game minute, so 60 of them make the game hour shown
    // below. With 5 real minutes a day, 300 s over 24 hours is about 12.5 s.
    const std::uint32_t pace = DayPaceOf(static_cast<std::uint32_t>(minutes));
    report.Warning(
        number,
        Name(row) + " " + std::to_string(minutes) + " makes a game day last " +
            std::to_string(minutes) + " real minute" + (minutes == 1 ? "" : "s") +
            " (a game hour in " + Seconds(std::uint64_t{pace} * 60) +
            "): the sun races across the sky; the "
            "value is in real minutes per game day (the game's own day lasts 48, 96 doubles it)");
  }
}

// Fills the place of a form without checks here, so that CheckValue can call onSet without a null
// test.
void CheckNothingMore(CheckReport&, std::size_t, const SettingsLine&, const SettingRow&) {}

}  // namespace

// One row per form, in the enum's order.
const FormChecks kFormChecks[] = {
    {ValueForm::Preset, CheckNothingMore, nullptr},  // Time lines have checks of their own
    {ValueForm::Seconds, CheckSeconds, nullptr},
    {ValueForm::Milliseconds, CheckMilliseconds, nullptr},
    {ValueForm::Position, CheckPosition, nullptr},
    {ValueForm::Scale, CheckScale,
     "value is not a text size the plug-in can use (a number above 0 and at most 2; 0.5 is the "
     "default)"},
    {ValueForm::Color, CheckColor,
     "value is not a colour (R,G,B or R,G,B,A: whole numbers 0 to 255, as in 255,200,0)"},
    {ValueForm::Key, CheckKey, nullptr},
    {ValueForm::Sound, CheckSound,
     "value is not a sound name (1 to 63 letters, digits or '_'; empty turns it off)"},
    {ValueForm::Combo, CheckCombo, nullptr},
    {ValueForm::Switch, CheckSwitch, nullptr},
    {ValueForm::DayMinutes, CheckDayMinutes,
     "value is not a day length the plug-in can use (0 off, or 1 to 1440: the real minutes a game "
     "day lasts; the "
     "game's own day lasts 48)"},
};
// This compares the number of rows only, not their order: a new form's row must also stand at its
// enumerator's place.
static_assert(sizeof kFormChecks / sizeof kFormChecks[0] == kValueFormCount,
              "a row of checks for every form");

// The enum value is used directly as the index and the row's form field is not compared, so a row
// out of place would give a form another's checks.
const FormChecks& ChecksOf(ValueForm form) { return kFormChecks[static_cast<std::size_t>(form)]; }

// Picks the most specific reason first: keys and combinations, then the form's own text from the
// table, then a number out of range, and last a plain "not a number". The setting must have a row,
// as RowOf's result is dereferenced untested.
std::string InvalidValueReason(const SettingsLine& effect) {
  const SettingRow& row = *RowOf(effect.setting);
  const std::string name = Name(row);
  if (row.form == ValueForm::Key)
    return name + " value is not a key the plug-in knows (" + kKeyNamesText + ")";
  if (row.form == ValueForm::Combo) {
    // Adds what is wrong with this very value after the general rule, when ComboProblem has
    // something to say.
    const std::string problem = ComboProblem(effect.value);
    return name + " value is not a pad combination (one to three of " + kButtonNamesText +
           " joined by '+', each once; empty turns it off)" +
           (problem.empty() ? "" : ": " + problem);
  }
  // Forms with a text of their own end here, even for a number out of range, because that text
  // already gives the limits.
  if (const char* why = ChecksOf(row.form).invalid) return name + " " + why;
  if (!effect.outOfRange) return name + " value is not a number the plug-in can use";
  // Scale need not be named beside Position, as its own text in the table has returned above.
  const bool isFloat = row.form == ValueForm::Position;
  return name + " value is a number past what the plug-in holds (" +
         (isFloat ? std::string("a 32-bit float: about 1.2e-38 to 3.4e38 in size, or 0")
                  : std::string("a 32-bit integer: -2147483648 to 2147483647")) +
         "): the plug-in reads it as no number";
}

// For lines whose value was accepted; CheckOption sends the refused ones to InvalidValueReason
// instead.
void CheckValue(CheckReport& report, std::size_t number, const SettingsLine& effect) {
  const SettingRow& row = *RowOf(effect.setting);
  ChecksOf(row.form).onSet(report, number, effect, row);
}

}  // namespace hourvane
