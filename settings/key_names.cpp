/*
 * Turns the text of a key setting into a virtual-key code, and a code back into a name, using the
 * tables in the header. Reading tries a single character first, then the named keys, the numbered
 * families and last a bare code; the first match wins. Writing walks the same tables, so a name
 * read in any case comes back in the table's spelling.
 */
#include "settings/key_names.h"

#include <cstdio>

#include "host/ascii_text.h"

namespace hourvane {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number of at most three digits in `text`, or nothing.
std::optional<std::uint32_t> SmallNumber(std::string_view text) {
  // Three digits reach 999 at most, so the sum below cannot overflow.
  if (text.empty() || text.size() > 3) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return value;
}

// The code is the family's first code plus the number's distance from its first: "F5" gives 0x70 +
// (5 - 1) = 0x74.
std::optional<std::uint32_t> FamilyKey(std::string_view text) {
  for (const KeyFamily& family : kKeyFamilies) {
    const std::string_view prefix = family.prefix;
    if (text.size() <= prefix.size() || !SameIgnoringCase(text.substr(0, prefix.size()), prefix))
      continue;
    const std::string_view number = text.substr(prefix.size());
    if (number.size() > 1 && number[0] == '0') continue;  // "F01" is no name
    const auto n = SmallNumber(number);
    if (n && *n >= family.first && *n <= family.last) return family.firstCode + (*n - family.first);
  }
  return std::nullopt;
}

// A key written as its code: hexadecimal after "0x", or two to five decimal
// digits (a single digit is the digit key), 1 to 254.
std::optional<std::uint32_t> CodeOfNumber(std::string_view text) {
  std::uint32_t value = 0;
  // "0x" alone goes to the decimal branch, which refuses its "x".
  if (text.size() > 2 && text[0] == '0' && LowerAscii(text[1]) == 'x') {
    const std::string_view hex = text.substr(2);
    if (hex.size() > 4) return std::nullopt;
    for (const char c : hex) {
      const char l = LowerAscii(c);
      if (!IsDigit(l) && (l < 'a' || l > 'f')) return std::nullopt;
      value = value * 16 + static_cast<std::uint32_t>(IsDigit(l) ? l - '0' : l - 'a' + 10);
    }
  } else {
    if (text.size() < 2 || text.size() > 5) return std::nullopt;
    for (const char c : text) {
      if (!IsDigit(c)) return std::nullopt;
      value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
  }
  // Leading zeros pass within the length limits, so "0x0070" and "00112" both give 112.
  if (value < 1 || value > kLastKeyCode) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::uint32_t> ParseKeyName(std::string_view text) {
  // A single character is settled here, so "5" is the digit key 0x35, while "05" reaches
  // CodeOfNumber and gives code 5.
  if (text.size() == 1) {
    const char c = LowerAscii(text[0]);
    if (c >= 'a' && c <= 'z') return 0x41u + static_cast<std::uint32_t>(c - 'a');
    if (IsDigit(c)) return 0x30u + static_cast<std::uint32_t>(c - '0');
    return std::nullopt;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (SameIgnoringCase(text, key.name)) return key.code;
  }
  if (auto code = FamilyKey(text)) return code;
  return CodeOfNumber(text);
}

void FormatKeyName(std::uint32_t code, char (&out)[kKeyNameCapacity]) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.code == code) {
      std::snprintf(out, sizeof out, "%s", key.name);
      return;
    }
  }
  for (const KeyFamily& family : kKeyFamilies) {
    if (code >= family.firstCode && code <= family.firstCode + (family.last - family.first)) {
      std::snprintf(out, sizeof out, "%s%u", family.prefix,
                    family.first + (code - family.firstCode));
      return;
    }
  }
  if ((code >= 0x41 && code <= 0x5A) || (code >= 0x30 && code <= 0x39)) {
    std::snprintf(out, sizeof out, "%c", static_cast<char>(code));
    return;
  }
  // ParseKeyName does not take this form back: it reads "192", not "Key 192".
  std::snprintf(out, sizeof out, "Key %u", code);
}

bool IsTypingKey(std::uint32_t code) {
  // Of the number pad, the digits alone count, 0x60 to 0x69.
  return (code >= 0x41 && code <= 0x5A) || (code >= 0x30 && code <= 0x39) ||
         (code >= 0x60 && code <= 0x69);
}

}  // namespace hourvane
