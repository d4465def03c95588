/*
 * Runs the cycle controller against a simulated host and turns what happened into a timeline,
 * printed as text and optionally drawn as a picture. ParsePreviewArgs fills the options;
 * SimulateSession then resets the simulation, schedules the keys, runs frame passes until the
 * asked length has elapsed, and builds the result from the recorded calls, sounds, texts and log.
 * The host counts in 32-bit ticks, the result in 64-bit milliseconds, and Clock converts between
 * them. The simulation, the key table and the current folder belong to the whole process, so
 * sessions must run one after another.
 */
#include "tools/session_preview.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "controller/announcer.h"
#include "controller/cycle_controller.h"
#include "controller/event_log.h"
#include "host/key_state.h"
#include "host/module_entry.h"
#include "settings/settings.h"
#include "sim/sim_hook.h"
#include "tools/svg_timeline.h"
#include "tools/time_text.h"

namespace fs = std::filesystem;

namespace {

// 86,400,000 ms, far below the 2^32 ms after which the tick differences taken by Clock would start
// again from 0.
constexpr std::uint64_t kMaxSessionMs = 24ull * 3600 * 1000;

// Returns the message for the first bad item, or nothing on success. Keys are appended, so a
// second --keys adds to the first; after an error the vector may already hold the items before the
// bad one.
std::optional<std::string> ParseKeys(const std::string& list, std::vector<PreviewKey>& keys) {
  std::stringstream items(list);
  std::string item;
  while (std::getline(items, item, ',')) {
    const std::size_t at = item.find('@');
    if (at == std::string::npos) return "a key press is KEY@TIME, as in F1@20s: '" + item + "'";
    const std::string name = item.substr(0, at);
    std::uint32_t code = 0;
    if (name == "F1" || name == "f1") {
      code = 0x70;
    } else if (name == "F2" || name == "f2") {
      code = 0x71;
    } else {
      return "unknown key '" + name + "' (the plug-in answers F1 and F2)";
    }
    const auto time = ParseDuration(item.substr(at + 1));
    if (!time) return "cannot read the time of '" + item + "' (write it as 20s, 90.4s or 1500ms)";
    keys.push_back({*time, code});
  }
  if (keys.empty()) return std::string("--keys needs at least one KEY@TIME");
  return std::nullopt;
}

std::optional<std::string> ParseClock(const std::string& text, PreviewOptions& options) {
  int hour = -1, minute = -1;
  char extra = 0;
  // The extra %c catches trailing text: "6:30" fills two fields and passes, "6:30x" fills three
  // and is refused, "6" fills one. A single-digit minute is accepted, so "6:5" means 6:05.
  if (std::sscanf(text.c_str(), "%d:%d%c", &hour, &minute, &extra) != 2 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59) {
    return "--clock takes a time of day as H:MM, 0:00 to 23:59: '" + text + "'";
  }
  options.clockHour = hour;
  options.clockMinute = minute;
  return std::nullopt;
}

std::string KeyName(std::uint32_t key) { return key == 0x70 ? "F1" : "F2"; }

// What an accepted key did, read from the line its action logged.
std::string ActionOf(const std::string& passLog, std::uint32_t key) {
  // A missing phrase is read as the opposite outcome, so this may be called only once passLog is
  // known to hold an action of this key.
  if (key == kKeyF1) return passLog.find("Time cycle enabled") != std::string::npos ? "cycling on" : "cycling off";
  return passLog.find("Time paused") != std::string::npos ? "clock paused (cycling off)" : "clock running again";
}

// Clock of the preview: ticks shown as the session's own milliseconds.
struct Clock {
  std::uint32_t startTick;
  std::uint64_t startMs;
  // The unsigned difference stays right when the tick counter wraps: from start tick 4294967000 to
  // tick 704 is 1000 ms.
  std::uint64_t At(std::uint32_t tick) const { return startMs + static_cast<std::uint32_t>(tick - startTick); }
};

// Moves into a scratch folder for the session and back out, removing it.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "hourvane-simulate-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern must be a writable string, and it holds
    // the real path only after the call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
    fs::current_path(path_);
  }
  ~ScratchFolder() {
    // The process leaves the folder before removing it. The error_code forms keep a failed
    // clean-up from throwing out of the destructor.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path previous_, path_;
};

