// tool_files on Linux: POSIX calls, and signals for interrupts.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>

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
  for (std::size_t i = 0; i < std::size(kInterrupts); ++i)
    sigaction(kInterrupts[i], &gEarlier[i], nullptr);
}

int FailedOutputError() { return errno; }

bool IsLinkLoopError(int error) { return error == ELOOP; }

}  // namespace hourvane
