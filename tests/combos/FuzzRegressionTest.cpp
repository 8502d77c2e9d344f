// Inputs found by fuzzing TComboSet, kept as regression cases.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ComboTestSupport.h"

namespace vorlane::combo_test {
namespace {

// Selected[0] is public: a caller that copies a 0-based array in, or clears
// it with one value, overwrites it. The backward lexicographic combination
// step must then still find the predecessor of Selected[1..R] (or answer
// false at the first combination) instead of treating the stray value as the
// sequence's left neighbour.
TEST(ComboFuzzRegression, BackwardCombinationStepIgnoresWhatSelected0Holds) {
  struct Case {
    uint16_t r, n;
    Seq from;
    int64_t selected0;
    bool moves;
    Seq to;
  };
  const Case cases[] = {
      {3, 3, {1, 2, 3}, 299, false, {1, 2, 3}},   // the first: a stray value made it step to 0
      {3, 5, {1, 2, 3}, std::numeric_limits<int64_t>::min(), false, {1, 2, 3}},
      {1, 5, {1}, 7, false, {1}},                 // one position: the inline step
      {1, 5, {3}, 2, true, {2}},                  // a stray 2 made 3 look like the first
      {3, 5, {2, 3, 4}, 1, true, {1, 4, 5}},      // a stray 1 ended the walk early
      {3, 5, {2, 4, 5}, 1, true, {2, 3, 5}},
  };
  for (const Case& c : cases) {
    for (int how = 0; how < 3; ++how) {
      TComboSet set;
      set.SetupR(c.r, c.n, TCombotype::CombinationsDown);
      for (size_t i = 0; i < c.from.size(); ++i) set.Selected[i + 1] = c.from[i];
      ASSERT_TRUE(set.IsValidRSequence());
      set.Selected[0] = c.selected0;
      const bool moved = how == 0 ? set.Getnext() : how == 1 ? set.PrevR() : set.PrevLexRCombo();
      EXPECT_EQ(moved, c.moves) << "R " << c.r << " N " << c.n << " Selected[0] " << c.selected0 << " way " << how;
      EXPECT_EQ(Current(set), c.to) << "R " << c.r << " N " << c.n << " Selected[0] " << c.selected0 << " way " << how;
    }
  }
}

}  // namespace
}  // namespace vorlane::combo_test
