// Ranking, unranking and random selection.
//
// Every formula counts in the forward order of its family (L); a Down kind's
// rank is count + 1 - L. All of it runs on exact integer counts: the rounded
// public counts differ from the true ones by a few units near the top of the
// range, and ranks built on them would skip sequences, invent some, or give
// the walk's first Down sequence a rank other than 1.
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

// The place of rank (or L) 1..count counted from the other end,
// count + 1 - rank, in an order that cannot overflow for a count of
// INT64_MAX.
inline int64_t FromTheFarEnd(int64_t count, int64_t rank) { return count - rank + 1; }

// L for a valid rank of a known kind: a Down kind counts from the far end.
int64_t DownTurn(TCombotype kind, int64_t r, int64_t n, int64_t Rank) {
  const KindTraits& traits = Traits(kind);
  return traits.down ? FromTheFarEnd(ExactFamilyCount(traits.family, r, n), Rank) : Rank;
}

// The state a combination unranker leaves when it cannot answer.
bool Fail(ByteArray& selected) {
  selected.fill(0);
  return false;
}

}  // namespace

bool TComboSet::IsValidRN(int64_t RPick, int64_t Number, TCombotype kind) const {
  return RPick >= 1 && Number >= 1 && (RPick <= Number || AllowsRepetition(kind));
}

// Throws std::overflow_error when the family's count does not fit.
bool TComboSet::IsValidRank(int64_t RPick, int64_t Number, TCombotype kind, int64_t Rank) const {
  return Rank >= 1 && IsValidRN(RPick, Number, kind) && IsKnown(kind) &&
         Rank <= ExactFamilyCount(Traits(kind).family, RPick, Number);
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
  const int64_t count = ExactRCombo(R, N);
  // Before each position's value come the combinations that agree so far
  // and hold a smaller value there.
  int64_t L = 1;
  int64_t prev = 0;
  for (int64_t i = 1; i <= R; ++i) {
    for (int64_t j = prev + 1; j < Selected[i]; ++j) L = CheckedAdd(L, ExactBinom(R - i, N - j));
    prev = Selected[i];
  }
  return IsDownOf(Ctype, Family::LexCombo) ? FromTheFarEnd(count, L) : L;
}

int64_t TComboSet::RankCoLexRCombo() {
  if (!IsValidRSequence()) return 0;
  const int64_t count = ExactRCombo(R, N);
  int64_t L = 1;
  for (int64_t k = 1; k <= R; ++k) L = CheckedAdd(L, ExactBinom(k, Selected[k] - 1));
  return IsDownOf(Ctype, Family::CoLexCombo) ? FromTheFarEnd(count, L) : L;
}

int64_t TComboSet::RankLexRepRCombo() {
  if (!IsValidRSequence()) return 0;
  const int64_t count = ExactRepRCombo(R, N);
  // Before position i's value: the non-decreasing completions of the R - i
  // positions after it, for each smaller value it could have held.
  int64_t L = 1;
  int64_t prev = 1;
  for (int64_t i = 1; i < R; ++i) {
    for (int64_t v = prev; v < Selected[i]; ++v) {
      L = CheckedAdd(L, ExactRepRCombo(R - i, N - v + 1));
    }
    prev = Selected[i];
  }
  L = CheckedAdd(L, Selected[R] - prev);
  return IsDownOf(Ctype, Family::RepCombo) ? FromTheFarEnd(count, L) : L;
}

int64_t TComboSet::RankLexRPermute() {
  if (!IsValidRSequence()) return 0;
  // A repetition object can hold more positions than values: no
  // permutation has that shape, and the formula would divide by zero.
  if (R > N) return 0;
  const int64_t count = ExactRPermute(R, N);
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
  return IsDownOf(Ctype, Family::Permute) ? FromTheFarEnd(count, L) : L;
}

