// The keys a player may give CycleKey and PauseKey: names, read in any case,
// or virtual-key codes 1 to 254 in decimal or hexadecimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/key_state.h"

namespace hourvane {

// Room for the longest name, "PageDown", and for "Key 254".
inline constexpr std::size_t kKeyNameCapacity = 12;

// The codes a key may have: the key table's slots but the first.
inline constexpr std::uint32_t kLastKeyCode = kKeyStateSlots - 1;

struct NamedKey {
  const char* name;
  std::uint32_t code;
};
// Names that are not a letter, a digit or a numbered family.
inline constexpr NamedKey kNamedKeys[] = {{"Insert", 0x2D}, {"Delete", 0x2E}, {"Home", 0x24},
                                          {"End", 0x23},    {"PageUp", 0x21}, {"PageDown", 0x22}};
// A numbered family: "F" 1-24 from 0x70, "NumPad" 0-9 from 0x60.
struct KeyFamily {
  const char* prefix;
  std::uint32_t first, last, firstCode;
};
inline constexpr KeyFamily kKeyFamilies[] = {{"F", 1, 24, 0x70}, {"NumPad", 0, 9, 0x60}};

// The keys ParseKeyName takes, as the tools name them to a player.
inline std::string KeyNamesText() {
  std::string text;
  const auto family = [&text](const KeyFamily& f) {
    text.append(f.prefix).append(std::to_string(f.first)).append("-").append(f.prefix);
    text.append(std::to_string(f.last)).append(", ");
  };
  family(kKeyFamilies[0]);
  text += "A-Z, 0-9, ";
  family(kKeyFamilies[1]);
  for (const NamedKey& key : kNamedKeys) text.append(key.name).append(", ");
  return text.append("or a code 1-").append(std::to_string(kLastKeyCode));
}

// The virtual-key code of `text`: a name of the table (see KeyNamesText; in
// any case; a single digit is the digit key), or a code 1-254 written in
// decimal (two digits or more) or as 0x.. . Nothing for anything else.
[[nodiscard]] std::optional<std::uint32_t> ParseKeyName(std::string_view text);

// The key's name as the table writes it ("F5", "NumPad3", "PageUp", "A"), or
// "Key 192" for a code with no name.
void FormatKeyName(std::uint32_t code, char (&out)[kKeyNameCapacity]);

// Keys the game's own controls or a player's typing may use: letters, digits
// and the number pad.
bool IsTypingKey(std::uint32_t code);

}  // namespace hourvane
