// Sixty simulated days of play against the real script, with the tick
// counter starting a few hours before it wraps: random taps, holds and
// double taps of F1, F2 and other keys, short frames while playing and long
// ones while away, and the game clock running by itself. After every wait
// the run is held against a small model of what a player is promised: each
// glide goes to the next preset, the clock only ever holds valid times,
// nothing is sounded, drawn, paused or logged without an accepted release or
// a due timer, notices stay inside their windows, every log line is
// well-formed, and the heap does not grow.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/key_state.h"
#include "host/pad_controls.h"
#include "log_formats.h"
#include "plugin/module_entry.h"
#include "settings/button_names.h"
#include "settings/settings.h"
#include "test_support.h"

using namespace hourvane;

namespace {

constexpr std::uint64_t kDayMs = 24ull * 60 * 60 * 1000;
constexpr std::uint32_t kStartTick = 0xFFFFFFFFu - 3u * 60 * 60 * 1000;  // wraps after 3 hours
constexpr std::uint32_t kGlideSteps = 21;  // settings on the way; one more lands on the target
constexpr std::uint32_t kGlideStepMs = 100;
// A glide's waits each resume at the game's first frame at or after their
// end: with frames of `frame` ms a glide lasts 21 such steps.
constexpr std::uint32_t GlideMs(std::uint32_t frame) {
  return kGlideSteps * ((kGlideStepMs + frame - 1) / frame * frame);
}
const std::string kBanner = "Hourvane v" HOURVANE_VERSION " loaded! F1: Cycle, F2: Pause";
// Every text in our default style: half size, opaque white.
constexpr TextStyle kOwnStyle{0.5f, 0.5f, 255, 255, 255, 255};

struct SoakCase {
  const char* name;
  const char* ini;  // nullptr: no settings file
  std::vector<TimePreset> presets;
  std::uint32_t intervalMs;
  std::uint32_t displayMs;
  float textX, textY;
  std::uint64_t seed;
  int days;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const SoakCase& c, std::ostream* out) { *out << c.name; }

struct SoakFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string PresetText(const TimePreset& p) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", p.hour, p.minute);
  return text;
}

// What one pass is expected to leave behind.
struct PassExpectation {
  std::uint64_t endMs = 0;
  std::vector<std::pair<std::uint32_t, std::string>> draws, sounds;
  std::vector<std::pair<std::uint32_t, std::int32_t>> pauses;
  std::vector<std::pair<std::uint32_t, TimePreset>> glides;  // start tick, target
  std::string logBytes;
};

class SoakRun {
 public:
  explicit SoakRun(const SoakCase& c) : case_(c), rng_(c.seed) {}

  void Run() {
    // Another mod's script sets its own text style every frame, as in a
    // game with other mods installed.
    // The clock runs by the observer's own rules below, jumps included.
    SimReset({.startTick = kStartTick,
              .frameMs = 16,
              .clockHour = 9,
              .clockMinute = 41,
              .msPerGameMinute = 0,
              .foreignScript = true});
    ClearKeyStateTable();
    DllMain(reinterpret_cast<ModuleHandle>(0x5000), 1, nullptr);
    bannerStart_ = Tick(0);
    SimSetWaitObserver([this](std::uint32_t ms) { OnWait(ms); });
    SimRunScript(static_cast<std::uint64_t>(case_.days) * kDayMs);
    SimSetWaitObserver({});
    DllMain(reinterpret_cast<ModuleHandle>(0x5000), 0, nullptr);
    CheckLogSize();
    CheckHeapFlat();
  }

  std::uint64_t passes() const { return passes_; }
  std::uint64_t actions() const { return actions_; }
  std::uint64_t glides() const { return glideCount_; }

 private:
  struct KeyRecord {
    std::uint32_t tick = 0;
    bool isUp = false;
  };

  std::uint32_t Tick(std::uint64_t elapsed) const {
    return kStartTick + static_cast<std::uint32_t>(elapsed);
  }

  [[noreturn]] void Fail(const std::string& what) const {
    char where[96];
    std::snprintf(where, sizeof where, " (day %llu, elapsed %llu ms, tick %u, seed %llu)",
                  static_cast<unsigned long long>(SimElapsed() / kDayMs),
                  static_cast<unsigned long long>(SimElapsed()), SimTick(),
                  static_cast<unsigned long long>(case_.seed));
    throw SoakFailure(what + where);
  }

