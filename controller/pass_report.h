// What a frame pass writes into its report as it goes: each action from
// its start, what it made, the pause calls, what the pass drew, and the
// game's answer on missions (asked at most once a pass).
#pragma once

#include "controller/cycle_controller.h"
#include "host/host_natives.h"
#include "host/tick_counter.h"

namespace hourvane {

// A pause call of the pass, noted in the report; returns its index.
PassIndex CallPause(FramePassReport& report, bool pause);

// An action begins: it is in the report from now on.
PassIndex BeginAction(FramePassReport& report, ControllerAction action, const TimePreset& preset,
                      Trigger trigger);

// Announces the action and notes in the report what it made: its sound,
// log line and notice.
void Announce(CycleController& c, FramePassReport& report, PassIndex index);

// An action that is only announced.
PassIndex Act(CycleController& c, FramePassReport& report, ControllerAction action,
              const TimePreset& preset, Trigger trigger);

// Whether a mission owns the clock: asked of the game at most once a pass
// (the report keeps the answer), and only by a step that would act on the
// clock. Never asked when the player wants us to act during missions too.
inline bool MissionRuns(const CycleController& c, FramePassReport& report) {
  if (c.settings.actDuringMissions) return false;
  if (!report.missionAsked) {
    report.missionAsked = true;
    report.missionRunning = GetMissionFlag();
  }
  return report.missionRunning;
}

// What the pass drew, in the report.
inline void NoteDrawn(TextDrawnByPass& drawn, bool drew, const char* text,
                      std::uint64_t announcement = 0) {
  if (!drew) return;
  drawn = {true, ReadTickCount(), text, announcement};
}

// What a pass noted of the clock, cleared (its toggles stay, unread).
inline void ClearClockReport(ClockReport& clock) {
  clock.press = {};
  clock.noted = false;
  clock.toggleCount = 0;
  clock.togglesNotKept = 0;
  clock.drawn = {};
  clock.hourShared = false;
  clock.glideFrames = 0;
}

// A new pass's report: what the last one held in its arrays stays, unread.
inline void BeginReport(FramePassReport& report) {
  report.startedAt = ReadTickCount();
  for (PressOutcome& press : report.presses) press = {};
  report.padRead = report.keyboardInUse = report.missionAsked = report.missionRunning = false;
  report.pauseHeld = kNone;
  report.pace = {};
  // Each cleared on its own: copied from the other, just cleared, the copy
  // would wait on those stores.
  report.banner = {};
  report.notice = {};
  // Most passes note nothing of the clock: one test.
  if (report.clock.noted) ClearClockReport(report.clock);
  report.over = false;
  report.actionCount = report.glideCount = report.pauseCallCount = 0;
  report.soundCount = report.logLineCount = report.noticeCount = 0;
}

}  // namespace hourvane
