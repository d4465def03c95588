/*
 * Reads an integer or a decimal float from the front of a text. Both parsers skip blanks, take one
 * optional sign and find where the number ends by index, then convert the magnitude and apply the
 * sign last. Whatever follows the number doesn't fail the parse; it only sets trailingText.
 */
#include "settings/number_forms.h"

#include <charconv>
#include <system_error>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsNumberBlank(text[i])) ++i;
  return i;
}

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

bool NonBlankFrom(std::string_view text, std::size_t i) {
  while (i < text.size() && IsNumberBlank(text[i])) ++i;
  return i < text.size();
}

}  // namespace

ParsedNumber<std::int32_t> ParseIntegerForm(std::string_view text) {
  ParsedNumber<std::int32_t> result;
  std::size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t digitsStart = i;
  const std::size_t digitsEnd = SkipDigits(text, i);
  // Without a digit, as in "" or "--5", the default NotANumber stands.
  if (digitsEnd == digitsStart) return result;

  // Accumulate the magnitude, saturating once it is past any 32-bit value.
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;  // |INT32_MIN|
  std::uint64_t magnitude = 0;
  for (std::size_t d = digitsStart; d < digitsEnd; ++d) {
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[d] - '0');
    // Stopping here keeps the 64-bit value from wrapping; digitsEnd is already known, so
    // trailingText is unaffected.
    if (magnitude > kLimit) break;
  }
  result.trailingText = NonBlankFrom(text, digitsEnd);
  // The negative side reaches one further: "-2147483648" is Ok, "2147483648" is OutOfRange.
  if (magnitude > (negative ? kLimit : kLimit - 1)) {
    result.status = NumberStatus::OutOfRange;
    return result;
  }
  result.status = NumberStatus::Ok;
  // Negated in 64 bits because 2^31 does not fit a signed 32-bit integer.
  result.value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                          : static_cast<std::int32_t>(magnitude);
  return result;
}

ParsedNumber<float> ParseFloatForm(std::string_view text) {
  ParsedNumber<float> result;
  std::size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // Find the extent of the number ourselves, so that only the decimal form
  // is taken; from_chars then converts exactly that text.
  const std::size_t start = i;
  std::size_t end = SkipDigits(text, i);
  bool anyDigit = end > start;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fractionEnd = SkipDigits(text, end + 1);
    anyDigit = anyDigit || fractionEnd > end + 1;
    end = fractionEnd;
  }
  // "5." and ".5" both pass, a lone "." does not.
  if (!anyDigit) return result;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    // A separate index leaves `end` alone until exponent digits are found: "1e+" reads as 1 with
    // "e+" trailing.
    std::size_t e = end + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    const std::size_t exponentEnd = SkipDigits(text, e);
    if (exponentEnd > e) end = exponentEnd;  // an "e" without digits ends the number before it
  }

  float magnitude = 0.0f;
  // from_chars accepts no leading "+", so the range starts after the sign.
  const auto [stop, error] =
      std::from_chars(text.data() + start, text.data() + end, magnitude, std::chars_format::general);
  result.trailingText = NonBlankFrom(text, end);
  if (error == std::errc::result_out_of_range) {
    result.status = NumberStatus::OutOfRange;
    return result;
  }
  if (error != std::errc{} || stop != text.data() + end) return result;
  result.status = NumberStatus::Ok;
  result.value = negative ? -magnitude : magnitude;
  return result;
}
