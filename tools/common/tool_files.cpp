#include "tools/common/tool_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

#include "host/ascii_text.h"
#include "tools/common/tool_files_system.h"
#include "tools/common/tool_text.h"

namespace hourvane {

namespace {

// The names Windows opens as devices, in any folder and with any extension.
constexpr std::string_view kDeviceNames[] = {
    "CON",         "PRN",         "AUX",         "NUL",         "CONIN$",      "CONOUT$",
    "COM1",        "COM2",        "COM3",        "COM4",        "COM5",        "COM6",
    "COM7",        "COM8",        "COM9",        "LPT1",        "LPT2",        "LPT3",
    "LPT4",        "LPT5",        "LPT6",        "LPT7",        "LPT8",        "LPT9",
    "COM\xC2\xB9", "COM\xC2\xB2", "COM\xC2\xB3", "LPT\xC2\xB9", "LPT\xC2\xB2", "LPT\xC2\xB3"};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// "nul.ini", "Com1 .txt", "CON:" all open the device: Windows looks at the
// name up to its first dot or colon, less trailing blanks.
bool IsDeviceName(std::string_view part) {
  std::string_view base = part.substr(0, part.find_first_of(".:"));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (std::string_view device : kDeviceNames) {
    if (SameIgnoringCase(base, device)) return true;
  }
  return false;
}

bool IsDevicePath(const std::string& path) {
  std::string slashes = path;
  for (char& c : slashes) c = c == '/' ? '\\' : c;
  const std::string_view p = slashes;
  const auto startsWith = [&](std::string_view prefix) {
    return p.size() >= prefix.size() && SameIgnoringCase(p.substr(0, prefix.size()), prefix);
  };
  return startsWith("\\\\.\\") || startsWith("\\\\?\\GLOBALROOT") || startsWith("\\??\\");
}

constexpr char kLinkLoop[] = "cannot be read: a loop of symbolic links";
constexpr char kNotRegular[] =
    "is not a regular file (a device or a pipe, which can be read for ever): refused";
constexpr char kPictureOnLink[] =
    "is a symbolic link: refused (name the file it points to, or another name)";
constexpr char kPictureOnNotRegular[] =
    "is not a regular file (a device or a pipe): refused, the picture replaces only a file";

// What Windows cannot hold in a name it makes: the characters it keeps for
// itself (a colon only after a drive letter, before a separator), control
// characters, and a part ending in a dot or a space, which it drops (so
// "a.svg." would make "a.svg"). A long-path prefix (\\?\) is Windows' own,
// not a name.
std::optional<std::string> NotAWindowsName(const std::string& path) {
  std::string_view p = path;
  if (p.size() >= 4 && IsSeparator(p[0]) && IsSeparator(p[1]) && p[2] == '?' && IsSeparator(p[3])) {
    p.remove_prefix(4);
  }
  // "C:\\..." names a drive; "C:pic.svg" (the drive's own folder) is left
  // out, so that a name means the same file on both builds.
  const bool drive = p.size() >= 2 && p[1] == ':' && LowerAscii(p[0]) >= 'a' &&
                     LowerAscii(p[0]) <= 'z' && (p.size() == 2 || IsSeparator(p[2]));
  for (std::size_t i = drive ? 2 : 0; i < p.size(); ++i) {
    const auto byte = static_cast<unsigned char>(p[i]);
    if (byte < 0x20) {
      return fmt::format(
          "holds a control character (byte {:#04x}), which Windows keeps out of names: refused",
          byte);
    }
    if (std::string_view("<>:\"|?*").find(p[i]) != std::string_view::npos) {
      return fmt::format("holds '{}', which Windows keeps out of names: refused", p[i]);
    }
    const bool partEnds = i + 1 == p.size() || IsSeparator(p[i + 1]);
    if (partEnds && (p[i] == '.' || p[i] == ' ')) {
      const std::size_t start = p.find_last_of("/\\", i) + 1;  // npos + 1 is 0
      const std::string_view part = p.substr(start, i + 1 - start);
      if (part != "." && part != "..") {
        return std::string(
            "has a part ending in a dot or a space, which Windows drops from a name (the "
            "picture would go to another file): refused");
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RefusedName(const std::string& path) {
  if (IsDevicePath(path)) return std::string("is a device path, not a file: refused");
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view part = std::string_view(path).substr(start, end - start);
    if (part.size() > kLongestNamePart) {
      return fmt::format("has a part longer than {} bytes: the name is too long", kLongestNamePart);
    }
    if (end == path.size() && IsDeviceName(part)) {
      return std::string(
          "is a name Windows keeps for a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any "
          "extension, in any folder): refused");
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> NotASettingsFile(const std::string& path) {
  if (auto why = RefusedName(path)) return why;
  const NameHolds opens = WhatTheNameOpens(path);
  if (opens == NameHolds::NotARegularFile) return std::string(kNotRegular);
  if (opens == NameHolds::LinkLoop) return std::string(kLinkLoop);
  std::error_code error;
  const auto status = std::filesystem::status(PathFromUtf8(path), error);
  if (IsLinkLoopError(error.default_error_condition().value())) return std::string(kLinkLoop);
  if (error || !std::filesystem::exists(status)) return std::nullopt;  // opening it will say why
  if (std::filesystem::is_directory(status)) return std::string("is a folder, not a settings file");
  if (!std::filesystem::is_regular_file(status)) return std::string(kNotRegular);
  return std::nullopt;
}

std::optional<std::string> NotAPictureTarget(const std::string& path) {
  if (auto why = RefusedName(path)) return why;
  if (auto why = NotAWindowsName(path)) return why;
  const NameHolds holds = WhatTheNameHolds(path);
  if (holds == NameHolds::Link || holds == NameHolds::LinkLoop) return std::string(kPictureOnLink);
  if (holds == NameHolds::NotARegularFile) return std::string(kPictureOnNotRegular);
  std::error_code error;
  const std::filesystem::path target = PathFromUtf8(path);
  const auto status = std::filesystem::symlink_status(target, error);
  if (error || !std::filesystem::exists(status)) {
    // A new file: its folder must be there, or the session would run for
    // nothing and only then fail.
    const std::filesystem::path folder = target.parent_path();
    std::error_code folderError;
    if (!folder.empty() && !std::filesystem::is_directory(folder, folderError)) {
      return std::filesystem::exists(folder, folderError)
                 ? std::string("what should be its folder is a file")
                 : fmt::format("{}, its folder is not there", SystemReason(ENOENT));
    }
    return std::nullopt;  // writing says why, if it fails
  }
  if (std::filesystem::is_symlink(status)) return std::string(kPictureOnLink);
  if (std::filesystem::is_directory(status)) return std::string("is a folder");
  if (!std::filesystem::is_regular_file(status)) return std::string(kPictureOnNotRegular);
  return std::nullopt;
}

namespace {

// Sixteen hex digits no one can foresee, for the names of work files.
std::string UnforeseeableName() {
  std::uint64_t bits = 0;
  try {
    std::random_device device;
    bits = (std::uint64_t{device()} << 32) ^ device();
  } catch (...) {
    // No source of randomness: the clock alone, which the exclusive create
    // still keeps from harm.
  }
  bits ^= static_cast<std::uint64_t>(
              std::chrono::high_resolution_clock::now().time_since_epoch().count()) *
          0x9E3779B97F4A7C15ull;
  return fmt::format("{:016x}", bits);
}

}  // namespace

std::filesystem::path WorkFileBeside(const std::filesystem::path& target, std::string_view ending) {
  const std::string added = fmt::format(".{}{}", UnforeseeableName(), ending);
  const std::u8string own = target.filename().u8string();
  std::size_t keep =
      std::min(own.size(), kLongestNamePart - std::min(kLongestNamePart, added.size()));
  // Not inside a character: Windows would turn the broken one into another.
  while (keep > 0 && keep < own.size() && (static_cast<unsigned char>(own[keep]) & 0xC0) == 0x80)
    --keep;
  return target.parent_path() /
         std::filesystem::path(own.substr(0, keep) + std::u8string(added.begin(), added.end()));
}

}  // namespace hourvane
