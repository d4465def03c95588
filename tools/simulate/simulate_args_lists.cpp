// The lists `hourvane simulate`'s flags take: presses, saves, devices and
// the game's events, each item of a list read by its own parser under the
// lists' one rule.
#include <fmt/format.h>

#include <algorithm>

#include "settings/button_names.h"
#include "settings/key_names.h"
#include "tools/common/tool_text.h"
#include "tools/simulate/simulate_args_lists.h"

namespace hourvane::simulate_internal {

namespace {

// The lists' one rule: items are separated by commas, so no item (a file
// name of --save either) can hold one, and an empty item, at either end or
// between two commas, is an error that names the list. Calls onItem(item)
// for each item of `list`; the first error ends the list.
template <class OnItem>
Error ForEachItem(const std::string& flag, const std::string& list, OnItem&& onItem) {
  const std::string rule =
      "items are separated by commas, with no comma at either end or next to another";
  if (list.empty()) return fmt::format("{} is empty: it takes one item or more ({})", flag, rule);
  std::size_t count = 1;
  for (const char c : list) count += c == ',' ? 1 : 0;
  std::size_t number = 0;
  for (std::size_t begin = 0; begin <= list.size(); ++number) {
    const std::size_t comma = std::min(list.find(',', begin), list.size());
    const std::string item = list.substr(begin, comma - begin);
    if (item.empty()) {
      return fmt::format("{} has an empty item (item {} of {}): {}: '{}'", flag, number + 1, count,
                         rule, list);
    }
    if (auto error = onItem(item)) return error;
    begin = comma + 1;
  }
  return std::nullopt;
}

std::string TimeError(const std::string& item, const std::string& time) {
  if (IsDurationPastReading(time)) {
    return fmt::format(
        "the time of '{}' is past any session (a session starts by --start, below "
        "4294967.295 s, and lasts 24 hours at most)",
        item);
  }
  return fmt::format(
      "cannot read the time of '{}' (write it as 20s, 90.4s or 1500ms: a time "
      "takes a unit, {})",
      item, kLengthUnits);
}

// One press: KEY@TIME, or pad buttons joined by "+", or one pad button
// alone ("pad:A" for the four whose names are also keys).
Error ParsePress(const std::string& item, SimulateOptions& options) {
  const std::size_t at = item.find('@');
  if (at == std::string::npos)
    return fmt::format("a key press is KEY@TIME, as in F1@20s: '{}'", item);
  const std::string name = item.substr(0, at);
  const auto time = ParseDuration(item.substr(at + 1));
  const bool padWritten = name.starts_with("pad:");
  const bool padOnly = padWritten || name.find('+') != std::string::npos;  // can be no key
  const std::string buttons = padWritten ? name.substr(4) : name;
  const auto code = padOnly ? std::nullopt : ParseKeyName(name);
  const auto combo = code ? std::nullopt : ParseButtonCombo(buttons);
  if (!code && (!combo || combo->count == 0)) {
    if (padOnly) {
      return fmt::format(
          "'{}' is not a pad combination: {} ({} buttons at most, each once, joined "
          "by '+', as in RB+Left; buttons: {})",
          name, ComboProblem(buttons), kMaxComboButtons, ButtonNamesText());
    }
    return fmt::format(
        "unknown key '{}' ({}; or pad buttons: {}, joined by '+', as in RB+Left; "
        "pad:A for A alone)",
        name, KeyNamesText(), ButtonNamesText());
  }
  if (!time) return TimeError(item, item.substr(at + 1));
  if (code) {
    options.keys.push_back({*time, *code});
  } else {
    options.buttons.push_back({*time, *combo});
  }
  return std::nullopt;
}

}  // namespace

Error ParseKeys(const std::string& flag, const std::string& list, SimulateOptions& options) {
  return ForEachItem(flag, list,
                     [&](const std::string& item) { return ParsePress(item, options); });
}

namespace {

// One save of the settings file: TIME=FILE. An item without "=" after a
// save is most likely the rest of a file name that holds a comma.
Error ParseSave(const std::string& item, SimulateOptions& options) {
  const std::size_t equals = item.find('=');
  if (equals == std::string::npos || equals + 1 == item.size()) {
    std::string error = fmt::format(
        "--save takes TIME=FILE items separated by commas, as in 20s=Other.ini,45s=Third.ini: '{}'",
        item);
    if (equals == std::string::npos && !options.saves.empty()) {
      fmt::format_to(std::back_inserter(error),
                     " (a file name cannot hold a comma: the comma after '{}' starts a new item; "
                     "copy or rename the file)",
                     options.saves.back().file);
    }
    return error;
  }
  const auto time = ParseDuration(item.substr(0, equals));
  if (!time) return TimeError(item, item.substr(0, equals));
  options.saves.push_back({*time, item.substr(equals + 1)});
  return std::nullopt;
}

}  // namespace

// Saves of the settings file: 20s=OTHER.ini,45s=THIRD.ini, in time order.
Error ParseSaves(const std::string& flag, const std::string& list, SimulateOptions& options) {
  if (auto error = ForEachItem(flag, list,
                               [&](const std::string& item) { return ParseSave(item, options); })) {
    return error;
  }
  SortByTime(options.saves);
  return std::nullopt;
}

// "keyboard" (from the start), or changes: keyboard@30s,pad@1m.
Error ParseDevices(const std::string& flag, const std::string& list, SimulateOptions& options) {
  return ForEachItem(flag, list, [&](const std::string& item) -> Error {
    const std::size_t at = item.find('@');
    const std::string device = item.substr(0, at);
    if (device != "keyboard" && device != "pad") {
      return fmt::format(
          "--device takes keyboard or pad, each with its time, as in keyboard@30s,pad@1min: '{}'",
          item);
    }
    std::uint64_t atMs = 0;  // from the start of the script
    if (at != std::string::npos) {
      const auto time = ParseDuration(item.substr(at + 1));
      if (!time) return TimeError(item, item.substr(at + 1));
      atMs = *time;
    }
    options.devices.push_back({atMs, device == "keyboard"});
    return std::nullopt;
  });
}

namespace {

// What the game does: mission@2min-5min, camp@1min-3min, death@6min,
// load@8min (or load@8min+10s: the loading time), menu@9min+20s.
struct GameEventForm {
  std::string_view name;
  Happening what;
  enum class Shape {
    Span,
    Instant,
    OptionalLength,
    Length
  } shape;  // FROM-TO, TIME, TIME[+LENGTH], TIME+LENGTH
};
constexpr GameEventForm kGameEventForms[] = {
    {"mission", Happening::MissionStarts, GameEventForm::Shape::Span},
    {"camp", Happening::CampStarts, GameEventForm::Shape::Span},
    {"death", Happening::Death, GameEventForm::Shape::Instant},
    {"load", Happening::SaveLoaded, GameEventForm::Shape::OptionalLength},
    {"menu", Happening::MenuOpens, GameEventForm::Shape::Length},
};

Error ParseGameEvent(const std::string& item, SimulateOptions& options) {
  const std::string form = fmt::format(
      "--game takes mission@FROM-TO, camp@FROM-TO, death@TIME, load@TIME (or load@TIME+LOADING) "
      "and menu@TIME+LENGTH, as in mission@2min-5min,death@6min,menu@9min+20s: '{}'",
      item);
  const std::size_t at = item.find('@');
  if (at == std::string::npos) return form;
  const std::string kind = item.substr(0, at), when = item.substr(at + 1);
  const GameEventForm* event = nullptr;
  for (const GameEventForm& f : kGameEventForms) {
    if (f.name == kind) event = &f;
  }
  if (event == nullptr) {
    std::string kinds;
    for (const GameEventForm& f : kGameEventForms) {
      fmt::format_to(std::back_inserter(kinds), "{}{}", kinds.empty() ? "" : ", ", f.name);
    }
    return fmt::format(
        "--game: '{}' is not an event the game plays (the events: {}, in lower "
        "case): '{}'",
        Printable(kind), kinds, item);
  }
  using Shape = GameEventForm::Shape;
  const std::size_t split = when.find(event->shape == Shape::Span ? '-' : '+');
  const auto time = ParseDuration(when.substr(0, split));
  std::optional<std::uint64_t> length;
  if (split != std::string::npos) length = ParseDuration(when.substr(split + 1));
  if (!time) return TimeError(item, when.substr(0, split));
  switch (event->shape) {
    case Shape::Span:
      if (!length) return form;
      if (*length <= *time)
        return fmt::format("a {} ends after it starts: '{}'", event->name, item);
      options.game.push_back({event->what, *time, *length - *time});
      return std::nullopt;
    case Shape::Instant:
      if (split != std::string::npos) return form;
      options.game.push_back({event->what, *time, 0});
      return std::nullopt;
    case Shape::OptionalLength:
      // A loading takes time, as the menu is open for some: +0s is no length.
      if (split != std::string::npos && (!length || *length == 0)) return form;
      options.game.push_back({event->what, *time, length ? *length : kDefaultLoadingMs});
      return std::nullopt;
    case Shape::Length:
      if (!length || *length == 0) return form;
      options.game.push_back({event->what, *time, *length});
      return std::nullopt;
  }
  return form;
}

}  // namespace

Error ParseGameEvents(const std::string& flag, const std::string& list, SimulateOptions& options) {
  if (auto error = ForEachItem(
          flag, list, [&](const std::string& item) { return ParseGameEvent(item, options); })) {
    return error;
  }
  SortByTime(options.game);
  // One mission at a time, and one menu or load at a time: the game has no
  // other way.
  const auto name = [](const SimulateGameEvent& e) {
    return fmt::format("{} at {}", HappeningName(e.what), Seconds(e.atMs));
  };
  const SimulateGameEvent* lastMission = nullptr;
  const SimulateGameEvent* lastCamp = nullptr;
  const SimulateGameEvent* lastHolding = nullptr;
  for (const SimulateGameEvent& event : options.game) {
    if (event.what == Happening::Death) continue;
    const SimulateGameEvent*& last = event.what == Happening::MissionStarts ? lastMission
                                     : event.what == Happening::CampStarts  ? lastCamp
                                                                            : lastHolding;
    if (last != nullptr && event.atMs < last->atMs + last->lengthMs) {
      return fmt::format(
          "--game events overlap: the {} comes before the {} is over (one mission at "
          "a time, one camp at a time, and one pause menu or load at a time)",
          name(event), name(*last));
    }
    last = &event;
  }
  return std::nullopt;
}

}  // namespace hourvane::simulate_internal
