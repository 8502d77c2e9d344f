// Shared by the implementation files of UcomboV2: the table that sorts the
// twelve kinds into families, and the counting functions on 64-bit arguments.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "vorlane/UcomboV2.h"

namespace vorlane::combo_detail {

// The five families share one stepping rule pair, one ranking formula and
// one count each; a kind is a family plus a direction.
enum class Family : uint8_t { LexCombo, Permute, CoLexCombo, RepPermute, RepCombo };

struct KindTraits {
  Family family;
  bool down;
  TCombotype twin;  // the kind of the same family walked the other way
};

inline constexpr KindTraits kKinds[12] = {
    {Family::LexCombo, false, TCombotype::CombinationsDown},         // Combinations
    {Family::Permute, false, TCombotype::PermutationsDown},          // Permutations
    {Family::LexCombo, true, TCombotype::Combinations},              // CombinationsDown
    {Family::Permute, true, TCombotype::Permutations},               // PermutationsDown
    {Family::CoLexCombo, false, TCombotype::CombinationsCoLexDown},  // CombinationsCoLex
    {Family::CoLexCombo, true, TCombotype::CombinationsCoLex},       // CombinationsCoLexDown
    {Family::RepPermute, false, TCombotype::PermutationsRepeatDown}, // PermutationsRepeat
    {Family::RepPermute, false, TCombotype::PermutationsRepeatDown}, // PermutationsWithRep
    {Family::RepPermute, true, TCombotype::PermutationsRepeat},      // PermutationsRepeatDown
    {Family::RepCombo, false, TCombotype::CombinationsRepeatDown},   // CombinationsWithrep
    {Family::RepCombo, false, TCombotype::CombinationsRepeatDown},   // CombinationsRepeat
    {Family::RepCombo, true, TCombotype::CombinationsRepeat},        // CombinationsRepeatDown
};

inline constexpr bool IsKnown(TCombotype kind) { return static_cast<uint8_t>(kind) < 12; }
// Only for known kinds.
inline constexpr const KindTraits& Traits(TCombotype kind) {
  return kKinds[static_cast<uint8_t>(kind)];
}
inline constexpr bool IsComboFamily(Family f) {
  return f == Family::LexCombo || f == Family::CoLexCombo;
}
inline constexpr bool AllowsRepetition(TCombotype kind) {
  return IsKnown(kind) &&
         (Traits(kind).family == Family::RepPermute || Traits(kind).family == Family::RepCombo);
}
inline constexpr bool IsDownOf(TCombotype kind, Family f) {
  return IsKnown(kind) && Traits(kind).down && Traits(kind).family == f;
}

// The counting functions on 64-bit arguments, so that no caller's value is
// narrowed on the way in. Each throws std::overflow_error when the count is
// 2^63 or more.
int64_t RComboSlow(int64_t r, int64_t n);
int64_t RepRCombo(int64_t r, int64_t n);
int64_t RepRPermute(int64_t r, int64_t n);
int64_t FamilyCount(Family f, int64_t r, int64_t n);

// The same counts in exact integer arithmetic, for ranking, unranking and
// random selection. The public counts come out a few units off near the top
// of the range (the binomial above 2^61, the power from about 3^36 on); ranks
// built on them would not invert each other there, or would skip or invent
// sequences. Same arguments, same results wherever the public counts are
// exact, and the same errors.
int64_t ExactRComboSlow(int64_t r, int64_t n);
int64_t ExactRepRCombo(int64_t r, int64_t n);
int64_t ExactRepRPermute(int64_t r, int64_t n);
int64_t ExactFamilyCount(Family f, int64_t r, int64_t n);

[[noreturn]] void ThrowOverflow();

// Sums of counts that must stay inside the 64-bit range.
inline int64_t CheckedAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) ThrowOverflow();
  return sum;
}
inline int64_t CheckedMul(int64_t a, int64_t b) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) ThrowOverflow();
  return product;
}

