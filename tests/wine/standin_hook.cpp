// A stand-in for the script hook, for running the real plug-in under Wine.
// It plays the hook as a real one would: loads Hourvane.asi with LoadLibrary,
// runs the registered script on a fiber that gives control back at each
// scriptWait, resumes it frame by frame, delivers key events through the
// registered callback at planned times, answers natives with the simulated
// game of today's build (which renders a frame's texts when the script
// yields, and refuses a call it cannot take: the run then stops and says
// why), and unloads the plug-in with FreeLibrary (also in the middle of a
// session, loading it again, as a reload of scripts does). Everything it
// sees goes to a recording file, one event per line, for the checks to read.
#include <windows.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/pad_controls.h"
#include "sim/game_model.h"

using namespace hourvane;

namespace {

using ScriptFunction = void (*)();
using KeyboardCallback = void (*)(DWORD, WORD, BYTE, BOOL, BOOL, BOOL, BOOL);

struct PlannedPad {
  DWORD atMs;
  std::uint32_t control;  // 0: keyboard and mouse
  bool on;
  bool applied;
};

// The game's own doings: a mission from `atMs` to `untilMs` (it pauses the
// clock, holds 21:00 and stops the pace; its cleanup sets the standard pace
// and unpauses), a death (the respawn unpauses, waking at 8:00), the pause
// menu open for `lengthMs`, a load that deletes the script's fiber and,
// after `lengthMs`, sets the standard pace (the session's start-up) and
// starts the script again on a new one, a camp from `atMs` to `untilMs`
// (the day at half speed, then the standard pace), a reload of scripts
// (the script's fiber deleted, the plug-in unloaded with FreeLibrary and
// loaded again with LoadLibrary, its script started on a new fiber; the
// session goes on, so nothing of the game changes).
struct PlannedGame {
  enum class Kind { Mission, Death, Menu, Load, Camp, Reload } kind;
  DWORD atMs;
  DWORD untilMs;  // Mission: its end; Menu and Load: atMs + their length
  int stage;      // 0: not begun; 1: begun; 2: over
};

struct PlannedKey {
  DWORD atMs;
  DWORD key;
  BOOL isUp;
  bool delivered;
};

struct StandIn {
  std::FILE* out = nullptr;
  HMODULE loaded = nullptr;
  ScriptFunction script = nullptr;
  KeyboardCallback keyboard = nullptr;
  LPVOID hostFiber = nullptr;
  LPVOID scriptFiber = nullptr;
  DWORD waitStart = 0;
  DWORD waitMs = 0;
  bool faulted = false;
  bool noteClock = false;  // --note-clock: the game's clock at each yield of the script
  GameModel game;
  NativeCallFrame native;
};

StandIn g;

void Note(const char* format, ...) {
  if (g.out == nullptr) return;
  std::fprintf(g.out, "%lu ", GetTickCount());
  va_list args;
  va_start(args, format);
  std::vfprintf(g.out, format, args);
  va_end(args);
  std::fputc('\n', g.out);
}

bool ParseGame(const char* text, PlannedGame& out) {
  // mission@FROM-TO, camp@FROM-TO, death@MS, reload@MS, menu@MS+LENGTH,
  // load@MS+LOADING (all in ms)
  const char* at = std::strchr(text, '@');
  if (at == nullptr) return false;
  const std::string kind(text, static_cast<std::size_t>(at - text));
  char* rest = nullptr;
  out.atMs = std::strtoul(at + 1, &rest, 10);
  out.untilMs = out.atMs;
  out.stage = 0;
  if (kind == "death" || kind == "reload") {
    out.kind = kind == "death" ? PlannedGame::Kind::Death : PlannedGame::Kind::Reload;
    return *rest == '\0';
  }
  if ((kind == "mission" || kind == "camp") && *rest == '-') {
    out.kind = kind == "mission" ? PlannedGame::Kind::Mission : PlannedGame::Kind::Camp;
    out.untilMs = std::strtoul(rest + 1, nullptr, 10);
    return true;
  }
  if ((kind == "menu" || kind == "load") && *rest == '+') {
    out.kind = kind == "menu" ? PlannedGame::Kind::Menu : PlannedGame::Kind::Load;
    out.untilMs = out.atMs + std::strtoul(rest + 1, nullptr, 10);
    return true;
  }
  return false;
}

void WINAPI ScriptFiber(LPVOID) {
  g.script();
  Note("script-returned");  // never expected: the script loops for ever
  SwitchToFiber(g.hostFiber);
}

// The hook reloads its scripts: the script's fiber is deleted where it
// waits, the plug-in unloaded and loaded again (its DllMain unregisters,
// then registers anew), and the registered script started on a new fiber.
void ReloadScripts(DWORD now) {
  if (g.scriptFiber != nullptr) {
    DeleteFiber(g.scriptFiber);
    g.scriptFiber = nullptr;
    Note("fiber-deleted");
  }
  Note("unload %d", FreeLibrary(g.loaded));
  g.loaded = LoadLibraryA("Hourvane.asi");
  Note("load %p", static_cast<void*>(g.loaded));
  if (g.loaded == nullptr || g.script == nullptr) return;
  g.scriptFiber = CreateFiber(0, ScriptFiber, nullptr);
  g.waitStart = now;
  g.waitMs = 0;
  Note("script-start");
}

std::string FileVersionOf(const char* path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return "none";
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(path, 0, size, data.data())) return "none";
  char* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\StringFileInfo\\040904B0\\FileVersion",
                      reinterpret_cast<void**>(&value), &length)) {
    return "none";
  }
  return std::string(value);
}

}  // namespace

