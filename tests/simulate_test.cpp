// `hourvane simulate`: what the timeline says of a session, as typed events
// and their causes, from the facts the plug-in and the simulated game
// report; the words of a few whole sessions; the picture; the arguments.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>

#include "test_support.h"
#include "tools/check/check.h"
#include "tools/simulate/simulate.h"
#include "tools/simulate/simulate_facts.h"

using namespace hourvane;

namespace {

using SimulateTool = SimTest;

std::optional<SimulateResult> SimulateWithArgs(const std::vector<std::string>& args,
                                               std::string& error) {
  SimulateOptions options;
  if (auto bad = ParseSimulateArgs(args, options)) {
    error = *bad;
    return std::nullopt;
  }
  return Simulate(options, error);
}

// The picture of the session `args` give; empty when it cannot run.
std::string SvgOf(const std::vector<std::string>& args) {
  SimulateOptions options;
  EXPECT_FALSE(ParseSimulateArgs(args, options));
  std::string error;
  const auto result = Simulate(options, error);
  EXPECT_TRUE(result) << error;
  return result ? SimulateSvg(options, *result) : std::string{};
}

// The timeline, for a failure's message.
std::string Told(const SimulateResult& result) {
  std::string told;
  for (std::size_t i = 0; i < result.timeline.size(); ++i) {
    const SimulateEvent& e = result.timeline[i];
    told += std::to_string(i) + " " + std::to_string(e.atMs) +
            (e.cause != kNoEvent ? " <" + std::to_string(e.cause) + "> " : "  ") + EventText(e) +
            "\n";
  }
  return told;
}

// The events of type T for which `match` holds.
template <class T, class Match>
std::vector<std::size_t> Where(const SimulateResult& result, Match&& match) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < result.timeline.size(); ++i) {
    const auto* what = std::get_if<T>(&result.timeline[i].what);
    if (what != nullptr && match(result.timeline[i], *what)) found.push_back(i);
  }
  return found;
}
template <class T>
std::size_t Count(const SimulateResult& result) {
  return Where<T>(result, [](const auto&, const auto&) { return true; }).size();
}

// The one event of type T at `atMs` for which `match` holds (of what it
// tells, or of the event and what it tells); its index.
template <class T, class Match>
std::size_t One(const SimulateResult& result, std::uint64_t atMs, Match&& match) {
  const auto found = Where<T>(result, [&](const SimulateEvent& e, const T& what) {
    if constexpr (std::is_invocable_v<Match&, const SimulateEvent&, const T&>) {
      return e.atMs == atMs && match(e, what);
    } else {
      return e.atMs == atMs && match(what);
    }
  });
  EXPECT_EQ(found.size(), 1u) << "at " << atMs << " in:\n" << Told(result);
  return found.empty() ? kNoEvent : found.front();
}
template <class T>
std::size_t One(const SimulateResult& result, std::uint64_t atMs) {
  return One<T>(result, atMs, [](const T&) { return true; });
}

// The banners and the notices, by their indices.
std::vector<std::size_t> Banners(const SimulateResult& result) {
  return Where<TextShown>(result, [](auto&, const TextShown& t) { return t.announcement == 0; });
}
std::vector<std::size_t> Notices(const SimulateResult& result) {
  return Where<TextShown>(result, [](auto&, const TextShown& t) { return t.announcement != 0; });
}

const KeyReleased& KeyAt(const SimulateResult& result, std::uint64_t atMs, std::uint32_t key) {
  static const KeyReleased none{};
  const std::size_t i = One<KeyReleased>(result, atMs, [&](const auto& k) { return k.key == key; });
  return i == kNoEvent ? none : std::get<KeyReleased>(result.timeline[i].what);
}

// What became of a press: the plug-in's fate, and what the game saw.
struct Fate {
  PressFate fate;
  Circumstance circumstance = Circumstance::None;
  friend bool operator==(const Fate&, const Fate&) = default;
};
Fate Of(const PressTold& told) { return {told.fate, told.circumstance}; }
void PrintTo(const Fate& v, std::ostream* os) {
  *os << "fate " << static_cast<int>(v.fate) << ", circumstance "
      << static_cast<int>(v.circumstance);
}

const PadPressed& PadAt(const SimulateResult& result, std::uint64_t atMs) {
  static const PadPressed none{};
  const std::size_t i = One<PadPressed>(result, atMs);
  return i == kNoEvent ? none : std::get<PadPressed>(result.timeline[i].what);
}

// The events `cause` caused, by their types' order in EventWhat.
std::vector<std::size_t> TypesCausedBy(const SimulateResult& result, std::size_t cause) {
  std::vector<std::size_t> types;
  for (const SimulateEvent& e : result.timeline) {
    if (e.cause == cause && cause != kNoEvent) types.push_back(e.what.index());
  }
  return types;
}
template <class T>
constexpr std::size_t TypeOf() {
  return EventWhat(T{}).index();
}

