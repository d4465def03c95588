// Files the simulated game holds in memory, for native runs that load many
// settings files in a row (the fuzzer): opening a name served here reads its
// bytes instead of the disk, through the same seam the plug-in's loader and
// `hourvane check` open by. The bytes are not copied and must stay valid
// while the name is served.
#pragma once

#include <string_view>

namespace hourvane {

// Serves `bytes` under `name`, replacing what that name served before.
void SimServeFileFromMemory(std::string_view name, std::string_view bytes);
// Every name opens from the disk again.
void SimForgetMemoryFiles();
// Another program holds the file at `name` open without sharing (an editor,
// a backup or sync tool), or lets it go: while held, opening it fails as a
// sharing violation does on the game's system, and its stamp still reads.
void SimHoldFileOpen(std::string_view name, bool held);

}  // namespace hourvane
