/*
 * Runs one table of texts through the double and float forms of realFromChars and checks the
 * error, the place where reading stopped and the stored value. checkCases takes the parser as a
 * callable so that both forms meet the same expectations. A separate test checks that the end of
 * the range is respected.
 */
#include "engine/base/real_from_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace {

// `consumed` is 0 when there is no number at all, but covers the whole number when it is out of
// range: 5 for "1e999".
struct Case {
  std::string_view text;
  std::errc error;
  std::size_t consumed;  // characters read
  double value;          // for a success; NaN: expect NaN
};

// from_chars' rules: no leading space, no '+', no hexadecimal, the longest
// number at the front; too large or too small is out of range.
constexpr double kNaN = __builtin_nan("");
// An exponent without digits is left unread, so "1e" is 1 with one character consumed. "0e-999"
// succeeds because zero does not underflow.
constexpr Case kCases[] = {
    {"1.5", std::errc{}, 3, 1.5},
    {"-2e3", std::errc{}, 4, -2000.0},
    {"7", std::errc{}, 1, 7.0},
    {".25", std::errc{}, 3, 0.25},
    {"1.5abc", std::errc{}, 3, 1.5},
    {"1e", std::errc{}, 1, 1.0},
    {"0x10", std::errc{}, 1, 0.0},
    {"-0x1p3", std::errc{}, 2, -0.0},
    {"inf", std::errc{}, 3, HUGE_VAL},
    {"-Infinity", std::errc{}, 9, -HUGE_VAL},
    {"nan", std::errc{}, 3, kNaN},
    {"1e999", std::errc::result_out_of_range, 5, 0.0},
    {"-1e999", std::errc::result_out_of_range, 6, 0.0},
    {"1e-999", std::errc::result_out_of_range, 6, 0.0},
    {"0e-999", std::errc{}, 6, 0.0},
    {"1,5", std::errc{}, 1, 1.0},
    {"", std::errc::invalid_argument, 0, 0.0},
    {" 1", std::errc::invalid_argument, 0, 0.0},
    {"+1", std::errc::invalid_argument, 0, 0.0},
    {"-", std::errc::invalid_argument, 0, 0.0},
    {".", std::errc::invalid_argument, 0, 0.0},
    {"x1", std::errc::invalid_argument, 0, 0.0},
    {"in", std::errc::invalid_argument, 0, 0.0},
};

template <class Parse>
void checkCases(Parse parse, const char* form) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(form) + " \"" + std::string(c.text) + "\"");
    // A starting value that no case in the table produces, so a failed parse that writes anything
    // is noticed.
    double value = 42.0;
    const auto [ptr, error] = parse(c.text.data(), c.text.data() + c.text.size(), value);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(static_cast<std::size_t>(ptr - c.text.data()), c.consumed);
    if (c.error == std::errc{}) {
      // NaN is unequal to itself, so it needs its own check.
      if (std::isnan(c.value)) {
        EXPECT_TRUE(std::isnan(value));
      } else {
        EXPECT_EQ(value, c.value);
        // -0.0 equals 0.0, so only the sign bit shows that "-0x1p3" was read as minus zero.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value));
      }
    } else {
      EXPECT_EQ(value, 42.0) << "a failed parse leaves the value alone";
    }
  }
}

TEST(RealFromChars, KeepsTheRulesOfFromChars) {
  checkCases([](const char* a, const char* b, double& v) { return engine::realFromChars(a, b, v); },
             "double");
  // The float form, read into a double for the same table.
  checkCases(
      [](const char* a, const char* b, double& v) {
        // Starts from the caller's 42 so that a failure hands it back unchanged. 42 and the
        // table's finite values are exact in float, so the comparison needs no tolerance.
        float f = static_cast<float>(v);
        const auto result = engine::realFromChars(a, b, f);
        v = f;
        return result;
      },
      "float");
}

TEST(RealFromChars, ReadsOnlyTheRangeGiven) {
  // The range stops inside a longer text: "12" of "123".
  const char text[] = "123";
  float value = 0;
  const auto result = engine::realFromChars(text, text + 2, value);
  // Reading past the end would give 123 and stop one character later.
  EXPECT_EQ(result.ptr, text + 2);
  EXPECT_EQ(value, 12.0f);
}

}  // namespace