extern "C" {

void standin_scriptRegister(HMODULE module, ScriptFunction script) {
  Note("scriptRegister %p", static_cast<void*>(module));
  g.script = script;
}

void standin_scriptUnregister(HMODULE module) {
  Note("scriptUnregister %p", static_cast<void*>(module));
  g.script = nullptr;
}

void standin_keyboardHandlerRegister(KeyboardCallback handler) {
  Note("keyboardRegister %p", reinterpret_cast<void*>(handler));
  g.keyboard = handler;
}

void standin_keyboardHandlerUnregister(KeyboardCallback handler) {
  Note("keyboardUnregister %p", reinterpret_cast<void*>(handler));
  if (g.keyboard == handler) g.keyboard = nullptr;
}

// The texts that reached the screen in the frame just rendered.
void NoteRendered(std::size_t textsBefore) {
  for (std::size_t i = textsBefore; i < g.game.texts.size(); ++i) {
    const TextDrawn& t = g.game.texts[i];
    std::uint32_t x, y, xScale, yScale;
    std::memcpy(&x, &t.x, 4);
    std::memcpy(&y, &t.y, 4);
    std::memcpy(&xScale, &t.style.xScale, 4);
    std::memcpy(&yScale, &t.style.yScale, 4);
    Note("draw %" PRIu64 " %08x %08x %d %d %d %d %08x %08x %s", t.frame, xScale, yScale,
         t.style.red, t.style.green, t.style.blue, t.style.alpha, x, y, t.text.c_str());
  }
}

void standin_scriptWait(DWORD milliseconds) {
  Note("wait %lu", milliseconds);
  // The clock as the frame is rendered: what a text of it drawn this frame shows.
  if (g.noteClock) {
    Note("clock %" PRIu64 " %d %d %d", g.game.frame, g.game.hour, g.game.minute,
         g.game.paused ? 1 : 0);
  }
  const std::size_t textsBefore = g.game.texts.size();
  GameRenderFrame(g.game);
  NoteRendered(textsBefore);
  g.waitStart = GetTickCount();
  g.waitMs = milliseconds;
  SwitchToFiber(g.hostFiber);
}

void standin_nativeInit(std::uint64_t hash) { NativeBegin(g.native, hash); }

void standin_nativePush64(std::uint64_t value) { NativePush(g.native, value); }

std::uint64_t* standin_nativeCall() {
  std::string args;
  for (std::size_t i = 0; i < g.native.count && i < NativeCallFrame::kMaxArgs; ++i) {
    char slot[24];
    std::snprintf(slot, sizeof slot, " %016" PRIx64, g.native.args[i]);
    args += slot;
  }
  std::uint64_t* result = NativeFinish(g.native, g.game, GetTickCount());
  Note("native %016" PRIx64 " %zu%s -> %016" PRIx64, g.native.hash, g.native.count, args.c_str(),
       *result);
  if (!g.game.fault.empty() && !g.faulted) {
    g.faulted = true;
    Note("fault %s", g.game.fault.c_str());
    std::fprintf(stderr, "stand-in hook: %s\n", g.game.fault.c_str());
  }
  const NativeEntry* entry = FindNative(g.native.hash);
  if (entry == nullptr || !g.game.fault.empty() || !NativeWorksOn(*entry, g.game.build))
    return result;
  switch (entry->id) {
    case NativeId::SetClockTime:
      Note("set %d %d %d", g.game.hour, g.game.minute, g.game.second);
      break;
    case NativeId::PauseClock: Note("pause %d", g.game.pauseSettings.back().flag); break;
    case NativeId::GetMissionFlag: Note("mission-flag %d", g.game.missionRunning ? 1 : 0); break;
    case NativeId::GetMsPerGameMinute: Note("pace-read %u", g.game.msPerGameMinute); break;
    case NativeId::SetMsPerGameMinute: Note("pace-set %u", g.game.msPerGameMinute); break;
    case NativeId::PlaySoundFrontend: {
      const SoundPlayed& sound = g.game.sounds.back();
      Note("sound %s %s %d %s", sound.name.c_str(), sound.soundSet.c_str(), sound.flag,
           sound.heard ? "heard" : "unheard");
      break;
    }
    default: break;
  }
  return result;
}

// hourvane_wine_host RECORDING DURATION_MS [--frame MS] [--lock-log]
//                     [--foreign-style] [--key CODE@MS]... [--pad NAMES@DOWN:UP]...
//                     [--clock HOUR:MINUTE] [--clock-rate MS_PER_GAME_MINUTE]
//                     [--game EVENT]... [--probe-log MS]
//                     [--save-held FROM:TO] [--note-clock]
// (in the working folder beside Hourvane.asi). --foreign-style runs another
// mod's script before ours each frame, setting its own text style.
// --note-clock notes the game's clock at each yield of the script.
// --save-held plays an editor that saves Hourvane.ini at FROM with the bytes
// of Hourvane.next and holds it open, sharing nothing, until TO.
__declspec(dllexport) int StandInMain(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s RECORDING DURATION_MS [--frame MS] [--lock-log] [--foreign-style] "
                 "[--key CODE@MS]...\n",
                 argv[0]);
    return 2;
  }
  g.out = std::fopen(argv[1], "wb");
  if (g.out == nullptr) return 3;
  const DWORD duration = std::strtoul(argv[2], nullptr, 10);
  DWORD frameMs = 16;
  bool lockLog = false;
  std::vector<PlannedKey> keys;
  std::vector<PlannedPad> pad;
  std::vector<PlannedGame> game;
  DWORD probeLogAt = 0;                    // 0: no probe
  DWORD saveHeldFrom = 0, saveHeldTo = 0;  // 0: no such save
  HANDLE saveHeld = INVALID_HANDLE_VALUE;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frame") == 0 && i + 1 < argc) {
      frameMs = std::strtoul(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--lock-log") == 0) {
      lockLog = true;
    } else if (std::strcmp(argv[i], "--note-clock") == 0) {
      g.noteClock = true;
    } else if (std::strcmp(argv[i], "--pad") == 0 && i + 1 < argc) {
      // NAMES@DOWN:UP, names as the table writes them: RB+Left@1000:1200;
      // KBM@FROM:TO: keyboard and mouse in use meanwhile.
      const std::string planned = argv[++i];
      const std::size_t at = planned.find('@'), colon = planned.find(':');
      const DWORD down = std::strtoul(planned.c_str() + at + 1, nullptr, 10);
      const DWORD up = std::strtoul(planned.c_str() + colon + 1, nullptr, 10);
      std::string names = planned.substr(0, at) + "+";
      for (std::size_t plus; (plus = names.find('+')) != std::string::npos;
           names.erase(0, plus + 1)) {
        const std::string name = names.substr(0, plus);
        std::uint32_t control = 0;
        for (const PadButtonEntry& entry : kPadButtons) {
          if (entry.name == name) control = entry.control;
        }
        if (control == 0 && name != "KBM") continue;
        pad.push_back({down, control, true, false});
        pad.push_back({up, control, false, false});
      }
    } else if (std::strcmp(argv[i], "--save-held") == 0 && i + 1 < argc) {
      char* colon = nullptr;
      saveHeldFrom = std::strtoul(argv[++i], &colon, 10);
      saveHeldTo = std::strtoul(colon + 1, nullptr, 10);
    } else if (std::strcmp(argv[i], "--probe-log") == 0 && i + 1 < argc) {
      probeLogAt = std::strtoul(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--clock") == 0 && i + 1 < argc) {
      char* colon = nullptr;
      g.game.hour = static_cast<std::int32_t>(std::strtol(argv[++i], &colon, 10));
      g.game.minute = static_cast<std::int32_t>(std::strtol(colon + 1, nullptr, 10));
    } else if (std::strcmp(argv[i], "--clock-rate") == 0 && i + 1 < argc) {
      g.game.msPerGameMinute = std::strtoul(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
      PlannedGame event{};
      if (!ParseGame(argv[++i], event)) {
        std::fprintf(stderr, "stand-in hook: cannot read --game %s\n", argv[i]);
        return 2;
      }
      game.push_back(event);
    } else if (std::strcmp(argv[i], "--foreign-style") == 0) {
      g.game.foreignScript = true;
      GameRunOtherScripts(g.game, GetTickCount());
    } else if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc) {
      char* at = nullptr;
      const DWORD code = std::strtoul(argv[++i], &at, 0);
      const DWORD ms = std::strtoul(at + 1, nullptr, 10);
      keys.push_back({ms > 40 ? ms - 40 : 0, code, FALSE, false});  // pressed 40 ms before
      keys.push_back({ms, code, TRUE, false});
    }
  }

  Note("start");
  Note("version %s", FileVersionOf("Hourvane.asi").c_str());
  HANDLE lock = INVALID_HANDLE_VALUE;
  if (lockLog) {
    // Held the way another program holds a locked file: no write sharing.
    lock = CreateFileA("time.log", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    Note("lock %s", lock == INVALID_HANDLE_VALUE ? "failed" : "held");
  }

  g.hostFiber = ConvertThreadToFiber(nullptr);
  const DWORD start = GetTickCount();
  // The moment the planned times count from.
  Note("schedule %lu", start);
  g.loaded = LoadLibraryA("Hourvane.asi");
  Note("load %p", static_cast<void*>(g.loaded));
  if (g.loaded == nullptr || g.script == nullptr) {
    Note("end");
    std::fclose(g.out);
    return 4;
  }
  g.scriptFiber = CreateFiber(0, ScriptFiber, nullptr);
  g.waitStart = GetTickCount();
  g.waitMs = 0;
  DWORD clockAt = GetTickCount();
  DWORD nextFrame = start;

  for (;;) {
    const DWORD now = GetTickCount();
    const DWORD elapsed = now - start;
    if (elapsed >= duration) break;
    for (PlannedPad& change : pad) {
      if (change.applied || change.atMs > elapsed) continue;
      change.applied = true;
      Note("pad %08x %d", change.control, change.on ? 1 : 0);
      if (change.control == 0) {
        g.game.usingKeyboardAndMouse = change.on;
      } else {
        GameSetControl(g.game, change.control, change.on);
      }
    }
    for (PlannedKey& key : keys) {
      if (key.delivered || key.atMs > elapsed) continue;
      key.delivered = true;
      Note("key %lu %d", key.key, key.isUp);
      if (g.keyboard != nullptr)
        g.keyboard(key.key, 1, 0, FALSE, FALSE, key.isUp ? TRUE : FALSE, key.isUp);
    }
    if (probeLogAt != 0 && elapsed >= probeLogAt) {
      // Whether anyone holds time.log open: a handle that shares nothing
      // opens only when no other is open.
      probeLogAt = 0;
      HANDLE probe = CreateFileA("time.log", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      Note("probe-log %s", probe == INVALID_HANDLE_VALUE ? "busy" : "free");
      if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
    }
    if (saveHeldFrom != 0 && elapsed >= saveHeldFrom) {
      saveHeldFrom = 0;
      std::FILE* next = std::fopen("Hourvane.next", "rb");
      std::vector<char> bytes(1 << 16);
      const std::size_t size =
          next != nullptr ? std::fread(bytes.data(), 1, bytes.size(), next) : 0;
      if (next != nullptr) std::fclose(next);
      saveHeld = CreateFileA("Hourvane.ini", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
      DWORD written = 0;
      const bool saved =
          saveHeld != INVALID_HANDLE_VALUE &&
          WriteFile(saveHeld, bytes.data(), static_cast<DWORD>(size), &written, nullptr) &&
          written == size;
      Note("save-held %s", saved ? "held" : "failed");
    }
    if (saveHeld != INVALID_HANDLE_VALUE && elapsed >= saveHeldTo) {
      CloseHandle(saveHeld);
      saveHeld = INVALID_HANDLE_VALUE;
      Note("save-held free");
    }
    GameAdvanceClock(g.game, now - clockAt);
    clockAt = now;
    bool scriptHeld = false;
    for (PlannedGame& event : game) {
      if (event.stage == 0 && elapsed >= event.atMs) {
        event.stage = 1;
        switch (event.kind) {
          case PlannedGame::Kind::Mission:
            GameStartMission(g.game, {21, 0, true, kMissionMsPerMinute}, now);
            Note("mission 1");
            break;
          case PlannedGame::Kind::Camp:
            GameStartCamp(g.game, now);
            Note("camp 1");
            break;
          case PlannedGame::Kind::Death:
            GameDeath(g.game, true, now);
            event.stage = 2;
            Note("death");
            break;
          case PlannedGame::Kind::Menu: Note("menu 1"); break;
          case PlannedGame::Kind::Reload:
            ReloadScripts(now);
            event.stage = 2;
            break;
          case PlannedGame::Kind::Load:
            // The fiber is deleted where it waits, without unwinding it.
            DeleteFiber(g.scriptFiber);
            g.scriptFiber = nullptr;
            Note("fiber-deleted");
            break;
        }
      }
      if (event.stage == 1 && elapsed >= event.untilMs) {
        event.stage = 2;
        switch (event.kind) {
          case PlannedGame::Kind::Mission:
            GameEndMission(g.game, now);
            Note("mission 0");
            break;
          case PlannedGame::Kind::Camp:
            GameEndCamp(g.game, now);
            Note("camp 0");
            break;
          case PlannedGame::Kind::Menu: Note("menu 0"); break;
          case PlannedGame::Kind::Load:
            // The loading screen is gone: the session's start-up has set the
            // standard pace, and the script function runs from its start.
            GameSetPace(g.game, kGameMsPerMinute, now);
            g.scriptFiber = CreateFiber(0, ScriptFiber, nullptr);
            g.waitStart = now;
            g.waitMs = 0;
            Note("script-start");
            break;
          case PlannedGame::Kind::Death:
          case PlannedGame::Kind::Reload: break;
        }
      }
      scriptHeld = scriptHeld || (event.stage == 1 && (event.kind == PlannedGame::Kind::Menu ||
                                                       event.kind == PlannedGame::Kind::Load));
    }
    // scriptWait(0) resumes at the next frame, scriptWait(N) once N ms passed.
    // After a fault the game would have stopped the script: so do we. The
    // pause menu and a load hold the script; keys still arrive meanwhile.
    if (g.script != nullptr && g.scriptFiber != nullptr && !scriptHeld && !g.faulted &&
        now - g.waitStart >= g.waitMs) {
      SwitchToFiber(g.scriptFiber);
    }
    // Frames on a grid from the start, as the simulated game's: a frame's
    // own work does not push the later ones back. One that ran later than
    // the next frame's time starts the grid again from it.
    nextFrame += frameMs;
    const DWORD afterWork = GetTickCount();
    if (static_cast<LONG>(nextFrame - afterWork) > 0) {
      Sleep(nextFrame - afterWork);
    } else {
      nextFrame = afterWork;
    }
    GameNextFrame(g.game, GetTickCount());
  }

  const BOOL freed = FreeLibrary(g.loaded);
  Note("free %d", freed);
  if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
  if (saveHeld != INVALID_HANDLE_VALUE) CloseHandle(saveHeld);
  if (g.scriptFiber != nullptr) DeleteFiber(g.scriptFiber);
  Note("end");
  std::fclose(g.out);
  return g.faulted ? 5 : 0;
}

}  // extern "C"
