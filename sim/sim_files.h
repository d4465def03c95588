// Files as the game's system holds them, for the simulated game: another
// program may hold one open without sharing, and a name may stand for
// another file, read where it is.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace hourvane {

// Another program holds the file at `name` open without sharing (an editor,
// a backup or sync tool), or lets it go: while held, opening it fails as a
// sharing violation does on the game's system, and its stamp still reads.
void SimHoldFileOpen(std::string_view name, bool held);

// From now on `name` opens and reads its stamp as the file `file` (empty: as
// no file at all), or, with nothing, as itself again. simulate names the
// settings file so, and each planned save serves the file it saves.
void SimServeFile(std::string_view name, std::optional<std::string_view> file);
// The file `name` stands for, or nothing when it stands for itself.
const std::string* SimServedFile(std::string_view name);

// Opens the file at `utf8Path` for binary reading through the system's own
// call: the wide one on Windows, plain fopen natively (one file each).
std::FILE* OpenOnTheSystem(const char* utf8Path);

}  // namespace hourvane
