/*
 * Reports a changed settings file only once two looks in a row find the same stamp.
 */
#include "controller/settings_watch.h"

#include "host/tick_counter.h"

namespace hourvane {

void StartWatch(SettingsWatch& watch, const char* path, bool reloadOnSave) {
  watch = SettingsWatch{};
  watch.path = path;
  if (!reloadOnSave) return;
  watch.watching = true;
  watch.read = watch.looked = ReadFileStamp(path);
  watch.lookedAt = ReadTickCount();
}

bool LookForASettledSave(SettingsWatch& watch) {
  const std::uint32_t now = ReadTickCount();
  if (static_cast<std::uint32_t>(now - watch.lookedAt) < kSettingsLookMs) return false;
  const FileStamp seen = ReadFileStamp(watch.path);
  // With A read, the first look that finds B only stores it; the next that finds B again returns
  // true.
  const bool settled = seen.exists && seen != watch.read && seen == watch.looked;
  watch.looked = seen;
  watch.lookedAt = now;
  return settled;
}

}  // namespace hourvane