// A release that has been delivered but not yet judged: the tick measures its age, atMs is the
// time reported for it.
struct PendingRelease {
  bool active = false;
  std::uint32_t tick = 0;
  std::uint64_t atMs = 0;
};

// What became of the releases of one key, judged from the key table after
// each frame pass: consumed by the controller (then accepted when the pass
// logged the key's action), too old to be reported, or replaced.
struct KeyWatch {
  PreviewResult& result;
  const Clock& clock;
  // Indexed by key - kKeyF1: F1 in slot 0, F2 in slot 1. One slot a key is enough, because a later
  // event settles the earlier release first.
  PendingRelease pending[2];

  // The one place where a verdict is recorded. It feeds the timeline and the key list together and
  // frees the slot, so a release cannot be reported twice.
  void Resolve(PendingRelease& p, std::uint32_t key, bool accepted, const std::string& why) {
    result.timeline.push_back({p.atMs, KeyName(key) + " released: " + why});
    result.keys.push_back({p.atMs, key, accepted});
    p.active = false;
  }

  void Delivered(const HostCall& call) {
    if (call.value != kKeyF1 && call.value != kKeyF2) return;
    const auto key = static_cast<std::uint32_t>(call.value);
    PendingRelease& p = pending[key - kKeyF1];
    // A press displaces a waiting release just as another release does, since the table has one
    // record per key. Only a release (detail not 0) then fills the slot.
    if (p.active) Resolve(p, key, false, "dropped, replaced by a later event of the key before it was tested");
    if (call.detail != 0) p = {true, call.tick, clock.At(call.tick)};
  }

  void AfterPass(std::uint32_t now, const std::string& passLog, std::uint32_t lastActionBefore,
                 std::uint32_t lastActionAfter) {
    for (std::uint32_t key : {kKeyF1, kKeyF2}) {
      PendingRelease& p = pending[key - kKeyF1];
      if (!p.active) continue;
      const KeyState& record = g_keyStateTable.keys[key];
      // A zeroed record shows that the pass tested the key, not that it acted on it; that is
      // decided by the tag in the pass's log text.
      const bool consumed = record.eventTime.load() == 0 && record.isUp.load() == 0;
      if (consumed) {
        const std::string tag = key == kKeyF1 ? "with F1" : "with F2";
        if (passLog.find(tag) != std::string::npos) {
          Resolve(p, key, true, "accepted, " + ActionOf(passLog, key));
        } else {
          // Names the action that blocked the key. If F1 acted in this same pass, F2 was blocked
          // by that new action, so the time after the pass is the right one; otherwise the
          // blocking action is older and the value saved before the pass is used.
          const bool f1ActedFirst = key == kKeyF2 && passLog.find("with F1") != std::string::npos;
          const std::uint32_t last = f1ActedFirst ? lastActionAfter : lastActionBefore;
          Resolve(p, key, false,
                  "dropped, within 500 ms of the last action (at " + Seconds(clock.At(last)) + ")");
        }
      } else if (static_cast<std::uint32_t>(now - p.tick) >= kReleaseWindowMs) {
        Resolve(p, key, false,
                "dropped, too old: not tested within 100 ms (the frame loop was busy gliding, or frames are too long)");
      }
    }
  }
};

