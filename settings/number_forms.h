// The two number forms of the settings file, read the same whatever the
// process's locale: no exceptions, no locale, no allocation.
#pragma once

#include <cstdint>
#include <string_view>

// The white space a number may start with: space, tab, VT, FF, CR.
inline bool IsNumberBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

enum class NumberStatus {
  Ok,
  NotANumber,  // no digit where the number should start
  OutOfRange,  // beyond a signed 32-bit integer or a 32-bit float
};

template <class T>
struct ParsedNumber {
  NumberStatus status = NumberStatus::NotANumber;
  T value{};
  // Something other than white space follows the number; the loader ignores
  // it, but it is often a sign of a typing slip ("6.5", "20,15 evening").
  bool trailingText = false;
};

// Optional white space (space, tab, VT, FF, CR), optional "+" or "-", one or
// more decimal digits; reading stops at the first non-digit.
ParsedNumber<std::int32_t> ParseIntegerForm(std::string_view text);

// Optional white space, optional sign, digits with an optional "." and
// fraction, an optional exponent; "." is always the decimal separator.
// "inf", "nan" and hexadecimal forms are not numbers here.
ParsedNumber<float> ParseFloatForm(std::string_view text);