  // ---- the plan: segments of play and of absence, with key gestures ----

  std::uint64_t Uniform(std::uint64_t low, std::uint64_t high) {
    return std::uniform_int_distribution<std::uint64_t>(low, high)(rng_);
  }

  void Key(std::uint64_t at, std::uint32_t key, int isUp, int wasDown = 0, int withAlt = 0) {
    planned_.push_back({at, key, withAlt, wasDown, isUp});
  }

  void PlanGesture(std::uint64_t at) {
    const std::uint32_t fKey = Uniform(0, 1) ? kKeyF1 : kKeyF2;
    switch (Uniform(0, 7)) {
      case 0:
      case 1:  // a tap, sometimes with Alt held
        Key(at, fKey, 0, 0, static_cast<int>(Uniform(0, 4) == 0));
        Key(at + Uniform(20, 300), fKey, 1, 1);
        break;
      case 2: {  // held down: repeats, then the release
        const std::uint64_t holdEnd = at + Uniform(300, 1500);
        for (std::uint64_t t = at; t < holdEnd; t += 33) Key(t, fKey, 0, t != at);
        Key(holdEnd, fKey, 1, 1);
        break;
      }
      case 3:  // F1 and F2 let go together
        Key(at, kKeyF1, 1, 1);
        Key(at + Uniform(0, 15), kKeyF2, 1, 1);
        break;
      case 4:  // a double tap, inside or outside the debounce
        Key(at, fKey, 1, 1);
        Key(at + Uniform(100, 900), fKey, 1, 1);
        break;
      case 5:  // a release with no press before it
        Key(at, fKey, 1, 0);
        break;
      default: {  // some other key, codes past the table included
        std::uint32_t other = static_cast<std::uint32_t>(Uniform(0, 320));
        if (other == kKeyF1 || other == kKeyF2) other = 0x41;
        Key(at, other, 0);
        Key(at + Uniform(10, 200), other, 1, 1);
        break;
      }
    }
  }

  void PlanSegment(std::uint64_t now) {
    const std::uint64_t start = now + 1;
    std::size_t first = planned_.size();
    if (Uniform(0, 99) < 35) {  // playing: short frames and a few gestures
      segmentEnd_ = start + Uniform(5000, 60000);
      frameMin_ = 1;
      frameMax_ = Uniform(0, 9) == 0 ? 250 : 40;
      for (std::uint64_t n = Uniform(1, 8); n > 0; --n) PlanGesture(Uniform(start, segmentEnd_));
    } else {  // away: long frames, seldom a key
      segmentEnd_ = start + Uniform(60000, std::uint64_t{90} * 60000);
      frameMin_ = 200;
      frameMax_ = 120000;
      if (Uniform(0, 4) == 0) PlanGesture(Uniform(start, segmentEnd_));
    }
    for (std::size_t i = first; i < planned_.size(); ++i) SimScheduleKey(planned_[i]);
    // In delivery order with what the last segment has still to deliver (a
    // key held past its end).
    std::stable_sort(planned_.begin() + static_cast<std::ptrdiff_t>(delivered_), planned_.end(),
                     [](const SimKeyEvent& a, const SimKeyEvent& b) { return a.atMs < b.atMs; });
  }

  // ---- the model ----

  void Deliver(std::uint64_t upTo) {
    while (delivered_ < planned_.size() && planned_[delivered_].atMs <= upTo) {
      const SimKeyEvent& e = planned_[delivered_++];
      if (e.key < kKeyStateSlots) keys_[e.key] = {Tick(e.atMs), e.isUp != 0};
    }
  }

  bool Reported(std::uint32_t key, std::uint64_t now) {
    KeyRecord& record = keys_[key];
    if (!record.isUp || static_cast<std::uint32_t>(Tick(now) - record.tick) >= kReleaseWindowMs)
      return false;
    record = {};
    return true;
  }

  bool DebouncePassed(std::uint64_t now) const {
    return static_cast<std::uint32_t>(Tick(now) - lastAction_) > 500;
  }

  void Glide(PassExpectation& expect, std::uint64_t& now) {
    index_ = (index_ + 1) % case_.presets.size();
    expect.glides.push_back({Tick(now), case_.presets[index_]});
    now += GlideMs(frame_);
    Deliver(now);
  }