// A file that cannot be opened reads as empty text, so asking for the log before it exists is no
// error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::optional<std::string> ParsePreviewArgs(const std::vector<std::string>& args, PreviewOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves `i` on to the value, so the loop's own step then passes over it. An option at the end
    // of the list yields a null pointer.
    const auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    const std::string* v = nullptr;
    // Names are tested before values are taken, so an unknown argument is reported as such even
    // when it comes last, and the final branch below can only be --start.
    if (arg == "--ini" || arg == "--keys" || arg == "--for" || arg == "--frame" || arg == "--clock" ||
        arg == "--svg" || arg == "--start") {
      v = value();
      if (v == nullptr) return arg + " needs a value";
    } else {
      return "unknown argument '" + arg + "'";
    }
    if (arg == "--ini") {
      options.ini = *v;
    } else if (arg == "--svg") {
      options.svg = *v;
    } else if (arg == "--keys") {
      if (auto error = ParseKeys(*v, options.keys)) return error;
    } else if (arg == "--clock") {
      if (auto error = ParseClock(*v, options)) return error;
    } else {
      const auto ms = ParseDuration(*v);
      if (!ms) return "cannot read " + arg + " '" + *v + "' (write it as 120s, 16ms or 2m)";
      if (arg == "--for") {
        if (*ms == 0 || *ms > kMaxSessionMs) return "--for takes a length from 1 ms to 24 hours";
        options.forMs = *ms;
      } else if (arg == "--frame") {
        if (*ms == 0 || *ms > 10000) return "--frame takes a frame length from 1 ms to 10 s";
        options.frameMs = static_cast<std::uint32_t>(*ms);
      } else {
        // The start must fit a 32-bit tick, since SimulateSession narrows it to one.
        if (*ms > 0xFFFFFFFFull) return "--start is a tick, below 4294967.295 s";
        options.startMs = *ms;
      }
    }
  }
  // Done after the loop because --start may follow --keys. SimulateSession subtracts the start
  // from each key time without a sign, so a key at 20 s with a start at 30 s would become a huge
  // delay.
  for (const PreviewKey& key : options.keys) {
    if (key.atMs < options.startMs) {
      return "key press at " + Seconds(key.atMs) + " is before the script starts at " + Seconds(options.startMs) +
             " (see --start)";
    }
  }
  return std::nullopt;
}

