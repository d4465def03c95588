// The timeline's own doings of the game: its records, told as they are.
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "tools/simulate/simulate_timeline_builder.h"

namespace hourvane::simulate_internal {

// ---- the game's own doings ----

namespace {

// Which records the timeline tells of their own: not the end of the menu
// or of a loading, nor a start-up, which are told as when what they end
// ended; a mission that holds its hour sets it again at every frame of a
// glide: told once a pass.
std::vector<bool> ToldOfThemselves(const SessionFacts& f) {
  std::vector<bool> told(f.game.size());
  for (std::size_t i = 0; i < told.size(); ++i) {
    const Happening what = f.game[i].what;
    told[i] = what != Happening::MenuCloses && what != Happening::LoadingEnds &&
              what != Happening::StartUp;
  }
  const auto oncePerPass = [&](std::size_t first, std::size_t end) {
    bool held = false;
    for (std::size_t i = first; i < end; ++i) {
      if (f.game[i].what != Happening::MissionHoldsHour) continue;
      told[i] = !held;
      held = true;
    }
  };
  std::size_t after = 0;
  for (const PassFacts& pass : f.passes) {
    oncePerPass(pass.firstRecord, pass.endRecord);
    after = pass.endRecord;
  }
  oncePerPass(after, f.game.size());
  return told;
}

}  // namespace

// The game's records, as they are, and what they did to the clock's pause
// and time; a span (a mission, a camp, the menu, a loading) until the
// record that ends it, or else the session's end (a loading: as long as the
// game started it), and a load until the start-up after it.
void TellTheGamesDoings(Builder& b) {
  struct Told {
    std::uint64_t id;
    std::size_t event;
    bool ended;
  };
  std::vector<Told> spans;
  const std::vector<bool> told = ToldOfThemselves(b.f);
  for (std::size_t i = 0; i < b.f.game.size(); ++i) {
    const GameRecord& r = b.f.game[i];
    const std::uint64_t at = Ms(b, r.tick);
    if (r.setsPause) b.pauseChanges.emplace_back(at, r.paused);
    if (r.setsTime) b.result.clock.push_back({at, r.hour, r.minute, ClockPoint::How::Jumped});
    const auto of =
        std::find_if(spans.begin(), spans.end(), [&](const Told& t) { return t.id == r.of; });
    if (r.of != 0 && of != spans.end()) {
      SimulateEvent& opened = b.events[of->event];
      if (r.what == Happening::StartUp) {
        opened.restartMs = at;
      } else if (!of->ended) {
        opened.untilMs = at;
        of->ended = true;
      }
    }
    if (!told[i]) continue;
    const std::size_t event = Add(b, at, r);
    if (r.what == Happening::MissionStarts || r.what == Happening::CampStarts ||
        r.what == Happening::MenuOpens || r.what == Happening::SaveLoaded) {
      b.events[event].untilMs = r.what == Happening::SaveLoaded ? at + r.lengthMs : b.f.endMs;
      spans.push_back({r.id, event, false});
    }
  }
}

}  // namespace hourvane::simulate_internal
