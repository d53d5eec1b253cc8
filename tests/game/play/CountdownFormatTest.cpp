/*
 * Checks the text made from a time in seconds: two digits of whole seconds, a colon and two digits
 * of hundredths, cut off and not rounded. Whole minutes and the sign are dropped.
 */
#include "game/play/CountdownFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Case {
  float seconds;
  const char* text;
};

TEST(CountdownFormat, SecondsAndHundredthsTruncated) {
  // As floats, 9.99 and 0.01 are stored slightly below their decimal values but must still show 99
  // and 01, so cutting the exact stored value would be one hundredth short.
  const Case cases[] = {
      {30.0f, "30:00"},
      {29.5f, "29:50"},
      {10.0f, "10:00"},
      {9.99f, "09:99"},
      {9.5f, "09:50"},
      {0.25f, "00:25"},
      {0.0f, "00:00"},
      {0.01f, "00:01"},
      {0.009f, "00:00"},
      {29.999f, "29:99"},
      {1.005f, "01:00"},
      {12.34f, "12:34"},
      {59.99f, "59:99"},
      // A duration's seconds component stays within the minute.
      {61.5f, "01:50"},
      // Negative times show their magnitude.
      {-2.5f, "02:50"},
      {-0.25f, "00:25"},
      {-9.99f, "09:99"},
      {-12.0f, "12:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::formatCountdown(c.seconds), c.text) << "seconds " << c.seconds;
}

TEST(CountdownFormat, NonFiniteValuesStillGiveFiveCharacters) {
  // 3.0e9 is finite but too large for a 32-bit int, which ends at 2147483647. Just the length and
  // the colon are checked, not the digits.
  for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), 3.0e9f, -3.0e9f}) {
    const std::string text = game::formatCountdown(v);
    ASSERT_EQ(text.size(), 5u) << v;
    EXPECT_EQ(text[2], ':') << v;
  }
}

}  // namespace
