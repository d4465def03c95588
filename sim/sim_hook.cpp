#include "sim/sim_hook.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <filesystem>
#include <string>

#include "host/file_stamp.h"
#include "host/tick_counter.h"

namespace hourvane {

namespace {

struct SimStop {};    // thrown from scriptWait when the run's time is up
struct GameFault {};  // thrown from nativeCall when the game cannot take the call

struct Simulation {
  SimConfig config;
  std::uint64_t elapsed = 0;
  std::uint64_t runEnd = 0;
  bool scriptRunning = false;
  ModuleHandle module = nullptr;
  ScriptFunction script = nullptr;
  KeyboardCallback keyboard = nullptr;
  std::vector<SimKeyEvent> pendingKeys;  // sorted by time, stable
  std::size_t nextKey = 0;
  std::vector<SimPadEvent> pendingPad;  // sorted by time, stable
  std::size_t nextPad = 0;
  std::vector<SimGameEvent> pendingGame;  // sorted by time, stable
  std::size_t nextGame = 0;
  std::uint64_t restarts = 0;
  // Where a load takes the simulation back to: the script is abandoned
  // mid-wait, as the hook deletes its fiber, and started again.
  std::jmp_buf restartPoint;
  std::vector<std::pair<std::string, std::uint64_t>> saves;  // path, write time
  std::uint64_t saveCount = 0;
  std::uint64_t fileStampReads = 0;
  std::vector<HostCall> calls;
  GameModel game;
  NativeCallFrame native;
  std::function<void(std::uint32_t)> waitObserver;
  std::function<void()> deletedObserver;
  std::function<void(std::uint32_t)> resumeObserver;
  bool scriptGone = false;  // its fiber was deleted mid-pass: its calls reach nothing
};

// The tick as the plug-in reads it, published on every move of time so that
// reading it from another thread is not a data race.
std::atomic<std::uint32_t> g_publishedTick{0};

Simulation& Sim() {
  static Simulation sim;
  return sim;
}

std::uint32_t TickAt(std::uint64_t elapsed) {
  return Sim().config.startTick + static_cast<std::uint32_t>(elapsed);
}

void Record(HostCallKind kind, std::uint64_t value, std::int32_t detail = 0) {
  Simulation& sim = Sim();
  if (sim.config.record)
    sim.calls.push_back({TickAt(sim.elapsed), sim.elapsed, kind, value, detail});
}

void SetElapsed(std::uint64_t elapsed) {
  Simulation& sim = Sim();
  if (elapsed > sim.elapsed) GameAdvanceClock(sim.game, elapsed - sim.elapsed);
  sim.elapsed = elapsed;
  g_publishedTick.store(TickAt(elapsed), std::memory_order_relaxed);
}

void DeliverKeysUpTo(std::uint64_t until) {
  Simulation& sim = Sim();
  while (sim.nextKey < sim.pendingKeys.size() && sim.pendingKeys[sim.nextKey].atMs <= until) {
    const SimKeyEvent event = sim.pendingKeys[sim.nextKey++];
    SetElapsed(std::max(sim.elapsed, event.atMs));
    Record(HostCallKind::KeyDelivered, event.key, event.isUp);
    if (sim.keyboard != nullptr) {
      sim.keyboard(event.key, 1, 0, 0, event.withAlt, event.wasDown, event.isUp);
    }
  }
}

// The pad as it is at `until`: changes up to then are applied.
void ApplyPadUpTo(std::uint64_t until) {
  Simulation& sim = Sim();
  while (sim.nextPad < sim.pendingPad.size() && sim.pendingPad[sim.nextPad].atMs <= until) {
    const SimPadEvent& event = sim.pendingPad[sim.nextPad++];
    if (event.kind == SimPadEvent::Kind::Control) {
      GameSetControl(sim.game, event.control, event.on);
    } else {
      sim.game.usingKeyboardAndMouse = event.on;
    }
  }
}

// Adds `event` to a schedule kept in time order (after those of its time),
// dropping the events already played (before `next`), so that a long run's
// schedule stays small.
template <class Event>
void InsertInTimeOrder(std::vector<Event>& schedule, std::size_t& next, const Event& event) {
  schedule.erase(schedule.begin(), schedule.begin() + static_cast<std::ptrdiff_t>(next));
  next = 0;
  const auto at = std::upper_bound(schedule.begin(), schedule.end(), event.atMs,
                                   [](std::uint64_t t, const Event& e) { return t < e.atMs; });
  schedule.insert(at, event);
}

// The game's own events up to `until`, clock changes first: a load and the
// menu are left to scriptWait, which alone can abandon or hold the script.
void ApplyGameUpTo(std::uint64_t until) {
  Simulation& sim = Sim();
  while (sim.nextGame < sim.pendingGame.size() && sim.pendingGame[sim.nextGame].atMs <= until) {
    const SimGameEvent event = sim.pendingGame[sim.nextGame];
    if (event.kind == SimGameEvent::Kind::Load || event.kind == SimGameEvent::Kind::Menu) {
      if (sim.scriptRunning) break;  // scriptWait takes it
      ++sim.nextGame;                // no script to hold: nothing to do
      continue;
    }
    ++sim.nextGame;
    GameModel& game = sim.game;
    const std::uint32_t tick = SimTick();
    switch (event.kind) {
      case SimGameEvent::Kind::MissionStart:
        GameStartMission(game, {event.hour, event.minute, event.holdHour, event.pace}, tick);
        break;
      case SimGameEvent::Kind::MissionEnd: GameEndMission(game, tick); break;
      case SimGameEvent::Kind::Pace: GameSetPace(game, event.pace, tick); break;
      case SimGameEvent::Kind::CampStart: GameStartCamp(game, tick); break;
      case SimGameEvent::Kind::CampEnd: GameEndCamp(game, tick); break;
      case SimGameEvent::Kind::Death: GameDeath(game, event.wakeInCamp, tick); break;
      case SimGameEvent::Kind::MenuClose:
        GameRecordChange(game, {.kind = GameChange::Kind::MenuCloses, .tick = tick});
        break;
      case SimGameEvent::Kind::Call: event.call(); break;
      case SimGameEvent::Kind::Menu:
      case SimGameEvent::Kind::Load: break;
    }
  }
}

// Moves time on to `until` with keys, the pad and the game's events in
// their order.
void MoveTimeTo(std::uint64_t until) {
  Simulation& sim = Sim();
  // Game events come between keys and pad changes, in their order.
  while (sim.nextGame < sim.pendingGame.size() && sim.pendingGame[sim.nextGame].atMs <= until) {
    const std::uint64_t next = sim.pendingGame[sim.nextGame].atMs;
    DeliverKeysUpTo(next);
    SetElapsed(std::max(sim.elapsed, next));
    ApplyPadUpTo(sim.elapsed);
    const std::size_t before = sim.nextGame;
    ApplyGameUpTo(sim.elapsed);
    if (sim.nextGame == before) break;  // a load or the menu, left to scriptWait
  }
  DeliverKeysUpTo(until);
  SetElapsed(std::max(sim.elapsed, until));
  ApplyPadUpTo(sim.elapsed);
}

}  // namespace

void SimReset(const SimConfig& config) {
  Simulation& sim = Sim();
  sim = Simulation{};
  sim.config = config;
  sim.game.hour = config.clockHour;
  sim.game.minute = config.clockMinute;
  sim.game.msPerGameMinute = config.msPerGameMinute;
  sim.game.record = config.record;
  sim.game.foreignScript = config.foreignScript;
  GameRunOtherScripts(sim.game, config.startTick);
  SetElapsed(0);
}

void SimScheduleKey(const SimKeyEvent& event) {
  Simulation& sim = Sim();
  InsertInTimeOrder(sim.pendingKeys, sim.nextKey, event);
}

void SimSchedulePad(const SimPadEvent& event) {
  Simulation& sim = Sim();
  InsertInTimeOrder(sim.pendingPad, sim.nextPad, event);
  ApplyPadUpTo(sim.elapsed);
}

void SimScheduleGame(const SimGameEvent& event) {
  Simulation& sim = Sim();
  InsertInTimeOrder(sim.pendingGame, sim.nextGame, event);
}

void SimScheduleCall(std::uint64_t atMs, std::function<void()> call) {
  SimScheduleGame({.atMs = atMs, .kind = SimGameEvent::Kind::Call, .call = std::move(call)});
}

std::uint64_t SimScriptRestarts() { return Sim().restarts; }

void SimFileSaved(const char* path) {
  Simulation& sim = Sim();
  // Later than any real time stamp, and distinct for each save.
  const std::uint64_t writeTime = (std::uint64_t{1} << 62) + (sim.elapsed << 16) + ++sim.saveCount;
  for (auto& [saved, time] : sim.saves) {
    if (saved == path) {
      time = writeTime;
      return;
    }
  }
  sim.saves.emplace_back(path, writeTime);
}

std::uint64_t SimFileStampReads() { return Sim().fileStampReads; }

void SimScheduleRelease(std::uint64_t atMs, std::uint32_t key) {
  SimScheduleKey({atMs, key, 0, 1, 1});
}

void SimAdvanceTo(std::uint64_t untilMs) { MoveTimeTo(untilMs); }

void SimScriptGone(bool gone) { Sim().scriptGone = gone; }

namespace {

// Calls the script once; false when it ended on a call the game refused.
// Exceptions stay within this frame: a load leaves by longjmp instead.
bool CallScript(Simulation& sim) {
  try {
    sim.script();
  } catch (const SimStop&) {
  } catch (const GameFault&) {
    return false;
  }
  return true;
}

}  // namespace

bool SimRunScript(std::uint64_t untilMs) {
  Simulation& sim = Sim();
  if (sim.script == nullptr || sim.config.frameMs == 0) return false;
  sim.runEnd = untilMs;
  DeliverKeysUpTo(sim.elapsed);
  sim.scriptRunning = true;
  bool ok = true;
  // A load jumps back here from inside scriptWait, leaving the script's
  // frames as they stood, and the script function is called again.
  if (setjmp(sim.restartPoint) != 0) ++sim.restarts;
  if (sim.script != nullptr && sim.elapsed <= sim.runEnd) {
    if (sim.resumeObserver) sim.resumeObserver(kScriptStarts);
    ok = CallScript(sim);
  }
  sim.scriptRunning = false;
  return ok;
}

void SimSetFrameMs(std::uint32_t frameMs) {
  Sim().config.frameMs = std::max<std::uint32_t>(frameMs, 1);
}

void SimSetWaitObserver(std::function<void(std::uint32_t)> observer) {
  Sim().waitObserver = std::move(observer);
}

void SimSetResumeObserver(std::function<void(std::uint32_t)> observer) {
  Sim().resumeObserver = std::move(observer);
}

void SimSetScriptDeletedObserver(std::function<void()> observer) {
  Sim().deletedObserver = std::move(observer);
}

void SimClearRecords() {
  Simulation& sim = Sim();
  sim.calls.clear();
  sim.game.clockSettings.clear();
  sim.game.pauseSettings.clear();
  sim.game.paceSettings.clear();
  sim.game.changes.clear();
  sim.game.sounds.clear();
  sim.game.texts.clear();
}

std::uint32_t SimTick() { return TickAt(Sim().elapsed); }
std::uint64_t SimElapsed() { return Sim().elapsed; }
const std::vector<HostCall>& SimHostCalls() { return Sim().calls; }
GameModel& SimGame() { return Sim().game; }
ScriptFunction SimRegisteredScript() { return Sim().script; }
KeyboardCallback SimRegisteredKeyboard() { return Sim().keyboard; }

// ---- what the plug-in links against ----

std::uint32_t ReadTickCount() { return g_publishedTick.load(std::memory_order_relaxed); }

FileStamp ReadFileStamp(const char* utf8Path) {
  Simulation& sim = Sim();
  ++sim.fileStampReads;
  const std::string name(utf8Path);
  const std::filesystem::path path(std::u8string(name.begin(), name.end()));
  std::error_code error;
  // As the game's system answers: a folder has a stamp too (of size 0).
  if (!std::filesystem::exists(path, error)) return {};
  FileStamp stamp{
      true, 0,
      std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0};
  stamp.writeTime = static_cast<std::uint64_t>(
      std::filesystem::last_write_time(path, error).time_since_epoch().count());
  for (const auto& [saved, time] : sim.saves) {
    if (saved == name) stamp.writeTime = time;
  }
  return stamp;
}

}  // namespace hourvane