  void Announce(PassExpectation& expect, std::uint64_t now, const std::string& notice,
                const char* sound, const std::string& logLine) {
    noticeText_ = notice;
    noticeStart_ = Tick(now);
    noticeActive_ = true;
    expect.sounds.push_back({Tick(now), sound});
    expect.logBytes += logLine + " at " + std::to_string(Tick(now)) + "\r\n";
    ++actions_;
  }

  void ModelPass(std::uint64_t start, PassExpectation& expect) {
    expect.draws.clear();
    expect.sounds.clear();
    expect.pauses.clear();
    expect.glides.clear();
    expect.logBytes.clear();
    std::uint64_t now = start;
    Deliver(now);
    if (bannerActive_) {
      if (static_cast<std::uint32_t>(Tick(now) - bannerStart_) < 5000) {
        expect.draws.push_back({Tick(now), kBanner});
      } else {
        bannerActive_ = false;
      }
    }
    const bool pausedAtStart = paused_;
    if (Reported(kKeyF1, now) && DebouncePassed(now)) {
      lastAction_ = Tick(now);
      cycling_ = !cycling_;
      if (cycling_) {
        Glide(expect, now);
        const std::string at = PresetText(case_.presets[index_]);
        Announce(expect, now, "Time cycle toggled to " + at + "!", "SELECT",
                 "Time cycle enabled at " + at + " with F1");
      } else {
        if (!paused_) expect.pauses.push_back({Tick(now), 0});  // the player's pause holds
        Announce(expect, now, "Time cycle toggled off!", "SELECT",
                 "Time cycle disabled at " + PresetText(case_.presets[index_]) + " with F1");
      }
    }
    if (Reported(kKeyF2, now) && DebouncePassed(now)) {
      lastAction_ = Tick(now);
      paused_ = !paused_;
      expect.pauses.push_back({Tick(now), paused_ ? 1 : 0});
      if (paused_) cycling_ = false;
      Announce(expect, now, paused_ ? "Time paused!" : "Time unpaused!", "BACK",
               paused_ ? "Time paused with F2" : "Time unpaused with F2");
    }
    // A pause held through the pass is applied again, after the keys.
    if (pausedAtStart && paused_) expect.pauses.push_back({Tick(now), 1});
    if (cycling_ && !paused_ &&
        static_cast<std::uint32_t>(Tick(now) - lastAction_) > case_.intervalMs) {
      Glide(expect, now);
      lastAction_ = Tick(now);
      const std::string at = PresetText(case_.presets[index_]);
      Announce(expect, now, "Time cycled to " + at + "!", "SELECT", "Time auto-cycled to " + at);
    }
    if (noticeActive_) {
      if (static_cast<std::uint32_t>(Tick(now) - noticeStart_) < case_.displayMs) {
        expect.draws.push_back({Tick(now), noticeText_});
      } else {
        noticeActive_ = false;
      }
    }
    expect.endMs = now;
  }

  // ---- checking what the script did ----

  // At every wait: what the game's clock holds now, glide steps included.
  void CheckClockValid() const {
    const GameModel& game = SimGame();
    if (game.hour < 0 || game.hour > 23 || game.minute < 0 || game.minute > 59)
      Fail("the clock holds no valid time");
  }

