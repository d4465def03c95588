#include "tools/common/tool_text.h"

#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "settings/key_names.h"

namespace hourvane {

std::string Seconds(std::uint64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu.%03llu s", static_cast<unsigned long long>(ms / 1000),
                static_cast<unsigned long long>(ms % 1000));
  return text;
}

std::string ClockText(std::int32_t hour, std::int32_t minute) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", hour, minute);
  return text;
}

std::optional<std::uint64_t> ParseDuration(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end == text.data() || !(value >= 0) || !std::isfinite(value)) return std::nullopt;
  const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
  double scale = 0;
  if (unit == "ms") {
    scale = 1;
  } else if (unit == "s") {
    scale = 1000;
  } else if (unit == "m" || unit == "min") {
    scale = 60000;
  } else if (unit == "h") {
    scale = 3600000;
  } else {
    return std::nullopt;
  }
  const double ms = value * scale;
  if (ms > 1e15) return std::nullopt;
  return static_cast<std::uint64_t>(std::llround(ms));
}

std::string KeyText(std::uint32_t code) {
  char name[kKeyNameCapacity];
  FormatKeyName(code, name);
  return name;
}

std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F || byte >= 0x80) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::string SystemReason(int error) {
  // The C libraries of the two builds word some errors differently.
  switch (error) {
    case ENOENT: return "no such file or folder";
    case EACCES: return "permission denied";
    case EISDIR: return "is a folder";
    case ENOSPC: return "no space left on the device";
    case EPIPE: return "the reader closed the pipe";
    case EROFS: return "read-only file system";
    case ENAMETOOLONG: return "the name is too long";
    case EINVAL: return "invalid argument";
#ifdef ELOOP
    case ELOOP: return "a loop of symbolic links";
#endif
    case ENOTDIR: return "a part of the path is not a folder";
    case EEXIST: return "the name is taken";
    default: return std::strerror(error);
  }
}

}  // namespace hourvane
