/*
 * Turns button text into a ButtonCombo and back, and compares combinations as sets. Reading takes
 * one name per pass, looks it up in kPadButtons and stops at the first fault. The comparisons rely
 * on what reading ensures, that no button is in a combination twice.
 */
#include "settings/button_names.h"

#include <cstring>

#include "host/ascii_text.h"
#include "settings/number_forms.h"

namespace hourvane {

using namespace settings_internal;  // the loader's own forms and loop

namespace {

std::optional<PadButton> ButtonNamed(std::string_view name) {
  for (const PadButtonEntry& entry : kPadButtons) {
    if (SameIgnoringCase(name, entry.name)) return entry.button;
  }
  return std::nullopt;
}

bool Holds(const ButtonCombo& combo, PadButton button) {
  for (std::size_t i = 0; i < combo.count; ++i) {
    if (combo.buttons[i] == button) return true;
  }
  return false;
}

}  // namespace

ComboReading ReadButtonCombo(std::string_view text) {
  ButtonCombo combo;
  text = TrimBlanks(text);
  if (text.empty()) return {combo, ComboFault::None, {}};
  for (;;) {
    const std::size_t plus = text.find('+');
    // Without a further "+", plus is npos and substr takes all the remaining text.
    const std::string_view name = TrimBlanks(text.substr(0, plus));
    const auto button = ButtonNamed(name);
    if (!button)
      return {std::nullopt, name.empty() ? ComboFault::EmptyName : ComboFault::UnknownName, name};
    // Tested before the write below, which would otherwise run past buttons; a fourth name gives
    // TooMany even when it repeats an earlier one.
    if (combo.count == kMaxComboButtons) return {std::nullopt, ComboFault::TooMany, name};
    if (Holds(combo, *button)) return {std::nullopt, ComboFault::NamedTwice, name};
    combo.buttons[combo.count++] = *button;
    if (plus == std::string_view::npos) return {combo, ComboFault::None, {}};
    // After "A+" this leaves empty text, so the next pass reports EmptyName.
    text.remove_prefix(plus + 1);
  }
}

void FormatButtonCombo(const ButtonCombo& combo, char (&out)[kComboNameCapacity]) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < combo.count; ++i) {
    const std::string_view name = PadButtonOf(combo.buttons[i]).name;
    if (i > 0) out[at++] = '+';
    std::memcpy(out + at, name.data(), name.size());
    at += name.size();
  }
  out[at] = '\0';
}

bool SameButtons(const ButtonCombo& a, const ButtonCombo& b) {
  if (a.count != b.count) return false;
  for (std::size_t i = 0; i < a.count; ++i) {
    // One direction is enough: with equal counts and no repeats, nothing in b can be left over.
    if (!Holds(b, a.buttons[i])) return false;
  }
  return true;
}

bool ButtonsWithin(const ButtonCombo& inner, const ButtonCombo& outer) {
  // Equal counts are refused, so RB is within RB+Left, but Left+RB is not.
  if (inner.count == 0 || inner.count >= outer.count) return false;
  for (std::size_t i = 0; i < inner.count; ++i) {
    if (!Holds(outer, inner.buttons[i])) return false;
  }
  return true;
}

}  // namespace hourvane