  void CheckPass(const PassExpectation& expect) {
    const GameModel& game = SimGame();
    for (const ClockSetting& set : game.clockSettings) {
      if (set.hour < 0 || set.hour > 23 || set.minute < 0 || set.minute > 59 || set.second != 0) {
        Fail("a clock setting is no valid time: " + std::to_string(set.hour) + ":" +
             std::to_string(set.minute));
      }
    }
    if (SimElapsed() != expect.endMs) {
      Fail("the pass ended at " + std::to_string(SimElapsed()) + " ms, not at " +
           std::to_string(expect.endMs) + " as its " + std::to_string(expect.glides.size()) +
           " expected glides allow (" + std::to_string(game.clockSettings.size()) +
           " clock settings made)");
    }
    if (glideWaits_ != kGlideSteps * expect.glides.size())
      Fail("glide waits do not match the glides due");
    if (game.clockSettings.size() != (kGlideSteps + 1) * expect.glides.size()) {
      Fail("clock settings without a due glide (" + std::to_string(game.clockSettings.size()) +
           ")");
    }
    for (std::size_t g = 0; g < expect.glides.size(); ++g) {
      const ClockSetting& last = game.clockSettings[(g + 1) * (kGlideSteps + 1) - 1];
      const auto& [startTick, target] = expect.glides[g];
      if (last.hour != target.hour || last.minute != target.minute ||
          last.tick != startTick + GlideMs(frame_)) {
        Fail("a glide did not end on the next preset " + PresetText(target));
      }
      ++glideCount_;
    }
    if (game.pauseSettings.size() != expect.pauses.size())
      Fail("a clock pause call without an accepted F1 or F2");
    for (std::size_t i = 0; i < expect.pauses.size(); ++i) {
      if (game.pauseSettings[i].tick != expect.pauses[i].first ||
          game.pauseSettings[i].flag != expect.pauses[i].second) {
        Fail("a clock pause call differs");
      }
    }
    if (game.sounds.size() != expect.sounds.size())
      Fail("a sound without an accepted release or a due timer");
    for (std::size_t i = 0; i < expect.sounds.size(); ++i) {
      const SoundPlayed& s = game.sounds[i];
      if (s.tick != expect.sounds[i].first || s.name != expect.sounds[i].second ||
          s.soundSet != "HUD_SHOP_SOUNDSET" || !s.heard || s.flag != 1) {
        Fail("a sound differs: " + s.name);
      }
    }
    if (game.texts.size() != expect.draws.size())
      Fail("a text drawn outside the banner's or the notice's window");
    for (std::size_t i = 0; i < expect.draws.size(); ++i) {
      const TextDrawn& t = game.texts[i];
      if (t.tick != expect.draws[i].first || t.text != expect.draws[i].second ||
          t.x != case_.textX || t.y != case_.textY || !(t.style == kOwnStyle)) {
        Fail("a drawn text differs: \"" + t.text + "\"");
      }
    }
    if (!expect.logBytes.empty()) CheckNewLogLines(expect.logBytes);
  }

  void CheckNewLogLines(const std::string& expected) {
    std::FILE* log = std::fopen("time.log", "rb");
    if (log == nullptr) Fail("time.log missing after an announcement");
    std::fseek(log, static_cast<long>(logOffset_), SEEK_SET);
    std::string added(expected.size() + 1, '\0');
    added.resize(std::fread(added.data(), 1, added.size(), log));
    std::fclose(log);
    for (std::string_view line : SplitLogLines(added)) {
      if (!WellFormedLineTick(line)) Fail("a malformed log line: " + std::string(line));
    }
    if (added != expected)
      Fail("log lines differ: got \"" + added + "\", want \"" + expected + "\"");
    logOffset_ += added.size();
  }

  void CheckLogSize() const {
    const std::string bytes = ReadFileBytes("time.log");
    if (bytes.size() != logOffset_) Fail("time.log holds lines no announcement accounts for");
  }

  void CheckHeapFlat() const {
    // Day 2 onwards: every vector has met its largest pass by then, so any
    // growth is a leak (one lost string per action would pass 64 KiB).
    constexpr std::size_t kSlack = std::size_t{64} * 1024;
    for (std::size_t day = 2; day < heapByDay_.size(); ++day) {
      if (heapByDay_[day] > heapByDay_[1] + kSlack) {
        throw SoakFailure("heap grew from " + std::to_string(heapByDay_[1]) +
                          " bytes on day 1 to " + std::to_string(heapByDay_[day]) + " on day " +
                          std::to_string(day));
      }
    }
  }

  // ---- the observer ----

  void RunGameClock(std::uint32_t frameMs) {
    GameModel& game = SimGame();
    if (Uniform(0, 50000) == 0) {  // the player slept, or a mission set the time
      game.hour = static_cast<std::int32_t>(Uniform(0, 23));
      game.minute = static_cast<std::int32_t>(Uniform(0, 59));
    }
    if (game.paused) return;
    gameClockMs_ += frameMs;
    for (; gameClockMs_ >= 2000; gameClockMs_ -= 2000) {  // a game minute per two seconds
      if (++game.minute == 60) {
        game.minute = 0;
        game.hour = (game.hour + 1) % 24;
      }
    }
  }

