// The shapes every line of time.log must have, written out here on their own
// so that the checks do not take them from the code they check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The printf formats of the lines, each ending in " at %lu" and a line feed.
// {cycle} and {pause} stand for the names of the keys in effect.
inline constexpr std::string_view kLogFormats[] = {
    "Time cycle %s at %d:%02d with {cycle} at %lu\n",
    "Time %s with {pause} at %lu\n",
    "Time auto-cycled to %d:%02d at %lu\n",
    "Invalid time skipped: %s (Hour: %d, Minute: %d) at %lu\n",
    "Invalid time entry skipped: %s at %lu\n",
    "Invalid setting skipped: %s at %lu\n",
    "Time held for a mission with {cycle} at %lu\n",
    "Time held for a mission with {pause} at %lu\n",
    "Settings reloaded at %lu\n",
};

// Whether `line` (one line of the file, CR LF included) is `format` filled
// by printf's rules: %s any text without LF or NUL, %d and %02d a 32-bit
// integer as printf writes it, %lu a 32-bit tick without leading zeros.
bool LineMatchesFormat(std::string_view line, std::string_view format);

// The names the action lines give the keys: F1 and F2 unless configured.
struct LogKeyNames {
  std::string_view cycle = "F1";
  std::string_view pause = "F2";
};

// The tick a well-formed line ends with, or nothing when the line matches no
// format (with `keys` as the names in the action lines).
std::optional<std::uint32_t> WellFormedLineTick(std::string_view line,
                                                const LogKeyNames& keys = {});

// Splits the bytes of time.log after each LF. A last piece without one is
// kept, so a torn line shows up as a line that matches nothing.
std::vector<std::string_view> SplitLogLines(std::string_view bytes);
