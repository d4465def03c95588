/*
 * Answers native calls against a GameModel and moves that model through frames and real time. A
 * call goes through NativeBegin, one NativePush per argument and NativeFinish, which checks it and
 * then reads or changes the model. Texts take two steps, a call that makes a handle and a display
 * call that queues a draw, and GameRenderFrame turns the queue into history. It should run before
 * GameNextFrame, because drawn texts are stamped with the frame number current at rendering. The
 * mission, camp and death functions change the same clock fields as the natives do, but note it in
 * the game's own records.
 */
#include "sim/game_model.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "host/game_sounds.h"

namespace hourvane {

namespace {

// Only the low 32 bits count, so a slot of 0xFFFFFFFF reads as -1 whatever its high half holds.
std::int32_t Int(std::uint64_t slot) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot));
}
// The bits are reinterpreted, not converted: 0x3F800000 reads as 1.0.
float Float(std::uint64_t slot) { return std::bit_cast<float>(static_cast<std::uint32_t>(slot)); }
const char* Text(std::uint64_t slot) {
  return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot));
}

// Keeps the first fault only: later ones follow from it.
void Fault(GameModel& game, const char* text) {
  if (game.fault.empty()) game.fault = text;
}

// The entry of a call the game can take, or nullptr after noting the fault.
const NativeEntry* Admit(const NativeCallFrame& call, GameModel& game) {
  char text[160];
  const NativeEntry* entry = FindNative(call.hash);
  if (entry == nullptr || !NativeExistsOn(*entry, game.build)) {
    std::snprintf(text, sizeof text, "unknown native 0x%016" PRIX64 " (game build %u)", call.hash,
                  game.build);
    // `fault` is a std::string, so the message is copied out of this local buffer.
    Fault(game, text);
    return nullptr;
  }
  // NativePush goes on counting past the slots it can store, so surplus arguments show up here
  // too.
  if (call.count != entry->argCount) {
    std::snprintf(text, sizeof text,
                  "native 0x%016" PRIX64 " (%s) takes %u arguments, called with %zu", call.hash,
                  entry->name, static_cast<unsigned>(entry->argCount), call.count);
    Fault(game, text);
    return nullptr;
  }
  return entry;
}

void Display(const std::uint64_t* a, GameModel& game, std::uint32_t tick) {
  // A handle of 0x7E47000000000002 gives index 2, which is good only once three texts have been
  // made this frame.
  const std::uint64_t index = a[0] & ~kTextHandleTag;
  if ((a[0] & kTextHandleTag) != kTextHandleTag || index >= game.frameTexts.size()) {
    ++game.badTextHandles;
    return;
  }
  // The style is copied, so a later style call leaves this draw alone; of the text only the
  // pointer is kept.
  game.frameDraws.push_back(
      {tick, Float(a[1]), Float(a[2]), game.frameTexts[index], game.textStyle});
}

void PlaySound(const std::uint64_t* a, GameModel& game, std::uint32_t tick) {
  if (!game.record) return;
  const char* name = Text(a[0]);
  const char* soundSet = Text(a[1]);
  // An unknown pair is recorded too, with `heard` false.
  game.sounds.push_back({tick, name, soundSet, Int(a[2]), IsKnownSound(name, soundSet)});
}

// Whoever sets the time starts the running second afresh.
void SetGameTime(GameModel& game, std::int32_t hour, std::int32_t minute, std::int32_t second) {
  // Stored as given, even out of range; GameAdvanceClock brings the values into range when it next
  // moves the clock by a whole second.
  game.hour = hour;
  game.minute = minute;
  game.second = second;
  game.clockCarry = 0;
}

// The pad: the device in use, and a front-end control held.
std::uint64_t AnswerPad(NativeId id, const std::uint64_t* a, GameModel& game) {
  ++game.padCalls;
  if (id == NativeId::IsUsingKeyboardAndMouse)
    return kHighHalfNoise | (game.usingKeyboardAndMouse ? 1u : 0u);
  // Only the front-end controls are modelled; any other index reads idle.
  const auto control = static_cast<std::uint32_t>(a[1]);
  const bool held = Int(a[0]) == 2 && std::find(game.heldControls.begin(), game.heldControls.end(),
                                                control) != game.heldControls.end();
  if (!held) return kHighHalfNoise;
  // `heldControls` alone decides the answer; this loop only notes which presses it belongs to, one
  // entry for each press on the control.
  for (const HeldControl& pressed : game.pressedControls) {
    if (pressed.control == control && game.record)
      game.padAnswers.push_back({control, pressed.press});
  }
  return kHighHalfNoise | 1u;
}

// The clock's pace: read, or set by the script.
std::uint64_t AnswerPace(NativeId id, const std::uint64_t* a, GameModel& game, std::uint32_t tick) {
  if (id == NativeId::GetMsPerGameMinute) {
    ++game.paceReads;
    return kHighHalfNoise | game.msPerGameMinute;
  }
  game.msPerGameMinute = static_cast<std::uint32_t>(Int(a[0]));
  ++game.paceSets;
  // `true` marks a script's setting. PaceFor adds the game's own to the same list with `false`,
  // which keeps both in the order they happened.
  if (game.record) game.paceSettings.push_back({tick, game.msPerGameMinute, true});
  return 0;
}

}  // namespace

