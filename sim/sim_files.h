// Files as the game's system holds them, for native runs: another program
// may hold one open without sharing.
#pragma once

#include <string_view>

namespace hourvane {

// Another program holds the file at `name` open without sharing (an editor,
// a backup or sync tool), or lets it go: while held, opening it fails as a
// sharing violation does on the game's system, and its stamp still reads.
void SimHoldFileOpen(std::string_view name, bool held);

}  // namespace hourvane
