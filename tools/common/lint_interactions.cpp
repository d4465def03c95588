// The rules that tie a setting to another, or to the plug-in's own timing,
// in one table that names the settings through the settings table.
#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "controller/banner.h"
#include "controller/clock_display.h"
#include "controller/clock_transition.h"
#include "controller/controller_state.h"
#include "controller/day_pace.h"
#include "host/game_sounds.h"
#include "tools/common/lint_parts.h"
#include "tools/common/tool_text.h"

namespace hourvane {

namespace {

// The cycle interval against the glide: the interval counts from the end of
// each glide, and for the debounce after it the keys are dropped; the keys
// are tested before the timer in a frame. So a key acts between glides
// unless the interval runs out within the debounce: then the next glide
// always comes first.
void IntervalAgainstGlide(LintReport& report, const InteractionFacts& facts) {
  const std::uint32_t ms = CycleIntervalMs(facts.effect->integer).value;
  constexpr std::uint32_t kGlideMs = kGlideSteps * kGlideStepMs;
  if (ms >= kGlideMs) return;
  const std::string shorter =
      fmt::format("the interval ({}) is shorter than a glide ({}): cycling runs glide after glide",
                  Seconds(ms), Seconds(kGlideMs));
  if (ms < kDebounceMs) {
    report.Warning(facts.line,
                   fmt::format("{}, and the interval runs out within the {} ms after each glide in "
                               "which the cycle and pause keys are dropped: the next glide always "
                               "starts first, so once cycling is on it cannot be switched off, nor "
                               "the clock paused, until the game restarts",
                               shorter, kDebounceMs));
  } else {
    report.Warning(facts.line,
                   fmt::format("{}; the cycle and pause keys act only when released in the {} "
                               "between the end of the {} ms after a glide and the next glide (a "
                               "press during a glide is lost)",
                               shorter, Seconds(ms - kDebounceMs), kDebounceMs));
  }
}

// Both actions on one key: the loader puts both back on F1 and F2, and
// skips the last line that set one.
void KeysOfBothActions(LintReport& report, const InteractionFacts& facts) {
  const settings_internal::ActionClash& clash = facts.load->keyClash;
  if (!clash.found) return;
  report.Error(clash.lineNumber,
               fmt::format("CycleKey and PauseKey name the same key: both go back to F1 and F2; {}",
                           LogQuote(InvalidSettingLogMessage(clash.line))));
}

// Both actions on one pad combination: the loader turns both off.
void CombinationsOfBothActions(LintReport& report, const InteractionFacts& facts) {
  const settings_internal::ActionClash& clash = facts.load->buttonClash;
  if (!clash.found) return;
  report.Error(clash.lineNumber,
               fmt::format("CycleButton and PauseButton are the same combination: "
                           "both are turned off (the keys still work); {}",
                           LogQuote(InvalidSettingLogMessage(clash.line))));
}

// An action has the clock's key or combination after the file (a later
// line gave it to the action): the clock has none, and the loader skips
// the clock's line after the file.
void ClockBindingTakenLater(LintReport& report, const settings_internal::ActionClash& clash,
                            const char* what) {
  if (!clash.found) return;
  const SettingRow& action = *RowOf(clash.takenBy);
  report.Error(clash.lineNumber,
               fmt::format("after the file the clock's {} is also the one that {} ({}): no {} "
                           "serves the clock and an action at once, so the clock has none; {}",
                           what, action.note.role, action.name, what,
                           LogQuote(InvalidSettingLogMessage(clash.line))));
}
void ClockKeyTakenLater(LintReport& report, const InteractionFacts& facts) {
  ClockBindingTakenLater(report, facts.load->clockKeyClash, "key");
}
void ClockCombinationTakenLater(LintReport& report, const InteractionFacts& facts) {
  ClockBindingTakenLater(report, facts.load->clockButtonClash, "combination");
}

// The lines of the clock's settings, and the last of them (0: none).
constexpr SettingName kClockSettings[] = {SettingName::ShowClock,   SettingName::ClockKey,
                                          SettingName::ClockButton, SettingName::ClockX,
                                          SettingName::ClockY,      SettingName::Clock12Hour};
template <std::size_t N>
std::size_t LastLineOf(const SettingsSeen& seen, const SettingName (&settings)[N]) {
  std::size_t last = 0;
  for (const SettingName setting : settings) last = std::max(last, seen[setting]);
  return last;
}

// A clock that nothing can show (its other lines do nothing), or that
// nothing can hide. Said only of a file with lines of the clock's.
void ClockShownOrHidden(LintReport& report, const InteractionFacts& facts) {
  const Settings& s = facts.settings;
  const std::size_t line = LastLineOf(facts.seen, kClockSettings);
  if (line == 0 || ClockHasAToggle(s)) return;
  if (!s.showClock) {
    report.Warning(line,
                   "the clock on screen can never be shown: ShowClock is off and it has neither "
                   "ClockKey nor ClockButton, so its lines do nothing");
    return;
  }
  report.Note(facts.seen[SettingName::ShowClock],
              "with neither ClockKey nor ClockButton nothing hides the clock: it stays on screen "
              "all the time, through cutscenes and photo mode too (the game gives a mod no sign "
              "of them)");
}

// Where a text of ours stands on the screen, as far as the tools can tell:
// the game draws it left-aligned from its point and publishes no sizes of
// its font, so a line at a text size of s is taken as s x 0.07 of the
// screen's height, and a character as s x 0.02 of its width (at 0.5, a
// hundred characters across; the clock's "14:05 (paused)" from 0.85 to the
// edge).
struct TextBox {
  float left, top, right, bottom;
};
TextBox BoxOf(ScreenPosition x, ScreenPosition y, TextSize size, std::size_t characters) {
  return {x.value, y.value, x.value + static_cast<float>(characters) * size.value * 0.02f,
          y.value + size.value * 0.07f};
}

// The clock where the banner and the notices are drawn: its longest text
// and the banner (the longest of theirs, drawn where every notice starts)
// cover each other. Told at the last line that placed either, or sized them.
void ClockOverTheNotices(LintReport& report, const InteractionFacts& facts) {
  const Settings& s = facts.settings;
  if (!s.showClock && !ClockHasAToggle(s)) return;
  char clock[kClockTextCapacity], banner[kBannerCapacity];
  FormatClockText(clock, 12, 59, true, s.clock12Hour);
  FormatBanner(banner, s);
  const TextBox a = BoxOf(s.clockX, s.clockY, s.textScale, std::strlen(clock));
  const TextBox b = BoxOf(s.textX, s.textY, s.textScale, std::strlen(banner));
  if (a.left >= b.right || b.left >= a.right || a.top >= b.bottom || b.top >= a.bottom) return;
  constexpr SettingName kPlaces[] = {SettingName::ClockX, SettingName::ClockY, SettingName::TextX,
                                     SettingName::TextY, SettingName::TextScale};
  report.Warning(
      LastLineOf(facts.seen, kPlaces),
      fmt::format("the clock at ClockX {}, ClockY {} stands where the banner and the notices are "
                  "drawn (from TextX {}, TextY {}): at TextScale {} a line is about {} of the "
                  "screen high and the clock's longest text, \"{}\", about {} wide, so the texts "
                  "cover each other; move the clock or the notices",
                  FloatText(s.clockX.value), FloatText(s.clockY.value), FloatText(s.textX.value),
                  FloatText(s.textY.value), FloatText(s.textScale.value),
                  FloatText(a.bottom - a.top), clock, FloatText(a.right - a.left)));
}

// One combination inside the other: on a real pad the player holds the
// smaller on the way to the larger, so the smaller acts first. Told at the
// later of the two lines.
void CombinationInsideTheOther(LintReport& report, const InteractionFacts& facts) {
  const Settings& s = facts.settings;
  const bool cycleInside = ButtonsWithin(s.cycleButton, s.pauseButton);
  if (!cycleInside && !ButtonsWithin(s.pauseButton, s.cycleButton)) return;
  const std::size_t line =
      std::max(facts.seen[SettingName::CycleButton], facts.seen[SettingName::PauseButton]);
  report.Warning(line, fmt::format("{} {} is part of {} {}: on a pad the smaller combination is "
                                   "held first on the way to the larger, so it acts first; the "
                                   "larger acts only when all its buttons go down in the same "
                                   "frame",
                                   cycleInside ? "CycleButton" : "PauseButton",
                                   ComboText(cycleInside ? s.cycleButton : s.pauseButton),
                                   cycleInside ? "PauseButton" : "CycleButton",
                                   ComboText(cycleInside ? s.pauseButton : s.cycleButton)));
}

// The sound pairs the game is known to play: "SET (NAME NAME ...), ...".
std::string KnownSoundsText() {
  std::string text;
  for (const SoundSetSounds& row : kKnownSounds) {
    std::string names;
    for (std::string_view name : row.names) {
      if (!name.empty())
        fmt::format_to(std::back_inserter(names), "{}{}", names.empty() ? "" : " ", name);
    }
    text += fmt::format("{}{} ({})", text.empty() ? "" : ", ", row.set, names);
  }
  return text;
}

// A sound in effect that the game is not known to play with the set in
// effect: the player most likely hears nothing. Told at the last line that
// chose the sound or the set; the pairs it plays, once.
void SoundsWithTheirSet(LintReport& report, const InteractionFacts& facts) {
  const Settings& s = facts.settings;
  if (s.soundSet.text[0] == '\0') return;
  bool told = false;
  const auto check = [&](const SoundName& sound, SettingName setting, const char* what) {
    if (sound.text[0] == '\0' || IsKnownSound(sound.text, s.soundSet.text)) return;
    const std::size_t line = std::max(facts.seen[setting], facts.seen[SettingName::SoundSet]);
    report.Warning(line, fmt::format("the game is not known to play {} of {} (the {}): the player "
                                     "most likely hears nothing{}",
                                     sound.text, s.soundSet.text, what,
                                     told ? ""
                                          : fmt::format("; the pairs it is known to play: {}",
                                                        KnownSoundsText())));
    told = true;
  };
  check(s.cycleSound, SettingName::CycleSound, "sound of cycling");
  check(s.pauseSound, SettingName::PauseSound, "sound of pause and resume");
}

// Days and nights with NightLength on: how long each part of the day lasts
// at its pace, and the whole day, told at the later of the two lines; a
// night at the day's own pace changes nothing.
void DaysAndNights(LintReport& report, const InteractionFacts& facts) {
  const Settings& s = facts.settings;
  if (s.nightLengthMinutes.value == 0) return;
  const std::size_t line =
      std::max(facts.seen[SettingName::NightLength], facts.seen[SettingName::DayLength]);
  const std::uint32_t day = DaysPace(s), night = NightsPace(s);
  if (night == day) {
    report.Note(line, fmt::format("NightLength {} is the day's own length: the night runs at the "
                                  "day's pace, as without the line",
                                  s.nightLengthMinutes.value));
    return;
  }
  std::uint64_t nightHours = 0;
  for (std::int32_t hour = 0; hour < 24; ++hour) nightHours += IsNightHour(hour) ? 1u : 0u;
  const std::uint64_t dayMs = (24 - nightHours) * 60 * day, nightMs = nightHours * 60 * night;
  report.Note(line, fmt::format("days of {} game hours last {} real minutes{}, nights of {} last "
                                "{}: a whole day of {} minutes",
                                24 - nightHours, RealMinutes(dayMs),
                                s.dayLengthMinutes.value == 0 ? " (the game's own pace)" : "",
                                nightHours, RealMinutes(nightMs), RealMinutes(dayMs + nightMs)));
}

// A rule that ties `setting` to `with` (None: to the plug-in's own timing).
// At a line: tested as each line of `setting` is read. After the file:
// tested once, on the settings in effect, in the table's order.
struct Interaction {
  SettingName setting;
  SettingName with;
  bool atLine;
  void (*check)(LintReport& report, const InteractionFacts& facts);
};

constexpr Interaction kInteractions[] = {
    {SettingName::CycleInterval, SettingName::None, true, IntervalAgainstGlide},
    {SettingName::CycleKey, SettingName::PauseKey, false, KeysOfBothActions},
    {SettingName::CycleButton, SettingName::PauseButton, false, CombinationsOfBothActions},
    {SettingName::CycleButton, SettingName::PauseButton, false, CombinationInsideTheOther},
    {SettingName::ClockKey, SettingName::CycleKey, false, ClockKeyTakenLater},
    {SettingName::ClockButton, SettingName::CycleButton, false, ClockCombinationTakenLater},
    {SettingName::ShowClock, SettingName::ClockKey, false, ClockShownOrHidden},
    {SettingName::ClockX, SettingName::TextX, false, ClockOverTheNotices},
    {SettingName::SoundSet, SettingName::CycleSound, false, SoundsWithTheirSet},
    {SettingName::NightLength, SettingName::DayLength, false, DaysAndNights},
};

}  // namespace

void LintInteractionsAtLine(LintReport& report, const InteractionFacts& facts) {
  for (const Interaction& rule : kInteractions) {
    if (rule.atLine && rule.setting == facts.effect->setting) rule.check(report, facts);
  }
}

void LintInteractionsAfterFile(LintReport& report, const InteractionFacts& facts) {
  for (const Interaction& rule : kInteractions) {
    if (!rule.atLine) rule.check(report, facts);
  }
}

}  // namespace hourvane