int64_t TComboSet::RankLexRepRPermute() {
  if (!IsValidRSequence()) return 0;
  const int64_t count = ExactRepRPermute(R, N);
  // The digits Selected[i] - 1 in base N, most significant first. Below a
  // count that fits, no partial value can overflow.
  int64_t x = 0;
  for (int64_t i = 1; i <= R; ++i) x = x * N + (Selected[i] - 1);
  const int64_t L = x + 1;
  return IsDownOf(Ctype, Family::RepPermute) ? FromTheFarEnd(count, L) : L;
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
  const int64_t L = DownTurn(Ctype, R, N, Rank);
  // Each position takes the smallest value v whose block of combinations
  // (those that agree so far and hold v there) reaches L. The counts are
  // exact, so the values never run out; if they did, the answer would be
  // a failure, not a sequence beyond N.
  int64_t s = 0;
  for (int64_t i = 1; i < R; ++i) {
    int64_t v = Selected[i - 1];
    int64_t b = 0;
    do {
      s += b;
      ++v;
      b = ExactBinom(R - i, N - v);
    } while (s + b < L && v < N);
    if (s + b < L) return Fail(Selected);
    Selected[i] = v;
  }
  const int64_t last = Selected[R - 1] + L - s;
  if (last > N) return Fail(Selected);
  Selected[R] = last;
  return true;
}

bool TComboSet::UnRankCoLexRCombo(int64_t Rank) {
  if (!OwnsKind(Ctype, Family::CoLexCombo)) return false;
  const bool valid = IsValidRank(R, N, Ctype, Rank);
  Selected.fill(0);
  if (!valid) return false;
  // Greedy from the last position: the largest value whose earlier
  // combinations still number at most what is left of the rank. With exact
  // counts each value lands below the one after it.
  int64_t x = DownTurn(Ctype, R, N, Rank) - 1;
  int64_t m = N;
  for (int64_t k = R; k >= 1; --k) {
    while (ExactBinom(k, m) > x) --m;
    Selected[k] = m + 1;
    x -= ExactBinom(k, m);
  }
  return true;
}

bool TComboSet::UnRankLexRepRCombo(int64_t Rank) {
  if (!OwnsKind(Ctype, Family::RepCombo)) return false;
  const bool valid = IsValidRank(R, N, Ctype, Rank);
  Selected.fill(0);
  if (!valid) return false;
  int64_t t = DownTurn(Ctype, R, N, Rank);
  // m = N - v + 1: the values still open to the positions after i. As in
  // the combinations, running out of values would be a failure.
  int64_t m = N;
  int64_t v = 1;
  for (int64_t i = 1; i < R; ++i) {
    for (int64_t block = ExactRepRCombo(R - i, m); block < t; block = ExactRepRCombo(R - i, m)) {
      if (m == 1) return Fail(Selected);
      t -= block;
      ++v;
      --m;
    }
    Selected[i] = v;
  }
  if (t > m) return Fail(Selected);
  Selected[R] = v + t - 1;
  return true;
}

bool TComboSet::UnRankLexRPermute(int64_t Rank) {
  if (!OwnsKind(Ctype, Family::Permute)) return false;
  if (!IsValidRank(R, N, Ctype, Rank)) return false;
  Selected.fill(0);
  ClearFlags();
  int64_t x = DownTurn(Ctype, R, N, Rank) - 1;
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
  Selected.fill(0);
  ClearFlags();
  // The digits of L - 1 in base N, least significant first (at the last
  // position). L - 1 is below N^R, so every digit has its place.
  int64_t x = DownTurn(Ctype, R, N, Rank) - 1;
  for (int64_t i = R; i >= 1; --i) {
    Selected[i] = x % N + 1;
    x /= N;
  }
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
  RandomRank = DrawRank(ExactRCombo(RPick, Number));
  return UnRankLexRCombo(RandomRank);
}

bool TComboSet::RandomCoLexRCombo(int64_t RPick, int64_t Number) {
  RandomRank = DrawRank(ExactRCombo(RPick, Number));
  return UnRankCoLexRCombo(RandomRank);
}

bool TComboSet::RandomLexRPermute(int64_t RPick, int64_t Number) {
  RandomRank = DrawRank(ExactRPermute(RPick, Number));
  return UnRankLexRPermute(RandomRank);
}

bool TComboSet::RandomLexRepRPermute(int64_t RPick, int64_t Number) {
  RandomRank = DrawRank(ExactRepRPermute(RPick, Number));
  return UnRankLexRepRPermute(RandomRank);
}

bool TComboSet::RandomLexRepRCombo(int64_t RPick, int64_t Number) {
  RandomRank = DrawRank(ExactRepRCombo(RPick, Number));
  return UnRankLexRepRCombo(RandomRank);
}

}  // namespace vorlane
