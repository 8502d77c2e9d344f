// Splitting walks by rank: the ranges, the count and the set-up the walk
// templates share.
#include <algorithm>
#include <stdexcept>

#include "ComboInternal.h"
#include "vorlane/UcomboV2.h"

namespace vorlane {

using namespace combo_detail;

std::vector<TRankRange> SplitRanks(int64_t count, int64_t parts) {
  if (count < 0) throw std::invalid_argument("SplitRanks: count must not be negative");
  if (parts < 1) throw std::invalid_argument("SplitRanks: parts must be at least 1");
  const int64_t k = std::min(parts, count);
  std::vector<TRankRange> ranges;
  ranges.reserve(static_cast<size_t>(k));
  const int64_t size = k > 0 ? count / k : 0;
  const int64_t longer = k > 0 ? count % k : 0;
  // Each range ends at most at count, so its last rank fits; the next
  // range's first rank is only formed when there is a next range (after
  // the last one it would be count + 1, past the top for INT64_MAX).
  int64_t first = 1;
  for (int64_t i = 0; i < k; ++i) {
    const int64_t length = size + (i < longer ? 1 : 0);
    const int64_t last = first + (length - 1);
    ranges.push_back({first, last});
    if (i + 1 < k) first = last + 1;
  }
  return ranges;
}

namespace walk_detail {

namespace {
// Clamps before narrowing; a plain cast would turn 65537 into 1.
uint16_t ClampSize(int64_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, UINT16_MAX)); }
}  // namespace

int64_t SetUpWalk(TComboSet& set, TCombotype kind, int64_t R, int64_t N) {
  set.SetupR(ClampSize(R), ClampSize(N), kind);
  // A refused set-up (N = R = 0) and an unknown kind walk nothing.
  if (!IsKnown(kind) || set.GetR() == 0) return 0;
  // Counts from the sizes the set kept, since SetupR may have lowered them: Combinations with R =
  // 5, N = 3 becomes 3 of 3, count 1.
  return ExactFamilyCount(Traits(kind).family, set.GetR(), set.GetN());
}

void CheckRange(TRankRange range, int64_t count) {
  // An empty range passes whatever its bounds, so 1..0 is accepted even when count is 0.
  if (range.Last < range.First) return;
  if (range.First < 1 || range.Last > count)
    throw std::out_of_range("TRankRange: ranks outside 1..count of the walk");
}

}  // namespace walk_detail

int64_t WalkCount(TCombotype kind, int64_t R, int64_t N) {
  TComboSet set;
  return walk_detail::SetUpWalk(set, kind, R, N);
}

}  // namespace vorlane
