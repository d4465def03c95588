/*
 * Turns times, pad combinations and error numbers into words for messages, and reads lengths of
 * time back out of text. One reader takes a length apart and gives one of three answers;
 * ParseDuration and IsDurationPastReading each run it afresh and keep one side of that answer. A
 * caller that gets no value from the first can ask the second whether the text was malformed or
 * merely too long.
 */
#include "tools/common/tool_text.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "settings/button_names.h"
#include "settings/key_names.h"
#include "tools/common/tool_files_system.h"

namespace hourvane {

std::string RealMinutes(std::uint64_t ms) {
  std::string minutes = fmt::format("{:.1f}", static_cast<double>(ms) / 60000.0);
  // Rounding to a tenth comes first: 6000480 ms is 100.008 minutes, which becomes "100.0" and then
  // "100".
  if (minutes.ends_with(".0")) minutes.resize(minutes.size() - 2);
  return minutes;
}

// The padding to three digits keeps 12005 ms as "12.005 s" rather than "12.5 s".
std::string Seconds(std::uint64_t ms) { return fmt::format("{}.{:03} s", ms / 1000, ms % 1000); }

namespace {

enum class DurationRead : std::uint8_t { Ok, Unreadable, TooLong };

// The unit's milliseconds, or 0 for no unit we know.
double UnitScale(std::string_view unit) {
  if (unit == "ms") return 1;
  if (unit == "s") return 1000;
  if (unit == "m" || unit == "min") return 60000;
  if (unit == "h") return 3600000;
  return 0;
}

// A number and its unit. A number too large for a double, or past 10^15 ms
// (some 31 700 years), is a length of the right form that is too long.
DurationRead ReadDuration(std::string_view text, std::uint64_t& ms) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The first test also covers empty text, so front() is reached only when there is a character.
  // Any minus sign is refused, even that of -0s.
  if (end == text.data() || text.front() == '-') return DurationRead::Unreadable;
  const std::string_view number(text.data(), static_cast<std::size_t>(end - text.data()));
  const double scale =
      UnitScale(std::string_view(end, static_cast<std::size_t>(text.data() + text.size() - end)));
  // Checked before the range error, so that 1e999 without a unit is unreadable while 1e999s is too
  // long.
  if (scale == 0) return DurationRead::Unreadable;
  if (error == std::errc::result_out_of_range) {
    // Past a double's range: too large, unless it is too small (a negative
    // exponent, or no digit but 0 before the point).
    const std::size_t exponent = number.find_first_of("eE");
    const bool tiny =
        (exponent != std::string_view::npos && number.substr(exponent + 1).starts_with('-')) ||
        number.substr(0, number.find_first_of(".eE")).find_first_not_of('0') ==
            std::string_view::npos;
    if (tiny) {
      ms = 0;
      return DurationRead::Ok;
    }
    return DurationRead::TooLong;
  }
  // from_chars also reads "nan" and "inf": NaN fails value >= 0 and is refused here, infinity is
  // caught by the next line.
  if (error != std::errc{} || !(value >= 0)) return DurationRead::Unreadable;
  if (!std::isfinite(value) || value * scale > 1e15) return DurationRead::TooLong;
  // The bound above keeps the product within llround's range. Since 0.4ms rounds to 0, a zero
  // result does not mean that the text said zero.
  ms = static_cast<std::uint64_t>(std::llround(value * scale));
  return DurationRead::Ok;
}

}  // namespace

std::optional<std::uint64_t> ParseDuration(std::string_view text) {
  std::uint64_t ms = 0;
  if (ReadDuration(text, ms) != DurationRead::Ok) return std::nullopt;
  return ms;
}

bool IsDurationPastReading(std::string_view text) {
  std::uint64_t ms = 0;
  return ReadDuration(text, ms) == DurationRead::TooLong;
}

std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative; the cast lets a UTF-8 "é" come
    // out as \xC3\xA9.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F || byte >= 0x80) {
      fmt::format_to(std::back_inserter(out), "\\x{:02X}", byte);
    } else {
      out += c;
    }
  }
  return out;
}

std::string SystemReason(int error) {
  // The C libraries of the two builds word some errors differently.
  if (IsLinkLoopError(error)) return "a loop of symbolic links";
  switch (error) {
    case ENOENT: return "no such file or folder";
    case EACCES: return "permission denied";
    case EISDIR: return "is a folder";
    case ENOSPC: return "no space left on the device";
    case EPIPE: return "the reader closed the pipe";
    case EROFS: return "read-only file system";
    case ENAMETOOLONG: return "the name is too long";
    case EINVAL: return "invalid argument";
    case ENOTDIR: return "a part of the path is not a folder";
    case EEXIST: return "the name is taken";
    default: return std::strerror(error);
  }
}

std::string ComboProblem(std::string_view text) {
  const ComboReading reading = ReadButtonCombo(text);
  switch (reading.fault) {
    // A reading without a fault may still hold no button, and that is a problem too.
    case ComboFault::None: return reading.combo->count == 0 ? "no button" : "";
    case ComboFault::EmptyName: return "a '+' without a button on one side";
    case ComboFault::UnknownName:
      return fmt::format("'{}' is no pad button", Printable(reading.name));
    case ComboFault::NamedTwice: return fmt::format("'{}' is named twice", reading.name);
    case ComboFault::TooMany: return fmt::format("more than {} buttons", kMaxComboButtons);
  }
  return {};
}

}  // namespace hourvane