// Rankers and unrankers ask for the same few coefficients over and over, so
// those with n below kMemoN are kept once computed, keyed by the smaller of
// r and n - r (all the computation depends on): 0 not yet computed, -1 past
// the range.
inline constexpr int64_t kMemoN = 1280;

inline constexpr std::array<uint32_t, kMemoN + 1> kMemoOffsets = [] {
  std::array<uint32_t, kMemoN + 1> offsets{};
  for (size_t n = 1; n <= kMemoN; ++n) {
    offsets[n] = offsets[n - 1] + static_cast<uint32_t>((n - 1) / 2 + 1);
  }
  return offsets;
}();

using CountMemo = std::atomic<int64_t>[kMemoOffsets[kMemoN]];
extern CountMemo gCountMemo;  // the long-double coefficients
extern CountMemo gExactMemo;  // the exact ones

// The memo's slot for C(n, r), 0 < r < n < kMemoN.
inline std::atomic<int64_t>& MemoSlot(CountMemo& memo, int64_t r, int64_t n) {
  const int64_t key = r > n - r ? n - r : r;
  return memo[kMemoOffsets[static_cast<size_t>(n)] + static_cast<size_t>(key)];
}

// A coefficient already in the memo, else 0.
inline int64_t Memoised(CountMemo& memo, int64_t r, int64_t n) {
  return n < kMemoN ? MemoSlot(memo, r, n).load(std::memory_order_relaxed) : 0;
}

// GetRCombo on 64-bit arguments, reading a known coefficient inline.
inline int64_t RCombo(int64_t r, int64_t n) {
  if (n <= r || r <= 0) return 1;
  const int64_t known = Memoised(gCountMemo, r, n);
  return known > 0 ? known : RComboSlow(r, n);
}

// The exact coefficient, with RCombo's conventions.
inline int64_t ExactRCombo(int64_t r, int64_t n) {
  if (n <= r || r <= 0) return 1;
  const int64_t known = Memoised(gExactMemo, r, n);
  return known > 0 ? known : ExactRComboSlow(r, n);
}

// Binomial(k, m): 0 when m <= 0 or m < k, else the coefficient.
inline int64_t Binom(int64_t k, int64_t m) { return (m <= 0 || m < k) ? 0 : RCombo(k, m); }
inline int64_t ExactBinom(int64_t k, int64_t m) {
  return (m <= 0 || m < k) ? 0 : ExactRCombo(k, m);
}

inline constexpr std::array<int64_t, 21> kFactorials = [] {
  std::array<int64_t, 21> table{};
  table[0] = 1;
  for (size_t i = 1; i < table.size(); ++i) table[i] = table[i - 1] * static_cast<int64_t>(i);
  return table;
}();

// GetRPermute on 64-bit arguments. Above 20 the factorial no longer fits:
// the count r!/(n-r)! then overflows as soon as n >= r, while the plain
// product (1 x 1 for n < r) is kept below that.
inline int64_t FactorialOf(int64_t r) {
  return (r >= 2 && r <= 20) ? kFactorials[static_cast<size_t>(r)] : 1;
}
inline int64_t RPermute(int64_t r, int64_t n) {
  if (r > 20 && n >= r) ThrowOverflow();
  return CheckedMul(FactorialOf(r), RCombo(r, n));
}
inline int64_t ExactRPermute(int64_t r, int64_t n) {
  if (r > 20 && n >= r) ThrowOverflow();
  return CheckedMul(FactorialOf(r), ExactRCombo(r, n));
}

// Set bits of a word, without the library call that std::popcount becomes
// on processors without a population-count instruction.
inline int BitCount(uint64_t x) {
  x -= (x >> 1U) & 0x5555555555555555ULL;
  x = (x & 0x3333333333333333ULL) + ((x >> 2U) & 0x3333333333333333ULL);
  x = (x + (x >> 4U)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56U);
}

}  // namespace vorlane::combo_detail
