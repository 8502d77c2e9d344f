// Shared by the implementation files of UcomboV2: the table that sorts the
// twelve kinds into families, and the counting functions on 64-bit arguments.
#pragma once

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
int64_t RCombo(int64_t r, int64_t n);
int64_t RepRCombo(int64_t r, int64_t n);
int64_t RPermute(int64_t r, int64_t n);
int64_t RepRPermute(int64_t r, int64_t n);
int64_t FamilyCount(Family f, int64_t r, int64_t n);

// Binomial(k, m): 0 when m <= 0 or m < k, else RCombo(k, m).
inline int64_t Binom(int64_t k, int64_t m) { return (m <= 0 || m < k) ? 0 : RCombo(k, m); }

// Sums of counts that must stay inside the 64-bit range.
int64_t CheckedAdd(int64_t a, int64_t b);
int64_t CheckedMul(int64_t a, int64_t b);

}  // namespace vorlane::combo_detail