  void OnWait(std::uint32_t ms) {
    CheckClockValid();
    if (ms == kGlideStepMs) {
      ++glideWaits_;
      return;
    }
    if (ms != 0) Fail("a wait of " + std::to_string(ms) + " ms");
    if (passes_ == 0) CheckLoadLines();
    ModelPass(passStart_, expect_);
    CheckPass(expect_);
    ++passes_;
    glideWaits_ = 0;
    SimClearRecords();

    const std::uint64_t now = SimElapsed();
    if (now >= segmentEnd_) {
      planned_.erase(planned_.begin(), planned_.begin() + static_cast<std::ptrdiff_t>(delivered_));
      delivered_ = 0;
      PlanSegment(now);
    }
    const auto frame = static_cast<std::uint32_t>(Uniform(frameMin_, frameMax_));
    SimSetFrameMs(frame);
    RunGameClock(frame);
    frame_ = frame;
    passStart_ = now + frame;
    while (heapByDay_.size() <= now / kDayMs) heapByDay_.push_back(LiveHeapBytes());
  }

  // The loader's own lines, written before the first pass.
  void CheckLoadLines() {
    const std::string bytes = ReadFileBytes("time.log");
    for (std::string_view line : SplitLogLines(bytes)) {
      if (WellFormedLineTick(line) != Tick(0)) Fail("a malformed load line: " + std::string(line));
    }
    logOffset_ = bytes.size();
  }

  const SoakCase& case_;
  std::mt19937_64 rng_;

  std::vector<SimKeyEvent> planned_;  // in delivery order
  std::size_t delivered_ = 0;
  std::uint64_t segmentEnd_ = 0;
  std::uint64_t frameMin_ = 16, frameMax_ = 16;

  KeyRecord keys_[kKeyStateSlots];
  bool cycling_ = false, paused_ = false;
  std::size_t index_ = 0;
  std::uint32_t lastAction_ = 0;
  std::string noticeText_;
  std::uint32_t noticeStart_ = 0;
  bool noticeActive_ = false;
  bool bannerActive_ = true;
  std::uint32_t bannerStart_ = 0;

  PassExpectation expect_;
  std::uint64_t passStart_ = 0;
  std::uint32_t frame_ = 16;  // the frames of the pass under way
  std::uint32_t glideWaits_ = 0;
  std::uint32_t gameClockMs_ = 0;
  std::size_t logOffset_ = 0;
  std::vector<std::size_t> heapByDay_;

  std::uint64_t passes_ = 0, actions_ = 0, glideCount_ = 0;
};

class Soak : public ::testing::TestWithParam<SoakCase> {
 protected:
  ScopedWorkDir workDir_;
};

TEST_P(Soak, SixtyDaysAcrossTheTickWrap) {
  const SoakCase& c = GetParam();
  if (c.ini != nullptr) WriteFileBytes("Hourvane.ini", c.ini);
  SoakRun run(c);
  try {
    run.Run();
  } catch (const SoakFailure& failure) {
    FAIL() << failure.what();
  }
  // The run did what it was meant to: many passes, actions and glides.
  EXPECT_GT(run.passes(), 10000u);
  EXPECT_GT(run.actions(), 1000u);
  EXPECT_GT(run.glides(), 500u);
  std::printf("%llu passes, %llu actions, %llu glides\n",
              static_cast<unsigned long long>(run.passes()),
              static_cast<unsigned long long>(run.actions()),
              static_cast<unsigned long long>(run.glides()));
}

const TimePreset kDefaults[] = {{0, 0}, {6, 0}, {12, 0}, {18, 0}};