// A frame can be used again without clearing `args`: a call that pushes too few is refused by its
// count, so stale slots are not read.
void NativeBegin(NativeCallFrame& call, std::uint64_t hash) {
  call.hash = hash;
  call.count = 0;
}

void NativePush(NativeCallFrame& call, std::uint64_t value) {
  if (call.count < NativeCallFrame::kMaxArgs) call.args[call.count] = value;
  ++call.count;
}

std::uint64_t* NativeFinish(NativeCallFrame& call, GameModel& game, std::uint32_t tick) {
  // Cleared first, so refused calls, natives without effect and setters all return zero. The
  // returned pointer is into `call` and lasts no longer than it does.
  call.result = 0;
  ++game.nativeCalls;
  const NativeEntry* entry = Admit(call, game);
  if (entry == nullptr) return &call.result;
  if (!NativeWorksOn(*entry, game.build)) {
    ++game.noOpCalls;
    return &call.result;
  }
  const std::uint64_t* a = call.args;
  switch (entry->id) {
    // The game leaves the high half of a 32-bit result undefined; it holds
    // noise here, so a reader that takes all 64 bits is caught.
    case NativeId::GetClockHours:
      ++game.hourReads;
      // The cast to 32 bits unsigned comes first because a negative hour widened directly would be
      // sign-extended and overwrite the noise.
      call.result = kHighHalfNoise | static_cast<std::uint32_t>(game.hour);
      break;
    case NativeId::GetClockMinutes:
      ++game.minuteReads;
      call.result = kHighHalfNoise | static_cast<std::uint32_t>(game.minute);
      break;
    case NativeId::SetClockTime:
      SetGameTime(game, Int(a[0]), Int(a[1]), Int(a[2]));
      if (game.record) game.clockSettings.push_back({tick, game.hour, game.minute, game.second});
      break;
    case NativeId::PauseClock:
      game.paused = Int(a[0]) != 0;
      if (game.record) game.pauseSettings.push_back({tick, Int(a[0])});
      break;
    case NativeId::PlaySoundFrontend: PlaySound(a, game, tick); break;
    case NativeId::CreateVarString:
      game.frameTexts.push_back(Text(a[2]));
      // The index is taken after the push, so the first text of a frame has index 0 and its handle
      // is the bare tag.
      call.result = kTextHandleTag | (game.frameTexts.size() - 1);
      break;
    case NativeId::BgDisplayText:
    case NativeId::DisplayText: Display(a, game, tick); break;
    case NativeId::IsUsingKeyboardAndMouse:
    case NativeId::IsDisabledControlPressed: call.result = AnswerPad(entry->id, a, game); break;
    case NativeId::GetMissionFlag:
      ++game.missionFlagCalls;
      call.result = kHighHalfNoise | (game.missionRunning ? 1u : 0u);
      break;
    case NativeId::GetMsPerGameMinute:
    case NativeId::SetMsPerGameMinute: call.result = AnswerPace(entry->id, a, game, tick); break;
    case NativeId::BgSetTextScale:
      game.textStyle.xScale = Float(a[0]);
      game.textStyle.yScale = Float(a[1]);
      break;
    case NativeId::BgSetTextColor:
      game.textStyle.red = Int(a[0]);
      game.textStyle.green = Int(a[1]);
      game.textStyle.blue = Int(a[2]);
      game.textStyle.alpha = Int(a[3]);
      break;
  }
  return &call.result;
}

void GameRenderFrame(GameModel& game) {
  for (const PendingDraw& draw : game.frameDraws) {
    // Read now, not at the call: a buffer freed or reused since shows here.
    if (game.record) {
      // The first `draw.text` copies the characters into a string; the last keeps the address they
      // came from.
      game.texts.push_back(
          {draw.tick, game.frame, draw.x, draw.y, draw.text, draw.style, draw.text});
    } else {
      // Measuring the length still reads the whole buffer, so the text must be valid here even
      // when nothing is recorded.
      game.renderedChars += std::strlen(draw.text);
    }
  }
  game.frameDraws.clear();
}

void GameNextFrame(GameModel& game, std::uint32_t tick) {
  ++game.frame;
  game.frameTexts.clear();
  GameRunOtherScripts(game, tick);
}

void GameSetControl(GameModel& game, std::uint32_t control, bool held, std::uint32_t press) {
  // Erasing first keeps a control in the list at most once. If presses 1 and 2 share a control and
  // 1 lets go, the control reads idle although the entry of press 2 stays.
  std::erase(game.heldControls, control);
  std::erase_if(game.pressedControls,
                [&](const HeldControl& h) { return h.control == control && h.press == press; });
  if (held) {
    game.heldControls.push_back(control);
    game.pressedControls.push_back({control, press});
  }
}

