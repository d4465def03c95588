#include "log_formats.h"

#include <cinttypes>
#include <cstdio>

namespace {

// The longest run of an optional '-' and digits at the start of `text`.
std::size_t NumberLength(std::string_view text, bool allowSign) {
  std::size_t length = (allowSign && !text.empty() && text[0] == '-') ? 1 : 0;
  const std::size_t signLength = length;
  while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
  return length == signLength ? 0 : length;
}

// Whether `digits` is exactly what printf writes for its own value under
// `conversion` ("%d", "%02d" or "%lu"), with the value in range.
bool PrintedAs(std::string_view digits, std::string_view conversion) {
  if (digits.size() > 12) return false;
  const std::string text(digits);
  char printed[32];
  if (conversion == "%lu") {
    std::uint64_t value = 0;
    if (std::sscanf(text.c_str(), "%" SCNu64, &value) != 1 || value > UINT32_MAX) return false;
    std::snprintf(printed, sizeof printed, "%" PRIu64, value);
  } else {
    std::int64_t value = 0;
    if (std::sscanf(text.c_str(), "%" SCNd64, &value) != 1 || value < INT32_MIN || value > INT32_MAX) return false;
    std::snprintf(printed, sizeof printed, conversion == "%02d" ? "%02" PRId64 : "%" PRId64, value);
  }
  return text == printed;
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
      // Text may hold anything but LF and NUL; try every length, shortest first.
      for (std::size_t take = 0; take <= line.size(); ++take) {
        if (Match(line.substr(take), format.substr(2))) return true;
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

bool LineMatchesFormat(std::string_view line, std::string_view format) { return Match(line, format); }

namespace {

// `format` with {cycle} and {pause} replaced by the key names.
std::string WithKeyNames(std::string_view format, const LogKeyNames& keys) {
  std::string text(format);
  for (const auto& [mark, name] : {std::pair{std::string_view("{cycle}"), keys.cycle},
                                   std::pair{std::string_view("{pause}"), keys.pause}}) {
    if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), name);
  }
  return text;
}

}  // namespace

std::optional<std::uint32_t> WellFormedLineTick(std::string_view line, const LogKeyNames& keys) {
  for (std::string_view pattern : kLogFormats) {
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
