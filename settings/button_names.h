// The pad combinations a player may give CycleButton and PauseButton: one to
// three button names joined by "+", read in any case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/pad_controls.h"

namespace hourvane {

inline constexpr std::size_t kMaxComboButtons = 3;

// Buttons held together, in the order the file gives them; none: no
// combination.
struct ButtonCombo {
  std::uint8_t count = 0;
  PadButton buttons[kMaxComboButtons] = {};
  friend bool operator==(const ButtonCombo&, const ButtonCombo&) = default;
};

// The names ParseButtonCombo takes, as the tools name them to a player.
inline std::string ButtonNamesText() {
  std::string text;
  for (const PadButtonEntry& entry : kPadButtons) {
    text += (text.empty() ? "" : ", ") + std::string(entry.name);
  }
  return text;
}

// Room for the longest combination, "Right+Down+Left", and its end.
inline constexpr std::size_t kComboNameCapacity = 20;

// What reading a combination found: the combination, or what keeps the text
// from being one and the name it stands at.
enum class ComboFault { None, EmptyName, UnknownName, NamedTwice, TooMany };
struct ComboReading {
  std::optional<ButtonCombo> combo;
  ComboFault fault = ComboFault::None;
  std::string_view name;  // UnknownName, NamedTwice, TooMany: the name, trimmed
};

// The combination of `text`: names joined by "+", white space around each;
// empty text is no combination. Nothing for an unknown name, a name twice,
// more than three names or an empty part, and the reading says which.
[[nodiscard]] ComboReading ReadButtonCombo(std::string_view text);
[[nodiscard]] inline std::optional<ButtonCombo> ParseButtonCombo(std::string_view text) {
  return ReadButtonCombo(text).combo;
}

// "RB+Left": the names in the table's case, in the combination's order.
void FormatButtonCombo(const ButtonCombo& combo, char (&out)[kComboNameCapacity]);

// Whether two combinations hold the same buttons, in any order.
bool SameButtons(const ButtonCombo& a, const ButtonCombo& b);
// Whether every button of `inner` is one of `outer`, which has more.
bool ButtonsWithin(const ButtonCombo& inner, const ButtonCombo& outer);

}  // namespace hourvane