void GameRunOtherScripts(GameModel& game, std::uint32_t tick) {
  if (game.foreignScript) game.textStyle = kForeignTextStyle;
  // The mission that wants its hour sets it again whenever it differs.
  if (game.missionRunning && game.missionHour >= 0 && game.hour != game.missionHour) {
    ++game.missionHourResets;
    SetGameTime(game, game.missionHour, 0, 0);
    GameRecord& held = GameRecordHappening(game, Happening::MissionHoldsHour, tick);
    held.setsTime = true;
    held.hour = game.missionHour;
  }
}

void GameAdvanceClock(GameModel& game, std::uint64_t ms) {
  if (game.paused || game.msPerGameMinute == 0 || ms == 0) return;
  // A game second lasts msPerGameMinute / 60 ms: count in sixtieths.
  const std::uint64_t total = game.clockCarry + ms * 60;
  const std::uint64_t seconds = total / game.msPerGameMinute;
  game.clockCarry = total % game.msPerGameMinute;
  // The carry is already stored, so short steps add up: at a pace of 2000, steps of 10 ms move the
  // clock on the fourth.
  if (seconds == 0) return;
  constexpr std::uint64_t kDay = std::uint64_t{24} * 3600;
  // An hour of -1 wraps to 23, while a minute of 75 is clamped to 59.
  const std::uint64_t now = static_cast<std::uint64_t>(((game.hour % 24) + 24) % 24) * 3600 +
                            static_cast<std::uint64_t>(std::clamp(game.minute, 0, 59)) * 60 +
                            static_cast<std::uint64_t>(std::clamp(game.second, 0, 59));
  const std::uint64_t later = (now + seconds) % kDay;
  game.hour = static_cast<std::int32_t>(later / 3600);
  game.minute = static_cast<std::int32_t>(later / 60 % 60);
  game.second = static_cast<std::int32_t>(later % 60);
}

GameRecord& GameRecordHappening(GameModel& game, Happening what, std::uint32_t tick,
                                std::uint64_t of) {
  static GameRecord unkept;
  // The shared record is reset each time, so nothing written by an earlier caller is left in it.
  // Its id stays 0 and `records` does not advance.
  if (!game.record) return unkept = {};
  // The reference points into a vector that may move when it grows, so finish with it before
  // adding another record.
  return game.happened.emplace_back(GameRecord{++game.records, what, tick, of});
}

namespace {

// The game sets the time, pauses or runs the clock, or sets the pace, and
// its record says so.
void SetTimeFor(GameModel& game, std::int32_t hour, std::int32_t minute, GameRecord& record) {
  SetGameTime(game, hour, minute, 0);
  record.setsTime = true;
  record.hour = hour;
  record.minute = minute;
}
void PauseFor(GameModel& game, bool paused, GameRecord& record) {
  game.paused = paused;
  record.setsPause = true;
  record.paused = paused;
}
void PaceFor(GameModel& game, std::uint32_t msPerGameMinute, std::uint32_t tick,
             GameRecord& record) {
  game.msPerGameMinute = msPerGameMinute;
  if (game.record) game.paceSettings.push_back({tick, msPerGameMinute, false});
  record.pace = msPerGameMinute;
}

}  // namespace

void GameStartMission(GameModel& game, const MissionStart& mission, std::uint32_t tick) {
  game.missionRunning = true;
  game.missionHour = mission.holdHour ? mission.hour : -1;
  // `record` stays valid to the end of the function because the helpers below add nothing to
  // `happened`.
  GameRecord& record = GameRecordHappening(game, Happening::MissionStarts, tick);
  game.missionRecord = record.id;
  record.holdsHour = game.missionHour;
  PauseFor(game, true, record);
  if (mission.pace != 0) PaceFor(game, mission.pace, tick, record);
  SetTimeFor(game, mission.hour, mission.minute, record);
}

void GameEndMission(GameModel& game, std::uint32_t tick) {
  game.missionRunning = false;
  game.missionHour = -1;
  GameRecord& record = GameRecordHappening(game, Happening::MissionEnds, tick, game.missionRecord);
  // The standard pace is set whatever ran before the mission; a pace set earlier by a script is
  // not brought back.
  PaceFor(game, kGameMsPerMinute, tick, record);
  PauseFor(game, false, record);
}

void GameStartCamp(GameModel& game, std::uint32_t tick) {
  GameRecord& record = GameRecordHappening(game, Happening::CampStarts, tick);
  game.campRecord = record.id;
  PaceFor(game, kCampMsPerMinute, tick, record);
}

void GameEndCamp(GameModel& game, std::uint32_t tick) {
  PaceFor(game, kGameMsPerMinute, tick,
          GameRecordHappening(game, Happening::CampEnds, tick, game.campRecord));
}

void GameSetPace(GameModel& game, std::uint32_t msPerGameMinute, std::uint32_t tick) {
  PaceFor(game, msPerGameMinute, tick, GameRecordHappening(game, Happening::PaceSet, tick));
}

void GameDeath(GameModel& game, bool wakeInCamp, std::uint32_t tick) {
  // The pace and the mission fields are left alone, and so is the time unless the player wakes in
  // camp.
  GameRecord& record = GameRecordHappening(game, Happening::Death, tick);
  PauseFor(game, false, record);
  if (wakeInCamp) SetTimeFor(game, 8, 0, record);
}

}  // namespace hourvane
