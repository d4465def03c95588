#include "log_formats.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The longest run of an optional '-' and digits at the start of `text`.
std::size_t NumberLength(std::string_view text, bool allowSign) {
  std::size_t length = (allowSign && !text.empty() && text[0] == '-') ? 1 : 0;
  const std::size_t signLength = length;
  while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
  return length == signLength ? 0 : length;
}

// Whether `digits` is exactly what printf writes for its own value under
// `conversion` ("%d", "%02d" or "%lu"), with the value in range: no leading
// zeros beyond %02d's one, no "-0", the value within 32 bits.
bool PrintedAs(std::string_view digits, std::string_view conversion) {
  const bool negative = digits.starts_with('-');
  const std::string_view magnitude = digits.substr(negative ? 1 : 0);
  if (magnitude.empty() || magnitude.size() > 10) return false;
  std::uint64_t value = 0;
  for (char c : magnitude) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  const std::size_t width = conversion == "%02d" && !negative ? 2 : 1;  // "-5" under %02d is "-5"
  const std::size_t printedDigits = std::max<std::size_t>(width, std::to_string(value).size());
  if (magnitude.size() != printedDigits || (negative && value == 0)) return false;
  if (conversion == "%lu") return !negative && value <= UINT32_MAX;
  return negative ? value <= 2147483648u : value <= INT32_MAX;
}

std::string_view NumberConversionAt(std::string_view format) {
  for (std::string_view conversion : {"%02d", "%lu", "%d"}) {
    if (format.starts_with(conversion)) return conversion;
  }
  return {};
}

bool Match(std::string_view line, std::string_view format) {
  while (!format.empty()) {
    if (format.starts_with("%s")) {
      // Text may hold anything but LF and NUL; try every length, shortest
      // first, where what follows can begin (every %s is followed by text).
      const std::string_view after = format.substr(2);
      for (std::size_t take = 0; take <= line.size(); ++take) {
        const bool canFollow = after.empty() || after[0] == '%' || after[0] == '\n' ||
                               (take < line.size() && line[take] == after[0]);
        if (canFollow && Match(line.substr(take), after)) return true;
        if (take < line.size() && (line[take] == '\n' || line[take] == '\0')) return false;
      }
      return false;
    }
    if (const std::string_view conversion = NumberConversionAt(format); !conversion.empty()) {
      const std::size_t length = NumberLength(line, conversion != "%lu");
      if (length == 0 || !PrintedAs(line.substr(0, length), conversion)) return false;
      line.remove_prefix(length);
      format.remove_prefix(conversion.size());
      continue;
    }
    if (format[0] == '\n') {
      // Text mode: the line feed reaches the file as CR LF.
      if (!line.starts_with("\r\n")) return false;
      line.remove_prefix(2);
    } else {
      if (line.empty() || line[0] != format[0]) return false;
      line.remove_prefix(1);
    }
    format.remove_prefix(1);
  }
  return line.empty();
}

}  // namespace

bool LineMatchesFormat(std::string_view line, std::string_view format) {
  return Match(line, format);
}

namespace {

// `format` with {cycle} and {pause} replaced by the key names.
std::string WithKeyNames(std::string_view format, const LogKeyNames& keys) {
  std::string text(format);
  for (const auto& [mark, name] : {std::pair{std::string_view("{cycle}"), keys.cycle},
                                   std::pair{std::string_view("{pause}"), keys.pause}}) {
    if (const std::size_t at = text.find(mark); at != std::string::npos)
      text.replace(at, mark.size(), name);
  }
  return text;
}

}  // namespace

std::optional<std::uint32_t> WellFormedLineTick(std::string_view line, const LogKeyNames& keys) {
  for (std::string_view pattern : kLogFormats) {
    // Most lines part from most formats in their first words.
    const std::string_view lead = pattern.substr(0, pattern.find_first_of("%{"));
    if (!line.starts_with(lead)) continue;
    const std::string format = WithKeyNames(pattern, keys);
    if (!Match(line, format)) continue;
    // Every format ends in " at %lu\n": the tick is the last word.
    const std::string_view body = line.substr(0, line.size() - 2);
    const std::string tick(body.substr(body.rfind(' ') + 1));
    return static_cast<std::uint32_t>(std::stoul(tick));
  }
  return std::nullopt;
}

std::vector<std::string_view> SplitLogLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  return lines;
}