// Returns nothing, with `error` set, when the settings file cannot be opened or the simulated game
// refused a call. Expects options that passed ParsePreviewArgs.
std::optional<PreviewResult> SimulateSession(const PreviewOptions& options, std::string& error) {
  std::string iniBytes;
  if (options.ini) {
    std::ifstream in(*options.ini, std::ios::binary);
    if (!in) {
      error = "cannot read " + *options.ini;
      return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    iniBytes = text.str();
  }

  // From here until the return, relative paths mean the scratch folder. That is why the settings
  // file is read above, and why the caller writes the picture afterwards, back in its own folder.
  ScratchFolder scratch;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // plug-in starts. Without --ini the folder stays empty and the defaults apply.
  if (options.ini) std::ofstream(scratch.path() / kSettingsFileName, std::ios::binary) << iniBytes;

  const auto startTick = static_cast<std::uint32_t>(options.startMs);
  const Clock clock{startTick, options.startMs};
  // Comes before the attach, the keys and the controller, because it sets the tick and the game
  // clock that they start from.
  SimReset({.startTick = startTick, .frameMs = options.frameMs, .clockHour = options.clockHour,
            .clockMinute = options.clockMinute});
  ClearKeyStateTable();
  // The handle is a bare number; no module is loaded at that address.
  DllMain(reinterpret_cast<ModuleHandle>(std::uintptr_t{0x180000000}), kProcessAttach, nullptr);
  for (const PreviewKey& key : options.keys) {
    // Pressed a moment before, released at the planned time.
    const std::uint64_t at = key.atMs - options.startMs;
    SimScheduleKey({at >= 40 ? at - 40 : 0, key.key, 0, 0, 0});
    SimScheduleKey({at, key.key, 0, 1, 1});
  }

  PreviewResult result;
  result.clock.push_back({options.startMs, options.clockHour, options.clockMinute});
  result.timeline.push_back({options.startMs, "script starts: settings loaded from " +
                                                  (options.ini ? *options.ini : std::string("defaults (no file)"))});

  CycleController controller;
  StartController(controller);
  KeyWatch keys{result, clock, {}};
  std::size_t seenCalls = 0, logSize = 0;
  const auto takeLog = [&]() {
    std::string log = ReadAll(kEventLogFileName);
    // Returns the text added since the last call. The min keeps substr from throwing should the
    // log be shorter than before.
    std::string fresh = log.substr(std::min(logSize, log.size()));
    logSize = log.size();
    return fresh;
  };
  std::string logLines = takeLog();  // the loader's

  // Each announcement plays one sound and writes one log line; a notice is
  // recorded even when it is never drawn (DisplayDuration 0).
  struct NoticeSet {
    std::uint64_t atMs;
    std::string text;
  };
  std::vector<NoticeSet> noticeSets;
  std::size_t soundsSeen = 0;
  while (SimElapsed() < options.forMs) {
    // Taken before the pass, which may overwrite it; AfterPass needs both values to name the
    // action that blocked a key.
    const std::uint32_t lastActionBefore = controller.lastActionTime;
    RunFramePass(controller);
    const auto& calls = SimHostCalls();
    // The index lives across passes, so each call is seen once. Deliveries must be entered before
    // AfterPass runs, because the pass that delivers a key may also have tested it.
    for (; seenCalls < calls.size(); ++seenCalls) {
      if (calls[seenCalls].kind == HostCallKind::KeyDelivered) keys.Delivered(calls[seenCalls]);
    }
    std::string passLog;
    // A changed sound count signals new log text, which saves reading the file on each frame.
    if (SimGame().sounds.size() != soundsSeen) {
      soundsSeen = SimGame().sounds.size();
      passLog = takeLog();
      logLines += passLog;
      // The controller keeps the end of a notice, so its start is worked back: an end at 23000
      // with a duration of 3000 was announced at 20000.
      noticeSets.push_back({clock.At(controller.noticeEndTime - controller.settings.displayDurationMs),
                            controller.noticeText});
    }
    keys.AfterPass(SimTick(), passLog, lastActionBefore, controller.lastActionTime);
  }
  // The last pass may run beyond forMs, so the end is taken from the time that really elapsed.
  result.endMs = options.startMs + SimElapsed();
  // Releases still waiting get a verdict too; otherwise they would be missing from the result.
  for (PendingRelease& p : keys.pending) {
    if (p.active) keys.Resolve(p, &p == &keys.pending[0] ? kKeyF1 : kKeyF2, false, "not yet tested when the session ended");
  }

  const GameModel& game = SimGame();
  if (!game.fault.empty()) {
    error = "the simulated game refused a call of the plug-in: " + game.fault;
    return std::nullopt;
  }
  // Glides: 22 settings each.
  for (std::size_t i = 0; i + 21 < game.clockSettings.size(); i += 22) {
    const ClockSetting& first = game.clockSettings[i];
    const ClockSetting& last = game.clockSettings[i + 21];
    const PreviewGlide glide{clock.At(first.tick), clock.At(last.tick), first.hour, first.minute, last.hour, last.minute};
    result.glides.push_back(glide);
    result.timeline.push_back({glide.startMs, "glide " + ClockText(first.hour, first.minute) + " -> " +
                                                  ClockText(last.hour, last.minute) + ", until " +
                                                  Seconds(glide.endMs) + " (" + Seconds(glide.endMs - glide.startMs) +
                                                  ")"});
  }
  for (const ClockSetting& s : game.clockSettings) result.clock.push_back({clock.At(s.tick), s.hour, s.minute});
  for (const PauseSetting& p : game.pauseSettings) {
    const std::uint64_t at = clock.At(p.tick);
    result.timeline.push_back({at, p.flag ? "game clock paused" : "game clock set running"});
    // An open pause is stored as lasting to the session's end, which is how it is recognised here.
    // A second pause opens no new span, and a resume without a pause changes nothing.
    const bool pausedNow = !result.paused.empty() && result.paused.back().untilMs == result.endMs;
    if (p.flag && !pausedNow) result.paused.push_back({at, result.endMs});
    if (!p.flag && pausedNow) result.paused.back().untilMs = at;
  }
  for (const SoundPlayed& s : game.sounds) {
    result.timeline.push_back({clock.At(s.tick), "sound " + s.name + " (" + s.soundSet + ")"});
  }

  // On-screen texts: the banner, then each notice, from its announcement
  // until the next one replaces it.
  const auto drawnRange = [&](const std::string& text, std::uint64_t fromMs, std::uint64_t untilMs) {
    PreviewNotice notice{text, fromMs, fromMs, false};
    for (const TextDrawn& t : game.texts) {
      const std::uint64_t at = clock.At(t.tick);
      // The range includes its start and excludes its end, so two notices in a row with the same
      // words do not claim each other's frames.
      if (t.text != text || at < fromMs || at >= untilMs) continue;
      if (!notice.drawn) notice.shownFromMs = at;
      notice.shownUntilMs = at;
      notice.drawn = true;
    }
    return notice;
  };
  const PreviewNotice banner = drawnRange(kBannerText, options.startMs, options.startMs + kBannerDurationMs);
  if (banner.drawn) {
    result.notices.push_back(banner);
    result.timeline.push_back({banner.shownFromMs, "banner \"" + banner.text + "\" on screen until " +
                                                       Seconds(banner.shownUntilMs)});
  }
  for (std::size_t i = 0; i < noticeSets.size(); ++i) {
    const NoticeSet& set = noticeSets[i];
    // One past the end, because the range excludes its upper bound and a text drawn on the final
    // tick must still count.
    const std::uint64_t until = i + 1 < noticeSets.size() ? noticeSets[i + 1].atMs : result.endMs + 1;
    const PreviewNotice notice = drawnRange(set.text, set.atMs, until);
    result.notices.push_back(notice);
    result.timeline.push_back(
        {set.atMs, "notice \"" + set.text + "\" " +
                       (notice.drawn ? "on screen until " + Seconds(notice.shownUntilMs)
                                     : std::string("never drawn (replaced at once, or DisplayDuration 0)"))});
  }

  // The log lines the plug-in would write, at their ticks.
  std::istringstream logStream(logLines);
  std::string line;
  while (std::getline(logStream, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Searched from the end, since the tick closes the line and quoted text earlier in it may hold
    // " at " as well.
    const std::size_t at = line.rfind(" at ");
    const auto tick = static_cast<std::uint32_t>(std::strtoul(line.c_str() + (at == std::string::npos ? 0 : at + 4), nullptr, 10));
    result.timeline.push_back({clock.At(tick), "time.log: " + Printable(line)});
  }

  // Events were added kind by kind, not in order of time. A stable sort keeps that order within
  // one millisecond, so "script starts" stays ahead of others on the first tick.
  std::stable_sort(result.timeline.begin(), result.timeline.end(),
                   [](const PreviewEvent& a, const PreviewEvent& b) { return a.atMs < b.atMs; });
  return result;
}

// Returns 0 on success and 2 when the session or the picture fails. The timeline has already been
// printed when writing the picture fails.
int RunSessionPreview(const PreviewOptions& options, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto result = SimulateSession(options, error);
  if (!result) {
    err << "hourvane simulate: " << error << '\n';
    return 2;
  }
  out << "Session from " << Seconds(options.startMs) << " to " << Seconds(result->endMs) << ", frames of "
      << options.frameMs << " ms, game clock at " << ClockText(options.clockHour, options.clockMinute)
      << " (times are of the tick counter)\n";
  for (const PreviewEvent& e : result->timeline) {
    std::string when = Seconds(e.atMs);
    // Right-aligns times to 11 characters: "20.000 s" has 8 and gets 3 spaces. The size test stops
    // the unsigned subtraction from wrapping for longer ones.
    out << std::string(when.size() < 11 ? 11 - when.size() : 0, ' ') << when << "  " << e.text << '\n';
  }
  if (options.svg) {
    std::ofstream svg(*options.svg, std::ios::binary | std::ios::trunc);
    svg << SessionSvg(options, *result);
    // One test after the write also catches a file that could not be opened.
    if (!svg) {
      err << "hourvane simulate: cannot write " << *options.svg << '\n';
      return 2;
    }
    out << "Picture written to " << *options.svg << '\n';
  }
  return 0;
}