// What an accepted press or a timer's glide does, under it: its glide (if
// any), pause call (if any), sound, notice, log line.
::testing::AssertionResult Announced(const SimulateResult& result, std::size_t cause, bool glide,
                                     bool pauseCall) {
  std::vector<std::size_t> expected{TypeOf<SoundPlayed>(), TypeOf<TextShown>(), TypeOf<LogLine>()};
  if (glide) expected.push_back(TypeOf<GlideMade>());
  if (pauseCall) expected.push_back(TypeOf<PauseCalled>());
  std::vector<std::size_t> caused = TypesCausedBy(result, cause);
  std::sort(caused.begin(), caused.end());
  std::sort(expected.begin(), expected.end());
  if (caused == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "event " << cause << " caused other events in:\n"
                                       << Told(result);
}

std::string LogTextCausedBy(const SimulateResult& result, std::size_t cause) {
  for (const SimulateEvent& e : result.timeline) {
    const auto* line = std::get_if<LogLine>(&e.what);
    if (line != nullptr && e.cause == cause) return line->text;
  }
  return {};
}

// The worked sequence: each accepted press heads what its action made, the
// timer's glides head their own, a release within the debounce is dropped.
TEST_F(SimulateTool, TheWorkedSequence) {
  std::string error;
  const auto r =
      SimulateWithArgs({"--keys", "F1@20s,F2@90s,F2@90.4s,F2@91s,F1@95s", "--for", "90s"}, error);
  ASSERT_TRUE(r) << error;
  const std::size_t f1 = One<KeyReleased>(*r, 20000, [](const KeyReleased& k) {
    return k.key == 0x70 && k.told.fate == PressFate::Acted &&
           k.told.action == ControllerAction::CycleOn;
  });
  EXPECT_TRUE(Announced(*r, f1, true, false));
  EXPECT_EQ(LogTextCausedBy(*r, f1), "Time cycle enabled at 6:00 with F1 at 22352");
  const auto glides = Where<GlideMade>(*r, [](const auto&, const auto&) { return true; });
  ASSERT_EQ(glides.size(), 4u) << Told(*r);
  EXPECT_EQ(r->timeline[glides[0]].cause, f1);
  for (const std::size_t timer : {glides[1], glides[2]}) {
    EXPECT_EQ(r->timeline[timer].cause, kNoEvent) << "the timer's glide heads its own";
    EXPECT_TRUE(Announced(*r, timer, false, false));
  }
  const std::size_t pause = One<KeyReleased>(
      *r, 90000, [](const auto& k) { return k.told.action == ControllerAction::Pause; });
  EXPECT_TRUE(Announced(*r, pause, false, true));
  EXPECT_EQ(Of(KeyAt(*r, 90400, 0x71).told), (Fate{PressFate::TooSoon}));
  EXPECT_EQ(KeyAt(*r, 90400, 0x71).told.lastActionMs, 90000u);
  EXPECT_EQ(KeyAt(*r, 91000, 0x71).told.action, ControllerAction::Resume);
  EXPECT_EQ(KeyAt(*r, 95000, 0x70).told.action, ControllerAction::CycleOn);
  EXPECT_FALSE(std::filesystem::exists("time.log")) << "simulate writes no log of the user's";
}

// The timeline of facts made by hand, as no session could give them so
// plainly: a release whose test acted, what its action made under it, a
// mission's span from the record of its end, a release the key table says
// no test looked at, with the keys tested then.
TEST(SimulateTimeline, IsMadeOfTheFactsAlone) {
  simulate_internal::SessionFacts f;
  f.startMs = f.startTick = 10000;
  f.endMs = 20000;
  f.clockHour = 12;
  f.runs.push_back({.start = {.run = 1, .at = 10000}});
  simulate_internal::PassFacts pass;
  FramePassReport& r = pass.report;
  r.startedAt = 12000;
  r.presses[IndexOf(PlayerAction::Cycle)].key = {PressFate::Acted, 7, 0, KeyCode{0x70}, 12000};
  r.actions[0] = {ControllerAction::CycleOn, {6, 0}, Trigger::Key, true, 14352, 0, kNone, 0, 0, 0};
  r.glides[0] = {12000, 14352, 12, 0, 6, 0, true, 6, 0};
  r.logLines[0] = {3};
  r.notices[0] = {14352, 3, "Time cycle toggled to 6:00!"};
  r.actionCount = r.glideCount = r.soundCount = r.logLineCount = r.noticeCount = 1;
  pass.sounds = {{14352, "SELECT", "HUD_SHOP_SOUNDSET", 1, true}};
  f.passes.push_back(pass);
  f.keys = {{12000, 0x70, true, false, {7, {}}}, {16000, 0x74, true, false, {8, {}}}};
  f.untestedAtEnd = {{8, PressFate::NotABinding, {0x70, 0x71}}};
  f.log = {{3, 14352, false, "Time cycle enabled at 6:00 with F1 at 14352"}};
  f.shown = {{3, 0, "Time cycle toggled to 6:00!", 14352, 17344}};
  f.game = {{1, Happening::MissionStarts, 15000, 0, true, true, true, 21, 0, 0, 21},
            {2, Happening::MissionEnds, 18000, 1, true, false, false, 0, 0, 2000}};

  const SimulateResult result = simulate_internal::BuildTimeline(f);
  std::vector<std::string> told;
  for (const SimulateEvent& e : result.timeline) {
    told.push_back(std::to_string(e.atMs) + (e.cause != kNoEvent ? "   " : " ") + EventText(e));
  }
  EXPECT_EQ(told,
            (std::vector<std::string>{
                "10000 script starts: settings loaded from defaults (no file)",
                "12000 F1 released: accepted, cycling on",
                "12000   glide 12:00 -> 6:00, until 14.352 s (2.352 s)",
                "14352   sound SELECT (HUD_SHOP_SOUNDSET), heard",
                "14352   notice \"Time cycle toggled to 6:00!\" on screen until 17.344 s",
                "14352   time.log: Time cycle enabled at 6:00 with F1 at 14352",
                "15000 mission starts: the game pauses the clock and sets 21:00, which it holds",
                "16000 F5 released: not one of the plug-in's keys (cycle: F1, pause: F2)",
                "18000 mission ends: its cleanup sets the game clock running",
            }))
      << Told(result);
  const auto mission = std::find_if(result.timeline.begin(), result.timeline.end(),
                                    [](const SimulateEvent& e) { return e.atMs == 15000; });
  EXPECT_EQ(mission->untilMs, 18000u) << "until the record of its end";
  ASSERT_EQ(result.paused.size(), 1u);
  EXPECT_EQ(result.paused[0].fromMs, 15000u);
  EXPECT_EQ(result.paused[0].untilMs, 18000u);
  EXPECT_EQ(result.endMs, 20000u);
}

// A few whole sessions, word for word, as the command prints them.
TEST_F(SimulateTool, TheWordsOfWholeSessions) {
  WriteFileBytes("pad.ini", "CycleButton=RB+Up\nPauseButton=RB+Down\nDayLength=96\n");
  const struct {
    const char* golden;
    std::vector<std::string> args;
  } sessions[] = {
      {"worked.txt", {"--keys", "F1@20s,F2@90s,F2@90.4s,F2@91s,F1@95s", "--for", "90s"}},
      {"game.txt",
       {"--keys", "F2@15s,F1@30s,F2@45s,F1@72s", "--game",
        "mission@20s-40s,death@50s,load@60s+3s,menu@70s+5s,camp@80s-85s", "--for", "80s"}},
      {"pad.txt",
       {"--ini", "pad.ini", "--keys", "RB+Up@20s,RB+Down@20.6s,RB+Down@25s,F1@30s,LB+RB@32s",
        "--device", "keyboard@34s", "--for", "30s"}},
  };
  for (const auto& session : sessions) {
    SCOPED_TRACE(session.golden);
    SimulateOptions options;
    ASSERT_FALSE(ParseSimulateArgs(session.args, options));
    std::ostringstream out, err;
    ASSERT_EQ(RunSimulateCommand(options, out, err), 0) << err.str();
    const std::string golden =
        ReadFileBytes(std::filesystem::path(HOURVANE_GOLDEN_DIR) / "simulate" / session.golden);
    EXPECT_EQ(out.str(), golden);
  }
}

// With the clock on screen a glide waits frame by frame: the session still
// tells each pass once, and a glide under way at its end runs to its end,
// word for word as without the clock, but for the lines of the clock itself.
TEST_F(SimulateTool, TheClockOnScreenLeavesTheTimelineAsItWas) {
  WriteFileBytes("plain.ini", "CycleInterval=5\n");
  WriteFileBytes("clock.ini", "CycleInterval=5\nShowClock=1\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--keys", "F1@20s,F2@23s,F2@24s,F1@25s", "--for", "30s"},
        {"--keys", "F1@11s", "--game", "load@12s+1s,menu@16s+1s", "--for", "10s"},
        {"--keys", "F1@19s", "--for", "10s", "--frame", "250ms"}}) {
    SCOPED_TRACE(args[1]);
    std::string told[2];
    for (const int clock : {0, 1}) {
      std::vector<std::string> with = args;
      with.insert(with.end(), {"--ini", clock ? "clock.ini" : "plain.ini"});
      SimulateOptions options;
      ASSERT_FALSE(ParseSimulateArgs(with, options));
      std::ostringstream out, err;
      ASSERT_EQ(RunSimulateCommand(options, out, err), 0) << err.str();
      std::istringstream lines(out.str());
      bool clockTold = false;
      for (std::string line; std::getline(lines, line);) {
        const bool ofTheClock = line.find("  clock on screen until ") != std::string::npos;
        clockTold = clockTold || ofTheClock;
        if (!ofTheClock) told[clock] += line + "\n";
      }
      EXPECT_EQ(clockTold, clock == 1);
      const std::string name = clock ? "clock.ini" : "plain.ini";
      for (std::size_t at; (at = told[clock].find(name)) != std::string::npos;)
        told[clock].replace(at, name.size(), "FILE");
    }
    EXPECT_EQ(told[1], told[0]);
  }
}