INSTANTIATE_TEST_SUITE_P(
    PresetListsAndIntervals, Soak,
    ::testing::Values(
        SoakCase{"Defaults",
                 nullptr,
                 {std::begin(kDefaults), std::end(kDefaults)},
                 30000,
                 3000,
                 0.5f,
                 0.5f,
                 1,
                 60},
        SoakCase{"OnePresetNoIntervalNoNotice",
                 "Time1=23,59\nTime2=24,0\nCycleInterval=0\nDisplayDuration=0\n",
                 {{23, 59}},
                 0,
                 0,
                 0.5f,
                 0.5f,
                 2,
                 60},
        SoakCase{
            "SevenPresetsIntervalUnderAGlideLongNotice",
            "Time1=0,0\r\nTime2=5,5\r\nTime3=12,30\r\nTime4=12,30\r\nTime5=23,59\r\nTime6=7,0\r\n"
            "Time7=18,45\r\nTime8=dawn,0\r\nCycleInterval=2.5\r\nDisplayDuration=60000\r\n"
            "TextX=0.1\r\nTextY=0.9\r\n",
            {{0, 0}, {5, 5}, {12, 30}, {12, 30}, {23, 59}, {7, 0}, {18, 45}},
            2000,
            60000,
            0.1f,
            0.9f,
            3,
            60}),
    [](const ::testing::TestParamInfo<SoakCase>& info) { return std::string(info.param.name); });

// Sixty days with pad combinations, the device changing, the settings file
// saved now and then with ReloadOnSave (other combinations, other presets,
// the glide along the dial, a bad line), and the game's own hands: missions,
// deaths and loads. No model foretells every pass here, so the run is held to
// what must always hold: every native call taken, the clock only ever at
// valid times, every time.log line well-formed with the names of keys and
// combinations in effect, and the heap flat after day 1 across loads and
// reloads.
class SoakWithPadAndSaves {
 public:
  void Run() {
    WriteFileBytes("Hourvane.ini", kFiles[0]);
    SimReset({.startTick = kStartTick, .frameMs = 16});
    ClearKeyStateTable();
    DllMain(reinterpret_cast<ModuleHandle>(0x5000), 1, nullptr);
    SimSetWaitObserver([this](std::uint32_t ms) { OnWait(ms); });
    const bool ran = SimRunScript(kDays * kDayMs);
    SimSetWaitObserver({});
    DllMain(reinterpret_cast<ModuleHandle>(0x5000), 0, nullptr);
    if (!ran || !SimGame().fault.empty())
      throw SoakFailure("a native call the game could not take: " + SimGame().fault);
    CheckNewLogLines();
    for (std::size_t day = 2; day < heapByDay_.size(); ++day) {
      if (heapByDay_[day] > heapByDay_[1] + std::size_t{64} * 1024) {
        throw SoakFailure("heap grew from " + std::to_string(heapByDay_[1]) +
                          " bytes on day 1 to " + std::to_string(heapByDay_[day]) + " on day " +
                          std::to_string(day));
      }
    }
  }
  std::uint64_t lines() const { return lines_; }
  std::uint64_t restarts() const { return SimScriptRestarts(); }

 private:
  static constexpr int kDays = 60;
  static constexpr const char* kFiles[] = {
      "ReloadOnSave=1\nCycleButton=RB+Up\nPauseButton=RB+Down\nCycleInterval=20\nTime1=6,0\nTime2="
      "18,0\n",
      "ReloadOnSave=1\nCycleButton=LB+RB+X\nPauseButton=RB+Down\nCycleInterval=7\nGlideByMinutes="
      "1\n"
      "Time1=0,0\nTime2=12,30\nTime3=25,0\nDisplayDuration=1500\n",
  };
  static constexpr const char* kCombinations[] = {"RB+Up", "RB+Down", "LB+RB+X", "RB+Up+Down",
                                                  "RB"};

  std::uint64_t Uniform(std::uint64_t low, std::uint64_t high) {
    return std::uniform_int_distribution<std::uint64_t>(low, high)(rng_);
  }

  void Press(std::uint64_t at, const char* names) {
    const auto combo = ParseButtonCombo(names);
    for (std::size_t i = 0; combo && i < combo->count; ++i) {
      const std::uint32_t control = PadButtonOf(combo->buttons[i]).control;
      SimSchedulePad({at, SimPadEvent::Kind::Control, control, true});
      SimSchedulePad({at + Uniform(30, 400), SimPadEvent::Kind::Control, control, false});
    }
  }

