// The lint on names: a line whose setting name the plug-in does not
// see (hidden by what stands in front of it, or by its case), and a NAME=
// line whose name is no setting, with the setting it most likely meant.
#include "tools/common/lint_parts.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "host/ascii_text.h"
#include "settings/number_forms.h"
#include "settings/settings_line.h"
#include "tools/common/tool_text.h"

namespace hourvane {

// check reads names as the loader does: its number forms' white space.
using namespace settings_internal;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Invisible bytes an editor or a copy from a web page may leave in front of
// a setting name, and what to call them.
struct Invisible {
  std::string_view bytes;
  const char* name;
};
constexpr Invisible kInvisibles[] = {
    {"\xEF\xBB\xBF", "a byte-order mark"},
    {"\xE2\x80\x8B", "a zero-width space"},
    {"\xE2\x80\x8C", "a zero-width non-joiner (U+200C)"},
    {"\xE2\x80\x8D", "a zero-width joiner (U+200D)"},
    {"\xE2\x80\x8E", "a left-to-right mark (U+200E)"},
    {"\xE2\x80\x8F", "a right-to-left mark (U+200F)"},
    {"\xE2\x81\xA0", "a word joiner (U+2060)"},
    {"\xE3\x80\x80", "an ideographic space (U+3000)"},
    {"\xC2\xAD", "a soft hyphen (U+00AD)"},
    {"\xC2\xA0", "a no-break space"},
    {"\xA0", "a no-break space"},
};

// Other spellings players use for a part of a name, and whole names that
// stand for a setting.
constexpr std::pair<std::string_view, std::string_view> kOtherSpellings[] = {
    {"Colour", "Color"}, {"Size", "Scale"}, {"Btn", "Button"}, {"Time_", "Time"}};
constexpr std::pair<std::string_view, std::string_view> kOtherNames[] = {
    {"Reload", "ReloadOnSave"}, {"Interval", "CycleInterval"}, {"Duration", "DisplayDuration"},
    {"Scale", "TextScale"},     {"Size", "TextScale"},         {"Color", "TextColor"},
    {"Colour", "TextColor"}};

// Edits (insert, delete, change, swap of neighbours) from `a` to `b`, ignoring
// case; anything past `most` counts as most + 1. Runs for every setting name
// on every line that names something, so it keeps three rows on the stack
// (`b` is a setting name, short) and stops once a row is past `most`.
std::size_t EditsBetween(std::string_view a, std::string_view b, std::size_t most) {
  constexpr std::size_t kLongestName = 63;
  if (a.size() > b.size() + most || b.size() > a.size() + most || b.size() > kLongestName)
    return most + 1;
  std::array<std::array<std::size_t, kLongestName + 1>, 3>
      rows{};  // used in turn: row i is rows[i % 3]
  for (std::size_t j = 0; j <= b.size(); ++j) rows[0][j] = j;
  const auto same = [](char x, char y) { return LowerAscii(x) == LowerAscii(y); };
  std::size_t previousBest = 0;  // the smallest of the row before
  for (std::size_t i = 1; i <= a.size(); ++i) {
    auto& current = rows[i % 3];
    const auto& previous = rows[(i - 1) % 3];
    const auto& twoBack = rows[(i + 1) % 3];  // row i - 2
    current[0] = i;
    std::size_t rowBest = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = same(a[i - 1], b[j - 1]) ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1])) {
        current[j] = std::min(current[j], twoBack[j - 2] + 1);
      }
      rowBest = std::min(rowBest, current[j]);
    }
    // Each cell comes from the row before, or by a swap from the one before
    // that plus one: once two rows in a row are past `most`, all after are.
    if (rowBest > most && previousBest > most) return most + 1;
    previousBest = rowBest;
  }
  return std::min(rows[a.size() % 3][b.size()], most + 1);
}

// `text` with the first `other` in it, in any case, written as `ours`.
std::string Respelled(std::string text, std::string_view other, std::string_view ours) {
  for (std::size_t at = 0; at + other.size() <= text.size(); ++at) {
    if (SameIgnoringCase(std::string_view(text).substr(at, other.size()), other)) {
      return text.replace(at, other.size(), ours);
    }
  }
  return text;
}

