// The hook's functions the plug-in imports, as the simulated game answers
// them: registration, the script's wait for its next frame (where the
// pause menu holds it and a load deletes it), and native calls.
#include <algorithm>
#include <csetjmp>
#include <cstdint>

#include "sim/sim_hook.h"
#include "sim/sim_state.h"

// The hook's functions, by their plain names.
extern "C" {

using namespace hourvane;
using namespace hourvane::sim_internal;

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
  sim.game.menuOpen = true;
  GameRecord& menu = GameRecordHappening(sim.game, Happening::MenuOpens, NowTick());
  menu.lengthMs = event.lengthMs;
  sim.game.menuRecord = menu.id;
  SimGameEvent closes{.atMs = event.atMs + event.lengthMs, .what = Happening::MenuCloses};
  InsertInTimeOrder(sim.pendingGame, sim.nextGame, closes);
}

// A save is loaded: the script is deleted where it waits, and after the
// loading the session's start-up runs and the script starts again.
[[noreturn]] void LoadSave(Simulation& sim, const SimGameEvent& event, std::uint64_t waitFrom) {
  MoveTimeTo(event.atMs);
  ++sim.nextGame;
  GameRecord& load = GameRecordHappening(sim.game, Happening::SaveLoaded, NowTick());
  load.lengthMs = event.lengthMs;
  sim.game.loadRecord = load.id;
  if (sim.deletedObserver) sim.deletedObserver();
  sim.game.script = ScriptState::Deleted;
  // The loading screen goes at its time; the script runs at the next frame.
  const std::uint64_t restartAt = FirstFrameFrom(sim, waitFrom, event.atMs + event.lengthMs);
  // No run starts at or after the end of one that finishes its passes.
  if (restartAt > sim.runEnd || (sim.config.finishPassAtEnd && restartAt == sim.runEnd)) {
    MoveTimeTo(sim.runEnd);
    throw SimStop{};
  }
  MoveTimeTo(event.atMs + event.lengthMs);
  GameRecordHappening(sim.game, Happening::LoadingEnds, NowTick(), sim.game.loadRecord);
  MoveTimeTo(restartAt);
  // The session's start-up script runs before ours: the standard pace.
  GameRecord& startUp =
      GameRecordHappening(sim.game, Happening::StartUp, NowTick(), sim.game.loadRecord);
  startUp.pace = sim.game.msPerGameMinute = kGameMsPerMinute;
  if (sim.game.record) sim.game.paceSettings.push_back({NowTick(), kGameMsPerMinute, false});
  sim.game.script = ScriptState::BetweenPasses;
  GameNextFrame(sim.game, NowTick());
  // The fiber is deleted as it stands: nothing of it is unwound.
  std::longjmp(sim.restartPoint, 1);
}

// Whether a wait that resumes at `resume` ends the run first.
bool RunEndsBefore(const Simulation& sim, std::uint32_t milliseconds, std::uint64_t resume) {
  if (!sim.scriptRunning) return false;
  if (!sim.config.finishPassAtEnd) return resume > sim.runEnd;
  const bool endsAPass = milliseconds == 0 && (!sim.passEndTest || sim.passEndTest());
  return endsAPass && resume >= sim.runEnd;
}

}  // namespace

void scriptWait(std::uint32_t milliseconds) {
  Simulation& sim = Sim();
  Record(HostCallKind::ScriptWait, milliseconds);
  // The script's part of the frame is over: the game renders it now.
  GameRenderFrame(sim.game);
  if (sim.waitObserver) sim.waitObserver(milliseconds);
  sim.game.script = milliseconds == 0 ? ScriptState::BetweenPasses : ScriptState::InAPass;
  // 0: the next frame; N: the first frame at or after N ms from now.
  const std::uint64_t waitFrom = sim.elapsed;
  std::uint64_t resume = FirstFrameFrom(sim, waitFrom, waitFrom + milliseconds);
  // The pause menu and loads, in their order, up to the time of resuming.
  bool heldPastTheEnd = false;  // by a menu that closes after the run's end
  while (sim.scriptRunning && sim.nextGame < sim.pendingGame.size()) {
    const SimGameEvent event = sim.pendingGame[sim.nextGame];
    if (event.atMs > resume || event.atMs > sim.runEnd) break;
    if (!event.call && event.what == Happening::MenuOpens) {
      OpenMenu(sim, event);
      // Not resumed while the menu is open: at the first frame once it closed.
      resume = std::max(resume, FirstFrameFrom(sim, waitFrom, event.atMs + event.lengthMs));
      heldPastTheEnd = resume > sim.runEnd;
    } else if (!event.call && event.what == Happening::SaveLoaded) {
      LoadSave(sim, event, waitFrom);
    } else {
      MoveTimeTo(event.atMs);  // the game's own clock events and calls, applied there
    }
  }
  // A pass under way may finish after the end, but not one the menu holds
  // there: the run ends with the menu open.
  if (RunEndsBefore(sim, milliseconds, resume) || (sim.scriptRunning && heldPastTheEnd)) {
    MoveTimeTo(sim.runEnd);
    throw SimStop{};
  }
  MoveTimeTo(resume);
  GameNextFrame(sim.game, NowTick());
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
  std::uint64_t* result = NativeFinish(sim.native, sim.game, NowTick());
  Record(HostCallKind::NativeCall, *result);
  // A call the game cannot take ends the run, as the game would end it.
  if (!sim.game.fault.empty() && sim.scriptRunning) throw GameFault{};
  return result;
}

}  // extern "C"
