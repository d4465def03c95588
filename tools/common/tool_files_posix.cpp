// tool_files on Linux: POSIX calls.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "tools/common/tool_files.h"
#include "tools/common/tool_files_system.h"

namespace hourvane {

// std::filesystem tells links, loops, pipes, devices and sockets itself.
NameHolds WhatTheNameHolds(const std::string&) { return NameHolds::AsTheFileSystemSays; }
NameHolds WhatTheNameOpens(const std::string&) { return NameHolds::AsTheFileSystemSays; }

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

int FailedOutputError() { return errno; }

bool IsLinkLoopError(int error) { return error == ELOOP; }

}  // namespace hourvane
