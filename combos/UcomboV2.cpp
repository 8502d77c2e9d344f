// The model of TComboSet: set-up, positioning, counting, and the unit's
// start-up.
#include "vorlane/UcomboV2.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

#include "ComboInternal.h"
#include "Extended.h"
#include "vorlane/Platform.h"

namespace vorlane {

using namespace combo_detail;

constinit TComboSet SharedComboSet;

void UcomboV2Startup() {
  SharedComboSet = TComboSet{};
  GeneralRandomize();
  Randomize64();
}

void UcomboV2Shutdown() {}

namespace {

// A caller that runs no hook still finds the generators seeded: this runs
// when the program loads, and every use of the unit links this file.
[[maybe_unused]] const bool kStartedOnLoad = (UcomboV2Startup(), true);

constexpr uint16_t kMaxValue = 600;
constexpr long double kTwoTo63 = 9223372036854775808.0L;

// The exact coefficient for r <= n - r: C(n - r + i, i) for i = 1..r, each
// from the last by one multiplication and an exact division. The values grow
// with i, so the first one past the range ends the loop, with -1.
int64_t ComputeExactRCombo(int64_t r, int64_t n) {
  __extension__ using U128 = unsigned __int128;
  U128 c = 1;
  for (int64_t i = 1; i <= r; ++i) {
    c = c * static_cast<U128>(n - r + i) / static_cast<U128>(i);
    if (c >> 63U != 0) return -1;
  }
  return static_cast<int64_t>(c);
}

// C(n, r) from the memo when n is small enough, else from compute, which
// takes r <= n - r. Throws std::overflow_error past the range.
int64_t MemoisedRCombo(CountMemo& memo, int64_t (*compute)(int64_t, int64_t), int64_t r,
                       int64_t n) {
  if (n <= r || r <= 0) return 1;
  if (r > n - r) r = n - r;
  int64_t value = 0;
  if (n < kMemoN) {
    std::atomic<int64_t>& slot = MemoSlot(memo, r, n);
    value = slot.load(std::memory_order_relaxed);
    if (value == 0) {
      value = compute(r, n);
      slot.store(value, std::memory_order_relaxed);
    }
  } else {
    value = compute(r, n);
  }
  if (value < 0) ThrowOverflow();
  return value;
}

[[noreturn]] void ThrowNoValues() {
  throw std::domain_error("TComboSet::GetRepRPermute: Number must be at least 1");
}

// The top value n + r - 1 of a multiset count; with r >= 1, a top past the
// range means a count past it.
int64_t MultisetTop(int64_t r, int64_t n) {
  int64_t top = 0;
  if (__builtin_add_overflow(n, r - 1, &top)) ThrowOverflow();
  return top;
}

}  // namespace

namespace combo_detail {

void ThrowOverflow() { throw std::overflow_error("TComboSet: count exceeds the signed 64-bit range"); }

constinit CountMemo gCountMemo = {};
constinit CountMemo gExactMemo = {};

// The public coefficient the slow way, in x86-64's extended precision on
// every platform.
int64_t RComboSlow(int64_t r, int64_t n) {
  return MemoisedRCombo(gCountMemo, AccumulateRCombo<Extended>, r, n);
}
int64_t ExactRComboSlow(int64_t r, int64_t n) {
  return MemoisedRCombo(gExactMemo, ComputeExactRCombo, r, n);
}

int64_t RepRCombo(int64_t r, int64_t n) { return r <= 0 ? 1 : RCombo(r, MultisetTop(r, n)); }
int64_t ExactRepRCombo(int64_t r, int64_t n) {
  return r <= 0 ? 1 : ExactRCombo(r, MultisetTop(r, n));
}

int64_t ExactRepRPermute(int64_t r, int64_t n) {
  if (n <= 0) ThrowNoValues();
  // 1 to any power is 1, however long the loop would be.
  if (n == 1 || r <= 0) return 1;
  int64_t power = 1;
  for (int64_t i = 0; i < r; ++i) power = CheckedMul(power, n);
  return power;
}

int64_t RepRPermute(int64_t r, int64_t n) {
  if (n <= 0) ThrowNoValues();
  const long double y = static_cast<long double>(r) * std::log(static_cast<long double>(n));
  if (y < 0) return 1;
  // ln 2^63 = 43.668...: close to it the exponential may round either side
  // of 2^63, so the exact power decides whether the count fits (it throws
  // when it does not).
  if (y > 43.7L) ThrowOverflow();
  if (y > 43.6L) ExactRepRPermute(r, n);
  const long double rounded = std::exp(y) + 0.5L;
  if (!(rounded < kTwoTo63)) ThrowOverflow();
  return static_cast<int64_t>(rounded);
}

int64_t FamilyCount(Family f, int64_t r, int64_t n) {
  switch (f) {
    case Family::LexCombo:
    case Family::CoLexCombo: return RCombo(r, n);
    case Family::Permute: return RPermute(r, n);
    case Family::RepPermute: return RepRPermute(r, n);
    case Family::RepCombo: return RepRCombo(r, n);
  }
  return 0;
}

int64_t ExactFamilyCount(Family f, int64_t r, int64_t n) {
  switch (f) {
    case Family::LexCombo:
    case Family::CoLexCombo: return ExactRCombo(r, n);
    case Family::Permute: return ExactRPermute(r, n);
    case Family::RepPermute: return ExactRepRPermute(r, n);
    case Family::RepCombo: return ExactRepRCombo(r, n);
  }
  return 0;
}

}  // namespace combo_detail

// ---- Counting ----

int64_t TComboSet::GetNumberSubsets(uint16_t RPick, uint16_t Number, TCombotype ACtype) {
  if (!IsKnown(ACtype)) return 0;
  return FamilyCount(Traits(ACtype).family, RPick, Number);
}

int64_t TComboSet::Binomial(int32_t RPick, int32_t Number) { return Binom(RPick, Number); }
int64_t TComboSet::GetRCombo(int32_t RPick, int32_t Number) { return RCombo(RPick, Number); }
int64_t TComboSet::GetRepRCombo(int32_t RPick, int32_t Number) { return RepRCombo(RPick, Number); }
int64_t TComboSet::GetRPermute(int32_t RPick, int32_t Number) { return RPermute(RPick, Number); }
int64_t TComboSet::GetRepRPermute(int32_t RPick, int32_t Number) {
  return RepRPermute(RPick, Number);
}

int64_t TComboSet::Factorial(int32_t Number) {
  return (Number < 2 || Number > 20) ? 1 : kFactorials[static_cast<size_t>(Number)];
}

// ---- Set-up ----

void TComboSet::MaxValuesError() {
  // The sizes go first: a notice hook that throws must not leave an R above
  // 600 behind, which the rules would read past the arrays with.
  N = 0;
  R = 0;
  ShowNotice("Values for N, R, and selected type exceed max values");
}

void TComboSet::ClearR() {
  Selected.fill(0);
  Loops.fill(0);
}

// The set-ups share their clamping: N and R at least 1, N at most maxN, and
// R at most N for the kinds that do not repeat a value.
void TComboSet::TakeSizes(uint16_t NewR, uint16_t NewN, TCombotype kind, uint16_t maxN) {
  N = NewN == 0 ? 1 : NewN;
  if (N > maxN) N = maxN;
  R = NewR == 0 ? 1 : NewR;
  if (!AllowsRepetition(kind) && R > N) R = N;
  Ctype = kind;
  ClearR();
}

void TComboSet::SetupR(uint16_t NewR, uint16_t NewN, TCombotype NewCtype) {
  // Only SetupR lets the combination kinds go beyond 600 values.
  const bool comboGroup = IsKnown(NewCtype) && IsComboFamily(Traits(NewCtype).family);
  TakeSizes(NewR, NewN, NewCtype, comboGroup ? UINT16_MAX : kMaxValue);
  Place(NewCtype, false);
}

void TComboSet::SetupRFirstLast(uint16_t NewR, uint16_t NewN, TCombotype NewCType) {
  TakeSizes(NewR, NewN, NewCType, kMaxValue);
  Place(NewCType, true);
}

void TComboSet::Setup(uint16_t newR, uint16_t newN, TCombotype NewCtype) {
  SetupR(newR, newN, NewCtype);
  Randomize64();
}

// The last steps of every set-up: capacity check, positioning, count.
void TComboSet::Place(TCombotype kind, bool firstItself) {
  if (R > kMaxValue) {
    // The rules read position R+1; above 600 it would lie past the arrays.
    NumberOfSubsets = 0;
    MaxValuesError();
    return;
  }
  // Per family: the start state before the first sequence, the first
  // sequence, and the same two at the far end for the Down kinds.
  using Placer = void (TComboSet::*)();
  struct Placers {
    Placer beforeFirst, first, afterLast, last;
  };
  static constexpr Placers kPlacers[5] = {
      {&TComboSet::BeforeFirstLexRCombo, &TComboSet::FirstLexRCombo,
       &TComboSet::AfterLastLexRCombo, &TComboSet::LastLexRCombo},
      {&TComboSet::BeforeFirstLexRPermute, &TComboSet::FirstLexRPermute,
       &TComboSet::AfterLastLexRPermute, &TComboSet::LastLexRPermute},
      {&TComboSet::BeforeFirstCoLexRCombo, &TComboSet::FirstCoLexRCombo,
       &TComboSet::AfterLastCoLexRCombo, &TComboSet::LastCoLexRCombo},
      {&TComboSet::BeforeFirstLexRepRPermute, &TComboSet::FirstLexRepRPermute,
       &TComboSet::AfterLastLexRepRPermute, &TComboSet::LastLexRepRPermute},
      {&TComboSet::BeforeFirstLexRepRCombo, &TComboSet::FirstLexRepRCombo,
       &TComboSet::AfterLastLexRepRCombo, &TComboSet::LastLexRepRCombo},
  };
  // An unknown kind is placed like Combinations.
  const Family family = IsKnown(kind) ? Traits(kind).family : Family::LexCombo;
  const bool down = IsKnown(kind) && Traits(kind).down;
  const Placers& placers = kPlacers[static_cast<size_t>(family)];
  (this->*(down ? (firstItself ? placers.last : placers.afterLast)
                : (firstItself ? placers.first : placers.beforeFirst)))();
  try {
    NumberOfSubsets = GetNumberSubsets(R, N, kind);
  } catch (const std::overflow_error&) {
    // Stepping needs no count; 0 tells the caller it does not fit.
    NumberOfSubsets = 0;
  }
}

// ---- Positioning ----
// Each writes Selected[1..R] (and the permutation flags) on cleared arrays.

void TComboSet::FirstLexRCombo() {
  for (int64_t i = 1; i <= R; ++i) Selected[i] = i;
}

void TComboSet::BeforeFirstLexRCombo() {
  // One below the first sequence: the successor bumps the last position.
  FirstLexRCombo();
  Selected[R] = R - 1;
}

void TComboSet::LastLexRCombo() {
  for (int64_t i = 1; i <= R; ++i) Selected[i] = N - R + i;
}

void TComboSet::AfterLastLexRCombo() {
  LastLexRCombo();
  Selected[R] = int64_t{N} + 1;
}

void TComboSet::FirstLexRPermute() {
  for (int64_t i = 1; i <= R; ++i) {
    Selected[i] = i;
    Loops[i] = 1;
  }
}

void TComboSet::BeforeFirstLexRPermute() {
  // 0, N, N-1, ...: every position is at its largest free value except the
  // first, so the successor releases them all and starts position 1 at 1.
  Selected[1] = 0;
  Loops[0] = 1;
  for (int64_t i = 2; i <= R; ++i) {
    Selected[i] = N - i + 2;
    Loops[Selected[i]] = 1;
  }
}

void TComboSet::LastLexRPermute() {
  for (int64_t i = 1; i <= R; ++i) {
    Selected[i] = N - i + 1;
    Loops[Selected[i]] = 1;
  }
}

void TComboSet::AfterLastLexRPermute() {
  LastLexRPermute();
  Loops[Selected[R]] = 0;
  Selected[R] = int64_t{N} + 1;
}

void TComboSet::BeforeFirstCoLexRCombo() {
  for (int64_t i = 1; i <= R; ++i) Selected[i] = i - 1;
}

void TComboSet::AfterLastCoLexRCombo() {
  FirstLexRCombo();
  Selected[R] = int64_t{N} + 1;
}

void TComboSet::FirstLexRepRPermute() {
  for (int64_t i = 1; i <= R; ++i) Selected[i] = 1;
}

void TComboSet::BeforeFirstLexRepRPermute() {
  FirstLexRepRPermute();
  Selected[R] = 0;
}

void TComboSet::LastLexRepRPermute() {
  for (int64_t i = 1; i <= R; ++i) Selected[i] = N;
}

void TComboSet::AfterLastLexRepRPermute() {
  LastLexRepRPermute();
  Selected[R] = int64_t{N} + 1;
}

}  // namespace vorlane
