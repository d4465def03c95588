#include "sim/sim_hook.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <filesystem>
#include <string>

#include "host/file_stamp.h"
#include "host/tick_counter.h"
#include "sim/sim_files.h"
#include "sim/sim_state.h"

namespace hourvane {

using sim_internal::GameFault;
using sim_internal::InsertInTimeOrder;
using sim_internal::MoveTimeTo;
using sim_internal::NowTick;
using sim_internal::Record;
using sim_internal::Sim;
using sim_internal::SimStop;
using sim_internal::Simulation;
using sim_internal::TickAt;

namespace {

// The tick as the plug-in reads it, published on every move of time so that
// reading it from another thread is not a data race.
std::atomic<std::uint32_t> g_publishedTick{0};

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
    if (sim.keyObserver) sim.keyObserver(event);
  }
}

// The pad as it is at `until`: changes up to then are applied.
void ApplyPadUpTo(std::uint64_t until) {
  Simulation& sim = Sim();
  while (sim.nextPad < sim.pendingPad.size() && sim.pendingPad[sim.nextPad].atMs <= until) {
    const SimPadEvent& event = sim.pendingPad[sim.nextPad++];
    GameModel& game = sim.game;
    // Recorded at the change's own time, though the game sees it from now.
    const std::uint32_t tick = TickAt(event.atMs);
    if (event.kind == SimPadEvent::Kind::Control) {
      GameSetControl(game, event.control, event.on, event.press);
      if (game.record) {
        game.padChanges.push_back(
            {tick, event.press, event.control, event.on, game.menuOpen, game.script});
      }
    } else {
      game.usingKeyboardAndMouse = event.on;
      if (game.record) game.deviceChanges.push_back({tick, event.on});
    }
  }
}

// The game's own events up to `until`, clock changes first: a load and the
// menu are left to scriptWait, which alone can abandon or hold the script.
void ApplyGameUpTo(std::uint64_t until) {
  Simulation& sim = Sim();
  while (sim.nextGame < sim.pendingGame.size() && sim.pendingGame[sim.nextGame].atMs <= until) {
    const SimGameEvent event = sim.pendingGame[sim.nextGame];
    const bool holdsTheScript =
        !event.call && (event.what == Happening::SaveLoaded || event.what == Happening::MenuOpens);
    if (holdsTheScript) {
      if (sim.scriptRunning) break;  // scriptWait takes it
      ++sim.nextGame;                // no script to hold: nothing to do
      continue;
    }
    ++sim.nextGame;
    GameModel& game = sim.game;
    const std::uint32_t tick = SimTick();
    if (event.call) {
      event.call();
      continue;
    }
    switch (event.what) {
      case Happening::MissionStarts:
        GameStartMission(game, {event.hour, event.minute, event.holdHour, event.pace}, tick);
        break;
      case Happening::MissionEnds: GameEndMission(game, tick); break;
      case Happening::PaceSet: GameSetPace(game, event.pace, tick); break;
      case Happening::CampStarts: GameStartCamp(game, tick); break;
      case Happening::CampEnds: GameEndCamp(game, tick); break;
      case Happening::Death: GameDeath(game, event.wakeInCamp, tick); break;
      case Happening::MenuCloses:
        game.menuOpen = false;
        GameRecordHappening(game, Happening::MenuCloses, tick, game.menuRecord);
        break;
      case Happening::MissionHoldsHour:
      case Happening::MenuOpens:
      case Happening::SaveLoaded:
      case Happening::LoadingEnds:
      case Happening::StartUp: break;
    }
  }
}

}  // namespace

namespace sim_internal {

Simulation::Simulation() = default;

void RecordCall(HostCallKind kind, std::uint64_t value, std::int32_t detail) {
  Simulation& sim = Sim();
  sim.calls.push_back({NowTick(), sim.elapsed, kind, value, detail});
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

}  // namespace sim_internal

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
  SimScheduleGame({.atMs = atMs, .call = std::move(call)});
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

void SimSetPassEndTest(std::function<bool()> test) { Sim().passEndTest = std::move(test); }
void SimSetKeyObserver(std::function<void(const SimKeyEvent&)> observer) {
  Sim().keyObserver = std::move(observer);
}

void SimClearRecords() {
  Simulation& sim = Sim();
  sim.calls.clear();
  sim.game.clockSettings.clear();
  sim.game.pauseSettings.clear();
  sim.game.paceSettings.clear();
  sim.game.happened.clear();
  sim.game.sounds.clear();
  sim.game.texts.clear();
  sim.game.padChanges.clear();
  sim.game.deviceChanges.clear();
  sim.game.padAnswers.clear();
}

std::uint32_t SimTick() { return NowTick(); }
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
  const std::string* served = SimServedFile(name);
  const std::string& file = served != nullptr ? *served : name;
  const std::filesystem::path path(std::u8string(file.begin(), file.end()));
  std::error_code error;
  // As the game's system answers: a folder has a stamp too (of size 0).
  if (file.empty() || !std::filesystem::exists(path, error)) return {};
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