// The hook's functions, by their plain names.
extern "C" {

using namespace hourvane;

void scriptRegister(ModuleHandle module, ScriptFunction script) {
  Record(HostCallKind::ScriptRegister, reinterpret_cast<std::uintptr_t>(module));
  Sim().module = module;
  Sim().script = script;
}

void scriptUnregister(ModuleHandle module) {
  Record(HostCallKind::ScriptUnregister, reinterpret_cast<std::uintptr_t>(module));
  if (Sim().module == module) Sim().script = nullptr;
}

void keyboardHandlerRegister(KeyboardCallback handler) {
  Record(HostCallKind::KeyboardRegister, reinterpret_cast<std::uintptr_t>(handler));
  Sim().keyboard = handler;
}

void keyboardHandlerUnregister(KeyboardCallback handler) {
  Record(HostCallKind::KeyboardUnregister, reinterpret_cast<std::uintptr_t>(handler));
  if (Sim().keyboard == handler) Sim().keyboard = nullptr;
}

namespace {

// The game's first frame at or after `until` (the next frame when `until`
// is now or before), its frames running on from `now`: a script resumes at
// a frame, never between two.
// Frames of 0 ms stand time still (frame passes driven by hand): a wait
// lasts what it asks.
std::uint64_t FirstFrameFrom(const Simulation& sim, std::uint64_t now, std::uint64_t until) {
  const std::uint64_t frame = sim.config.frameMs;
  if (frame == 0) return std::max(now, until);
  const std::uint64_t frames = until <= now ? 1 : (until - now + frame - 1) / frame;
  return now + frames * frame;
}

// The pause menu opens: the script is not resumed while it is open.
void OpenMenu(Simulation& sim, const SimGameEvent& event) {
  MoveTimeTo(event.atMs);
  ++sim.nextGame;
  GameRecordChange(
      sim.game,
      {.kind = GameChange::Kind::MenuOpens, .tick = SimTick(), .lengthMs = event.lengthMs});
  SimGameEvent closes{.atMs = event.atMs + event.lengthMs, .kind = SimGameEvent::Kind::MenuClose};
  InsertInTimeOrder(sim.pendingGame, sim.nextGame, closes);
}

// A save is loaded: the script is deleted where it waits, and after the
// loading the session's start-up runs and the script starts again.
[[noreturn]] void LoadSave(Simulation& sim, const SimGameEvent& event, std::uint64_t waitFrom) {
  MoveTimeTo(event.atMs);
  ++sim.nextGame;
  GameRecordChange(
      sim.game,
      {.kind = GameChange::Kind::SaveLoaded, .tick = SimTick(), .lengthMs = event.lengthMs});
  if (sim.deletedObserver) sim.deletedObserver();
  // The loading screen goes at its time; the script runs at the next frame.
  const std::uint64_t restartAt = FirstFrameFrom(sim, waitFrom, event.atMs + event.lengthMs);
  // No run starts at or after the end of one that finishes its passes.
  if (restartAt > sim.runEnd || (sim.config.finishPassAtEnd && restartAt == sim.runEnd)) {
    MoveTimeTo(sim.runEnd);
    throw SimStop{};
  }
  MoveTimeTo(restartAt);
  // The session's start-up script runs before ours: the standard pace.
  const std::size_t startUp =
      GameRecordChange(sim.game, {.kind = GameChange::Kind::StartUp, .tick = SimTick()});
  GameSetPace(sim.game, kGameMsPerMinute, SimTick(), startUp);
  GameNextFrame(sim.game, SimTick());
  // The fiber is deleted as it stands: nothing of it is unwound.
  std::longjmp(sim.restartPoint, 1);
}

// Whether a wait that resumes at `resume` ends the run first.
bool RunEndsBefore(const Simulation& sim, std::uint32_t milliseconds, std::uint64_t resume) {
  if (!sim.scriptRunning) return false;
  if (!sim.config.finishPassAtEnd) return resume > sim.runEnd;
  return milliseconds == 0 && resume >= sim.runEnd;
}

}  // namespace

void scriptWait(std::uint32_t milliseconds) {
  Simulation& sim = Sim();
  Record(HostCallKind::ScriptWait, milliseconds);
  // The script's part of the frame is over: the game renders it now.
  GameRenderFrame(sim.game);
  if (sim.waitObserver) sim.waitObserver(milliseconds);
  // 0: the next frame; N: the first frame at or after N ms from now.
  const std::uint64_t waitFrom = sim.elapsed;
  std::uint64_t resume = FirstFrameFrom(sim, waitFrom, waitFrom + milliseconds);
  // The pause menu and loads, in their order, up to the time of resuming.
  bool heldPastTheEnd = false;  // by a menu that closes after the run's end
  while (sim.scriptRunning && sim.nextGame < sim.pendingGame.size()) {
    const SimGameEvent event = sim.pendingGame[sim.nextGame];
    if (event.atMs > resume || event.atMs > sim.runEnd) break;
    if (event.kind == SimGameEvent::Kind::Menu) {
      OpenMenu(sim, event);
      // Not resumed while the menu is open: at the first frame once it closed.
      resume = std::max(resume, FirstFrameFrom(sim, waitFrom, event.atMs + event.lengthMs));
      heldPastTheEnd = resume > sim.runEnd;
    } else if (event.kind == SimGameEvent::Kind::Load) {
      LoadSave(sim, event, waitFrom);
    } else {
      MoveTimeTo(event.atMs);  // the game's own clock events, applied there
    }
  }
  // A pass under way may finish after the end, but not one the menu holds
  // there: the run ends with the menu open.
  if (RunEndsBefore(sim, milliseconds, resume) || (sim.scriptRunning && heldPastTheEnd)) {
    MoveTimeTo(sim.runEnd);
    throw SimStop{};
  }
  MoveTimeTo(resume);
  GameNextFrame(sim.game, SimTick());
  if (sim.resumeObserver) sim.resumeObserver(milliseconds);
}

void nativeInit(std::uint64_t hash) {
  Record(HostCallKind::NativeInit, hash);
  NativeBegin(Sim().native, hash);
}

void nativePush64(std::uint64_t value) {
  Record(HostCallKind::NativePush, value);
  NativePush(Sim().native, value);
}

std::uint64_t* nativeCall() {
  Simulation& sim = Sim();
  if (sim.scriptGone) {
    sim.native.result = 0;
    Record(HostCallKind::NativeCall, 0);
    return &sim.native.result;
  }
  std::uint64_t* result = NativeFinish(sim.native, sim.game, SimTick());
  Record(HostCallKind::NativeCall, *result);
  // A call the game cannot take ends the run, as the game would end it.
  if (!sim.game.fault.empty() && sim.scriptRunning) throw GameFault{};
  return result;
}

}  // extern "C"
