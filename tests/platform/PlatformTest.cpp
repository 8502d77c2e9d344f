/*
 * Tests the platform services that callers can replace or steer: the notice and pending-message
 * hooks, the seeded random source and the thousands separator. These settings outlast a single
 * call, so the tests change one, watch its effect through the matching call, and return hooks and
 * separator to their defaults. The random tests set their own seed and so do not depend on what
 * ran before.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "vorlane/Platform.h"

namespace vorlane {
namespace {

TEST(NoticeHook, RecorderReceivesTextAndDefaultIsRestored) {
  std::vector<std::string> seen;
  const NoticeHook previous = SetNoticeHook([&](std::string_view t) { seen.emplace_back(t); });
  // An empty previous hook means the default was in force.
  EXPECT_FALSE(previous);
  ShowNotice("Subtract error");
  ShowNotice("Warning - Base value changed,\rall scratchpad variables have been released");
  ASSERT_EQ(seen.size(), 2U);
  EXPECT_EQ(seen[0], "Subtract error");
  // The text before the carriage return is 29 characters long, so index 29 shows that the hook
  // gets the break unconverted.
  EXPECT_EQ(seen[1][29], '\r');

  EXPECT_TRUE(SetNoticeHook({}));  // the recorder comes back
  testing::internal::CaptureStderr();
  ShowNotice("Division Overflow");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Division Overflow\n");
  EXPECT_EQ(seen.size(), 2U);
}

TEST(PendingMessagesHook, DefaultDoesNothingAndHookRunsOncePerCall) {
  ProcessPendingMessages();
  int runs = 0;
  SetPendingMessagesHook([&] { ++runs; });
  ProcessPendingMessages();
  ProcessPendingMessages();
  SetPendingMessagesHook({});
  ProcessPendingMessages();
  // The first and last calls run without a hook, so two of the four count.
  EXPECT_EQ(runs, 2);
}

TEST(GeneralRandom, StaysInRangeAndNonPositiveBoundsGiveZero) {
  SetGeneralRandomSeed(7);
  // A bound of 1 leaves 0 as the sole result, and 2147483647 is the largest int32_t.
  for (int32_t n : {1, 2, 3, 10, 999999, 2147483647}) {
    for (int i = 0; i < 1000; ++i) {
      const int32_t r = GeneralRandom(n);
      ASSERT_GE(r, 0);
      ASSERT_LT(r, n);
    }
  }
  EXPECT_EQ(GeneralRandom(0), 0);
  EXPECT_EQ(GeneralRandom(-5), 0);
}

TEST(GeneralRandom, SameSeedReplaysTheSameSequence) {
  std::vector<int32_t> first;
  std::vector<int32_t> second;
  SetGeneralRandomSeed(12345);
  for (int i = 0; i < 50; ++i) first.push_back(GeneralRandom(1000000));
  SetGeneralRandomSeed(12345);
  for (int i = 0; i < 50; ++i) second.push_back(GeneralRandom(1000000));
  EXPECT_EQ(first, second);
}

TEST(GeneralRandom, IsRoughlyUniform) {
  // Chi-square over 10 cells with 9 degrees of freedom; 27.88 is the 0.1%
  // critical value, and the seed is fixed so the outcome never changes.
  SetGeneralRandomSeed(2026);
  constexpr int kCells = 10;
  constexpr int kDraws = 100000;
  std::array<int, kCells> counts{};
  for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(GeneralRandom(kCells))];
  double chi2 = 0;
  for (int c : counts) {
    // The expected count is 10000 per cell; a cell of 10100 adds 100^2 / 10000 = 1 to the sum.
    const double d = c - kDraws / double{kCells};
    chi2 += d * d / (kDraws / double{kCells});
  }
  EXPECT_LT(chi2, 27.88);
}

TEST(ThousandsSeparator, FixedValueWinsAndZeroGoesBackToTheLocale) {
  // Read before a fixed value is set, to compare with after the reset. '\0' is the reset signal,
  // so it must not be a separator itself.
  const char fromLocale = ThousandsSeparator();
  EXPECT_NE(fromLocale, '\0');
  SetThousandsSeparator('.');
  EXPECT_EQ(ThousandsSeparator(), '.');
  SetThousandsSeparator('\0');
  EXPECT_EQ(ThousandsSeparator(), fromLocale);
}

}  // namespace
}  // namespace vorlane