// The clock on screen, session by session: each press of its key or
// combination told as the toggle it made (no action: nothing under it), and
// each stretch of frames it was drawn on, with what it read first and last;
// a glide's frames in it, a load between two.
TEST_F(SimulateTool, TheClockOnScreenAndItsToggles) {
  struct Toggle {
    std::uint64_t atMs;
    bool shown;
  };
  struct Shown {
    std::uint64_t fromMs, untilMs;
    std::string first, last;
    bool throughAGlide;
  };
  const struct {
    const char* name;
    std::string ini;
    std::vector<std::string> args;
    std::vector<Toggle> toggles;
    std::vector<Shown> shown;
  } cases[] = {
      {"shown from the start",
       "ShowClock=1\n",
       {"--for", "5s"},
       {},
       {{10000, 14992, "12:00", "12:02", false}}},
      {"hidden, then toggled by its key",
       "ClockKey=F3\n",
       {"--keys", "F3@12s,F3@14s"},
       {{12000, true}, {14000, false}},
       {{12000, 13984, "12:01", "12:01", false}}},
      {"toggled by its combination",
       "ClockButton=LB+Up\n",
       {"--keys", "LB+Up@12s,LB+Up@14s"},
       {{12000, true}, {14000, false}},
       {{12000, 13984, "12:01", "12:01", false}}},
      {"shown during a glide",
       "ClockKey=F3\n",
       {"--keys", "F1@12s,F3@13s", "--for", "5s"},
       {{13000, true}},
       {{13008, 14992, "10:01", "6:00", true}}},
      {"hidden during a glide by its combination",
       "ShowClock=1\nClockButton=LB+Up\n",
       {"--keys", "F1@12s,LB+Up@13s", "--for", "5s"},
       {{13008, false}},
       {{10000, 12992, "12:00", "10:01", true}}},
      {"shown in a mission",
       "ClockKey=F3\n",
       {"--keys", "F3@12s", "--game", "mission@11s-20s", "--for", "3s"},
       {{12000, true}},
       {{12000, 12992, "21:00", "21:00", false}}},
      {"kept across a load",
       "ClockKey=F3\n",
       {"--keys", "F3@11s", "--game", "load@12s+2s", "--for", "5s"},
       {{11000, true}},
       {{11008, 11984, "12:00", "12:00", false}, {14000, 14992, "12:02", "12:02", false}}},
      {"24-hour, paused",
       "ShowClock=1\n",
       {"--clock", "23:59", "--keys", "F2@12.5s", "--for", "4s"},
       {},
       {{10000, 13984, "23:59", "0:00 (paused)", false}}},
      {"12-hour, paused",
       "ShowClock=1\nClock12Hour=1\n",
       {"--clock", "23:59", "--keys", "F2@12.5s", "--for", "4s"},
       {},
       {{10000, 13984, "11:59 PM", "12:00 AM (paused)", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes("clock.ini", c.ini);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--ini", "clock.ini"});
    std::string error;
    const auto r = SimulateWithArgs(args, error);
    ASSERT_TRUE(r) << error;
    std::vector<std::pair<std::uint64_t, bool>> toggles;
    std::vector<std::tuple<std::uint64_t, std::uint64_t, std::string, std::string, bool>> shown;
    for (std::size_t i = 0; i < r->timeline.size(); ++i) {
      const SimulateEvent& e = r->timeline[i];
      const PressTold* told = nullptr;
      if (const auto* key = std::get_if<KeyReleased>(&e.what); key && key->key == 0x72)
        told = &key->told;
      if (const auto* pad = std::get_if<PadPressed>(&e.what)) told = &pad->told;
      if (told != nullptr) {
        EXPECT_EQ(Of(*told), (Fate{PressFate::Acted})) << Told(*r);
        toggles.emplace_back(e.atMs, told->clockShown.value_or(false));
        EXPECT_TRUE(TypesCausedBy(*r, i).empty()) << "a toggle is no action:\n" << Told(*r);
      }
      if (const auto* on = std::get_if<ClockOnScreen>(&e.what)) {
        shown.emplace_back(e.atMs, e.untilMs, on->first, on->last, on->glideFrames > 0);
      }
    }
    std::vector<std::pair<std::uint64_t, bool>> expectedToggles;
    for (const Toggle& t : c.toggles) expectedToggles.emplace_back(t.atMs, t.shown);
    EXPECT_EQ(toggles, expectedToggles) << Told(*r);
    std::vector<std::tuple<std::uint64_t, std::uint64_t, std::string, std::string, bool>> expected;
    for (const Shown& s : c.shown)
      expected.emplace_back(s.fromMs, s.untilMs, s.first, s.last, s.throughAGlide);
    EXPECT_EQ(shown, expected) << Told(*r);
  }
}

TEST_F(SimulateTool, AReleaseDuringAGlideIsTooOld) {
  std::string error;
  const auto r =
      SimulateWithArgs({"--keys", "F1@20s,F2@21s", "--for", "20s", "--clock", "6:00"}, error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(Of(KeyAt(*r, 21000, 0x71).told), (Fate{PressFate::TooOld}));
}

// The plug-in draws neither its banner nor its notices while it glides (the
// glide's steps are frames of its own pass): a banner on screen across a
// glide is two spans, the second drawn again after the glide and told under
// it; a notice ends at its last frame before the timer's glide. In the text
// and in the picture, at 16 ms and at 250 ms frames.
TEST_F(SimulateTool, AGlideDrawsNoBannerOrNotice) {
  WriteFileBytes("two.ini", "Time1=6,0\nTime2=18,0\nCycleInterval=4\n");
  struct Span {
    std::uint64_t fromMs, untilMs;
    bool operator==(const Span&) const = default;
  };
  struct Case {
    const char* frame;
    std::vector<Span> banner;  // its spans, in turn
    Span firstNotice;          // F1's notice (never drawn: from == until == 0)
    std::uint64_t timerGlideMs;
  };
  const Case cases[] = {
      {"16ms", {{10000, 11504}, {13872, 14992}}, {13856, 15504}, 15520},
      // The glide (5.25 s) outlasts the banner: it is not drawn again; F1's
      // notice is replaced at once by the timer's.
      {"250ms", {{10000, 11500}}, {0, 0}, 16750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    SimulateOptions options;
    ASSERT_FALSE(ParseSimulateArgs(
        {"--ini", "two.ini", "--keys", "F1@11.5s", "--for", "14s", "--frame", c.frame}, options));
    std::string error;
    const auto r = Simulate(options, error);
    ASSERT_TRUE(r) << error;
    std::vector<Span> banner;
    for (const std::size_t i : Banners(*r)) {
      const SimulateEvent& e = r->timeline[i];
      banner.push_back({e.atMs, e.untilMs});
      if (!std::get<TextShown>(e.what).again) continue;
      ASSERT_NE(e.cause, kNoEvent) << Told(*r);
      EXPECT_TRUE(std::holds_alternative<GlideMade>(r->timeline[e.cause].what)) << Told(*r);
      EXPECT_EQ(r->timeline[e.cause].untilMs, e.atMs - 16) << "the frame after the glide's last";
      EXPECT_NE(EventText(e).find("on screen again until 14.992 s"), std::string::npos);
    }
    EXPECT_EQ(banner, c.banner) << Told(*r);
    const std::size_t notice = Notices(*r).front();
    const auto& n = std::get<TextShown>(r->timeline[notice].what);
    const Span noticeSpan =
        n.drawn ? Span{r->timeline[notice].atMs, r->timeline[notice].untilMs} : Span{0, 0};
    EXPECT_EQ(noticeSpan, c.firstNotice) << Told(*r);
    EXPECT_EQ(Where<GlideMade>(*r,
                               [&](const SimulateEvent& e, const GlideMade&) {
                                 return e.atMs == c.timerGlideMs && e.cause == kNoEvent;
                               })
                  .size(),
              1u)
        << Told(*r);
    // The picture's band of the banner has the glide's gap in it.
    const std::string svg = SimulateSvg(options, *r);
    for (const Span& span : c.banner) {
      EXPECT_NE(svg.find("data-from-ms=\"" + std::to_string(span.fromMs) + "\" data-until-ms=\"" +
                         std::to_string(span.untilMs) + "\""),
                std::string::npos)
          << svg;
    }
  }
}

// Two announcements in one pass (F1's glide, then the timer at once): each
// has its notice, the first never drawn.
TEST_F(SimulateTool, EveryAnnouncementHasItsNotice) {
  WriteFileBytes("fast.ini", "CycleInterval=1\n");
  std::string error;
  const auto r = SimulateWithArgs({"--ini", "fast.ini", "--keys", "F1@20s", "--for", "30s"}, error);
  ASSERT_TRUE(r) << error;
  EXPECT_GT(Count<SoundPlayed>(*r), 2u);
  EXPECT_EQ(Notices(*r).size(), Count<SoundPlayed>(*r));
  One<TextShown>(*r, 22352, [](const TextShown& n) {
    return n.text == "Time cycle toggled to 6:00!" && !n.drawn;
  });
}

// Keys are judged by the keys the pass tested: the configured one acts,
// others are named as no keys of the plug-in's.
TEST_F(SimulateTool, ConfiguredKeysAndOtherKeys) {
  WriteFileBytes("keys.ini", "CycleKey=F5\n");
  std::string error;
  const auto r =
      SimulateWithArgs({"--ini", "keys.ini", "--keys", "F5@20s,F1@30s,pageup@40s"}, error);
  ASSERT_TRUE(r) << error;
  const std::size_t f5 =
      One<KeyReleased>(*r, 20000, [](const auto& k) { return k.told.fate == PressFate::Acted; });
  EXPECT_EQ(LogTextCausedBy(*r, f5), "Time cycle enabled at 6:00 with F5 at 22352");
  for (const auto& [at, key] :
       {std::pair<std::uint64_t, std::uint32_t>{30000, 0x70}, {40000, 0x21}}) {
    const KeyReleased& other = KeyAt(*r, at, key);
    EXPECT_EQ(Of(other.told), (Fate{PressFate::NotABinding}));
    EXPECT_EQ(other.otherThan.cycle, 0x74u);
    EXPECT_EQ(other.otherThan.pause, 0x71u);
  }
}

// Sounds of names this game lacks (an earlier version's defaults) play
// nothing: the game says so.
TEST_F(SimulateTool, SoundsTheGameLacksAreNotHeard) {
  WriteFileBytes("old.ini",
                 "SoundSet=HUD_FRONTEND_DEFAULT_SOUNDSET\nPauseSound=TOGGLE_ON\nCycleSound=JOURNAL_"
                 "WRITE\n");
  std::string error;
  const auto r =
      SimulateWithArgs({"--ini", "old.ini", "--keys", "F1@20s,F2@30s", "--for", "30s"}, error);
  ASSERT_TRUE(r) << error;
  One<SoundPlayed>(*r, 22352, [](const auto& s) { return s.name == "JOURNAL_WRITE" && s.heard; });
  One<SoundPlayed>(*r, 30000, [](const auto& s) { return s.name == "TOGGLE_ON" && !s.heard; });
}

// Pad combinations and the device in use, press by press.
TEST_F(SimulateTool, PadCombinationsAndTheDeviceInUse) {
  WriteFileBytes("pad.ini", "CycleButton=RB+Left\nPauseButton=RB+Right\n");
  std::string error;
  const auto r = SimulateWithArgs(
      {"--ini", "pad.ini", "--keys", "RB+Left@20s,RB+Right@25.3s,LB+RB@30s,RB+Left@40s", "--device",
       "keyboard@35s,pad@45s", "--for", "40s"},
      error);
  ASSERT_TRUE(r) << error;
  const std::size_t cycle = One<PadPressed>(
      *r, 20000, [](const auto& p) { return p.told.action == ControllerAction::CycleOn; });
  EXPECT_EQ(LogTextCausedBy(*r, cycle), "Time cycle enabled at 6:00 with RB+Left at 22352");
  EXPECT_EQ(PadAt(*r, 25312).told.action, ControllerAction::Pause);
  EXPECT_EQ(Of(PadAt(*r, 30000).told), (Fate{PressFate::None, Circumstance::NotACombination}));
  One<DeviceChange>(*r, 35000, [](const auto& d) { return d.keyboardAndMouse; });
  EXPECT_EQ(Of(PadAt(*r, 40000).told), (Fate{PressFate::None, Circumstance::KeyboardInUse}));
}

// Why a pad press did nothing, from what the session did: judged by the
// settings in effect when it was pressed, the script's state then, and the
// menu it was held through.
TEST_F(SimulateTool, PadPressesThatDidNothingSayWhy) {
  WriteFileBytes("none.ini", "ReloadOnSave=1\n");
  WriteFileBytes("up.ini", "ReloadOnSave=1\nCycleButton=RB+Up\n");
  const struct {
    std::vector<std::string> args;
    std::uint64_t atMs;
    Fate fate;
  } cases[] = {
      // Before the save that makes it a combination, and after it.
      {{"--ini", "none.ini", "--keys", "RB+Up@15s,RB+Up@25s", "--save", "20s=up.ini"},
       15000,
       Fate{PressFate::None, Circumstance::NotACombination}},
      {{"--ini", "none.ini", "--keys", "RB+Up@15s,RB+Up@25s", "--save", "20s=up.ini"},
       25008,
       Fate{PressFate::Acted}},
      {{"--ini", "up.ini", "--keys", "RB+Up@21s", "--game", "load@20s+3s"},
       21000,
       Fate{PressFate::None, Circumstance::Loading}},
      {{"--ini", "up.ini", "--keys", "RB+Up@21s", "--game", "menu@20s+3s"},
       21000,
       Fate{PressFate::None, Circumstance::InTheMenu}},
      {{"--ini", "up.ini", "--keys", "RB+Up@22.9s", "--game", "menu@20s+3s"},
       23008,
       Fate{PressFate::HeldAfterAHold}},
      {{"--ini", "up.ini", "--keys", "RB+Up@22.9s", "--game", "load@20s+3s"},
       23008,
       Fate{PressFate::HeldAtRunStart}},
      {{"--ini", "up.ini", "--keys", "F1@20s,RB+Up@21s"},
       21000,
       Fate{PressFate::None, Circumstance::DuringAGlide}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--for", "20s"});
    std::string error;
    const auto r = SimulateWithArgs(args, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(Of(PadAt(*r, c.atMs).told), c.fate) << args[3] << " at " << c.atMs << Told(*r);
  }
}

// Saves during the session play on a copy at their times: the reload reads
// the file once it settles, under its own line; the user's files stay.
TEST_F(SimulateTool, SavesOfTheSettingsFileAreReadAgain) {
  WriteFileBytes("start.ini", "ReloadOnSave=1\nTime1=0,0\nTime2=6,0\n");
  WriteFileBytes("saved.ini", "ReloadOnSave=1\nTime1=1,0\nTime2=9,30\nTime3=25,0\n");
  std::string error;
  const auto r = SimulateWithArgs({"--ini", "start.ini", "--keys", "F1@30s", "--save",
                                   "20s=saved.ini,20.6s=saved.ini", "--for", "30s"},
                                  error);
  ASSERT_TRUE(r) << error;
  One<SettingsSaved>(*r, 20000, [](const auto& s) { return s.file == "saved.ini"; });
  One<SettingsSaved>(*r, 20600, [](const auto& s) { return s.error.empty(); });
  ASSERT_EQ(Count<SettingsReadAgain>(*r), 1u);
  const std::size_t read = Where<SettingsReadAgain>(*r, [](auto&, auto&) { return true; })[0];
  const auto lines =
      Where<LogLine>(*r, [&](const SimulateEvent& e, const auto&) { return e.cause == read; });
  ASSERT_EQ(lines.size(), 2u) << Told(*r);
  EXPECT_TRUE(std::get<LogLine>(r->timeline[lines[0]].what)
                  .text.starts_with("Invalid time skipped: Time3=25,0"));
  EXPECT_TRUE(
      std::get<LogLine>(r->timeline[lines[1]].what).text.starts_with("Settings reloaded at "));
  One<GlideMade>(*r, 30000, [](const auto& g) { return g.toHour == 9 && g.toMinute == 30; });
  EXPECT_EQ(ReadFileBytes("start.ini"), "ReloadOnSave=1\nTime1=0,0\nTime2=6,0\n");
}

// check and simulate say the same of every file: each error and warning
// check prints is one of simulate's warnings, and simulate warns of nothing
// else in the file.
TEST_F(SimulateTool, SaysOfEachFileWhatCheckSays) {
  const std::pair<const char*, std::string> files[] = {
      {"comments.ini", "; Time1=6,0\r\n[Hourvane]\r\n"},
      {"alpha0.ini", "TextColor=255,255,255,0\n"},
      {"scale.ini", "TextScale=0.2\n"},
      {"utf16.ini", std::string("\xFF\xFET\0i\0m\0e\0"
                                "1\0=\0"
                                "6\0,\0"
                                "0\0",
                                20)},
      {"sound.ini", "SoundSet=HUD_PLAYER_MENU\nCycleSound=PURCHASE\n"},
      {"combokey.ini", "CycleButton=F2\n"},  // the pause action's key, written as a combination
      {"day.ini", "DayLength=5\n"},
      {"clean.ini", "; morning\nTime1=6,0\n"},
      {"empty.ini", ""},
      {"blank.ini", "\r\n \t\n"},
  };
  for (const auto& [file, bytes] : files) {
    SCOPED_TRACE(file);
    WriteFileBytes(file, bytes);
    std::ostringstream out, err;
    CheckOptions check;
    check.file = file;
    RunSettingsCheck(check, out, err);
    std::vector<std::string> checked;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
      for (const char* level : {": error: ", ": warning: "}) {
        const std::size_t at = line.find(level);
        if (line.starts_with(file) && at != std::string::npos) {
          checked.push_back(line.substr(0, at) + ": " + line.substr(at + std::strlen(level)));
        }
      }
    }
    std::string error;
    const auto result = SimulateWithArgs({"--ini", file, "--for", "1s"}, error);
    ASSERT_TRUE(result) << error;
    EXPECT_EQ(result->warnings, checked);
    const std::string_view name = file;
    const bool trap = name != "clean.ini" && name != "empty.ini" && name != "blank.ini";
    EXPECT_EQ(checked.empty(), !trap) << out.str();
  }
}

TEST_F(SimulateTool, PressesAfterTheEndAreWarnedOf) {
  std::string error;
  const auto r = SimulateWithArgs({"--keys", "F1@20s,F2@200s", "--for", "60s"}, error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->warnings, std::vector<std::string>{
                             "F2 at 200.000 s is after the session ends at 70.000 s: not pressed"});
}

TEST_F(SimulateTool, AFolderIsNoSettingsFile) {
  std::filesystem::create_directory("folder.ini");
  std::string error;
  EXPECT_FALSE(SimulateWithArgs({"--ini", "folder.ini"}, error));
  EXPECT_EQ(error, "folder.ini is a folder, not a settings file");
}

// Two hours of 1 ms frames with the notice on screen all the time: the
// result holds the session's events, none per frame.
TEST_F(SimulateTool, LongSessionsKeepEventsNotFrames) {
  WriteFileBytes("long.ini", "DisplayDuration=-1\nCycleInterval=600\n");
  std::string error;
  const auto r = SimulateWithArgs(
      {"--ini", "long.ini", "--keys", "F1@20s", "--for", "120m", "--frame", "1ms"}, error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(Count<GlideMade>(*r), 12u);
  // The clock's settings, and a reading of the running clock now and then.
  const auto settings = std::count_if(r->clock.begin(), r->clock.end(), [](const ClockPoint& p) {
    return p.how != ClockPoint::How::Read;
  });
  EXPECT_EQ(static_cast<std::size_t>(settings), 1 + 22 * Count<GlideMade>(*r));
  EXPECT_LE(r->clock.size() - static_cast<std::size_t>(settings), 1001u);
  EXPECT_LT(r->timeline.size(), 100u);
  EXPECT_EQ(Banners(*r).size(), 1u);
  const auto notices = Notices(*r);
  ASSERT_EQ(notices.size(), 12u);
  EXPECT_TRUE(std::get<TextShown>(r->timeline[notices.back()].what).drawn);
  EXPECT_EQ(r->timeline[notices.back()].untilMs, r->endMs - 1);
}

// Each action is told under the press, timer or reload that set it off: a
// key's glide and announcement under its release though a release was
// dropped during the glide; a combination's action under its press.
TEST_F(SimulateTool, EachActionIsCausedByWhatSetItOff) {
  WriteFileBytes("pad.ini", "CycleButton=RB+Left\nPauseButton=RB+Right\n");
  std::string error;
  const auto r = SimulateWithArgs(
      {"--ini", "pad.ini", "--keys", "F1@20s,F2@21s,F2@22.38s,RB+Right@27s", "--for", "20s"},
      error);
  ASSERT_TRUE(r) << error;
  const std::size_t f1 = One<KeyReleased>(*r, 20000, [](const auto&) { return true; });
  EXPECT_TRUE(Announced(*r, f1, true, false));
  EXPECT_EQ(Of(KeyAt(*r, 21000, 0x71).told), (Fate{PressFate::Replaced}))
      << "by the next press's down";
  const std::size_t f2 =
      One<KeyReleased>(*r, 22380, [](const auto& k) { return k.told.fate == PressFate::Acted; });
  EXPECT_TRUE(Announced(*r, f2, false, true));
  EXPECT_LT(f1, f2) << "each cause with what it caused, in time order";
  const std::size_t pad = One<PadPressed>(*r, 27008);
  EXPECT_TRUE(Announced(*r, pad, false, true));
  EXPECT_EQ(LogTextCausedBy(*r, pad), "Time unpaused with RB+Right at 27008");
  for (std::size_t i = 0; i < r->timeline.size(); ++i) {
    if (r->timeline[i].cause != kNoEvent) {
      EXPECT_LT(r->timeline[i].cause, i);
    }
  }
}

// The session ends at --start plus --for, however frames fall after a
// glide; only a glide under way then carries it on, and says so.
TEST_F(SimulateTool, TheSessionEndsAtItsLength) {
  const struct {
    std::vector<std::string> args;
    std::uint64_t endMs;
    bool carriedOn;
  } cases[] = {
      {{"--keys", "F1@20s", "--for", "90s"}, 100000, false},
      {{"--keys", "F1@20s", "--for", "90s", "--frame", "7ms"}, 100000, false},
      {{"--keys", "F1@20s", "--game", "menu@99.99s+1s", "--for", "90s"}, 100000, false},
      {{"--keys", "F1@99s", "--for", "90s"}, 101360, true},
      // The pause menu holds the glide past the end: the session ends there.
      {{"--keys", "F1@99s", "--game", "menu@100s+1min", "--for", "90s"}, 100000, false},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto r = SimulateWithArgs(c.args, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->endMs, c.endMs) << c.args[1];
    const auto carried = Where<SessionCarriedOn>(*r, [&](const SimulateEvent& e, const auto& s) {
      return e.atMs == 100000 && s.endMs == c.endMs && s.glideFromMs == 99008u;
    });
    EXPECT_EQ(carried.size(), c.carriedOn ? 1u : 0u) << c.args[1];
  }
  std::string error;
  const auto held =
      SimulateWithArgs({"--keys", "F1@99s", "--game", "menu@100s+1min", "--for", "90s"}, error);
  ASSERT_TRUE(held) << error;
  One<GlideMade>(*held, 99008, [](const SimulateEvent& e, const GlideMade& g) {
    return g.heldAtEnd && !g.cut && e.untilMs == 100000;
  });
  EXPECT_EQ(Of(KeyAt(*held, 99000, 0x70).told), (Fate{PressFate::Acted}));
}

// A press at the very end was not tested, whatever it was pressed on and
// whichever device was in use.
TEST_F(SimulateTool, APressAtTheEndIsNotYetTested) {
  WriteFileBytes("pad.ini", "CycleButton=RB+Left\nPauseButton=RB+Right\n");
  for (const std::vector<std::string>& device :
       {std::vector<std::string>{}, {"--device", "keyboard"}}) {
    std::vector<std::string> args{"--ini", "pad.ini", "--keys", "F2@30s,RB+Left@30s,pad:A@30s",
                                  "--for", "20s"};
    args.insert(args.end(), device.begin(), device.end());
    std::string error;
    const auto r = SimulateWithArgs(args, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(Of(KeyAt(*r, 30000, 0x71).told),
              (Fate{PressFate::Untested, Circumstance::SessionOver}));
    const auto pads = Where<PadPressed>(*r, [](auto&, auto&) { return true; });
    ASSERT_EQ(pads.size(), 2u);
    for (const std::size_t i : pads) {
      const auto& pad = std::get<PadPressed>(r->timeline[i].what);
      EXPECT_EQ(Of(pad.told),
                (Fate{PressFate::None, pad.combo.count == 2 ? Circumstance::SessionOver
                                                            : Circumstance::NotACombination}));
    }
  }
}

// Changes of device and saves planned after the end are warned of as
// presses are, and not made.
TEST_F(SimulateTool, DevicesAndSavesAfterTheEndAreWarnedOf) {
  WriteFileBytes("other.ini", "Time1=9,0\n");
  std::string error;
  const auto r = SimulateWithArgs({"--device", "keyboard@20s,pad@80s", "--save", "90s=other.ini",
                                   "--keys", "F1@75s", "--for", "60s"},
                                  error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->warnings,
            (std::vector<std::string>{
                "F1 at 75.000 s is after the session ends at 70.000 s: not pressed",
                "the change to the pad at 80.000 s is after the session ends at 70.000 s: not made",
                "the save of other.ini at 90.000 s is after the session ends at 70.000 s: not "
                "saved"}));
  EXPECT_EQ(Count<DeviceChange>(*r), 1u);
  EXPECT_EQ(Count<SettingsSaved>(*r), 0u);
}

// Pad presses while keyboard and mouse are in use over an hour of 1 ms
// frames: each is told of once (the passes kept are those where something
// happened, not every frame).
TEST_F(SimulateTool, ManyPadPressesAreEachToldOnce) {
  WriteFileBytes("pad.ini", "CycleButton=RB\n");
  std::string presses;
  for (int i = 0; i < 4000; ++i) {
    presses += (i ? ",RB@" : "RB@") + std::to_string(10000 + i * 800) + "ms";
  }
  std::string error;
  const auto r = SimulateWithArgs({"--ini", "pad.ini", "--device", "keyboard", "--for", "1h",
                                   "--frame", "1ms", "--keys", presses},
                                  error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(Where<PadPressed>(*r,
                              [](auto&, const PadPressed& p) {
                                return p.told.circumstance == Circumstance::KeyboardInUse;
                              })
                .size(),
            4000u);
}

// --help names the options from the table that reads them: each with a
// value the parser takes, the example's combination one README.txt
// recommends, and no option twice.
TEST(SimulateArgs, HelpNamesEveryOptionWithAValueThatParses) {
  const std::string help = SimulateUsageOptions("simulate ", 100);
  std::vector<std::string> names;
  for (std::size_t open = help.find('['); open != std::string::npos;
       open = help.find('[', open + 1)) {
    const std::size_t blank = help.find(' ', open), close = help.find(']', open);
    ASSERT_LT(blank, close) << help;
    std::string value = help.substr(blank + 1, close - blank - 1);
    if (value.ends_with(",...")) value.resize(value.size() - 4);
    const std::string name = help.substr(open + 1, blank - open - 1);
    SimulateOptions options;
    EXPECT_FALSE(ParseSimulateArgs({name, value}, options)) << name << " " << value;
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"--ini", "--keys", "--for", "--frame", "--clock",
                                             "--start", "--device", "--game", "--save", "--svg"}));
  EXPECT_EQ(help.find("RB+Left"), std::string::npos) << "README.txt advises against RB+Left";
}

// The game's own hands, from the game's records: a mission holds the clock
// and a press during it, its end lifts the pause, which the plug-in puts
// back; a death; a load starts the script again with its banner; a release
// in the pause menu is too old when the script resumes.
TEST_F(SimulateTool, TheGamesOwnEventsAreShown) {
  std::string error;
  const auto r =
      SimulateWithArgs({"--keys", "F2@15s,F1@30s,F2@45s,F1@72s", "--game",
                        "mission@20s-40s,death@50s,load@60s+3s,menu@70s+5s", "--for", "70s"},
                       error);
  ASSERT_TRUE(r) << error;
  One<GameRecord>(*r, 20000, [](const SimulateEvent& e, const GameRecord& g) {
    return g.what == Happening::MissionStarts && g.setsPause && g.paused && g.hour == 21 &&
           g.holdsHour == 21 && e.untilMs == 40000;
  });
  const std::size_t held = One<KeyReleased>(
      *r, 30000, [](const auto& k) { return k.told.action == ControllerAction::CycleHeld; });
  EXPECT_EQ(LogTextCausedBy(*r, held), "Time held for a mission with F1 at 30000");
  One<GameRecord>(*r, 40000, [](const GameRecord& g) {
    return g.what == Happening::MissionEnds && g.setsPause && !g.paused;
  });
  One<PauseCalled>(*r, 40000, [](const auto& p) { return p.pause && p.heldAgain; });
  One<GameRecord>(*r, 50000, [](const GameRecord& g) {
    return g.what == Happening::Death && g.setsPause && !g.paused && g.hour == 8;
  });
  One<GameRecord>(*r, 60000, [](const SimulateEvent& e, const GameRecord& g) {
    return g.what == Happening::SaveLoaded && e.untilMs == 63000 && e.restartMs == 63008u;
  });
  One<ScriptStarted>(*r, 63008, [](const auto& s) { return s.again && !s.file; });
  One<GameRecord>(*r, 70000, [](const GameRecord& g) { return g.what == Happening::MenuOpens; });
  EXPECT_EQ(Of(KeyAt(*r, 72000, 0x70).told), (Fate{PressFate::TooOld, Circumstance::InTheMenu}));
  EXPECT_EQ(Banners(*r).size(), 2u) << "each run shows its banner";
  EXPECT_EQ(Where<TextShown>(
                *r, [](auto&, const TextShown& n) { return n.text == "Not during a mission!"; })
                .size(),
            1u);
}

// DayLength: each pace the plug-in set, and the camp's own, and the clock
// running at the pace in effect: a game minute in 4 s of ours, in 4 s of
// the camp's, 2 s of the game's standard pace.
TEST_F(SimulateTool, TheDaysPaceIsToldAndTheClockRunsAtIt) {
  WriteFileBytes("day.ini", "DayLength=96\n");
  std::string error;
  const auto r = SimulateWithArgs(
      {"--ini", "day.ini", "--game", "camp@70s-130s,mission@150s-170s", "--for", "180s"}, error);
  ASSERT_TRUE(r) << error;
  const auto ours = Where<PaceSetByPlugin>(*r, [](const SimulateEvent&, const PaceSetByPlugin& p) {
    return p.pace == 4001 && p.found == 2000;
  });
  ASSERT_EQ(ours.size(), 3u) << "the mission's own pace is left alone:\n" << Told(*r);
  EXPECT_EQ(r->timeline[ours[0]].atMs, 10000u);
  EXPECT_EQ(r->timeline[ours[1]].atMs, 130000u);
  EXPECT_EQ(r->timeline[ours[2]].atMs, 170000u);
  One<GameRecord>(*r, 70000, [](const GameRecord& g) {
    return g.what == Happening::CampStarts && g.pace == 4000u;
  });
  One<GameRecord>(*r, 130000, [](const GameRecord& g) {
    return g.what == Happening::CampEnds && g.pace == 2000u;
  });
  // The clock where the camp ends, read as its pace changes: 60 s at ours
  // (4001 ms per game minute), 60 s at the camp's 4000, from 12:00: just
  // short of half an hour.
  const auto at = std::find_if(r->clock.begin(), r->clock.end(),
                               [](const ClockPoint& p) { return p.atMs == 130000; });
  ASSERT_NE(at, r->clock.end());
  EXPECT_EQ(at->hour * 60 + at->minute, 12 * 60 + 29);
}

// With NightLength, each pace set says day or night and the hour that
// decided it; the picture shades the night's hours behind the clock. A
// session without it shades nothing.
TEST_F(SimulateTool, TheNightsPaceIsToldAndShaded) {
  WriteFileBytes("night.ini", "DayLength=96\nNightLength=24\n");
  SimulateOptions options;
  ASSERT_FALSE(
      ParseSimulateArgs({"--ini", "night.ini", "--clock", "19:59", "--for", "30s"}, options));
  std::string error;
  const auto r = Simulate(options, error);
  ASSERT_TRUE(r) << error;
  One<PaceSetByPlugin>(*r, 10000, [](const auto& p) { return p.pace == 4001 && p.hour == 19; });
  // A game minute at 4001 from the start: 20:00 at 14001, the pass at 14016.
  One<PaceSetByPlugin>(*r, 14016, [](const auto& p) { return p.pace == 1001 && p.hour == 20; });
  const std::string svg = SimulateSvg(options, *r);
  EXPECT_NE(svg.find("<rect class=\"night\" x=\"60\" y=\"96.0\" width=\"920\" height=\"44.0\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<rect class=\"night\" x=\"60\" y=\"294.0\" width=\"920\" height=\"66.0\""),
            std::string::npos);
  WriteFileBytes("day.ini", "DayLength=96\n");
  ASSERT_FALSE(
      ParseSimulateArgs({"--ini", "day.ini", "--clock", "19:59", "--for", "30s"}, options));
  const auto day = Simulate(options, error);
  ASSERT_TRUE(day) << error;
  EXPECT_EQ(SimulateSvg(options, *day).find("class=\"night\""), std::string::npos);
  std::ostringstream out;
  PrintTimeline(options, *day, out);
  EXPECT_NE(out.str().find("pace set for DayLength: 4001 ms per game minute"), std::string::npos);
}

// What the plug-in did, as its report and the game's records say, not as a
// guess from the settings of another moment.
TEST_F(SimulateTool, TellsWhatThePluginDid) {
  WriteFileBytes("a.ini", "ReloadOnSave=1\n");
  WriteFileBytes("f5.ini", "ReloadOnSave=1\nCycleKey=F5\n");
  WriteFileBytes("b.ini", "Time1=1,0\nTime2=2,0\n");
  WriteFileBytes("pad.ini", "CycleButton=RB+Up\nPauseButton=RB+Down\n");
  WriteFileBytes("adm.ini", "ActDuringMissions=1\n");
  std::string error;
  // A banner renamed by a reload is shown under its new name from then on.
  auto r = SimulateWithArgs({"--ini", "a.ini", "--save", "10.5s=f5.ini", "--for", "8s"}, error);
  ASSERT_TRUE(r) << error;
  One<TextShown>(*r, 10000, [](const SimulateEvent& e, const TextShown& b) {
    return b.text.find("F1: Cycle") != std::string::npos && e.untilMs == 12000;
  });
  One<TextShown>(*r, 12016,
                 [](const auto& b) { return b.text.find("F5: Cycle") != std::string::npos; });
  // A key a reload makes the plug-in's, in the pass that tests it, or the
  // pass before the reload.
  for (const char* at : {"F5@12.01s", "F5@12s"}) {
    r = SimulateWithArgs({"--ini", "a.ini", "--save", "10.5s=f5.ini", "--keys", at, "--for", "8s"},
                         error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(Where<KeyReleased>(*r,
                                 [](auto&, const KeyReleased& k) {
                                   return k.key == 0x74 && k.told.fate == PressFate::Acted;
                                 })
                  .size(),
              1u)
        << at << "\n"
        << Told(*r);
  }
  // A larger combination held over a smaller one acts as the larger.
  r = SimulateWithArgs({"--ini", "pad.ini", "--keys", "RB+Up+Down@20s", "--for", "15s"}, error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(PadAt(*r, 20000).told.action, ControllerAction::CycleOn);
  // A load after a save reads what the file holds then.
  r = SimulateWithArgs(
      {"--ini", "a.ini", "--save", "12s=b.ini", "--game", "load@15s", "--for", "12s"}, error);
  ASSERT_TRUE(r) << error;
  One<ScriptStarted>(*r, 20000, [](const auto& s) { return s.again && s.file == "b.ini"; });
  // A load during a glide: no sound, notice or log line of it, and the
  // clock goes on from its last step.
  r = SimulateWithArgs({"--keys", "F1@20s,F1@28s", "--game", "load@21s", "--for", "20s"}, error);
  ASSERT_TRUE(r) << error;
  const std::size_t f1 = One<KeyReleased>(*r, 20000, [](const auto&) { return true; });
  EXPECT_EQ(TypesCausedBy(*r, f1), std::vector<std::size_t>{TypeOf<GlideMade>()});
  One<GlideMade>(*r, 20000, [](const SimulateEvent& e, const GlideMade& g) {
    return g.cut && e.untilMs == 21000;
  });
  One<GlideMade>(*r, 28000, [](const GlideMade& g) { return !g.cut && g.fromHour == 10; });
  // The script starts again a loading after the load, however long the glide
  // it cut would have lasted: a press after that acts.
  WriteFileBytes("two.ini", "Time1=6,0\nTime2=18,0\n");
  r = SimulateWithArgs(
      {"--ini", "two.ini", "--keys", "F1@11.5s,F2@13s", "--game", "load@11.6s+1s", "--for", "6s"},
      error);
  ASSERT_TRUE(r) << error;
  One<ScriptStarted>(*r, 12608, [](const auto& s) { return s.again; });
  EXPECT_EQ(KeyAt(*r, 13000, 0x71).told.action, ControllerAction::Pause);
  // The pause menu during a glide holds it there.
  r = SimulateWithArgs({"--keys", "F1@20s", "--game", "menu@21s+3s", "--for", "20s"}, error);
  ASSERT_TRUE(r) << error;
  One<GlideMade>(*r, 20000,
                 [](const SimulateEvent& e, const GlideMade&) { return e.untilMs > 24000; });
  // A mission's hour set again during a glide, told when and as it was.
  r = SimulateWithArgs(
      {"--ini", "adm.ini", "--game", "mission@12s-13s", "--keys", "F1@12.5s", "--for", "6s"},
      error);
  ASSERT_TRUE(r) << error;
  One<GameRecord>(*r, 12960, [](const GameRecord& g) {
    return g.what == Happening::MissionHoldsHour && g.hour == 21;
  });
}

// The picture marks what the timeline tells beside the clock: the game's
// events as labelled spans or moments, the saves, the pad presses (green
// when they acted, red when not); a session without them draws as before.
TEST_F(SimulateTool, ThePictureMarksTheGamesEventsSavesAndPadPresses) {
  WriteFileBytes("m.ini", "CycleButton=RB+Up\nReloadOnSave=1\n");
  SimulateOptions options;
  ASSERT_FALSE(ParseSimulateArgs(
      {"--ini", "m.ini", "--keys", "RB+Up@40s,RB+Up@40.2s", "--save", "60s=m.ini", "--game",
       "mission@20s-35s,camp@70s-90s,death@95s,menu@110s+5s,load@120s+3s", "--for", "130s"},
      options));
  std::string error;
  const auto result = Simulate(options, error);
  ASSERT_TRUE(result) << error;
  const std::string svg = SimulateSvg(options, *result);
  for (const char* mark :
       {"data-kind=\"game\" data-label=\"mission\" data-from-ms=\"20000\" data-until-ms=\"35000\"",
        "data-kind=\"game\" data-label=\"camp\" data-from-ms=\"70000\" data-until-ms=\"90000\"",
        "data-kind=\"game\" data-label=\"death\" data-from-ms=\"95000\" data-until-ms=\"95000\"",
        "data-kind=\"game\" data-label=\"pause menu\" data-from-ms=\"110000\" "
        "data-until-ms=\"115000\"",
        "data-kind=\"game\" data-label=\"load\" data-from-ms=\"120000\" data-until-ms=\"123000\"",
        "data-kind=\"save\" data-label=\"save: m.ini\" data-from-ms=\"60000\"",
        "data-kind=\"pad\" data-label=\"RB+Up\" data-from-ms=\"40000\" "
        "data-until-ms=\"40000\"><line x1=\"272.3\" x2=\"272.3\" y1=\"400.0\" y2=\"426.0\" "
        "stroke=\"#16a34a\"",
        "data-kind=\"pad\" data-label=\"RB+Up\" data-from-ms=\"40200\" "
        "data-until-ms=\"40200\"><line x1=\"273.7\" x2=\"273.7\" y1=\"400.0\" y2=\"426.0\" "
        "stroke=\"#dc2626\""}) {
    EXPECT_NE(svg.find(mark), std::string::npos) << mark;
  }
  EXPECT_NE(svg.find("height=\"444\""), std::string::npos)
      << "the marks have a strip of their own below the plot";

  const std::string plainSvg = SvgOf({"--keys", "F1@20s", "--for", "30s"});
  EXPECT_EQ(plainSvg.find("class=\"mark\""), std::string::npos);
  EXPECT_NE(plainSvg.find("height=\"400\""), std::string::npos);
}

// The clock on screen as a row under the notices, one span per stretch it
// was drawn (a load between two), labelled only when it was shown.
TEST_F(SimulateTool, ThePictureShowsWhenTheClockWasOnScreen) {
  for (const bool shown : {true, false}) {
    WriteFileBytes("clock.ini", shown ? "ShowClock=1\n" : "ClockKey=F3\n");
    const std::string svg = SvgOf({"--ini", "clock.ini", "--game", "load@20s+2s", "--for", "20s"});
    for (const char* span :
         {"class=\"clock-shown\" data-from-ms=\"10000\" data-until-ms=\"19984\"",
          "class=\"clock-shown\" data-from-ms=\"22000\" data-until-ms=\"29984\""}) {
      EXPECT_EQ(svg.find(span) != std::string::npos, shown) << span;
    }
    EXPECT_EQ(svg.find(">clock</text>") != std::string::npos, shown);
  }
}

// The clock line as the clock went: the game's jumps of more than 12 hours
// drawn as jumps, not gaps; a glide cut by a load landing where it stopped;
// a day too fast to follow at the picture's scale drawn as a band, and
// followed as a line where it can be.
TEST_F(SimulateTool, ThePictureDrawsTheClockAsItWent) {
  const auto count = [](const std::string& svg, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
    return n;
  };
  // 6:00, the mission's 21:00 at 20 s (x 290), the respawn's 8:00 at 40 s (x 750).
  const std::string jumps =
      SvgOf({"--clock", "6:00", "--game", "mission@20s-30s,death@40s", "--for", "40s"});
  EXPECT_EQ(count(jumps, "<polyline"), 1u) << jumps;
  EXPECT_NE(jumps.find("290.0,293.3 290.0,129.0 "), std::string::npos) << jumps;
  EXPECT_NE(jumps.find("750.0,128.3 750.0,272.0 "), std::string::npos) << jumps;
  // A glide forward past midnight goes up to 24:00 and on from 0:00; a
  // mission that starts during a glide and holds its 21:00 sets it back
  // after each step: each step down from it is a jump, not a day gone round.
  EXPECT_EQ(count(SvgOf({"--clock", "20:00", "--keys", "F1@20s", "--for", "20s"}), "<polyline"),
            2u);
  // So with the clock on screen, whose glide waits frame by frame.
  WriteFileBytes("shown.ini", "ShowClock=1\n");
  for (const std::string ini : {"", "shown.ini"}) {
    std::vector<std::string> args{"--keys", "F1@12s", "--game", "mission@13s-16s", "--for", "10s"};
    if (!ini.empty()) args.insert(args.end(), {"--ini", ini});
    EXPECT_EQ(count(SvgOf(args), "<polyline"), 1u) << ini;
  }

  WriteFileBytes("two.ini", "Time1=6,0\nTime2=18,0\n");
  const std::string cut =
      SvgOf({"--ini", "two.ini", "--keys", "F1@11.5s", "--game", "load@12.5s+1s", "--for", "6s"});
  EXPECT_NE(cut.find("data-to=\"18:00\" data-start-ms=\"11504\" data-end-ms=\"12500\" "
                     "data-stopped=\"14:00\"><circle cx=\"443.3\" cy=\"206.0\""),
            std::string::npos)
      << cut;

  WriteFileBytes("fast.ini", "DayLength=1\n");
  const std::string hours = SvgOf({"--ini", "fast.ini", "--keys", "F2@1h", "--for", "2h"});
  EXPECT_EQ(count(hours, "class=\"clock-band\""), 1u) << "until the pause, not after it";
  EXPECT_NE(hours.find("<title>a game day every 60.480 s here"), std::string::npos) << hours;
  EXPECT_EQ(count(hours, "height=\"264.0\"><title>a game day"), 1u) << "round the clock";
  // Days too fast to follow between nights slow enough to: each day's band
  // covers its hours, 6:00 (y 294) to 20:00 (y 140), and the nights are lines.
  WriteFileBytes("days.ini", "DayLength=1\nNightLength=24\n");
  const std::string days = SvgOf({"--ini", "days.ini", "--for", "2h"});
  EXPECT_GT(count(days, "y=\"140.0\""), 5u) << days;
  EXPECT_EQ(count(days, "class=\"clock-band\""), count(days, "height=\"154.0\"><title>") + 1)
      << "all but the first, from 12:00";
  const std::string minutes = SvgOf({"--ini", "fast.ini", "--for", "10min"});
  EXPECT_EQ(count(minutes, "class=\"clock-band\""), 0u);
  EXPECT_EQ(count(minutes, "<polyline"), 11u) << "a line for each of the ten days and a bit";
}

// Every row of the picture's legends lies wholly inside it, whatever
// entries the picture has (each character counted 0.6 em wide, more than a
// sans-serif's average), each row on a line of its own.
TEST_F(SimulateTool, TheLegendFitsThePicture) {
  WriteFileBytes("fast.ini", "DayLength=1\nNightLength=2\n");
  const std::vector<std::vector<std::string>> sessions{
      {"--for", "30s"},
      {"--ini", "fast.ini", "--for", "2h"},  // a band of days too fast, and the nights shaded
      {"--ini", "fast.ini", "--for", "2h", "--game", "mission@60min-70min,load@80min+5s"},
  };
  const auto number = [](const std::string& svg, std::size_t from, const std::string& name) {
    const std::size_t at = svg.find(name + "=\"", from) + name.size() + 2;
    return std::stod(svg.substr(at, svg.find('"', at) - at));
  };
  for (const auto& args : sessions) {
    const std::string svg = SvgOf(args);
    ASSERT_FALSE(svg.empty());
    SCOPED_TRACE(svg);
    const double width = number(svg, svg.find("<svg"), "width");
    const double height = number(svg, svg.find("<svg"), "height");
    std::vector<double> lines;
    for (std::size_t at = svg.find("<text class=\"legend\""); at != std::string::npos;
         at = svg.find("<text class=\"legend\"", at + 1)) {
      const std::size_t from = svg.find('>', at) + 1;
      std::string text = svg.substr(from, svg.find("</text>", from) - from);
      for (std::size_t amp = text.find('&'); amp != std::string::npos;
           amp = text.find('&', amp + 1))
        text.erase(amp + 1, text.find(';', amp) - amp);
      const double x = number(svg, at, "x"), y = number(svg, at, "y");
      EXPECT_NE(svg.substr(at, from - at).find("text-anchor=\"end\""), std::string::npos);
      EXPECT_GE(x - 0.6 * 11 * static_cast<double>(text.size()), 0) << text;
      EXPECT_LE(x, width) << text;
      EXPECT_GE(y - 11, 0) << text;
      EXPECT_LE(y, height) << text;
      EXPECT_EQ(std::count(lines.begin(), lines.end(), y), 0) << text;
      lines.push_back(y);
    }
    EXPECT_FALSE(lines.empty());
  }
}

TEST(SimulateArgs, BadArgumentsAreNamed) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"--keys", "F25@1s"}, "unknown key 'F25'"},
      {{"--keys", "RB+RB@1s"},
       "'RB+RB' is not a pad combination: 'RB' is named twice (3 buttons at most"},
      {{"--keys", "pad:Foo@1s"}, "'pad:Foo' is not a pad combination: 'Foo' is no pad button"},
      {{"--keys", "F1"}, "KEY@TIME"},
      {{"--keys", "F1@soon"}, "cannot read the time"},
      {{"--for", "-5s"}, "cannot read --for"},
      {{"--for", "0s"}, "--for takes a length"},
      {{"--frame", "0ms"}, "--frame takes"},
      {{"--clock", "25:00"}, "--clock takes a time of day"},
      {{"--keys", "F1@5s"}, "before the script starts"},
      {{"--ini"}, "--ini needs a value"},
      {{"--fast"}, "unknown argument '--fast'"},
      {{"--game", "mission@20s"}, "--game takes mission@FROM-TO"},
      {{"--game", "mission@30s-20s"}, "a mission ends after it starts"},
      {{"--game", "menu@30s"}, "--game takes"},
      {{"--game", "load@12s+0s"}, "--game takes"},
      {{"--game", "menu@12s+0s"}, "--game takes"},
      {{"--game", "nap@30s"},
       "--game: 'nap' is not an event the game plays (the events: mission, camp, death, load, "
       "menu"},
      {{"--game", "Mission@12s-20s"}, "'Mission' is not an event the game plays"},
      {{"--game", "camp@20s"}, "--game takes"},
      {{"--game", "death@soon"}, "cannot read the time"},
      {{"--game", "load@5s"}, "before the script starts"},
      {{"--game", "mission@1min-2min,mission@90s-110s"},
       "--game events overlap: the mission at 90.000 s"},
      {{"--game", "load@1min+10s,menu@65s+2s"},
       "--game events overlap: the pause menu at 65.000 s"},
      // Lengths and times too long to read name the limit.
      {{"--for", "1e9h"}, "--for takes a length from 1 ms to 24 hours: '1e9h' is far longer"},
      {{"--for", "25h"}, "--for takes a length from 1 ms to 24 hours: 90000.000 s is too long"},
      {{"--for", "1e999s"}, "--for takes a length from 1 ms to 24 hours: '1e999s' is far longer"},
      {{"--for", "5x"},
       "cannot read --for '5x' (write it as 120s, 16ms or 2min: a length takes a unit, ms, s, min "
       "(or "
       "m) or h); --for takes a length from 1 ms to 24 hours"},
      {{"--frame", "1e20ms"},
       "--frame takes a frame length from 1 ms to 10 s: '1e20ms' is far longer"},
      {{"--start", "1e10s"},
       "--start is a tick, from 0 ms to 4294967.295 s: 10000000000.000 s is too late"},
      {{"--keys", "F1@1e300h"}, "the time of 'F1@1e300h' is past any session"},
      // One rule for every list: items are separated by commas.
      {{"--keys", "F1@20s,"},
       "--keys has an empty item (item 2 of 2): items are separated by commas, with no comma at "
       "either end or next to another: 'F1@20s,'"},
      {{"--keys", ",F1@20s"}, "--keys has an empty item (item 1 of 2)"},
      {{"--device", "keyboard@30s,,pad@40s"}, "--device has an empty item (item 2 of 3)"},
      {{"--game", "death@30s,"}, "--game has an empty item (item 2 of 2)"},
      {{"--save", ""}, "--save is empty: it takes one item or more"},
      {{"--save", "20s=a,b.ini"},
       "--save takes TIME=FILE items separated by commas, as in 20s=Other.ini,45s=Third.ini: "
       "'b.ini' (a file name cannot hold a comma: the comma after 'a' starts a new item; "
       "copy or rename the file)"},
  };
  for (const auto& [args, message] : cases) {
    SimulateOptions options;
    const auto error = ParseSimulateArgs(args, options);
    ASSERT_TRUE(error) << message;
    EXPECT_NE(error->find(message), std::string::npos) << *error;
  }
}

}  // namespace
