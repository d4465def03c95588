// The files the tools read and write, alike on Linux and Windows: names that
// open devices, handles that are not disk files, new files made so that no one
// can aim them elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hourvane {

// The longest a part of a path may be, in bytes (Linux counts bytes, Windows
// UTF-16 units, which are never more than the UTF-8 bytes).
inline constexpr std::size_t kLongestNamePart = 255;

// Why `path` is refused by its name alone, on every build (the files are for
// Windows, where these names open devices, and both builds must say the
// same): a name Windows keeps for a device as the last part (CON, nul.ini,
// Com1.txt), a device path (\\.\..., \\?\GLOBALROOT...), a part of the path
// longer than a file name may be. Nothing when the name may be tried.
std::optional<std::string> RefusedName(const std::string& path);

// Why `path` cannot be a settings file (a refused name, a folder, a device
// or a pipe; on Windows any handle that is not a disk file), or nothing when
// it can be tried: a regular file, or nothing there at all.
std::optional<std::string> NotASettingsFile(const std::string& path);

// Why the picture may not be written to `path`, or nothing when it may: a
// name Windows could not make as it is named is refused on every build; it
// replaces only a regular file, or makes a new one (a link, on Windows a
// reparse point too, a folder, a device, a pipe or a socket is refused).
std::optional<std::string> NotAPictureTarget(const std::string& path);

// The error number of a write to the output that has just failed: errno, but
// a pipe whose reader has gone is EPIPE on every build (Windows' runtime may
// give EINVAL for it).
int FailedOutputError();

// A work file beside `target`, to take its place when whole: the target's
// own name, then a dot, sixteen hex digits no one can foresee and `ending`.
// The target's name is cut, on a whole character, where the work file's name
// would pass the longest a name may be: a target of a name that long is
// written all the same.
std::filesystem::path WorkFileBeside(const std::filesystem::path& target, std::string_view ending);

// Makes `path` as a new file (never one that is there already, nor through a
// link) and writes `bytes` to it. Returns 0, or the error number.
int WriteNewFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace hourvane
