// The two number forms of the settings file, read the same whatever the
// process's locale: no exceptions, no locale, no allocation.
#pragma once

#include <cstdint>
#include <string_view>

enum class NumberStatus {
  Ok,
  NotANumber,  // no digit where the number should start
  OutOfRange,  // beyond a signed 32-bit integer or a 32-bit float
};

template <class T>
struct ParsedNumber {
  NumberStatus status = NumberStatus::NotANumber;
  T value{};
  // Text left after the number (reading stopped there); the loader ignores it.
  bool trailingText = false;
};

// Optional white space (space, tab, VT, FF, CR), optional "+" or "-", one or
// more decimal digits; reading stops at the first non-digit.
ParsedNumber<std::int32_t> ParseIntegerForm(std::string_view text);

// Optional white space, optional sign, digits with an optional "." and
// fraction, an optional exponent; "." is always the decimal separator.
// "inf", "nan" and hexadecimal forms are not numbers here.
ParsedNumber<float> ParseFloatForm(std::string_view text);
