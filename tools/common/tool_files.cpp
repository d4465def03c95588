#include "tools/common/tool_files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <random>

#include "host/ascii_text.h"
#include "tools/common/tool_text.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#endif

namespace hourvane {

namespace {

constexpr std::size_t kLongestNamePart = 255;  // bytes; Windows counts UTF-16 units, Linux bytes

// The names Windows opens as devices, in any folder and with any extension.
constexpr std::string_view kDeviceNames[] = {
    "CON",  "PRN",  "AUX",  "NUL",  "CONIN$", "CONOUT$", "COM1", "COM2", "COM3", "COM4",  "COM5",  "COM6",
    "COM7", "COM8", "COM9", "LPT1", "LPT2",   "LPT3",    "LPT4", "LPT5", "LPT6", "LPT7",  "LPT8",  "LPT9",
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

#ifdef _WIN32
// What a name opens: a disk file (or a folder); something else (a console, a
// printer port, a pipe, a character device); a loop of links; or nothing
// that can be opened to ask, left to the reader, which says why.
enum class Opens { DiskFile, OtherThanADiskFile, LinkLoop, Unknown };

Opens WhatItOpens(const std::string& path) {
  const std::wstring wide = PathFromUtf8(path).wstring();
  const HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_CANT_RESOLVE_FILENAME ? Opens::LinkLoop : Opens::Unknown;
  }
  const DWORD type = GetFileType(handle);
  CloseHandle(handle);
  return type == FILE_TYPE_DISK ? Opens::DiskFile : Opens::OtherThanADiskFile;
}
#endif

constexpr char kLinkLoop[] = "cannot be read: a loop of symbolic links";
constexpr char kNotRegular[] = "is not a regular file (a device or a pipe, which can be read for ever): refused";

}  // namespace

std::optional<std::string> RefusedName(const std::string& path) {
  if (IsDevicePath(path)) return std::string("is a device path, not a file: refused");
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view part = std::string_view(path).substr(start, end - start);
    if (part.size() > kLongestNamePart) {
      return "has a part longer than " + std::to_string(kLongestNamePart) + " bytes: the name is too long";
    }
    if (end == path.size() && IsDeviceName(part)) {
      return std::string("is a name Windows keeps for a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any "
                         "extension, in any folder): refused");
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> NotASettingsFile(const std::string& path) {
  if (auto why = RefusedName(path)) return why;
#ifdef _WIN32
  const Opens opens = WhatItOpens(path);
  if (opens == Opens::OtherThanADiskFile) return std::string(kNotRegular);
  if (opens == Opens::LinkLoop) return std::string(kLinkLoop);
#endif
  std::error_code error;
  const auto status = std::filesystem::status(PathFromUtf8(path), error);
#ifdef ELOOP
  if (error.default_error_condition().value() == ELOOP) return std::string(kLinkLoop);
#endif
  if (error || !std::filesystem::exists(status)) return std::nullopt;  // opening it will say why
  if (std::filesystem::is_directory(status)) return std::string("is a folder, not a settings file");
  if (!std::filesystem::is_regular_file(status)) return std::string(kNotRegular);
  return std::nullopt;
}

std::optional<std::string> NotAPictureTarget(const std::string& path) {
  if (auto why = RefusedName(path)) return why;
#ifdef _WIN32
  if (WhatItOpens(path) == Opens::OtherThanADiskFile) {
    return std::string("is not a regular file (a device or a pipe): refused, the picture replaces only a file");
  }
#endif
  std::error_code error;
  const std::filesystem::path target = PathFromUtf8(path);
  const auto status = std::filesystem::symlink_status(target, error);
  if (error || !std::filesystem::exists(status)) {
    // A new file: its folder must be there, or the session would run for
    // nothing and only then fail.
    const std::filesystem::path folder = target.parent_path();
    std::error_code folderError;
    if (!folder.empty() && !std::filesystem::is_directory(folder, folderError)) {
      return std::filesystem::exists(folder, folderError) ? std::string("what should be its folder is a file")
                                                          : SystemReason(ENOENT) + ", its folder is not there";
    }
    return std::nullopt;  // writing says why, if it fails
  }
  if (std::filesystem::is_symlink(status)) {
    return std::string("is a symbolic link: refused (name the file it points to, or another name)");
  }
  if (std::filesystem::is_directory(status)) return std::string("is a folder");
  if (!std::filesystem::is_regular_file(status)) {
    return std::string("is not a regular file (a device or a pipe): refused, the picture replaces only a file");
  }
  return std::nullopt;
}

std::string UnforeseeableName() {
  std::uint64_t bits = 0;
  try {
    std::random_device device;
    bits = (std::uint64_t{device()} << 32) ^ device();
  } catch (...) {
    // No source of randomness: the clock alone, which the exclusive create
    // still keeps from harm.
  }
  bits ^= static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()) *
          0x9E3779B97F4A7C15ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
  return text;
}

#ifdef _WIN32

int WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  // _O_EXCL is CREATE_NEW: a name that is taken, a link included, fails.
  const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return errno;
  int error = 0;
  while (!bytes.empty() && error == 0) {
    const auto chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 20));
    const int written = _write(fd, bytes.data(), chunk);
    if (written <= 0) {
      error = written < 0 ? errno : ENOSPC;
    } else {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  if (_close(fd) != 0 && error == 0) error = errno;
  if (error != 0) _wunlink(path.c_str());
  return error;
}

int MakeWorkFolder(std::filesystem::path& folder) {
  std::error_code error;
  const auto base = std::filesystem::temp_directory_path(error);
  if (error) return error.default_error_condition().value();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = base / ("hourvane-simulate-" + UnforeseeableName());
    if (_wmkdir(candidate.c_str()) == 0) {
      folder = candidate;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

namespace {
wchar_t gInterruptFile[MAX_PATH * 4];
wchar_t gInterruptFolder[MAX_PATH * 4];
volatile LONG gInterruptArmed = 0;

BOOL WINAPI RemoveWorkOnInterrupt(DWORD) {
  if (InterlockedExchange(&gInterruptArmed, 0) != 0) {
    DeleteFileW(gInterruptFile);
    RemoveDirectoryW(gInterruptFolder);
  }
  return FALSE;  // and the process ends as it would have
}
}  // namespace

void RemoveOnInterrupt(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const std::wstring f = file.wstring(), d = folder.wstring();
  if (f.size() >= std::size(gInterruptFile) || d.size() >= std::size(gInterruptFolder)) return;
  std::wcscpy(gInterruptFile, f.c_str());
  std::wcscpy(gInterruptFolder, d.c_str());
  InterlockedExchange(&gInterruptArmed, 1);
  SetConsoleCtrlHandler(RemoveWorkOnInterrupt, TRUE);
}

void ClearRemoveOnInterrupt() {
  InterlockedExchange(&gInterruptArmed, 0);
  SetConsoleCtrlHandler(RemoveWorkOnInterrupt, FALSE);
}

#else

int WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  // O_EXCL never opens a name that is taken, a link included.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = 0;
  while (!bytes.empty() && error == 0) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? errno : ENOSPC;
    } else {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(path.c_str());
  return error;
}

int MakeWorkFolder(std::filesystem::path& folder) {
  std::error_code error;
  const auto base = std::filesystem::temp_directory_path(error);
  if (error) return error.default_error_condition().value();
  // mkdtemp: a random name, made exclusively, readable by the user alone.
  std::string name = (base / "hourvane-simulate-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) return errno;
  folder = name;
  return 0;
}

namespace {
char gInterruptFile[4096];
char gInterruptFolder[4096];
volatile std::sig_atomic_t gInterruptArmed = 0;
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gEarlier[std::size(kInterrupts)];

// Only calls that are safe in a signal handler: unlink, rmdir, and the
// signal raised again with its default action.
void RemoveWorkOnInterrupt(int signal) {
  if (gInterruptArmed != 0) {
    gInterruptArmed = 0;
    ::unlink(gInterruptFile);
    ::rmdir(gInterruptFolder);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}
}  // namespace

void RemoveOnInterrupt(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const std::string f = file.string(), d = folder.string();
  if (f.size() >= sizeof gInterruptFile || d.size() >= sizeof gInterruptFolder) return;
  std::memcpy(gInterruptFile, f.c_str(), f.size() + 1);
  std::memcpy(gInterruptFolder, d.c_str(), d.size() + 1);
  gInterruptArmed = 1;
  for (std::size_t i = 0; i < std::size(kInterrupts); ++i) {
    struct sigaction action {};
    action.sa_handler = RemoveWorkOnInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int other : kInterrupts) sigaddset(&action.sa_mask, other);
    sigaction(kInterrupts[i], nullptr, &gEarlier[i]);
    // A signal ignored when we started (nohup) stays ignored.
    if (gEarlier[i].sa_handler != SIG_IGN) sigaction(kInterrupts[i], &action, nullptr);
  }
}

void ClearRemoveOnInterrupt() {
  gInterruptArmed = 0;
  for (std::size_t i = 0; i < std::size(kInterrupts); ++i) sigaction(kInterrupts[i], &gEarlier[i], nullptr);
}

#endif

int FailedOutputError() {
  const int error = errno;
#ifdef _WIN32
  const DWORD system = GetLastError();
  if (system == ERROR_NO_DATA || system == ERROR_BROKEN_PIPE || system == ERROR_PIPE_NOT_CONNECTED) return EPIPE;
#endif
  return error;
}

}  // namespace hourvane
