// Ranking, unranking and random selection.
//
// Every formula counts in the forward order of its family (L); a Down kind's
// rank is count + 1 - L. The counts come from the same functions that the
// set-up uses, so a walk, its ranks and its unranks agree with each other
// even where those counts are rounded.
#include <algorithm>
#include <array>

#include "ComboInternal.h"
#include "vorlane/UcomboV2.h"

namespace vorlane {

using namespace combo_detail;

namespace {

inline bool OwnsKind(TCombotype kind, Family f) {
  return IsKnown(kind) && Traits(kind).family == f;
}

}  // namespace

bool TComboSet::IsValidRN(int64_t RPick, int64_t Number, TCombotype kind) const {
  return RPick >= 1 && Number >= 1 && (RPick <= Number || AllowsRepetition(kind));
}

// Throws std::overflow_error when the family's count does not fit.
bool TComboSet::IsValidRank(int64_t RPick, int64_t Number, TCombotype kind, int64_t Rank) const {
  return Rank >= 1 && IsValidRN(RPick, Number, kind) && IsKnown(kind) &&
         Rank <= FamilyCount(Traits(kind).family, RPick, Number);
}

// ---- Ranking ----

int64_t TComboSet::RankR() {
  if (!IsKnown(Ctype)) return 0;
  switch (Traits(Ctype).family) {
    case Family::LexCombo: return RankLexRCombo();
    case Family::Permute: return RankLexRPermute();
    case Family::CoLexCombo: return RankCoLexRCombo();
    case Family::RepPermute: return RankLexRepRPermute();
    case Family::RepCombo: return RankLexRepRCombo();
  }
  return 0;
}

int64_t TComboSet::RankLexRCombo() {
  if (!IsValidRSequence()) return 0;
  const int64_t count = RCombo(R, N);
  // Before each position's value come the combinations that agree so far
  // and hold a smaller value there.
  int64_t L = 1;
  int64_t prev = 0;
  for (int64_t i = 1; i <= R; ++i) {
    for (int64_t j = prev + 1; j < Selected[i]; ++j) L = CheckedAdd(L, Binom(R - i, N - j));
    prev = Selected[i];
  }
  return IsDownOf(Ctype, Family::LexCombo) ? count + 1 - L : L;
}

int64_t TComboSet::RankCoLexRCombo() {
  if (!IsValidRSequence()) return 0;
  const int64_t count = RCombo(R, N);
  int64_t L = 1;
  for (int64_t k = 1; k <= R; ++k) L = CheckedAdd(L, Binom(k, Selected[k] - 1));
  return IsDownOf(Ctype, Family::CoLexCombo) ? count + 1 - L : L;
}

int64_t TComboSet::RankLexRepRCombo() {
  if (!IsValidRSequence()) return 0;
  const int64_t count = RepRCombo(R, N);
  // Before position i's value: the non-decreasing completions of the R - i
  // positions after it, for each smaller value it could have held.
  int64_t L = 1;
  int64_t prev = 1;
  for (int64_t i = 1; i < R; ++i) {
    for (int64_t v = prev; v < Selected[i]; ++v) L = CheckedAdd(L, RepRCombo(R - i, N - v + 1));
    prev = Selected[i];
  }
  L = CheckedAdd(L, Selected[R] - prev);
  return IsDownOf(Ctype, Family::RepCombo) ? count + 1 - L : L;
}

int64_t TComboSet::RankLexRPermute() {
  if (!IsValidRSequence()) return 0;
  // A repetition object can hold more positions than values: no
  // permutation has that shape, and the formula would divide by zero.
  if (R > N) return 0;
  const int64_t count = RPermute(R, N);
  // L - 1 = sum of c_i x (N-i)!/(N-R)!, the permutations of the positions
  // after i, with c_i the values below Selected[i] that no earlier position
  // holds. Whenever the count fits it is exact, so these weights are the
  // count divided down one factor at a time; Horner's scheme gets them by
  // multiplying instead.
  //
  // The earlier values are marked one bit each, by value: a repetition
  // object may hold a value twice, and it is still one value in use. Below
  // 64 values one word in a register holds them all.
  uint64_t usedWord = 0;
  std::array<uint64_t, 65536 / 64> usedWords;  // N <= 65535
  if (N >= 64) std::fill_n(usedWords.begin(), N / 64 + 1, 0);
  const auto markAndCountBelow = [this, &usedWord, &usedWords](uint64_t v) -> int64_t {
    const uint64_t bit = uint64_t{1} << (v % 64);
    if (N < 64) {
      const int64_t below = BitCount(usedWord & (bit - 1));
      usedWord |= bit;
      return below;
    }
    const uint64_t word = v / 64;
    int64_t below = BitCount(usedWords[word] & (bit - 1));
    for (uint64_t w = 0; w < word; ++w) below += BitCount(usedWords[w]);
    usedWords[word] |= bit;
    return below;
  };
  int64_t acc = 0;
  for (int64_t i = 1; i <= R; ++i) {
    const int64_t v = Selected[i];
    const int64_t freeBelow = v - 1 - markAndCountBelow(static_cast<uint64_t>(v));
    acc = CheckedAdd(CheckedMul(acc, N - i + 1), freeBelow);
  }
  const int64_t L = CheckedAdd(acc, 1);
  return IsDownOf(Ctype, Family::Permute) ? count + 1 - L : L;
}

int64_t TComboSet::RankLexRepRPermute() {
  if (!IsValidRSequence()) return 0;
  const int64_t count = RepRPermute(R, N);
  int64_t L = 1;
  for (int64_t i = 1; i <= R; ++i) {
    L = CheckedAdd(L, CheckedMul(Selected[i] - 1, RepRPermute(R - i, N)));
  }
  return IsDownOf(Ctype, Family::RepPermute) ? count + 1 - L : L;
}

// ---- Unranking ----

bool TComboSet::UnRankR(int64_t Rank) {
  if (!IsKnown(Ctype)) return false;
  switch (Traits(Ctype).family) {
    case Family::LexCombo: return UnRankLexRCombo(Rank);
    case Family::Permute: return UnRankLexRPermute(Rank);
    case Family::CoLexCombo: return UnRankCoLexRCombo(Rank);
    case Family::RepPermute: return UnRankLexRepRPermute(Rank);
    case Family::RepCombo: return UnRankLexRepRCombo(Rank);
  }
  return false;
}

bool TComboSet::UnRankLexRCombo(int64_t Rank) {
  if (!OwnsKind(Ctype, Family::LexCombo)) return false;
  const bool valid = IsValidRank(R, N, Ctype, Rank);
  Selected.fill(0);
  if (!valid) return false;
  // The object is set up for this family, so its count is the family's.
  const int64_t count = NumberOfSubsets;
  const int64_t L = Traits(Ctype).down ? count + 1 - Rank : Rank;
  // Each position takes the smallest value v whose block of combinations
  // (those that agree so far and hold v there) reaches L.
  int64_t s = 0;
  for (int64_t i = 1; i < R; ++i) {
    int64_t v = Selected[i - 1];
    int64_t b = 0;
    do {
      s += b;
      ++v;
      b = Binom(R - i, N - v);
    } while (s + b < L && v < N);
    Selected[i] = v;
  }
  Selected[R] = Selected[R - 1] + L - s;
  return true;
}

bool TComboSet::UnRankCoLexRCombo(int64_t Rank) {
  if (!OwnsKind(Ctype, Family::CoLexCombo)) return false;
  const bool valid = IsValidRank(R, N, Ctype, Rank);
  Selected.fill(0);
  if (!valid) return false;
  // The object is set up for this family, so its count is the family's.
  const int64_t count = NumberOfSubsets;
  // Greedy from the last position: the largest value whose earlier
  // combinations still number at most what is left of the rank.
  int64_t x = (Traits(Ctype).down ? count + 1 - Rank : Rank) - 1;
  int64_t m = N;
  for (int64_t k = R; k >= 1; --k) {
    while (Binom(k, m) > x) --m;
    Selected[k] = m + 1;
    x -= Binom(k, m);
  }
  return true;
}

bool TComboSet::UnRankLexRepRCombo(int64_t Rank) {
  if (!OwnsKind(Ctype, Family::RepCombo)) return false;
  const bool valid = IsValidRank(R, N, Ctype, Rank);
  Selected.fill(0);
  if (!valid) return false;
  // The object is set up for this family, so its count is the family's.
  const int64_t count = NumberOfSubsets;
  int64_t t = Traits(Ctype).down ? count + 1 - Rank : Rank;
  // m = N - v + 1: the values still open to the positions after i.
  int64_t m = N;
  int64_t v = 1;
  for (int64_t i = 1; i < R; ++i) {
    for (int64_t block = RepRCombo(R - i, m); block < t && m > 1; block = RepRCombo(R - i, m)) {
      t -= block;
      ++v;
      --m;
    }
    Selected[i] = v;
  }
  Selected[R] = v + t - 1;
  return true;
}

bool TComboSet::UnRankLexRPermute(int64_t Rank) {
  if (!OwnsKind(Ctype, Family::Permute)) return false;
  if (!IsValidRank(R, N, Ctype, Rank)) return false;
  const int64_t count = NumberOfSubsets;
  Selected.fill(0);
  ClearFlags();
  int64_t x = (Traits(Ctype).down ? count + 1 - Rank : Rank) - 1;
  // Take the (q+1)-th smallest value not yet in use, and flag it. Below 64
  // values a bit set of the free ones finds it without scanning the flags.
  uint64_t freeMask = N < 64 ? ((uint64_t{1} << N) - 1) << 1U : 0;
  const auto takeFree = [this, &freeMask](int64_t i, int64_t q) {
    int64_t v = 1;
    if (N < 64) {
      uint64_t bits = freeMask;
      for (; q > 0 && bits != 0; --q) bits &= bits - 1;
      v = bits != 0 ? __builtin_ctzll(bits) : N;
      freeMask &= ~(uint64_t{1} << v);
    } else {
      for (; v < N; ++v) {
        if (Loops[v] == 0 && q-- == 0) break;
      }
    }
    Selected[i] = v;
    Loops[v] = 1;
  };
  // The weights (N-i)!/(N-R)! of the positions, built up from the last
  // (exact whenever the count fits, as the rank's).
  std::array<int64_t, 602> weight;
  weight[R] = 1;
  for (int64_t i = R - 1; i >= 1; --i) weight[i] = weight[i + 1] * (N - i);
  for (int64_t i = 1; i < R; ++i) {
    const int64_t q = x / weight[i];
    x -= q * weight[i];
    takeFree(i, q);
  }
  takeFree(R, x);
  return true;
}

bool TComboSet::UnRankLexRepRPermute(int64_t Rank) {
  if (!OwnsKind(Ctype, Family::RepPermute)) return false;
  if (!IsValidRank(R, N, Ctype, Rank)) return false;
  const int64_t count = NumberOfSubsets;
  Selected.fill(0);
  ClearFlags();
  // The digits of L - 1 in base N, most significant first.
  int64_t x = (Traits(Ctype).down ? count + 1 - Rank : Rank) - 1;
  int64_t p = RepRPermute(R - 1, N);
  for (int64_t i = 1; i < R; ++i) {
    const int64_t q = p > 0 ? x / p : 0;
    Selected[i] = q + 1;
    x -= q * p;
    p /= N;
  }
  Selected[R] = x + 1;
  return true;
}

// ---- Random selection ----

bool TComboSet::RandomR(int64_t RPick, int64_t Number, TCombotype NewCtype) {
  if (!IsKnown(NewCtype)) return false;
  switch (Traits(NewCtype).family) {
    case Family::LexCombo: return RandomLexRCombo(RPick, Number);
    case Family::Permute: return RandomLexRPermute(RPick, Number);
    case Family::CoLexCombo: return RandomCoLexRCombo(RPick, Number);
    case Family::RepPermute: return RandomLexRepRPermute(RPick, Number);
    case Family::RepCombo: return RandomLexRepRCombo(RPick, Number);
  }
  return false;
}

namespace {
// A rank from 1..count, each with nearly equal probability.
int64_t DrawRank(int64_t count) { return RandomInt64(static_cast<uint64_t>(count)) + 1; }
}  // namespace

bool TComboSet::RandomLexRCombo(int64_t RPick, int64_t Number) {
  RandomRank = DrawRank(RCombo(RPick, Number));
  return UnRankLexRCombo(RandomRank);
}

bool TComboSet::RandomCoLexRCombo(int64_t RPick, int64_t Number) {
  RandomRank = DrawRank(RCombo(RPick, Number));
  return UnRankCoLexRCombo(RandomRank);
}

bool TComboSet::RandomLexRPermute(int64_t RPick, int64_t Number) {
  RandomRank = DrawRank(RPermute(RPick, Number));
  return UnRankLexRPermute(RandomRank);
}

bool TComboSet::RandomLexRepRPermute(int64_t RPick, int64_t Number) {
  RandomRank = DrawRank(RepRPermute(RPick, Number));
  return UnRankLexRepRPermute(RandomRank);
}

bool TComboSet::RandomLexRepRCombo(int64_t RPick, int64_t Number) {
  RandomRank = DrawRank(RepRCombo(RPick, Number));
  return UnRankLexRepRCombo(RandomRank);
}

}  // namespace vorlane
