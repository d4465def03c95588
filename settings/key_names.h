// The keys a player may give CycleKey and PauseKey: names, read in any case,
// or virtual-key codes 1 to 254 in decimal or hexadecimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hourvane {

// Room for the longest name, "PageDown", and for "Key 254".
inline constexpr std::size_t kKeyNameCapacity = 12;

// The keys ParseKeyName takes, as the tools name them to a player.
inline constexpr char kKeyNamesText[] =
    "F1-F24, A-Z, 0-9, NumPad0-NumPad9, Insert, Delete, Home, End, PageUp, PageDown, or a code "
    "1-254";

// The virtual-key code of `text`: a name of the table (see kKeyNamesText; in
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
