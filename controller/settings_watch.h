// Looking for saves of the settings file (ReloadOnSave): the stamp of the
// file as last read, and as seen at the last look, and when that was.
#pragma once

#include <cstdint>

#include "host/file_stamp.h"

namespace hourvane {

// With ReloadOnSave, the settings file's stamp is looked at no more often.
inline constexpr std::uint32_t kSettingsLookMs = 1000;

struct SettingsWatch {
  const char* path = "";  // outlives the run
  bool watching = false;
  FileStamp read, looked;
  std::uint32_t lookedAt = 0;
};

// Starts watching `path`, just read, when `reloadOnSave`: the read counts as
// a look.
void StartWatch(SettingsWatch& watch, const char* path, bool reloadOnSave);

// At least a second after the last look, looks at the file's stamp again.
// True when a save has stayed the same for one look (an editor's save in
// several writes is read once, whole). A missing file is never read.
bool LookForASettledSave(SettingsWatch& watch);
// The settled save was read: it is not read again until the next save. A
// save that could not be read is not marked, and is tried again at the next
// look.
inline void SaveRead(SettingsWatch& watch) { watch.read = watch.looked; }
// Inline: without ReloadOnSave, a pass spends one test on it.
inline bool SaveSettled(SettingsWatch& watch) {
  return watch.watching && LookForASettledSave(watch);
}

}  // namespace hourvane
