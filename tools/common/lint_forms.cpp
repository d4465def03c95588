#include "tools/common/lint_forms.h"

#include <fmt/format.h>

#include "controller/day_pace.h"
#include "settings/button_names.h"
#include "settings/key_names.h"
#include "settings/number_forms.h"
#include "tools/common/tool_text.h"

namespace hourvane {

namespace {

constexpr double kDayMs = 86400000.0;

std::string DaysText(double ms) { return fmt::format("{:.1f}", ms / kDayMs); }

// "s" after a count other than one.
const char* Plural(std::int64_t count) { return count == 1 ? "" : "s"; }

// The number a line of a number form read, as the lint shows it.
std::string NumberRead(const SettingsLine& effect, const SettingRow& row) {
  return FormRow(row.form).number == NumberKind::Float ? FloatText(effect.real)
                                                       : fmt::format("{}", effect.integer);
}

// A number followed by other text: the number counts, the rest is passed over.
void CheckTrailingText(LintReport& report, std::size_t line, const SettingsLine& effect,
                       const SettingRow& row) {
  if (!effect.trailingText) return;
  report.Warning(line, fmt::format("text after the number is ignored: {} reads as {}", row.name,
                                   NumberRead(effect, row)));
}

void CheckSeconds(LintReport& report, std::size_t line, const SettingsLine& effect,
                  const SettingRow& row) {
  CheckTrailingText(report, line, effect, row);
  const std::int32_t seconds = effect.integer;
  const std::uint32_t ms = CycleIntervalMs(seconds);
  const std::int64_t written = std::int64_t{seconds} * 1000;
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

void CheckMilliseconds(LintReport& report, std::size_t line, const SettingsLine& effect,
                       const SettingRow& row) {
  CheckTrailingText(report, line, effect, row);
  const std::int32_t ms = effect.integer;
  if (ms < 0) {
    const auto kept = static_cast<std::uint32_t>(ms);
    const std::string lasting =
        row.note.role ? fmt::format("so {} for about", row.note.role) : "about";
    report.Warning(line, fmt::format("{} is negative: it becomes {} ms, {} {} days", row.name, kept,
                                     lasting, DaysText(kept)));
  } else if (ms == 0) {
    if (row.note.whenOff != nullptr) report.Warning(line, row.note.whenOff);
  } else if (ms < 100) {
    report.Warning(line, fmt::format("{} is in milliseconds: {} ms is too short to read (did you "
                                     "mean {} seconds, {}?)",
                                     row.name, ms, ms, ms * 1000));
  }
}

void CheckPosition(LintReport& report, std::size_t line, const SettingsLine& effect,
                   const SettingRow& row) {
  CheckTrailingText(report, line, effect, row);
  if (!(effect.real >= 0.0f && effect.real <= 1.0f)) {
    report.Warning(line, fmt::format("{} {} is outside 0 to 1: the text is drawn off the screen",
                                     row.name, FloatText(effect.real)));
  }
}

void CheckScale(LintReport& report, std::size_t line, const SettingsLine& effect,
                const SettingRow& row) {
  CheckTrailingText(report, line, effect, row);
  if (effect.real < kSmallestReadableTextScale) {
    report.Warning(
        line, fmt::format("{} {} is below a readable size ({}; mods draw lines of text "
                          "at 0.35 to 0.6): banner and notices are drawn but cannot be "
                          "read",
                          row.name, FloatText(effect.real), FloatText(kSmallestReadableTextScale)));
  }
}

void CheckColor(LintReport& report, std::size_t line, const SettingsLine& effect,
                const SettingRow&) {
  report.Note(line, fmt::format("banner and notices are drawn in red, green, blue, alpha {}",
                                ColorText(effect.color)));
  if (effect.color.alpha == 0) {
    report.Warning(line,
                   "alpha 0 is fully transparent: banner and notices are drawn but cannot be seen");
  }
}

void CheckKey(LintReport& report, std::size_t line, const SettingsLine& effect,
              const SettingRow& row) {
  const auto code = static_cast<std::uint32_t>(effect.integer);
  const std::string name = KeyText(code);
  const std::string hex = fmt::format("0x{:02X}", code);
  report.Note(line, fmt::format("{} (virtual-key code {}) {}", name, hex, row.note.role));
  if (code == 1 || code == 2 || (code >= 4 && code <= 6)) {
    report.Warning(line, fmt::format("code {} is a mouse button, not a key of the keyboard: the "
                                     "plug-in hears only keyboard keys, so it never acts",
                                     hex));
  } else if (code == 3) {
    report.Warning(line, fmt::format("code {} is Ctrl-Break, a key that is seldom there and that "
                                     "Windows may keep for itself",
                                     hex));
  }
  if (IsTypingKey(code)) {
    report.Warning(line, name +
                             " is a letter, digit or number-pad key: the game's own controls, "
                             "chat or another mod may already use it, and they may clash");
  }
}

void CheckSound(LintReport& report, std::size_t line, const SettingsLine& effect,
                const SettingRow& row) {
  if (effect.text.empty()) {
    report.Note(line, row.note.whenOff ? std::string(row.note.whenOff)
                                       : fmt::format("an empty {} turns that sound off", row.name));
    return;
  }
  report.Note(line, fmt::format("the {} is {}", row.note.role, effect.text));
}

// Combinations other menus and trainers of this game open on.
constexpr const char* kMenuCombinations[] = {"RB+Left", "LB+RB", "RB+X", "RB+A"};

void CheckCombo(LintReport& report, std::size_t line, const SettingsLine& effect,
                const SettingRow& row) {
  if (effect.combo.count == 0) {
    report.Note(line, row.note.whenOff
                          ? std::string(row.note.whenOff)
                          : fmt::format("an empty {} turns that combination off", row.name));
    return;
  }
  const std::string name = ComboText(effect.combo);
  report.Note(line,
              fmt::format("{} {} on a pad {} (not while keyboard and mouse are in use)", name,
                          effect.combo.count == 1 ? "pressed" : "held together", row.note.role));
  if (effect.combo.count == 1) {
    report.Warning(line, fmt::format("{} alone is a button the game uses in play all the time: "
                                     "every press of it {}; a combination of two or three buttons "
                                     "held together is safer",
                                     name, row.note.role));
  }
  for (const char* menu : kMenuCombinations) {
    if (SameButtons(effect.combo, *ParseButtonCombo(menu))) {
      report.Warning(line, fmt::format("other menus and trainers of this game open on {}: with one "
                                       "of them installed, both act at once",
                                       menu));
    }
  }
}

void CheckSwitch(LintReport& report, std::size_t line, const SettingsLine& effect,
                 const SettingRow& row) {
  CheckTrailingText(report, line, effect, row);
  const char* said = effect.integer != 0 ? row.note.whenOn : row.note.whenOff;
  if (said != nullptr) report.Note(line, said);
}

// A day shorter than this many real minutes is a few minutes of light and
// dark: most likely not what the player meant.
constexpr std::int32_t kShortestSensibleDay = 10;

// The pace set for a day, and why it is one more than the day's own when it is.
std::string PaceNote(std::uint32_t pace) {
  if (!IsAGamesOwnPace(pace - 1)) return fmt::format("a pace of {} ms per game minute", pace);
  return fmt::format(
      "a pace of {} ms per game minute: one more than the game's own {}, so that the plug-in "
      "never takes the game's pace for its own",
      pace, pace - 1);
}

void CheckDayMinutes(LintReport& report, std::size_t line, const SettingsLine& effect,
                     const SettingRow& row) {
  CheckTrailingText(report, line, effect, row);
  const std::int32_t minutes = effect.integer;
  if (minutes == 0) {
    if (row.note.whenOff != nullptr) report.Note(line, row.note.whenOff);
    return;
  }
  // A row with a role runs only that part of the day at the pace (the
  // night); without one, the whole day.
  const std::uint32_t pace = DayPaceOf(static_cast<std::uint32_t>(minutes));
  const char* part = row.note.role;
  report.Note(line, fmt::format("{} {} real minute{} ({}) {}",
                                part ? fmt::format("{} runs at the pace of a game day of", part)
                                     : "a game day lasts",
                                minutes, Plural(minutes), PaceNote(pace),
                                row.note.whenOn ? row.note.whenOn : ""));
  if (minutes < kShortestSensibleDay) {
    report.Warning(line,
                   fmt::format("{} {} makes a game day last {} real minute{}{} (a game hour "
                               "in {}): {} races across the sky; the value is in real "
                               "minutes per game day (the game's own day lasts 48, 96 "
                               "doubles it)",
                               row.name, minutes, minutes, Plural(minutes),
                               part ? fmt::format(" at {}'s pace", part) : "",
                               Seconds(std::uint64_t{pace} * 60), part ? "the moon" : "the sun"));
  }
}

void CheckNothingMore(LintReport&, std::size_t, const SettingsLine&, const SettingRow&) {}

// A number that is none, or past what the plug-in holds, by the form's kind.
std::string InvalidNumber(const SettingsLine& effect) {
  if (!effect.outOfRange) return "value is not a number the plug-in can use";
  const bool isFloat = FormRow(RowOf(effect.setting)->form).number == NumberKind::Float;
  return fmt::format(
      "value is a number past what the plug-in holds ({}): the plug-in reads it "
      "as no number",
      isFloat ? "a 32-bit float: about 1.2e-38 to 3.4e38 in size, or 0"
              : "a 32-bit integer: -2147483648 to 2147483647");
}

// A key or combination of the clock's that an action has when its line is
// read ("" when the line names none).
std::string TakenByAnAction(const SettingsLine& effect) {
  if (effect.takenBy == SettingName::None) return {};
  const SettingRow& action = *RowOf(effect.takenBy);
  const bool key = action.form == ValueForm::Key;
  const char* what = key ? "key" : "combination";
  return fmt::format(
      "{} is the {} that {} ({}) when this line is read: no {} serves the clock and an action at "
      "once",
      key ? KeyText(static_cast<std::uint32_t>(effect.integer)) : ComboText(effect.combo), what,
      action.note.role, action.name, what);
}

std::string InvalidKey(const SettingsLine& effect) {
  if (const std::string taken = TakenByAnAction(effect); !taken.empty()) return "value " + taken;
  return fmt::format("value is not a key the plug-in knows ({})", kKeyNamesText);
}

std::string InvalidCombo(const SettingsLine& effect) {
  if (const std::string taken = TakenByAnAction(effect); !taken.empty()) return "value " + taken;
  const std::string_view text = settings_internal::TrimBlanks(effect.value);
  if (ParseKeyName(text)) {
    return fmt::format(
        "value is not a pad combination: '{}' is a key of the keyboard, not a pad "
        "button (keys are CycleKey and PauseKey; buttons: {})",
        text, kButtonNamesText);
  }
  const std::string problem = ComboProblem(effect.value);
  return fmt::format(
      "value is not a pad combination (one to three of {} joined by '+', each "
      "once; empty turns it off){}",
      kButtonNamesText, problem.empty() ? "" : fmt::format(": {}", problem));
}

std::string InvalidScale(const SettingsLine&) {
  return "value is not a text size the plug-in can use (a number above 0 and at most 2; 0.5 is "
         "the default)";
}

std::string InvalidColor(const SettingsLine&) {
  return "value is not a colour (R,G,B or R,G,B,A: whole numbers 0 to 255, as in 255,200,0)";
}

std::string InvalidSound(const SettingsLine&) {
  return "value is not a sound name (1 to 63 letters, digits or '_'; empty turns it off)";
}

std::string InvalidDayMinutes(const SettingsLine&) {
  return "value is not a day length the plug-in can use (0 off, or 1 to 1440: the real minutes a "
         "game day lasts; the game's own day lasts 48)";
}

// One row per form, in the forms' order. Time lines have rules of their own.
constexpr FormRules kFormRules[] = {
    {ValueForm::Preset, CheckNothingMore, InvalidNumber, true},
    {ValueForm::Seconds, CheckSeconds, InvalidNumber, false, "seconds"},
    {ValueForm::Milliseconds, CheckMilliseconds, InvalidNumber},
    {ValueForm::Position, CheckPosition, InvalidNumber},
    {ValueForm::Scale, CheckScale, InvalidScale},
    {ValueForm::Color, CheckColor, InvalidColor},
    {ValueForm::Key, CheckKey, InvalidKey},
    {ValueForm::Sound, CheckSound, InvalidSound},
    {ValueForm::Combo, CheckCombo, InvalidCombo},
    {ValueForm::Switch, CheckSwitch, InvalidNumber},
    {ValueForm::DayMinutes, CheckDayMinutes, InvalidDayMinutes},
};
static_assert(sizeof kFormRules / sizeof kFormRules[0] == kValueFormCount,
              "a row of rules for every form");
static_assert([] {
  for (std::size_t i = 0; i < kValueFormCount; ++i) {
    if (static_cast<std::size_t>(kFormRules[i].form) != i) return false;
  }
  return true;
}());

// Each form's value as the summary shows it, chosen by its field's type.
std::string ValueText(IntervalMs value) {
  return fmt::format("{}.{:03} s", value / 1000, value % 1000);
}
std::string ValueText(DurationMs value) { return fmt::format("{} ms", value.value); }
// No key (0): a key setting without a default key and no line.
std::string ValueText(KeyCode value) { return value == 0 ? "(none)" : KeyText(value); }
std::string ValueText(DayMinutes value) {
  return value == 0 ? "off (the game's own day of 48 min)"
                    : fmt::format("{} min a day ({} ms per game minute)", value.value,
                                  DayPaceOf(static_cast<std::uint32_t>(value.value)));
}
// A row with a role is a part of the day: off, it runs at the day's pace.
std::string ValueText(DayMinutes value, const SettingNote& note) {
  if (value == 0 && note.role) return fmt::format("off ({} at the day's pace)", note.role);
  return ValueText(value);
}
std::string ValueText(ScreenPosition value) { return FloatText(value); }
std::string ValueText(TextSize value) { return FloatText(value); }
std::string ValueText(bool on) { return on ? "on" : "off"; }
std::string ValueText(const SoundName& name) { return name.text[0] ? name.text : "(off)"; }
std::string ValueText(const TextColor& color) { return ColorText(color); }
std::string ValueText(const ButtonCombo& combo) {
  return combo.count ? ComboText(combo) : "(none)";
}

// The summary lists this many presets, then counts the rest.
constexpr std::size_t kPresetsShown = 100;

std::string ValueText(const std::vector<TimePreset>& presets) {
  std::string text;
  for (std::size_t i = 0; i < presets.size() && i < kPresetsShown; ++i) {
    text += (i ? ", " : "") + ClockText(presets[i].hour, presets[i].minute);
  }
  if (presets.size() > kPresetsShown) {
    text += fmt::format(", ... and {} more ({} in all)", presets.size() - kPresetsShown,
                        presets.size());
  }
  return text;
}

// Most forms say a value the same for every setting; the overloads that
// take the row's note say it as that setting means it.
template <typename Field>
std::string ValueText(const Field& value, const SettingNote& /*note*/) {
  return ValueText(value);
}

}  // namespace

const FormRules& RulesOf(ValueForm form) { return kFormRules[static_cast<std::size_t>(form)]; }

std::string InvalidValueReason(const SettingsLine& effect) {
  const SettingRow& row = *RowOf(effect.setting);
  return fmt::format("{} {}", row.name, RulesOf(row.form).invalid(effect));
}

void CheckValue(LintReport& report, std::size_t line, const SettingsLine& effect) {
  const SettingRow& row = *RowOf(effect.setting);
  RulesOf(row.form).onSet(report, line, effect, row);
}

std::string SummaryText(const Settings& settings, SettingName setting) {
#define HOURVANE_SETTING_SUMMARY(name, form, field, note) \
  case SettingName::name: return ValueText(settings.field, note);
  switch (setting) {
    HOURVANE_SETTINGS(HOURVANE_SETTING_SUMMARY)
    case SettingName::None: break;
  }
#undef HOURVANE_SETTING_SUMMARY
  return {};
}

std::string FloatText(float value) { return fmt::format("{:g}", static_cast<double>(value)); }

std::string ColorText(const TextColor& color) {
  return fmt::format("{},{},{},{}", color.red, color.green, color.blue, color.alpha);
}

}  // namespace hourvane
