// Text helpers shared by the tools: times, keys, quoting, and file names in
// UTF-8, the tools' encoding on every build.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/value_codecs.h"  // ClockText, FloatText, the codecs

namespace hourvane {

// "12.345 s" for a time in milliseconds.
std::string Seconds(std::uint64_t ms);
// "96" or "10.5" for a time in real minutes, to a tenth: whole minutes
// without the tenth (a day at DayLength=100's pace of 4167 is "100").
std::string RealMinutes(std::uint64_t ms);
// Reads "90.4s", "16ms", "2m" or "2min", "6h" as milliseconds; a number
// without its unit is no length.
inline constexpr char kLengthUnits[] = "ms, s, min (or m) or h";
[[nodiscard]] std::optional<std::uint64_t> ParseDuration(std::string_view text);
// Whether `text` is a length of that form too long to read (1e9h, 1e999s):
// a message can then say the limit rather than the form.
[[nodiscard]] bool IsDurationPastReading(std::string_view text);
// Shows a line with its control bytes escaped, for quoting in messages.
std::string Printable(std::string_view text);
// Mods draw lines of text at a scale of 0.35 to 0.6; below this, check and
// simulate warn that the banner and notices cannot be read.
inline constexpr float kSmallestReadableTextScale = 0.3f;

// What keeps `text` from being a pad combination: "'Foo' is no pad button",
// "'RB' is named twice", "more than 3 buttons", "a '+' without a button on
// one side", "no button" (for blank text); empty when it is one.
std::string ComboProblem(std::string_view text);

// A key's name as the plug-in writes it ("F5", "NumPad3", "Key 192").
inline std::string KeyText(std::uint32_t code) { return KeyCodec::Show({code}); }
// A pad combination as the plug-in writes it ("RB+Left").
inline std::string ComboText(const ButtonCombo& combo) { return ComboCodec::Show(combo); }

// The system's reason for an error number, in the same words on every build.
std::string SystemReason(int error);

// A path from a name in UTF-8 (Windows would read a plain std::string in its
// ANSI code page).
inline std::filesystem::path PathFromUtf8(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace hourvane
