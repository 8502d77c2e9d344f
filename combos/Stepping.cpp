// Stepping: the successor and predecessor rules of the five families, the
// direction-aware step, the change of direction and the validity test.
//
// The rules trust that Selected holds a state a set-up, a step or an
// unranking left there, or a valid sequence. A caller may still have written
// anything; then the result is meaningless, but every loop below is bounded
// by position 1, position R or the flag range, and arithmetic on the stored
// values wraps instead of overflowing.
#include <algorithm>
#include <bitset>
#include <functional>

#include "ComboInternal.h"
#include "vorlane/UcomboV2.h"

namespace vorlane {

using namespace combo_detail;

namespace {

inline int64_t WrapAdd(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
inline int64_t WrapSub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

// The permutation rules keep one flag per value in Loops[0..601]. A
// permutation object has N <= 600; the public shortcuts can still run them
// on a combination object with a larger N, which then sees values up to 600.
inline int64_t FlagValues(uint16_t n) { return std::min<int64_t>(n, 600); }

// At the last sequence of a permutation walk the scan has released
// positions 2..R on its way down. Flag them again so that the object stays on
// a sequence whose flags match, and a further call answers false again.
bool ReflagTail(const ByteArray& s, ByteArray& used, int64_t r, int64_t n) {
  for (int64_t k = 2; k <= r; ++k) {
    if (s[k] >= 0 && s[k] <= n + 1) used[s[k]] = 1;
  }
  return false;
}

}  // namespace

// ---- Forward successors ----

bool TComboSet::NextLexRCombo() {
  if (R == 0) return false;
  auto& s = Selected;
  const int64_t n = N;
  const int64_t r = R;
  if (s[r] < n) {
    ++s[r];
    return true;
  }
  if (s[1] > n - r) return false;  // N-R+1, ..., N: the last
  // The rightmost gap: the position before it moves up by one and the tail
  // follows it without gaps.
  int64_t j = r;
  while (j > 1 && WrapSub(s[j], s[j - 1]) == 1) --j;
  if (j == 1) return false;  // only reachable from values outside 0..N+1
  const int64_t base = WrapAdd(s[j - 1], 1);
  s[j - 1] = base;
  for (int64_t k = j; k <= r; ++k) s[k] = WrapAdd(base, k - j + 1);
  return true;
}

bool TComboSet::NextCoLexRCombo() {
  if (R == 0) return false;
  auto& s = Selected;
  const int64_t r = R;
  if (s[1] > int64_t{N} - r) return false;  // N-R+1, ..., N: the last
  // The leading run of consecutive values drops back to 1, 2, ... and the
  // value ending it moves up by one.
  int64_t j = 1;
  while (j < r && WrapSub(s[j + 1], s[j]) == 1) {
    s[j] = j;
    ++j;
  }
  s[j] = WrapAdd(s[j], 1);
  return true;
}

bool TComboSet::NextLexRepRCombo() {
  if (R == 0) return false;
  auto& s = Selected;
  const int64_t n = N;
  const int64_t r = R;
  if (s[r] < n) {
    ++s[r];
    return true;
  }
  if (s[1] >= n) return false;  // N, ..., N: the last
  int64_t j = r;
  while (j > 1 && s[j] == s[j - 1]) --j;
  if (j == 1) return false;  // only reachable from values outside 0..N+1
  const int64_t v = WrapAdd(s[j - 1], 1);
  for (int64_t k = j - 1; k <= r; ++k) s[k] = v;
  return true;
}

bool TComboSet::NextLexRepRPermute() {
  if (R == 0) return false;
  auto& s = Selected;
  const int64_t r = R;
  if (s[r] < int64_t{N}) {
    ++s[r];
    return true;
  }
  // An odometer: the trailing run of N rolls over to 1s.
  int64_t j = r;
  while (j > 1 && s[j] == s[j - 1]) --j;
  if (j == 1) return false;  // N, ..., N: the last
  s[j - 1] = WrapAdd(s[j - 1], 1);
  for (int64_t k = j; k <= r; ++k) s[k] = 1;
  return true;
}

bool TComboSet::NextLexRPermute() {
  if (HoldsFullPermutation()) return StepFullPermutation(Selected.data(), R, std::less<>());
  return NextPartialPermutation();
}

// The general rule, with the flags. Kept apart so that a full permutation's
// step does not pay for this one's registers.
bool TComboSet::NextPartialPermutation() {
  if (R == 0) return false;
  auto& s = Selected;
  auto& used = Loops;
  const int64_t n = FlagValues(N);
  const auto flagged = [n](int64_t v) { return v >= 0 && v <= n + 1; };
  int64_t j = R;
  for (;;) {
    const int64_t cur = s[j];
    // The next larger value that no earlier position holds.
    int64_t v = cur < n ? std::max<int64_t>(cur + 1, 0) : n + 1;
    while (v <= n && used[v] == 1) ++v;
    if (v <= n) {
      if (flagged(cur)) used[cur] = 0;
      used[v] = 1;
      s[j] = v;
      // The tail takes the smallest free values, increasing.
      int64_t w = 1;
      for (int64_t k = j + 1; k <= R; ++k) {
        while (w <= n && used[w] == 1) ++w;
        s[k] = w;
        if (w <= n) used[w++] = 1;  // past N only when the flags were scribbled over
      }
      return true;
    }
    if (j == 1) return ReflagTail(s, used, R, n);
    if (flagged(cur)) used[cur] = 0;
    --j;
  }
}

bool TComboSet::NextR() {
  if (!IsKnown(Ctype) || Traits(Ctype).down) return false;
  switch (Traits(Ctype).family) {
    case Family::LexCombo: return NextLexRCombo();
    case Family::Permute: return NextLexRPermute();
    case Family::CoLexCombo: return NextCoLexRCombo();
    case Family::RepPermute: return NextLexRepRPermute();
    case Family::RepCombo: return NextLexRepRCombo();
  }
  return false;
}

// ---- Predecessors ----

bool TComboSet::PrevLexRCombo() {
  if (R == 0) return false;
  auto& s = Selected;
  const int64_t r = R;
  // The rightmost position that can move down: one with a gap before it.
  // Position 1 is compared with 0 itself, not with Selected[0], which a
  // caller may have overwritten.
  int64_t j = r;
  while (j >= 1 && WrapSub(s[j], j > 1 ? s[j - 1] : 0) == 1) --j;
  if (j == 0) return false;  // 1, ..., R: the first
  s[j] = WrapSub(s[j], 1);
  for (int64_t k = j + 1; k <= r; ++k) s[k] = int64_t{N} - r + k;
  return true;
}

bool TComboSet::PrevCoLexRCombo() {
  if (R == 0) return false;
  auto& s = Selected;
  const int64_t r = R;
  if (s[r] <= r) return false;  // 1, ..., R: the first
  // s[r] > r ends this scan at position r at the latest.
  int64_t j = 1;
  while (s[j] == j) ++j;
  s[j] = WrapSub(s[j], 1);
  int64_t v = s[j];
  for (int64_t k = j - 1; k >= 1; --k) {
    v = WrapSub(v, 1);
    s[k] = v;
  }
  return true;
}

bool TComboSet::PrevLexRepRCombo() {
  if (R == 0) return false;
  auto& s = Selected;
  const int64_t r = R;
  int64_t j = r;
  while (j > 1 && s[j] == s[j - 1]) --j;
  if (j == 1 && s[1] <= 1) return false;  // 1, ..., 1: the first
  s[j] = WrapSub(s[j], 1);
  for (int64_t k = j + 1; k <= r; ++k) s[k] = N;
  return true;
}

bool TComboSet::PrevLexRepRPermute() {
  if (R == 0) return false;
  auto& s = Selected;
  const int64_t r = R;
  if (s[r] > 1) {
    --s[r];
    return true;
  }
  int64_t j = r;
  while (j > 1 && s[j] == s[j - 1]) --j;
  if (j == 1) return false;  // 1, ..., 1: the first
  s[j - 1] = WrapSub(s[j - 1], 1);
  for (int64_t k = j; k <= r; ++k) s[k] = N;
  return true;
}

bool TComboSet::PrevLexRPermute() {
  if (HoldsFullPermutation()) return StepFullPermutation(Selected.data(), R, std::greater<>());
  return PrevPartialPermutation();
}

bool TComboSet::PrevPartialPermutation() {
  if (R == 0) return false;
  auto& s = Selected;
  auto& used = Loops;
  const int64_t n = FlagValues(N);
  const auto flagged = [n](int64_t v) { return v >= 0 && v <= n + 1; };
  int64_t j = R;
  for (;;) {
    const int64_t cur = s[j];
    // The next smaller value that no earlier position holds.
    int64_t v = cur > n + 1 ? n : (cur >= 1 ? cur - 1 : 0);
    while (v >= 1 && used[v] == 1) --v;
    if (v >= 1) {
      if (flagged(cur)) used[cur] = 0;
      used[v] = 1;
      s[j] = v;
      // The tail takes the largest free values, decreasing.
      int64_t w = n;
      for (int64_t k = j + 1; k <= R; ++k) {
        while (w >= 1 && used[w] == 1) --w;
        s[k] = w;
        if (w >= 1) used[w--] = 1;  // below 1 only when the flags were scribbled over
      }
      return true;
    }
    if (j == 1) return ReflagTail(s, used, R, n);
    if (flagged(cur)) used[cur] = 0;
    --j;
  }
}

bool TComboSet::PrevR() {
  if (!IsKnown(Ctype) || !Traits(Ctype).down) return false;
  switch (Traits(Ctype).family) {
    case Family::LexCombo: return PrevLexRCombo();
    case Family::Permute: return PrevLexRPermute();
    case Family::CoLexCombo: return PrevCoLexRCombo();
    case Family::RepPermute: return PrevLexRepRPermute();
    case Family::RepCombo: return PrevLexRepRCombo();
  }
  return false;
}

// ---- Direction and validity ----

bool TComboSet::ChangeRDirection() {
  if (!IsKnown(Ctype)) return false;
  Ctype = Traits(Ctype).twin;
  // A start state (or anything else that is not a sequence) has no
  // meaning in the other direction: start the new kind's walk instead.
  // An object without a sequence (N = R = 0) only changes its kind.
  if (!IsValidRSequence() && R != 0) SetupR(R, N, Ctype);
  return true;
}

bool TComboSet::IsValidRSequence() {
  if (R == 0) return false;  // never set up, or the set-up failed
  const auto* first = Selected.data() + 1;
  const auto* last = first + R;
  const Family family = IsKnown(Ctype) ? Traits(Ctype).family : Family::RepPermute;
  if (family == Family::Permute && N < 64) {
    // The common case in one pass: range, distinctness and the new flags
    // from a bit set of the values.
    uint64_t seen = 0;
    for (const auto* p = first; p != last; ++p) {
      if (*p < 1 || *p > N) return false;
      const uint64_t bit = uint64_t{1} << *p;
      if ((seen & bit) != 0) return false;
      seen |= bit;
    }
    for (int64_t v = 0; v <= N; ++v) Loops[v] = static_cast<int64_t>((seen >> v) & 1U);
    Loops[N + 1] = 0;
    return true;
  }
  if (std::any_of(first, last, [this](int64_t v) { return v < 1 || v > N; })) return false;

  const bool distinct = !AllowsRepetition(Ctype);
  switch (family) {
    case Family::LexCombo:
    case Family::CoLexCombo:
      // Strictly increasing values are distinct as well.
      return std::adjacent_find(first, last, std::greater_equal<>()) == last;
    case Family::RepCombo: return std::adjacent_find(first, last, std::greater<>()) == last;
    case Family::Permute:
    case Family::RepPermute: break;
  }
  if (distinct) {
    if (N < 64) {
      uint64_t seen = 0;
      for (const auto* p = first; p != last; ++p) {
        const uint64_t bit = uint64_t{1} << *p;
        if ((seen & bit) != 0) return false;
        seen |= bit;
      }
    } else if (N < 602) {
      std::bitset<602> seen;
      for (const auto* p = first; p != last; ++p) {
        if (seen[static_cast<size_t>(*p)]) return false;
        seen[static_cast<size_t>(*p)] = true;
      }
    } else {
      ByteArray copy{};
      std::copy(first, last, copy.begin());
      std::sort(copy.begin(), copy.begin() + R);
      if (std::adjacent_find(copy.begin(), copy.begin() + R) != copy.begin() + R) return false;
    }
  }
  if (family == Family::Permute) {
    ClearFlags();
    for (const auto* p = first; p != last; ++p) Loops[static_cast<size_t>(*p)] = 1;
  }
  return true;
}

}  // namespace vorlane
