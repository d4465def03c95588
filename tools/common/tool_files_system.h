// What tool_files asks the system itself, where std::filesystem cannot tell:
// one file per platform (tool_files_posix.cpp, tool_files_windows.cpp),
// chosen in CMake.
#pragma once

#include <string>

namespace hourvane {

// What a name holds beyond what std::filesystem says of it. On Linux it says
// it all (links, loops, pipes, devices, sockets); on Windows it sees neither
// reparse points nor handles that are no disk files.
enum class NameHolds { AsTheFileSystemSays, Link, LinkLoop, NotARegularFile };

// The name itself: a link at its end is not followed.
NameHolds WhatTheNameHolds(const std::string& path);

// What opening the name reaches, through links.
NameHolds WhatTheNameOpens(const std::string& path);

// Whether an error number says a loop of symbolic links (Windows' runtime
// may have no number for it).
bool IsLinkLoopError(int error);

}  // namespace hourvane
