/*
 * Records a pass's pause calls and actions in its report. Each entry goes in at the current count,
 * and its index is that count before it grows. BeginAction must come before Announce, which
 * completes the entry at the index it is given; Act does both.
 */
#include "controller/pass_report.h"

#include <cstring>

#include "controller/announcer.h"

namespace hourvane {

PassIndex CallPause(FramePassReport& report, bool pause) {
  PauseClock(pause ? 1 : 0);
  report.pauseCalls[report.pauseCallCount] = {ReadTickCount(), pause};
  return report.pauseCallCount++;
}

PassIndex BeginAction(FramePassReport& report, ControllerAction action, const TimePreset& preset,
                      Trigger trigger) {
  report.actions[report.actionCount] = {action, preset, trigger, false, 0, kNone,
                                        kNone,  kNone,  kNone,   kNone, 0, 0};
  return report.actionCount++;
}

void Announce(CycleController& c, FramePassReport& report, PassIndex index) {
  ActionTaken& taken = report.actions[index];
  const Announcement told = Announce(c, taken.action, taken.preset, taken.trigger);
  taken.announced = true;
  taken.announcedAt = told.at;
  // Without a sound name, no sound is added and taken.sound stays as BeginAction left it.
  if (told.soundName != nullptr) {
    SoundMade& sound = report.sounds[report.soundCount];
    sound.at = told.at;
    sound.name = MakeSoundName(told.soundName);
    sound.soundSet = MakeSoundName(told.soundSet);
    taken.sound = report.soundCount++;
  }
  report.logLines[report.logLineCount] = {told.logLine};
  taken.logLine = report.logLineCount++;
  NoticeMade& notice = report.notices[report.noticeCount];
  notice.at = told.at;
  notice.announcement = told.logLine;
  // Copied because the controller has one notice slot: a second announcement in the same pass
  // would replace the text there.
  std::memcpy(notice.text, c.notice.text, sizeof notice.text);
  taken.notice = report.noticeCount++;
}

PassIndex Act(CycleController& c, FramePassReport& report, ControllerAction action,
              const TimePreset& preset, Trigger trigger) {
  const PassIndex index = BeginAction(report, action, preset, trigger);
  Announce(c, report, index);
  return index;
}

}  // namespace hourvane
