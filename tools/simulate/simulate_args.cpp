// The arguments of `hourvane simulate`: one table of flags, each with what it
// sets (the lists some take are read in simulate_args_lists.cpp).
#include <fmt/format.h>

#include <algorithm>

#include "tools/common/tool_text.h"
#include "tools/simulate/simulate_args_lists.h"

namespace hourvane {

namespace {

// The longest --for, itself allowed: 86400000 ms. The text of kForRange states the same limit and
// must change with it.
constexpr std::uint64_t kMaxSessionMs = 24ull * 3600 * 1000;

using simulate_internal::Error;
using simulate_internal::ParseDevices;
using simulate_internal::ParseGameEvents;
using simulate_internal::ParseKeys;
using simulate_internal::ParseSaves;

// H or HH, a colon, MM: digits only, so that no number can overflow.
Error ParseClock(const std::string&, const std::string& text, SimulateOptions& options) {
  // Built before any check because every refusal below returns the same message.
  const std::string error =
      fmt::format("--clock takes a time of day as H:MM, 0:00 to 23:59: '{}'", text);
  const std::size_t colon = text.find(':');
  const auto digits = [](std::string_view part, std::size_t most) {
    return !part.empty() && part.size() <= most &&
           std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (colon == std::string::npos) return error;
  const std::string_view hourText = std::string_view(text).substr(0, colon);
  const std::string_view minuteText = std::string_view(text).substr(colon + 1);
  // Hours may have one digit but minutes need two: 7:05 passes, 7:5 does not. This must stay ahead
  // of std::stoi, which throws on text without digits.
  if (!digits(hourText, 2) || !digits(minuteText, 2) || minuteText.size() != 2) return error;
  const int hour = std::stoi(std::string(hourText)), minute = std::stoi(std::string(minuteText));
  if (hour > 23 || minute > 59) return error;
  options.clockHour = hour;
  options.clockMinute = minute;
  return std::nullopt;
}

// What each length flag takes, said by every message about it.
constexpr char kForRange[] = "--for takes a length from 1 ms to 24 hours";
constexpr char kFrameRange[] = "--frame takes a frame length from 1 ms to 10 s";
// The upper end is 0xFFFFFFFF ms, the limit ParseStart compares with.
constexpr char kStartRange[] = "--start is a tick, from 0 ms to 4294967.295 s";

// A length flag: read as a duration, then checked by `set`. A number too
// large to read is out of the flag's range, and said so.
template <class Set>
Error ParseLength(const std::string& flag, const char* range, const std::string& text, Set&& set) {
  // Asked first, because ParseDuration returns nothing for a length that is too long as well as
  // for a malformed one, and the message below would blame the form.
  if (IsDurationPastReading(text)) return fmt::format("{}: '{}' is far longer", range, text);
  const auto ms = ParseDuration(text);
  if (!ms) {
    return fmt::format(
        "cannot read {} '{}' (write it as 120s, 16ms or 2min: a length takes a "
        "unit, {}); {}",
        flag, text, kLengthUnits, range);
  }
  return set(*ms);
}

// Called only once a value is known to be out of range: it tells the two ends apart by zero alone
// and calls any other value too long.
Error OutOfRange(const char* range, std::uint64_t ms) {
  return ms == 0 ? fmt::format("{}: 0 ms is too short", range)
                 : fmt::format("{}: {} is too long", range, Seconds(ms));
}

Error ParseFor(const std::string& flag, const std::string& text, SimulateOptions& o) {
  return ParseLength(flag, kForRange, text, [&](std::uint64_t ms) -> Error {
    // Zero can also come from rounding: 0.4ms is read as 0 and refused here as too short.
    if (ms == 0 || ms > kMaxSessionMs) return OutOfRange(kForRange, ms);
    o.forMs = ms;
    return std::nullopt;
  });
}
Error ParseFrame(const std::string& flag, const std::string& text, SimulateOptions& o) {
  return ParseLength(flag, kFrameRange, text, [&](std::uint64_t ms) -> Error {
    if (ms == 0 || ms > 10000) return OutOfRange(kFrameRange, ms);
    // The check above caps the value at 10000, so the narrowing loses nothing.
    o.frameMs = static_cast<std::uint32_t>(ms);
    return std::nullopt;
  });
}
Error ParseStart(const std::string& flag, const std::string& text, SimulateOptions& o) {
  return ParseLength(flag, kStartRange, text, [&](std::uint64_t ms) -> Error {
    // Zero is a valid start, unlike for the other two lengths, so OutOfRange and its "too short"
    // are not used here.
    if (ms > 0xFFFFFFFFull) return fmt::format("{}: {} is too late", kStartRange, Seconds(ms));
    o.startMs = ms;
    return std::nullopt;
  });
}

// A flag, the value --help shows it with, and what it sets.
struct Flag {
  // The name is passed back to `apply` so that parsers shared between flags can say which one was
  // wrong. `apply` returns a message, or nothing on success.
  const char* name;
  const char* value;
  Error (*apply)(const std::string& flag, const std::string& value, SimulateOptions& options);
};

// A file name: any but an empty one.
Error SetFile(const std::string& flag, const std::string& name, std::optional<std::string>& file) {
  // An option left unset means that the flag was not given; an empty name would be set and yet
  // name no file. The file is not opened here.
  if (name.empty()) return fmt::format("{} takes a file name, not an empty one", flag);
  file = name;
  return std::nullopt;
}
Error ParseIni(const std::string& flag, const std::string& name, SimulateOptions& o) {
  return SetFile(flag, name, o.ini);
}
Error ParseSvg(const std::string& flag, const std::string& name, SimulateOptions& o) {
  return SetFile(flag, name, o.svg);
}

// Both the parser and the help text walk this table, so a new row is accepted and shown at once,
// and the order of rows is the order in the help.
const Flag kFlags[] = {
    {"--ini", "FILE", ParseIni},
    {"--keys", "F1@20s,RB+Up@90.4s,...", ParseKeys},
    {"--for", "120s", ParseFor},
    {"--frame", "16ms", ParseFrame},
    {"--clock", "12:00", ParseClock},
    {"--start", "10s", ParseStart},
    {"--device", "keyboard@30s,pad@1min", ParseDevices},
    {"--game", "mission@2min-5min,camp@1min-3min,death@6min,load@8min,menu@9min+20s,...",
     ParseGameEvents},
    {"--save", "20s=OTHER.ini,...", ParseSaves},
    {"--svg", "FILE", ParseSvg},
};

const Flag* FindFlag(const std::string& name) {
  for (const Flag& flag : kFlags) {
    if (name == flag.name) return &flag;
  }
  return nullptr;
}

}  // namespace

std::string SimulateUsageOptions(const std::string& lead, std::size_t width) {
  std::string text, line = lead;
  for (const Flag& flag : kFlags) {
    const std::string item = fmt::format("[{} {}]", flag.name, flag.value);
    // A line wraps only if it already holds an item, so an item wider than `width` gets a line to
    // itself instead of leaving a blank one before it. With width 80, a line of 70 columns and an
    // item of 12 need 83 and wrap.
    if (line.size() > lead.size() && line.size() + 1 + item.size() > width) {
      fmt::format_to(std::back_inserter(text), "{}\n", line);
      line.assign(lead.size(), ' ');
    }
    if (line.size() > lead.size()) line += ' ';
    line += item;
  }
  return fmt::format("{}{}\n", text, line);
}

std::optional<std::string> ParseSimulateArgs(const std::vector<std::string>& args,
                                             SimulateOptions& options) {
  // Every flag takes one value: they come in pairs, until "--", which ends
  // the flags (simulate takes nothing else).
  std::vector<std::string> given;
  // Only even positions are looked at as flags, so in "--ini --" the second word is the file name
  // and does not end the flags.
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (args[i] == "--") {
      if (i + 1 < args.size()) {
        return fmt::format("simulate takes no file or other argument after --: '{}'", args[i + 1]);
      }
      break;
    }
    const Flag* flag = FindFlag(args[i]);
    if (flag == nullptr) return fmt::format("unknown argument '{}'", args[i]);
    // Without this, a second --keys would add to the first list, while a second --for would
    // replace the first value.
    if (std::find(given.begin(), given.end(), args[i]) != given.end()) {
      return fmt::format("{} is given twice", args[i]);
    }
    given.push_back(args[i]);
    if (i + 1 >= args.size()) return fmt::format("{} needs a value", args[i]);
    // The first error ends the reading, and what earlier flags set stays in `options`.
    if (auto error = flag->apply(args[i], args[i + 1], options)) return error;
  }
  // A device without a time was stored at 0, so it is moved up to the start: with --start 10s,
  // "keyboard" takes effect at 10000 ms. This waits until all flags are read, since --start may
  // come after --device.
  for (SimulateDevice& device : options.devices)
    device.atMs = std::max(device.atMs, options.startMs);
  // Nothing planned comes before the script starts.
  Error early;
  // Keeps only the first offender; an item exactly at the start passes. With the default start,
  // F1@5s gives "key press at 5.000 s is before the script starts at 10.000 s (see --start)".
  const auto notBefore = [&](const auto& planned, const char* what) {
    for (const auto& item : planned) {
      if (!early && item.atMs < options.startMs) {
        early = fmt::format("{} at {} is before the script starts at {} (see --start)", what,
                            Seconds(item.atMs), Seconds(options.startMs));
      }
    }
  };
  // Devices are left out, having been moved up to the start above. The order of these calls
  // decides which kind is reported when several come too early.
  notBefore(options.keys, "key press");
  notBefore(options.buttons, "button press");
  notBefore(options.game, "game event");
  notBefore(options.saves, "save");
  return early;
}

}  // namespace hourvane
