// The two number forms: range edges, and the short-decimal float path held
// against the full conversion.
#include <bit>
#include <charconv>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "settings/number_forms.h"

using namespace hourvane;
using namespace hourvane::settings_internal;

namespace {

TEST(NumberForms, IntegerRangeEdges) {
  EXPECT_EQ(ParseIntegerForm("2147483647").value, 2147483647);
  EXPECT_EQ(ParseIntegerForm("-2147483648").value, -2147483647 - 1);
  EXPECT_EQ(ParseIntegerForm("2147483648").status, NumberStatus::OutOfRange);
  EXPECT_EQ(ParseIntegerForm("00000000000000000000042").value, 42);
  EXPECT_EQ(ParseIntegerForm("99999999999999999999999999").status, NumberStatus::OutOfRange);
  EXPECT_EQ(ParseIntegerForm("\n5").status, NumberStatus::NotANumber);  // LF is no blank here
}

TEST(NumberForms, FloatRangeEdges) {
  EXPECT_EQ(ParseFloatForm("3.4028234e38").status, NumberStatus::Ok);
  EXPECT_EQ(ParseFloatForm("3.5e38").status, NumberStatus::OutOfRange);
  EXPECT_EQ(ParseFloatForm("-1e39").status, NumberStatus::OutOfRange);
  EXPECT_EQ(ParseFloatForm("1e-50").status, NumberStatus::OutOfRange);  // underflows to zero
  EXPECT_EQ(ParseFloatForm("1e-40").status, NumberStatus::Ok);          // a denormal is kept
  EXPECT_EQ(ParseFloatForm("5.").value, 5.0f);
  EXPECT_EQ(ParseFloatForm("-0").value, 0.0f);
  EXPECT_TRUE(std::signbit(ParseFloatForm("-0").value));
  EXPECT_EQ(ParseFloatForm("nan").status, NumberStatus::NotANumber);
}

// The short-decimal shortcut must give exactly what a full conversion gives:
// every decimal it takes, compared with from_chars over a sweep of digits,
// fraction lengths and exponents, signs and blanks included.
TEST(NumberForms, ShortDecimalsConvertExactlyAsTheFullConversion) {
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int n = 0; n < 200000; ++n) {
    const std::uint32_t digits = next() % (n % 3 == 0 ? 100000000u : 20000000u);
    std::string text = std::to_string(digits);
    const std::size_t point = next() % (text.size() + 1);
    if (n % 4 != 0) text.insert(point, ".");
    if (n % 5 == 0) text += "e" + std::to_string(static_cast<int>(next() % 25) - 12);
    float expected = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto parsed = ParseFloatForm(" -" + text);
    if (error != std::errc{}) {
      EXPECT_NE(parsed.status, NumberStatus::Ok) << text;
      continue;
    }
    ASSERT_EQ(parsed.status, NumberStatus::Ok) << text;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(parsed.value), std::bit_cast<std::uint32_t>(-expected))
        << text;
  }
}

}  // namespace
