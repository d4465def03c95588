// tool_files on Windows: the C runtime's wide calls, what a handle and a
// reparse point say of a name.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "tools/common/tool_files.h"
#include "tools/common/tool_files_system.h"
#include "tools/common/tool_text.h"

namespace hourvane {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kNoSuchDevice = 433;  // ERROR_NO_SUCH_DEVICE, which mingw-w64's headers lack

// Reparse points that stand for no file to read or replace: a socket, and
// the Linux subsystem's pipes and devices.
constexpr DWORD kSpecialFileTags[] = {IO_REPARSE_TAG_AF_UNIX, 0x80000024 /* LX_FIFO */,
                                      0x80000025 /* LX_CHR */, 0x80000026 /* LX_BLK */};

// A name that cannot be opened to ask: a loop of links, or a Unix socket,
// which Wine opens as no device at all; anything else is left to the reader
// or writer, which says why.
NameHolds WhyNotOpened(DWORD error) {
  if (error == ERROR_CANT_RESOLVE_FILENAME) return NameHolds::LinkLoop;
  if (error == kNoSuchDevice) return NameHolds::NotARegularFile;
  return NameHolds::AsTheFileSystemSays;
}

}  // namespace

NameHolds WhatTheNameHolds(const std::string& path) {
  const std::wstring wide = PathFromUtf8(path).wstring();
  // The attributes of a link itself, not of what it points to.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  const HANDLE handle =
      CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return WhyNotOpened(GetLastError());
  const DWORD type = GetFileType(handle);
  FILE_ATTRIBUTE_TAG_INFO tag{};
  const bool tagged =
      GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) != 0;
  CloseHandle(handle);
  if (type != FILE_TYPE_DISK) return NameHolds::NotARegularFile;
  const DWORD seen =
      (attributes != INVALID_FILE_ATTRIBUTES ? attributes : 0) | (tagged ? tag.FileAttributes : 0);
  if ((seen & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return NameHolds::AsTheFileSystemSays;
  const DWORD reparseTag = tagged ? tag.ReparseTag : 0;
  if (std::find(std::begin(kSpecialFileTags), std::end(kSpecialFileTags), reparseTag) !=
      std::end(kSpecialFileTags)) {
    return NameHolds::NotARegularFile;
  }
  // Symbolic links and junctions name another file or folder. Wine marks a
  // folder reached through a Unix link as a reparse point with no tag.
  // Other reparse points (a file kept in the cloud or deduplicated) are files.
  if (reparseTag == 0 || IsReparseTagNameSurrogate(reparseTag)) return NameHolds::Link;
  return NameHolds::AsTheFileSystemSays;
}

NameHolds WhatTheNameOpens(const std::string& path) {
  // A socket cannot be opened through its name, and says what it is only
  // to a look at the name itself.
  const NameHolds itself = WhatTheNameHolds(path);
  if (itself == NameHolds::NotARegularFile || itself == NameHolds::LinkLoop) return itself;
  const std::wstring wide = PathFromUtf8(path).wstring();
  const HANDLE handle = CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return WhyNotOpened(GetLastError());
  // A console, a printer port, a pipe, a character device: no disk file.
  const DWORD type = GetFileType(handle);
  CloseHandle(handle);
  return type == FILE_TYPE_DISK ? NameHolds::AsTheFileSystemSays : NameHolds::NotARegularFile;
}

int WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  // _O_EXCL is CREATE_NEW: a name that is taken, a link included, fails.
  const int fd =
      _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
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

int FailedOutputError() {
  const int error = errno;
  const DWORD system = GetLastError();
  if (system == ERROR_NO_DATA || system == ERROR_BROKEN_PIPE || system == ERROR_PIPE_NOT_CONNECTED)
    return EPIPE;
  return error;
}

bool IsLinkLoopError(int error) {
#ifdef ELOOP
  return error == ELOOP;
#else
  static_cast<void>(error);
  return false;
#endif
}

}  // namespace hourvane
