// The two number forms of the settings file, read the same whatever the
// process's locale: no exceptions, no locale, no allocation. Inline, as the
// loader calls them for most lines of a file. Internal to settings/: only
// the loader and `hourvane check`, which reads as the loader does, use them.
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "settings/always_inline.h"

namespace hourvane::settings_internal {

// The white space a number may start with: space, tab, VT, FF, CR.
inline bool IsNumberBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// `text` without that white space at either end: a value of text, or a part
// of one.
inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsNumberBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsNumberBlank(text.back())) text.remove_suffix(1);
  return text;
}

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

namespace number_forms_detail {

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

inline const char* SkipBlanks(const char* at, const char* end) {
  while (at < end && IsNumberBlank(*at)) ++at;
  return at;
}

inline const char* SkipDigits(const char* at, const char* end) {
  while (at < end && IsDigit(*at)) ++at;
  return at;
}

// An optional sign; true for "-".
inline bool ReadSign(const char*& at, const char* end) {
  if (at == end || (*at != '+' && *at != '-')) return false;
  return *at++ == '-';
}

// The decimal form of a float, read once: where it ends, and its digits and
// power of ten when they are small enough for the short way below.
struct DecimalText {
  const char* end = nullptr;  // nullptr: no digit, not a number
  std::uint32_t digits = 0;   // all digits as one integer, while below 2^24
  int exponent = 0;           // power of ten to apply to `digits`
  bool shortForm = true;      // digits below 2^24 and a written exponent of at most two digits
};

HOURVANE_ALWAYS_INLINE inline void AddDigits(const char*& at, const char* end, DecimalText& d,
                                             bool fraction, bool& any) {
  for (; at < end && IsDigit(*at); ++at) {
    any = true;
    if (!d.shortForm) continue;
    d.digits = d.digits * 10 + static_cast<std::uint32_t>(*at - '0');
    if (d.digits >= (1u << 24)) d.shortForm = false;
    if (fraction) --d.exponent;
  }
}

HOURVANE_ALWAYS_INLINE inline DecimalText ReadDecimal(const char* at, const char* end) {
  DecimalText d;
  bool any = false;
  AddDigits(at, end, d, false, any);
  if (at < end && *at == '.') AddDigits(++at, end, d, true, any);
  if (!any) return d;
  d.end = at;
  if (at < end && (*at == 'e' || *at == 'E')) {
    const char* e = at + 1;
    const bool negative = ReadSign(e, end);
    const char* exponentEnd = SkipDigits(e, end);
    if (exponentEnd == e) return d;  // an "e" without digits ends the number before it
    d.end = exponentEnd;
    if (exponentEnd - e > 2) {
      d.shortForm = false;
      return d;
    }
    int written = 0;
    for (; e < exponentEnd; ++e) written = written * 10 + (*e - '0');
    d.exponent += negative ? -written : written;
  }
  return d;
}

// Most values in a settings file are short decimals ("0.25", "1e-1"). When
// the digits fit a float exactly (below 2^24) and the power of ten is exact
// too (10^10 and below), one float multiplication or division gives the
// correctly rounded value, as a full conversion would.
inline bool ShortDecimalToFloat(const DecimalText& d, float& value) {
  static constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                           1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  if (!d.shortForm || d.exponent < -10 || d.exponent > 10) return false;
  const auto significand = static_cast<float>(d.digits);
  value = d.exponent < 0 ? significand / kPowersOfTen[-d.exponent]
                         : significand * kPowersOfTen[d.exponent];
  return true;
}

}  // namespace number_forms_detail

// Optional white space (space, tab, VT, FF, CR), optional "+" or "-", one or
// more decimal digits; reading stops at the first non-digit.
[[nodiscard]] HOURVANE_ALWAYS_INLINE inline ParsedNumber<std::int32_t> ParseIntegerForm(
    std::string_view text) {
  using namespace number_forms_detail;
  ParsedNumber<std::int32_t> result;
  const char* const end = text.data() + text.size();
  const char* at = SkipBlanks(text.data(), end);
  const bool negative = ReadSign(at, end);
  // Accumulate the magnitude, saturating once it is past any 32-bit value.
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;  // |INT32_MIN|
  std::uint64_t magnitude = 0;
  const char* const digits = at;
  for (; at < end && IsDigit(*at); ++at) {
    if (magnitude <= kLimit) magnitude = magnitude * 10 + static_cast<std::uint64_t>(*at - '0');
  }
  if (at == digits) return result;
  result.trailingText = SkipBlanks(at, end) != end;
  if (magnitude > (negative ? kLimit : kLimit - 1)) {
    result.status = NumberStatus::OutOfRange;
    return result;
  }
  result.status = NumberStatus::Ok;
  result.value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                          : static_cast<std::int32_t>(magnitude);
  return result;
}

// Optional white space, optional sign, digits with an optional "." and
// fraction, an optional exponent; "." is always the decimal separator.
// "inf", "nan" and hexadecimal forms are not numbers here.
[[nodiscard]] HOURVANE_ALWAYS_INLINE inline ParsedNumber<float> ParseFloatForm(
    std::string_view text) {
  using namespace number_forms_detail;
  ParsedNumber<float> result;
  const char* const end = text.data() + text.size();
  const char* start = SkipBlanks(text.data(), end);
  const bool negative = ReadSign(start, end);
  // Find the extent of the number ourselves, so that only the decimal form
  // is taken; from_chars then converts exactly that text.
  const DecimalText decimal = ReadDecimal(start, end);
  if (decimal.end == nullptr) return result;
  result.trailingText = SkipBlanks(decimal.end, end) != end;

  float magnitude = 0.0f;
  if (!ShortDecimalToFloat(decimal, magnitude)) {
    const auto [stop, error] =
        std::from_chars(start, decimal.end, magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
      result.status = NumberStatus::OutOfRange;
      return result;
    }
    if (error != std::errc{} || stop != decimal.end) return result;
  }
  result.status = NumberStatus::Ok;
  result.value = negative ? -magnitude : magnitude;
  return result;
}

}  // namespace hourvane::settings_internal