  // The next hour: a few presses of keys and combinations, now and then the
  // device changing, a save, a mission, a death or a load.
  void PlanHour(std::uint64_t from) {
    for (std::uint64_t n = Uniform(0, 6); n > 0; --n) {
      const std::uint64_t at = from + Uniform(0, 3600000);
      if (Uniform(0, 2) == 0) {
        SimScheduleRelease(at, Uniform(0, 1) ? kKeyF1 : kKeyF2);
      } else {
        Press(at, kCombinations[Uniform(0, 4)]);
      }
    }
    if (Uniform(0, 3) == 0)
      SimSchedulePad(
          {from + Uniform(0, 3600000), SimPadEvent::Kind::KeyboardAndMouse, 0, Uniform(0, 1) == 0});
    if (Uniform(0, 5) == 0) {
      const std::uint64_t at = from + Uniform(0, 3000000);
      SimScheduleGame({at, Happening::MissionStarts, 0, 21, 0, Uniform(0, 1) == 0});
      SimScheduleGame({at + Uniform(1000, 600000), Happening::MissionEnds});
    }
    if (Uniform(0, 7) == 0)
      SimScheduleGame({from + Uniform(0, 3600000), Happening::Death, 0, 0, 0, false, true});
    if (Uniform(0, 11) == 0)
      SimScheduleGame({from + Uniform(0, 3600000), Happening::SaveLoaded, Uniform(1000, 20000)});
    saveAt_ = Uniform(0, 3) == 0 ? from + Uniform(0, 3600000) : ~0ull;
  }

  void OnWait(std::uint32_t ms) {
    const GameModel& game = SimGame();
    if (game.hour < 0 || game.hour > 23 || game.minute < 0 || game.minute > 59) {
      throw SoakFailure("the clock holds no valid time");
    }
    if (ms != 0) return;  // a glide's step
    const std::uint64_t now = SimElapsed();
    if (now >= saveAt_) {
      saveAt_ = ~0ull;
      file_ = 1 - file_;
      WriteFileBytes("Hourvane.ini", kFiles[file_]);
      SimFileSaved("Hourvane.ini");
    }
    if (now >= nextHour_) {
      PlanHour(nextHour_ + 1);
      nextHour_ += 3600000;
      // Now and then a few minutes of play at short frames; away otherwise.
      playingUntil_ = Uniform(0, 3) == 0 ? now + Uniform(60000, 300000) : 0;
      CheckNewLogLines();
    }
    SimSetFrameMs(now < playingUntil_ ? 16 : static_cast<std::uint32_t>(Uniform(200, 30000)));
    SimClearRecords();
    while (heapByDay_.size() <= now / kDayMs) heapByDay_.push_back(LiveHeapBytes());
  }

  // Every line of time.log since the last look is one of the log's lines,
  // naming keys or combinations in effect in one of the two files, in order.
  void CheckNewLogLines() {
    std::FILE* log = std::fopen("time.log", "rb");
    if (log == nullptr) return;  // nothing logged yet
    std::fseek(log, static_cast<long>(logOffset_), SEEK_SET);
    std::string added;
    char chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, log)) > 0;) added.append(chunk, n);
    std::fclose(log);
    for (std::string_view line : SplitLogLines(added)) {
      std::optional<std::uint32_t> tick;
      for (const char* cycle : {"F1", "RB+Up", "LB+RB+X"}) {
        for (const char* pause : {"F2", "RB+Down"}) {
          if (!tick) tick = WellFormedLineTick(line, {cycle, pause});
        }
      }
      if (!tick) throw SoakFailure("a malformed log line: " + std::string(line));
      ++lines_;
    }
    logOffset_ += added.size();
  }

  std::mt19937_64 rng_{20261216};
  std::uint64_t nextHour_ = 0, saveAt_ = ~0ull, playingUntil_ = 0;
  int file_ = 0;
  std::size_t logOffset_ = 0;
  std::uint64_t lines_ = 0;
  std::vector<std::size_t> heapByDay_;
};

TEST(SoakWithPadAndSaves, SixtyDaysOfCombinationsSavesAndTheGamesHands) {
  ScopedWorkDir workDir;
  SoakWithPadAndSaves run;
  try {
    run.Run();
  } catch (const SoakFailure& failure) {
    FAIL() << failure.what();
  }
  EXPECT_GT(run.lines(), 1000u) << "the run did what it was meant to";
  EXPECT_GT(run.restarts(), 50u);
  std::printf("%llu log lines, %llu restarts of the script\n",
              static_cast<unsigned long long>(run.lines()),
              static_cast<unsigned long long>(run.restarts()));
}

}  // namespace
