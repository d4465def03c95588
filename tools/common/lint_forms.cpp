// The lint's words on a setting's value, by its value form's codec: what is
// said of every value of the form once its line is read, and why a value
// is no value. Every setting of a form gets its form's words, with its name
// and what its row says it is for: a setting of an existing form needs no
// code here.
#include "tools/common/lint_parts.h"

#include <fmt/format.h>

#include "controller/day_pace.h"
#include "settings/button_names.h"
#include "settings/key_names.h"
#include "settings/number_forms.h"
#include "tools/common/tool_text.h"

namespace hourvane {

namespace {

// The milliseconds in a real day, 24 x 60 x 60 x 1000. As a double, it makes the division in
// DaysText keep its fraction.
constexpr double kDayMs = 86400000.0;

// Days with one decimal: 4294966296 ms, what an interval of -1 s becomes, reads as "49.7".
std::string DaysText(double ms) { return fmt::format("{:.1f}", ms / kDayMs); }

// "s" after a count other than one.
const char* Plural(std::int64_t count) { return count == 1 ? "" : "s"; }

// A number followed by other text: the number counts, the rest is passed over.
template <class Codec>
void CheckTrailingText(Codec, LintReport& report, std::size_t line, const SettingsLine& effect,
                       const SettingRow& row) {
  // Forms that read a number call this first, so the warning about ignored text comes before their
  // own words. The codec's kNumber tells which member of the effect holds the number: `real` for a
  // float form, `integer` for the others.
  if (!effect.trailingText) return;
  report.Warning(line,
                 fmt::format("text after the number is ignored: {} reads as {}", row.name,
                             Codec::kNumber == NumberKind::Float ? FloatText(effect.real)
                                                                 : std::to_string(effect.integer)));
}

// A form with no more to say of a value it takes.
template <class Codec>
void Check(Codec, LintReport&, std::size_t, const SettingsLine&, const SettingRow&) {}

// An overload for one codec is preferred to the template above, so a form gets words of its own
// just by having a Check that takes its codec; CheckValue needs no change.
void Check(SecondsCodec, LintReport& report, std::size_t line, const SettingsLine& effect,
           const SettingRow& row) {
  CheckTrailingText(SecondsCodec{}, report, line, effect, row);
  const std::int32_t seconds = effect.integer;
  const std::uint32_t ms = CycleIntervalMs(seconds).value;
  // Multiplied in 64 bits, so that a product past 32 bits can still be seen and told: 4294968 s is
  // 4294968000 ms, which wraps to 704 ms.
  const std::int64_t written = std::int64_t{seconds} * 1000;
  // A small negative value wraps to many days, but a large one can wrap to almost nothing:
  // -4294967 s becomes 296 ms. The unit therefore follows the wrapped length, not the sign.
  const std::string length = ms >= kDayMs
                                 ? fmt::format("an interval of about {} days", DaysText(ms))
                                 : fmt::format("an interval of {}", Seconds(ms));
  if (seconds < 0) {
    report.Warning(line, fmt::format("{} is negative: it becomes {} ms, {} (the plug-in keeps "
                                     "seconds x 1000 modulo 2^32)",
                                     row.name, ms, length));
  } else if (written > 0xFFFFFFFFll) {
    report.Warning(line, fmt::format("{} {} s is {} ms, past what the plug-in holds (2^32 ms): it "
                                     "wraps to {} ms ({})",
                                     row.name, seconds, written, ms, Seconds(ms)));
  }
}

// The four ranges are tested in order and exclude one another: negative, zero, 1 to 99, and 100 or
// more, of which nothing is said beyond the trailing text.
void Check(MillisecondsCodec, LintReport& report, std::size_t line, const SettingsLine& effect,
           const SettingRow& row) {
  CheckTrailingText(MillisecondsCodec{}, report, line, effect, row);
  const std::int32_t ms = effect.integer;
  if (ms < 0) {
    // The conversion to unsigned adds 2^32 to a negative value: -1 is kept as 4294967295 ms, about
    // 49.7 days.
    const auto kept = static_cast<std::uint32_t>(ms);
    // A row's role is optional in this form. Without one the sentence runs straight from the
    // milliseconds to "about ... days".
    const std::string lasting =
        row.note.role ? fmt::format("so {} for about", row.note.role) : "about";
    report.Warning(line, fmt::format("{} is negative: it becomes {} ms, {} {} days", row.name, kept,
                                     lasting, DaysText(kept)));
  } else if (ms == 0) {
    // Zero is worth a warning only where the row has words for it; otherwise it passes without
    // comment.
    if (row.note.whenOff != nullptr) report.Warning(line, row.note.whenOff);
  } else if (ms < 100) {
    // A value this small suggests that seconds were meant: for 5 the warning asks about 5 seconds
    // and offers 5000.
    report.Warning(line, fmt::format("{} is in milliseconds: {} ms is too short to read (did you "
                                     "mean {} seconds, {}?)",
                                     row.name, ms, ms, ms * 1000));
  }
}

void Check(PositionCodec, LintReport& report, std::size_t line, const SettingsLine& effect,
           const SettingRow& row) {
  CheckTrailingText(PositionCodec{}, report, line, effect, row);
  if (row.note.role != nullptr) {
    report.Note(line, fmt::format("{} {}: {}", row.name, FloatText(effect.real), row.note.role));
  }
  // The bounds 0 and 1 themselves are accepted. Written as a negated range, the test also warns of
  // a NaN, for which every comparison is false.
  if (!(effect.real >= 0.0f && effect.real <= 1.0f)) {
    report.Warning(line, fmt::format("{} {} is outside 0 to 1: the text is drawn off the screen",
                                     row.name, FloatText(effect.real)));
  }
}

void Check(ScaleCodec, LintReport& report, std::size_t line, const SettingsLine& effect,
           const SettingRow& row) {
  CheckTrailingText(ScaleCodec{}, report, line, effect, row);
  // Too small is only warned about, since the value was accepted and the text is still drawn. A
  // size equal to the limit passes.
  if (effect.real < kSmallestReadableTextScale) {
    report.Warning(
        line, fmt::format("{} {} is below a readable size ({}; mods draw lines of text "
                          "at 0.35 to 0.6): banner and notices are drawn but cannot be "
                          "read",
                          row.name, FloatText(effect.real), FloatText(kSmallestReadableTextScale)));
  }
}

void Check(ColorCodec, LintReport& report, std::size_t line, const SettingsLine& effect,
           const SettingRow&) {
  report.Note(line, fmt::format("banner and notices are drawn in red, green, blue, alpha {}",
                                ColorCodec::Show(effect.color)));
  // The note above is given for alpha 0 too, so such a line gets both the colour in effect and the
  // reason nothing is seen.
  if (effect.color.alpha == 0) {
    report.Warning(line,
                   "alpha 0 is fully transparent: banner and notices are drawn but cannot be seen");
  }
}

// What a key or a combination does beyond its role, after it.
std::string AndMore(const SettingNote& note) {
  // The colon belongs to the optional part, so a row without whenOn leaves no stray punctuation at
  // the end of the note.
  return note.whenOn != nullptr ? fmt::format(": {}", note.whenOn) : std::string();
}

// A row of this form must have a role: it is put into the note without a test for null, which the
// position form does make. The same holds for sounds and combinations.
void Check(KeyCodec, LintReport& report, std::size_t line, const SettingsLine& effect,
           const SettingRow& row) {
  const auto code = static_cast<std::uint32_t>(effect.integer);
  const std::string name = KeyText(code);
  // At least two hexadecimal digits, in the way virtual-key codes are usually written: code 8 is
  // shown as 0x08.
  const std::string hex = fmt::format("0x{:02X}", code);
  report.Note(line, fmt::format("{} (virtual-key code {}) {}{}", name, hex, row.note.role,
                                AndMore(row.note)));
  // Code 3 lies among the mouse buttons but is not one, so the range is split around it and the
  // code gets its own warning below.
  if (code == 1 || code == 2 || (code >= 4 && code <= 6)) {
    report.Warning(line, fmt::format("code {} is a mouse button, not a key of the keyboard: the "
                                     "plug-in hears only keyboard keys, so it never acts",
                                     hex));
  } else if (code == 3) {
    report.Warning(line, fmt::format("code {} is Ctrl-Break, a key that is seldom there and that "
                                     "Windows may keep for itself",
                                     hex));
  }
  // Tested on its own rather than as another branch, because it is about a clash with other users
  // of the key and not about whether the key can be heard.
  if (IsTypingKey(code)) {
    report.Warning(line, name +
                             " is a letter, digit or number-pad key: the game's own controls, "
                             "chat or another mod may already use it, and they may clash");
  }
}

void Check(SoundCodec, LintReport& report, std::size_t line, const SettingsLine& effect,
           const SettingRow& row) {
  if (effect.text.empty()) {
    // The row's own words win over the general sentence. The explicit std::string gives both
    // branches of the conditional one type.
    report.Note(line, row.note.whenOff ? std::string(row.note.whenOff)
                                       : fmt::format("an empty {} turns that sound off", row.name));
    // An empty name is a valid way to turn the sound off, so the sentence below, which would have
    // no name to show, is not reached.
    return;
  }
  report.Note(line, fmt::format("the {} is {}", row.note.role, effect.text));
}

// Combinations other menus and trainers of this game open on.
constexpr const char* kMenuCombinations[] = {"RB+Left", "LB+RB", "RB+X", "RB+A"};

void Check(ComboCodec, LintReport& report, std::size_t line, const SettingsLine& effect,
           const SettingRow& row) {
  // No buttons means the combination is turned off on purpose. Returning here keeps the texts
  // below, which speak of pressing or holding it, to combinations with at least one button.
  if (effect.combo.count == 0) {
    report.Note(line, row.note.whenOff
                          ? std::string(row.note.whenOff)
                          : fmt::format("an empty {} turns that combination off", row.name));
    return;
  }
  const std::string name = ComboText(effect.combo);
  report.Note(line, fmt::format("{} {} on a pad {} (not while keyboard and mouse are in use){}",
                                name, effect.combo.count == 1 ? "pressed" : "held together",
                                row.note.role, AndMore(row.note)));
  // One button is accepted, but ordinary play would set off the action over and over, hence a
  // warning beside the note above.
  if (effect.combo.count == 1) {
    report.Warning(line, fmt::format("{} alone is a button the game uses in play all the time: "
                                     "every press of it {}; a combination of two or three buttons "
                                     "held together is safer",
                                     name, row.note.role));
  }
  for (const char* menu : kMenuCombinations) {
    // The parse result is used without a test, so each entry of kMenuCombinations must be a
    // combination that ParseButtonCombo accepts; one with an unknown button name would be
    // undefined behaviour here.
    if (SameButtons(effect.combo, *ParseButtonCombo(menu))) {
      report.Warning(line, fmt::format("other menus and trainers of this game open on {}: with one "
                                       "of them installed, both act at once",
                                       menu));
    }
  }
}

void Check(SwitchCodec, LintReport& report, std::size_t line, const SettingsLine& effect,
           const SettingRow& row) {
  CheckTrailingText(SwitchCodec{}, report, line, effect, row);
  // Any number other than 0 counts as on, so 2 gets the same words as 1. A row may leave either
  // text null, and then nothing is said for that state.
  const char* said = effect.integer != 0 ? row.note.whenOn : row.note.whenOff;
  if (said != nullptr) report.Note(line, said);
}

// A day shorter than this many real minutes is a few minutes of light and
// dark: most likely not what the player meant.
constexpr std::int32_t kShortestSensibleDay = 10;

// The pace set for a day, and why it is one more than the day's own when it is.
std::string PaceNote(std::uint32_t pace) {
  // A pace equal to one of the game's own is recognised by looking one below: if 2000 is the
  // game's, 2001 is explained as 2000 plus one. Other paces are stated plainly.
  if (!IsAGamesOwnPace(pace - 1)) return fmt::format("a pace of {} ms per game minute", pace);
  return fmt::format(
      "a pace of {} ms per game minute: one more than the game's own {}, so that the plug-in "
      "never takes the game's pace for its own",
      pace, pace - 1);
}

void Check(DayMinutesCodec, LintReport& report, std::size_t line, const SettingsLine& effect,
           const SettingRow& row) {
  CheckTrailingText(DayMinutesCodec{}, report, line, effect, row);
  const std::int32_t minutes = effect.integer;
  // Zero sets no pace, so it must leave before the pace is worked out; the row's whenOff, if it
  // has one, says what zero means.
  if (minutes == 0) {
    if (row.note.whenOff != nullptr) report.Note(line, row.note.whenOff);
    return;
  }
  // A row with a role runs only that part of the day at the pace (the
  // night); without one, the whole day.
  const std::uint32_t pace = DayPaceOf(static_cast<std::uint32_t>(minutes));
  const char* part = row.note.role;
  // With a role the sentence speaks of the pace of a day of that length, not of how long the part
  // lasts: a night at the pace of a 60-minute day takes only its share of the 60 minutes.
  report.Note(line, fmt::format("{} {} real minute{} ({}) {}",
                                part ? fmt::format("{} runs at the pace of a game day of", part)
                                     : "a game day lasts",
                                minutes, Plural(minutes), PaceNote(pace),
                                row.note.whenOn ? row.note.whenOn : ""));
  if (minutes < kShortestSensibleDay) {
    // A game hour is 60 game minutes, so it lasts 60 times the pace. A day of 5 real minutes is
    // 300000 ms over 1440 game minutes, about 208 ms each, which makes a game hour about 12.5
    // seconds.
    report.Warning(line,
                   fmt::format("{} {} makes a game day last {} real minute{}{} (a game hour "
                               "in {}): {} races across the sky; the value is in real "
                               "minutes per game day (the game's own day lasts {}, {} "
                               "doubles it)",
                               row.name, minutes, minutes, Plural(minutes),
                               part ? fmt::format(" at {}'s pace", part) : "",
                               Seconds(std::uint64_t{pace} * 60), part ? "the moon" : "the sun",
                               DayMinutesCodec::kGamesOwnDay, 2 * DayMinutesCodec::kGamesOwnDay));
  }
}

// Why a value is no number the plug-in can use, or past what it holds.
template <class Codec>
std::string Invalid(Codec, const SettingsLine& effect) {
  // The fallback for forms without an Invalid of their own. It keeps text that is no number apart
  // from a number too large or too small to hold, where the player needs to be told the limits.
  if (!effect.outOfRange) return "value is not a number the plug-in can use";
  return fmt::format(
      "value is a number past what the plug-in holds ({}): the plug-in reads it "
      "as no number",
      Codec::kNumber == NumberKind::Float ? "a 32-bit float: about 1.2e-38 to 3.4e38 in size, or 0"
                                          : "a 32-bit integer: -2147483648 to 2147483647");
}
// A key or combination of the clock's that an action has when its line is
// read ("" when the line names none).
std::string TakenByAnAction(const SettingsLine& effect) {
  // The empty string is the sign to callers that the value was refused for another reason, and
  // they go on to their own explanation.
  if (effect.takenBy == SettingName::None) return {};
  const SettingRow& action = *RowOf(effect.takenBy);
  // The form of the action's row, not of the line's setting, decides the wording and which member
  // of the effect is shown: `integer` for a key, `combo` for a combination.
  const bool key = action.form == ValueForm::Key;
  const char* what = key ? "key" : "combination";
  return fmt::format(
      "{} is the {} that {} ({}) when this line is read: no {} serves the clock and an action at "
      "once",
      key ? KeyCodec::Show({static_cast<std::uint32_t>(effect.integer)})
          : ComboCodec::Show(effect.combo),
      what, action.note.role, action.name, what);
}

// The clash is asked about first: a key that an action holds is a known key, and the sentence
// below would wrongly call it unknown.
std::string Invalid(KeyCodec, const SettingsLine& effect) {
  if (const std::string taken = TakenByAnAction(effect); !taken.empty()) return "value " + taken;
  return fmt::format("value is not a key the plug-in knows ({})", KeyCodec::Range());
}
std::string Invalid(ComboCodec, const SettingsLine& effect) {
  if (const std::string taken = TakenByAnAction(effect); !taken.empty()) return "value " + taken;
  const std::string_view text = settings_internal::TrimBlanks(effect.value);
  // A keyboard key given to a pad setting is an easy mix-up, so it is named as such before the
  // general explanation of what is wrong with the combination.
  if (ParseKeyName(text)) {
    return fmt::format(
        "value is not a pad combination: '{}' is a key of the keyboard, not a pad "
        "button (keys are CycleKey and PauseKey; buttons: {})",
        text, ButtonNamesText());
  }
  const std::string problem = ComboProblem(effect.value);
  return fmt::format("value is not a pad combination ({}; empty turns it off){}",
                     ComboCodec::Range(), problem.empty() ? "" : fmt::format(": {}", problem));
}
std::string Invalid(ScaleCodec, const SettingsLine&) {
  // The default is read from a freshly made Settings, so the message follows when the default
  // changes.
  return fmt::format("value is not a text size the plug-in can use ({}; {} is the default)",
                     ScaleCodec::Range(), FloatText(Settings{}.textScale.value));
}
std::string Invalid(ColorCodec, const SettingsLine&) {
  return fmt::format("value is not a colour ({}, as in 255,200,0)", ColorCodec::Range());
}
std::string Invalid(SoundCodec, const SettingsLine&) {
  return fmt::format("value is not a sound name ({}; empty turns it off)", SoundCodec::Range());
}
// One sentence covers text that is no number and a number out of range alike, since the range it
// quotes answers both.
std::string Invalid(DayMinutesCodec, const SettingsLine&) {
  return fmt::format(
      "value is not a day length the plug-in can use ({}: the real minutes a game day lasts; the "
      "game's own day lasts {})",
      DayMinutesCodec::Range(), DayMinutesCodec::kGamesOwnDay);
}

// Calls `f` with the codec of `setting`'s value form.
template <class F>
auto WithCodec(SettingName setting, F&& f) {
  // A setting without a row is treated as the Preset form, so `f` is called with some codec in
  // every case and callers need no null test.
  const SettingRow* row = RowOf(setting);
  return WithCodec(row ? row->form : ValueForm::Preset, f);
}

// A value as the summary shows it; a part of the day, as its role says.
template <class Codec>
std::string Shown(Codec, const typename Codec::Field& value, const SettingNote&) {
  return Codec::Show(value);
}
// The role goes to the codec as well, so that a length for part of the day is not shown as that of
// the whole day.
std::string Shown(DayMinutesCodec, DayMinutes value, const SettingNote& note) {
  return DayMinutesCodec::Show(value, note.role);
}

}  // namespace

// The Invalid overloads return only what follows the setting's name, which is put in front here;
// that is why their texts begin with "value".
std::string InvalidValueReason(const SettingsLine& effect) {
  return fmt::format("{} {}", SettingNameText(effect.setting),
                     WithCodec(effect.setting, [&](auto codec) { return Invalid(codec, effect); }));
}

// Unlike WithCodec, this needs a setting that has a row: the row is dereferenced at once.
// SettingName::None must not be passed.
void CheckValue(LintReport& report, std::size_t line, const SettingsLine& effect) {
  const SettingRow& row = *RowOf(effect.setting);
  WithCodec(effect.setting, [&](auto codec) { Check(codec, report, line, effect, row); });
}

bool NumberedNames(SettingName setting) {
  return WithCodec(setting, [](auto codec) {
    // Codecs declare kNumbered only if they need it. The lambda is generic, so for a codec without
    // it the test is false and the first return is dropped instead of failing to compile.
    if constexpr (requires { decltype(codec)::kNumbered; }) return decltype(codec)::kNumbered;
    return false;
  });
}

// The lambda's return type is spelled out because the two returns, a unit and nullptr, would
// otherwise be deduced as different types.
const char* UnitOf(SettingName setting) {
  return WithCodec(setting, [](auto codec) -> const char* {
    if constexpr (requires { decltype(codec)::kUnit; }) return decltype(codec)::kUnit;
    return nullptr;
  });
}

std::string SummaryText(const Settings& settings, SettingName setting) {
// Turns each entry of the settings table into a case: the form's name is joined to "Codec", so Key
// becomes KeyCodec, and the codec gets the entry's own field. A new entry is summarised without a
// change here.
#define HOURVANE_SETTING_SUMMARY(name, form, field, note) \
  case SettingName::name: return Shown(form##Codec{}, settings.field, note);
  switch (setting) {
    HOURVANE_SETTINGS(HOURVANE_SETTING_SUMMARY)
    case SettingName::None: break;
  }
#undef HOURVANE_SETTING_SUMMARY
  // Reached for SettingName::None, which has no value to show.
  return {};
}

}  // namespace hourvane