// The setting a name not the plug-in's most likely meant: a known other name,
// another spelling of a part (in any case), or the one setting nearest to it
// by edits: one edit for a name of up to seven letters, two for a longer
// one, and a length within one, so that everyday words ("Test", "Sunset")
// are not taken for settings. Two settings as near as each other: none.
std::optional<std::string> MeantSetting(std::string_view written) {
  for (const auto& [other, ours] : kOtherNames) {
    if (SameIgnoringCase(written, other)) return std::string(ours);
  }
  std::string respelled(written);
  for (const auto& [other, ours] : kOtherSpellings)
    respelled = Respelled(std::move(respelled), other, ours);
  for (SettingName setting : kSettingNames) {
    const std::string_view name = SettingNameText(setting);
    if (SameIgnoringCase(respelled, name)) return std::string(name);
  }
  std::optional<std::string_view> nearest;
  std::size_t nearestEdits = 0;
  bool tie = false;
  for (SettingName setting : kSettingNames) {
    const std::string_view name = SettingNameText(setting);
    if (written.size() + 1 < name.size() || name.size() + 1 < written.size()) continue;
    const std::size_t allowed = name.size() >= 8 ? 2 : 1;
    const std::size_t edits = EditsBetween(written, name, allowed);
    if (edits > allowed) continue;
    if (!nearest || edits < nearestEdits) {
      nearest = name;
      nearestEdits = edits;
      tie = false;
    } else if (edits == nearestEdits) {
      tie = true;
    }
  }
  if (!nearest || tie) return std::nullopt;
  return std::string(*nearest);
}

// What stands in front of a line's first word: the invisible characters and
// white space the plug-in does not pass over, and the name of the first.
struct InFront {
  std::string_view rest;  // the line after them
  std::string hiddenBy;   // empty: nothing stood in front
};

InFront StripInFront(std::string_view line, bool firstLine) {
  InFront front{line, {}};
  for (bool found = true; found;) {
    found = false;
    for (const Invisible& invisible : kInvisibles) {
      if (!front.rest.starts_with(invisible.bytes)) continue;
      if (front.hiddenBy.empty()) {
        front.hiddenBy = invisible.name;
        if (firstLine && invisible.bytes == kBom)
          front.hiddenBy += " (the editor saved the file as \"UTF-8 with BOM\")";
      }
      front.rest.remove_prefix(invisible.bytes.size());
      found = true;
    }
    std::size_t blanks = 0;
    while (blanks < front.rest.size() && IsNumberBlank(front.rest[blanks])) ++blanks;
    if (blanks > 0) {
      if (front.hiddenBy.empty()) front.hiddenBy = "white space";
      front.rest.remove_prefix(blanks);
      found = true;
    }
  }
  return front;
}

// A line NAME=VALUE whose name is no setting: the plug-in passes over it in
// silence, so it is told, with the setting it most likely meant when one is
// near ("TextColour", "Text Color", "CycleBtn"); and when something stood in
// front of a name that would be a setting once mended, that too.
std::optional<std::string> UnknownSettingName(const InFront& front) {
  const std::string_view line = front.rest;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view written = line.substr(0, equals);
  while (!written.empty() && IsNumberBlank(written.back())) written.remove_suffix(1);
  // A name of letters, digits, "_" and blanks between words, starting with a
  // letter: not a comment, a section header or prose.
  const bool nameLike =
      !written.empty() && std::isalpha(static_cast<unsigned char>(written[0])) &&
      std::all_of(written.begin(), written.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ' || c == '\t';
      });
  if (!nameLike) return std::nullopt;
  std::string joined(written);
  std::erase_if(joined, [](char c) { return c == ' ' || c == '\t'; });
  const auto meant = MeantSetting(joined);
  std::string warning = fmt::format(
      "'{}' is not a setting the plug-in knows, so it ignores this line", Printable(written));
  if (!meant) return warning;
  fmt::format_to(std::back_inserter(warning), ": did you mean '{}'?", *meant);
  if (!front.hiddenBy.empty()) {
    fmt::format_to(std::back_inserter(warning),
                   " (it is also preceded by {}, and a setting's name must start the line)",
                   front.hiddenBy);
  }
  return warning;
}

// A setting name the plug-in would take, hidden by something in front of it
// or by its case. Returns a warning, or nothing when the line is a plain
// comment or names no setting.
std::optional<std::string> HiddenSettingName(std::string_view line, const InFront& front,
                                             bool firstLine) {
  const std::string_view rest = front.rest;
  const std::string& hiddenBy = front.hiddenBy;
  for (SettingName setting : kSettingNames) {
    const std::string_view name = SettingNameText(setting);
    if (rest.starts_with(name) && !hiddenBy.empty()) {
      return fmt::format(
          "setting '{}' is preceded by {}, so the plug-in ignores this line; the "
          "setting's name must start the line",
          name, hiddenBy);
    }
    if (!rest.starts_with(name) && StartsWithIgnoringCase(rest, name)) {
      return fmt::format(
          "'{}' is not a setting: setting names are case-sensitive (write '{}'); "
          "the plug-in ignores this line",
          rest.substr(0, name.size()), name);
    }
  }
  if (!hiddenBy.empty() && firstLine && line.starts_with(kBom)) {
    return "the file starts with a byte-order mark; save it without one, or a setting on the first "
           "line is not seen";
  }
  return std::nullopt;
}

}  // namespace

NameFindings FindNameTraps(std::string_view line, bool firstLine) {
  const InFront front = StripInFront(line, firstLine);
  NameFindings found;
  found.hidden = HiddenSettingName(line, front, firstLine);
  if (!found.hidden) found.unknown = UnknownSettingName(front);
  return found;
}

}  // namespace hourvane
