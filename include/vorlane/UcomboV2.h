/// \file
/// Unit UcomboV2: combinations and permutations in twelve orders.
///
/// A TComboSet holds one current sequence of R values drawn from 1..N in
/// Selected[1..R]. Set it up for R, N and a kind, then step it with Getnext
/// (or NextR / PrevR), convert between a sequence and its rank, or draw one at
/// random, and read Selected after each call.
///
/// Counts that do not fit in a signed 64-bit integer: every counting function
/// (GetRCombo, Binomial, GetRepRCombo, GetRPermute, GetRepRPermute,
/// GetNumberSubsets) throws std::overflow_error instead of returning a count,
/// and the ranking, unranking and random-selection methods let that error
/// reach the caller rather than work with a count they cannot hold. The
/// set-up operations still place their state, so stepping works for any
/// size; they record a count of 0 (GetCount() == 0 after a successful set-up
/// means "more sequences than a signed 64-bit integer holds").
///
/// The counting functions round. The binomial coefficient is accumulated
/// with a 64-bit mantissa, rounded to nearest at every step (x86-64's long
/// double; an exact emulation of it where long double is wider, as on
/// aarch64): it is exact below 2^61, can be one unit off above, and is the
/// same on every platform. The power of GetRepRPermute goes through the C
/// library's logarithm and exponential in long double and can be a few units
/// off from about 1.5e17 (3^36) on; those last units depend on the platform's
/// long double and library (with aarch64's 113-bit mantissa such powers come
/// out exact where x86-64's are off). GetCount() holds those values. Ranking, unranking and random selection do not use them:
/// they count exactly, so ranks run from 1 to the true number of sequences,
/// invert each other and follow the walk wherever that number fits in 63
/// bits; near the top it can differ from GetCount() by a few units.
///
/// Beyond 64 bits, GetRComboExact and the other ...Exact functions, and the
/// methods GetCountExact, RankRExact, UnRankRExact and RandomRExact, count,
/// rank, unrank and draw on TInteger values at every size an object holds.
///
/// Invariants: Selected[0] is 0 and Selected[1..R] holds values from 1..N
/// after every successful step; see TComboSet for the sizes.
///
/// Costs: set-up clears the two arrays (O(N)); Getnext and the successor and
/// predecessor rules take amortised constant time (most steps change one end
/// position) and O(R + N) at worst; the counting functions take O(R)
/// floating-point steps; ranking, unranking and random selection take
/// O(R x N) exact count look-ups at most.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "vorlane/MathsLib.h"
#include "vorlane/UBigIntsV4.h"

namespace vorlane {

/// \name UcomboV2 start-up and shut-down
/// The program runs UcomboV2Startup before any window exists and
/// UcomboV2Shutdown after its message loop. A caller that runs neither
/// still finds the unit started on first use.
/// @{

/// Resets SharedComboSet to a new object, reseeds the general generator from
/// the clock and seeds the 64-bit generator with Randomize64.
void UcomboV2Startup();
/// Releases nothing: SharedComboSet lives until the process ends.
void UcomboV2Shutdown();
/// @}

/// The twelve kinds of sequence. Values above 11 can be stored and passed;
/// each method says what it does with them.
enum class TCombotype : uint8_t {
  Combinations = 0,            ///< R distinct increasing values, lexicographic.
  Permutations = 1,            ///< R distinct values in any order, lexicographic.
  CombinationsDown = 2,        ///< Combinations, walked backwards.
  PermutationsDown = 3,        ///< Permutations, walked backwards.
  CombinationsCoLex = 4,       ///< Combinations in co-lexicographic order.
  CombinationsCoLexDown = 5,   ///< CombinationsCoLex, walked backwards.
  PermutationsRepeat = 6,      ///< Any R values in 1..N, lexicographic.
  PermutationsWithRep = 7,     ///< Synonym of PermutationsRepeat.
  PermutationsRepeatDown = 8,  ///< PermutationsRepeat, walked backwards.
  CombinationsWithrep = 9,     ///< R non-decreasing values, lexicographic.
  CombinationsRepeat = 10,     ///< Synonym of CombinationsWithrep.
  CombinationsRepeatDown = 11, ///< CombinationsWithrep, walked backwards.
};

/// Positions 0..601: index 0 and R+1 are sentinels read by the stepping rules.
using ByteArray = std::array<int64_t, 602>;

/// \name Exact counts
/// The counting functions of TComboSet without their 64-bit limit: the same
/// arguments, the true counts as TInteger values (where the 64-bit forms
/// round near 2^63, these are exact). Arguments outside the counting domain
/// give what the 64-bit forms give there, as each function states.
///
/// A count of more than kMaxExactCountDigits decimal digits throws
/// std::overflow_error before any work is done. No TComboSet object comes
/// near it (its largest count, 600^600, has 1,668 digits), and neither does
/// GetNumberSubsetsExact for any argument (65535^65535 has 315,648 digits);
/// the bound keeps a call on extreme 32-bit arguments to well under a second
/// (a count of about 10^6 digits takes 0.1 to 0.3 s).
/// @{

/// The largest count, in decimal digits, that the exact counting functions
/// compute.
inline constexpr int32_t kMaxExactCountDigits = 1000000;

/// C(Number, RPick) when Number > RPick and RPick >= 1; 1 otherwise (also for
/// Number <= RPick and any RPick <= 0), as TComboSet::GetRCombo.
TInteger GetRComboExact(int32_t RPick, int32_t Number);
/// Multisets of RPick values from Number: GetRComboExact(RPick,
/// Number + RPick - 1); 1 for RPick <= 0 and for Number <= 1.
TInteger GetRepRComboExact(int32_t RPick, int32_t Number);
/// Ordered selections of RPick distinct values from Number,
/// Number! / (Number - RPick)!, when 1 <= RPick <= Number. For Number < RPick,
/// TComboSet::Factorial(RPick) (RPick! from 2 to 20, 1 otherwise), and 1 for
/// RPick <= 0, as TComboSet::GetRPermute.
TInteger GetRPermuteExact(int32_t RPick, int32_t Number);
/// Number to the power RPick; 1 for RPick <= 0.
/// \throws std::domain_error for Number <= 0, as TComboSet::GetRepRPermute.
TInteger GetRepRPermuteExact(int32_t RPick, int32_t Number);
/// The exact count of sequences of kind ACtype, length RPick, values
/// 1..Number, by the same family dispatch as TComboSet::GetNumberSubsets; 0
/// for a kind value above 11. \throws std::domain_error for Number = 0 with
/// a repetition-permutation kind.
TInteger GetNumberSubsetsExact(uint16_t RPick, uint16_t Number, TCombotype ACtype);
/// @}

/// Walks, ranks, unranks and draws the sequences of one kind.
///
/// Invariants after a successful set-up: 1 <= N, 1 <= R <= 600, R <= N for the
/// kinds without repetition, N <= 600 except for the combination kinds set up
/// with SetupR (up to 65535). Selected[0] is 0; entries above R are 0.
/// For the two permutation kinds Loops[v] is 1 exactly while value v is in use.
/// A failed set-up leaves N = R = 0; such an object holds no sequence.
///
/// Values a caller writes into Selected outside 0..N+1 fall outside the
/// stepping rules' contract: the result is then unspecified, but the object
/// still reads and writes only inside its arrays.
///
/// Exceptions: a method that throws leaves the object as it was and the
/// integer unit's pool of temporaries as it found it; the object works on,
/// and the same call made again gives the full answer. What can be thrown:
/// std::overflow_error where a count does not fit in 64 bits (see above);
/// std::bad_alloc from the exact methods (GetCountExact, RankRExact,
/// UnRankRExact, RandomRExact; the 64-bit methods, the set-ups and the
/// stepping rules allocate nothing but the message of an overflow_error they
/// throw, and out of memory throw std::bad_alloc in its place); and whatever
/// a hook of
/// <vorlane/Platform.h> throws: the exact counts of the repetition-permutation
/// kinds take a power, which lets pending messages run, and a set-up with R
/// above 600 shows a notice. Three departures from "as it was", each one a
/// state the object could be in anyway: RankR and the family ranking methods
/// rebuild the in-use flags from Selected before they count (as
/// IsValidRSequence does); a set-up whose notice throws has already left the
/// object without a sequence (N = R = 0, count 0, both arrays clear, the new
/// kind); and a random selection may have advanced the 64-bit generator.
///
/// Threads: one object is used by one thread at a time; calls on one object
/// from several threads at once (SharedComboSet included) are the caller's
/// error. Each thread makes its own object, which costs nothing but its
/// 10 KB; the counting functions and the objects of different threads share
/// nothing that needs a lock. ParallelWalk (UcomboV2Walks.h) does this for
/// an exhaustive walk.
class TComboSet {
 public:
  /// The current sequence in Selected[1..R].
  ByteArray Selected{};
  /// The rank drawn by the last random selection.
  int64_t RandomRank = 0;
  /// The rank drawn by the last RandomRExact, 1..GetCountExact(); 0 when
  /// that object had no sequence to draw.
  TInteger RandomRankExact;

  /// \name Set-up and accessors
  /// @{

  /// Clamps N (0 -> 1, above 600 -> 600 except for the combination kinds)
  /// and R (0 -> 1, above N -> N for the kinds without repetition), clears
  /// both arrays and places the state from which the first Getnext yields the
  /// first sequence. R above 600 shows "Values for N, R, and selected type
  /// exceed max values" through the notice hook and leaves N = R = 0 and a
  /// count of 0.
  void SetupR(uint16_t NewR, uint16_t NewN, TCombotype NewCtype);
  /// As SetupR, but places the first sequence of the kind's own order itself
  /// and clamps N to 600 for every kind.
  void SetupRFirstLast(uint16_t NewR, uint16_t NewN, TCombotype NewCType);
  /// SetupR, then reseeds the 64-bit generator with Randomize64.
  void Setup(uint16_t newR, uint16_t newN, TCombotype NewCtype);

  /// The count recorded by the last set-up (0 when it does not fit in 63 bits
  /// or the set-up failed).
  int64_t GetCount() const { return NumberOfSubsets; }
  /// Length of the sequences after clamping (0 after a failed set-up).
  int32_t GetR() const { return R; }
  /// Largest value after clamping (0 after a failed set-up).
  int32_t GetN() const { return N; }
  /// The kind set up last.
  TCombotype GetCtype() const { return Ctype; }
  /// @}

  /// \name Counting
  /// These read no field. Each throws std::overflow_error when its count is
  /// 2^63 or more (see the file comment).
  /// @{

  /// Count of sequences of kind ACtype, length RPick, values 1..Number;
  /// 0 for a kind value above 11.
  static int64_t GetNumberSubsets(uint16_t RPick, uint16_t Number, TCombotype ACtype);
  /// 0 when Number <= 0 or Number < RPick, otherwise GetRCombo.
  static int64_t Binomial(int32_t RPick, int32_t Number);
  /// C(Number, RPick) when Number > RPick, 1 otherwise. Accumulated with a
  /// 64-bit mantissa, dividing exactly where a factor allows: exact below
  /// 2^61, and the same on every platform.
  static int64_t GetRCombo(int32_t RPick, int32_t Number);
  /// Multisets of RPick values from Number: GetRCombo(RPick, Number+RPick-1).
  static int64_t GetRepRCombo(int32_t RPick, int32_t Number);
  /// Number! for 2 <= Number <= 20; 1 for every other argument.
  static int64_t Factorial(int32_t Number);
  /// Factorial(RPick) x GetRCombo(RPick, Number).
  static int64_t GetRPermute(int32_t RPick, int32_t Number);
  /// Number to the power RPick, as exp(RPick x ln Number) rounded; 1 for a
  /// negative RPick. From about 3^36 on the last units depend on the
  /// platform (see the file comment). \throws std::domain_error for
  /// Number <= 0.
  static int64_t GetRepRPermute(int32_t RPick, int32_t Number);
  /// @}

  /// \name Forward successors
  /// True when Selected now holds the next sequence, false at the last one.
  /// The rules apply to whatever Selected holds; NextR picks the rule of the
  /// current forward kind and returns false for a Down kind.
  /// @{

  /// Next combination in lexicographic order.
  bool NextLexRCombo();
  /// Next combination in co-lexicographic order.
  bool NextCoLexRCombo();
  /// Next combination with repetition (non-decreasing), lexicographic.
  bool NextLexRepRCombo();
  /// Next sequence with repetition, lexicographic (an odometer in base N).
  bool NextLexRepRPermute();
  /// Keeps the in-use flags, also when it answers false at the end.
  bool NextLexRPermute();
  /// The forward rule of the current kind.
  bool NextR();
  /// NextLexRCombo under its other name.
  bool GetNextCombo() { return NextLexRCombo(); }
  /// NextLexRPermute under its other name.
  bool GetNextPermute() { return NextLexRPermute(); }
  /// NextLexRepRCombo under its other name.
  bool GetNextComboWithRep() { return NextLexRepRCombo(); }
  /// NextLexRepRPermute under its other name.
  bool GetNextPermuteWithRep() { return NextLexRepRPermute(); }
  /// @}

  /// \name Predecessors, direction and validity
  /// @{

  /// Previous combination in lexicographic order; false at the first.
  bool PrevLexRCombo();
  /// Previous combination in co-lexicographic order; false at the first.
  bool PrevCoLexRCombo();
  /// Previous combination with repetition; false at the first.
  bool PrevLexRepRCombo();
  /// Previous sequence with repetition; false at the first.
  bool PrevLexRepRPermute();
  /// Keeps the in-use flags, also when it answers false at the start.
  bool PrevLexRPermute();
  /// The rule of the current Down kind; false for a forward kind.
  bool PrevR();
  /// One step in the current kind's own direction.
  inline bool GetNextPrevR();
  /// The next sequence of the walk, in the kind's own direction: amortised
  /// constant time, as most steps change one end position only.
  bool Getnext() { return GetNextPrevR(); }
  /// Switches to the twin kind of the other direction (false for a kind value
  /// above 11). From a state that is not a valid sequence it sets the object
  /// up afresh for the new kind.
  bool ChangeRDirection();
  /// True when Selected[1..R] is a sequence of the current kind; rebuilds the
  /// in-use flags of the permutation kinds when it is. False for an object
  /// that was never set up successfully.
  bool IsValidRSequence();
  /// @}

  /// \name Ranking
  /// Ranks count from 1 in the kind's own order (for a Down kind, the place in
  /// the backward walk, from the true count); 0 means Selected holds no valid
  /// sequence.
  /// \throws std::overflow_error when the count does not fit in 64 bits.
  /// @{

  /// The rank of Selected in the current kind (the rule of its family).
  int64_t RankR();
  /// Rank of a combination in lexicographic order.
  int64_t RankLexRCombo();
  /// Rank of a combination in co-lexicographic order.
  int64_t RankCoLexRCombo();
  /// Rank of a combination with repetition.
  int64_t RankLexRepRCombo();
  /// Rank of a permutation in lexicographic order.
  int64_t RankLexRPermute();
  /// Rank of a sequence with repetition.
  int64_t RankLexRepRPermute();
  /// @}

  /// \name Unranking
  /// True when Selected now holds the sequence of that rank; never true with
  /// anything else. A kind outside the method's family changes nothing; a
  /// rank outside 1..(the true count) leaves Selected all zero for the
  /// combination methods and changes nothing for the permutation methods.
  /// Each takes O(R x N) count look-ups at most.
  /// \throws std::overflow_error when the count does not fit in 64 bits.
  /// @{

  /// Places the sequence of \p Rank in the current kind.
  bool UnRankR(int64_t Rank);
  /// Combination of \p Rank, lexicographic.
  bool UnRankLexRCombo(int64_t Rank);
  /// Combination of \p Rank, co-lexicographic.
  bool UnRankCoLexRCombo(int64_t Rank);
  /// Combination with repetition of \p Rank.
  bool UnRankLexRepRCombo(int64_t Rank);
  /// Permutation of \p Rank, lexicographic.
  bool UnRankLexRPermute(int64_t Rank);
  /// Sequence with repetition of \p Rank.
  bool UnRankLexRepRPermute(int64_t Rank);
  /// @}

  /// \name Random selection
  /// Draws RandomRank uniformly from 1..(the family's true count for RPick
  /// and Number) with RandomInt64, then unranks it on the object's own R, N
  /// and kind. Set the object up with the same R and N first.
  /// \throws std::overflow_error when a count does not fit in 64 bits.
  /// @{

  /// NewCtype only picks the family; false for a value above 11.
  bool RandomR(int64_t RPick, int64_t Number, TCombotype NewCtype);
  /// A random combination, unranked in co-lexicographic order.
  bool RandomCoLexRCombo(int64_t RPick, int64_t Number);
  /// A random combination, unranked in lexicographic order.
  bool RandomLexRCombo(int64_t RPick, int64_t Number);
  /// A random combination with repetition.
  bool RandomLexRepRCombo(int64_t RPick, int64_t Number);
  /// A random permutation.
  bool RandomLexRPermute(int64_t RPick, int64_t Number);
  /// A random sequence with repetition.
  bool RandomLexRepRPermute(int64_t RPick, int64_t Number);
  /// @}

  /// \name Exact counts, ranks and random selection
  /// The counterparts of GetCount, RankR, UnRankR and RandomR on TInteger
  /// ranks, for every size: ranks run from 1 to GetCountExact() in the
  /// kind's own order, Down kinds included. Wherever the count fits in 64
  /// bits they agree with RankR, UnRankR and the walk; beyond, a walk with
  /// Getnext from UnRankRExact(k) yields ranks k+1, k+2, ...
  ///
  /// Cost, with D the number of limbs of the count: the combination kinds
  /// take at most O(N + R) steps, each a product and a quotient by a small
  /// number (O(D)), and where one position's value lies far from the next
  /// one's they compute the coefficient there afresh instead (20 of 65535
  /// takes about 0.3 ms, 600 of 65535 about 60 ms); the permutation kinds
  /// split the rank into its digits by halves, a few long divisions. Some
  /// kinds compute the count first, O(R) products. 300 of 600, and the
  /// permutations of 600, take well under a millisecond.
  /// @{

  /// The number of sequences the object's walk yields: the exact count of
  /// its kind for its R and N; 0 for an object without a sequence (never set
  /// up, set up with R above 600, or a kind value above 11). GetCount()
  /// holds the rounded 64-bit count, or 0 where that does not fit.
  TInteger GetCountExact() const;
  /// The rank of Selected[1..R] in the kind's own order; 0 when it is not a
  /// valid sequence of the kind (every state placed by SetupR included) or
  /// the kind value is above 11. Changes nothing: unlike RankR, it leaves the
  /// in-use flags as they are.
  TInteger RankRExact() const;
  /// True when Selected now holds the sequence of rank \p Rank, with the
  /// in-use flags of the permutation kinds set as UnRankR sets them. False
  /// for a rank outside 1..GetCountExact() and for a kind value above 11,
  /// leaving the object as UnRankR leaves it then: Selected all zero for the
  /// combination and repetition-combination kinds, nothing changed for the
  /// permutation kinds and for a kind value above 11.
  bool UnRankRExact(const TInteger& Rank);
  /// Draws RandomRankExact uniformly from 1..GetCountExact() and unranks it;
  /// false, drawing nothing and setting RandomRankExact to 0, when the
  /// object has no sequence. Uses the 64-bit generator of MathsLib only
  /// (RandSeed64 replays the draws) and leaves RandomRank alone: with B the
  /// bit length of count - 1, each attempt takes ceil(B / 30) steps of the
  /// generator through RandomInt64 (a power of two each time, so every bit
  /// pattern is equally likely), most significant bits first, and is kept
  /// when below the count; each attempt is kept with probability above 1/2.
  /// A count of 1 takes no step.
  bool RandomRExact();
  /// @}

 private:
  /// \cond
  friend struct TComboSetTestAccess;  // lets the unit's tests read the fields
  /// \endcond

  uint16_t N = 0;
  uint16_t R = 0;
  int64_t NumberOfSubsets = 0;
  TCombotype Ctype = TCombotype::Combinations;
  ByteArray Loops{};

  // With all N values in use the flags never change and the neighbour is
  // the classic one: the rightmost ascent (descent, going back), the nearest
  // value beyond it from the tail, and the tail reversed.
  template <typename Before>
  static bool StepFullPermutation(int64_t* s, int64_t r, Before before) {
    int64_t i = r - 1;
    while (i >= 1 && !before(s[i], s[i + 1])) --i;
    if (i == 0) return false;
    int64_t k = r;
    while (!before(s[i], s[k])) --k;
    std::swap(s[i], s[k]);
    for (int64_t lo = i + 1, hi = r; lo < hi; ++lo, --hi) std::swap(s[lo], s[hi]);
    return true;
  }
  [[gnu::noinline]] bool NextPartialPermutation();
  [[gnu::noinline]] bool PrevPartialPermutation();
  // The rule of each kind in its own direction, by kind value.
  template <bool (TComboSet::*Rule)()>
  static bool Call(TComboSet& set) {
    return (set.*Rule)();
  }
  using StepRule = bool (*)(TComboSet&);
  static constexpr StepRule kStepRules[12] = {
      &Call<&TComboSet::NextLexRCombo>,      &Call<&TComboSet::NextLexRPermute>,
      &Call<&TComboSet::PrevLexRCombo>,      &Call<&TComboSet::PrevLexRPermute>,
      &Call<&TComboSet::NextCoLexRCombo>,    &Call<&TComboSet::PrevCoLexRCombo>,
      &Call<&TComboSet::NextLexRepRPermute>, &Call<&TComboSet::NextLexRepRPermute>,
      &Call<&TComboSet::PrevLexRepRPermute>, &Call<&TComboSet::NextLexRepRCombo>,
      &Call<&TComboSet::NextLexRepRCombo>,   &Call<&TComboSet::PrevLexRepRCombo>};
  // A permutation object on a full permutation (not one of its start
  // states, which hold 0 first or N+1 last) has every flag set.
  bool HoldsFullPermutation() const {
    return R == N && R > 1 &&
           (Ctype == TCombotype::Permutations || Ctype == TCombotype::PermutationsDown) &&
           Selected[1] >= 1 && Selected[R] <= N;
  }
  // Every flag above N+1 stays 0 (no rule or set-up writes there), so this
  // clears them all.
  void ClearFlags() { std::fill_n(Loops.begin(), N < 600 ? N + 2 : 602, 0); }
  void MaxValuesError();
  void ClearR();
  void TakeSizes(uint16_t NewR, uint16_t NewN, TCombotype kind, uint16_t maxN);
  void Place(TCombotype kind, bool firstItself);
  bool IsValidRN(int64_t RPick, int64_t Number, TCombotype kind) const;
  bool IsValidRank(int64_t RPick, int64_t Number, TCombotype kind, int64_t Rank) const;

  // Positioning: "BeforeFirst"/"AfterLast" place the state one step outside
  // the walk, "First"/"Last" place its end sequences.
  void BeforeFirstLexRCombo();
  void FirstLexRCombo();
  void BeforeFirstLexRPermute();
  void FirstLexRPermute();
  void AfterLastLexRCombo();
  void LastLexRCombo();
  void AfterLastLexRPermute();
  void LastLexRPermute();
  void BeforeFirstCoLexRCombo();
  void FirstCoLexRCombo() { FirstLexRCombo(); }
  void AfterLastCoLexRCombo();
  void LastCoLexRCombo() { LastLexRCombo(); }
  void BeforeFirstLexRepRPermute();
  void FirstLexRepRPermute();
  void AfterLastLexRepRPermute();
  void LastLexRepRPermute();
  void BeforeFirstLexRepRCombo() { BeforeFirstLexRepRPermute(); }
  void FirstLexRepRCombo() { FirstLexRepRPermute(); }
  void AfterLastLexRepRCombo() { AfterLastLexRepRPermute(); }
  void LastLexRepRCombo() { LastLexRepRPermute(); }

};

/// The unit's shared object, ready for any caller on one thread at a time
/// (a thread of its own makes its own TComboSet).
extern TComboSet SharedComboSet;

// Most steps of a walk change one end position only: the last one, or the
// first one for the co-lexicographic kinds. Those steps are taken here,
// inline in the caller's loop; each test is the full rule's own first case,
// so the result is the rule's. Full permutations (all N values in use) step
// here completely. Everything else goes to the kind's rule.
inline bool TComboSet::GetNextPrevR() {
  const int64_t r = R;
  const int64_t n = N;
  int64_t* s = Selected.data();
  // Caller-written values may sit anywhere in the 64-bit range: compare
  // neighbours and step down without signed overflow.
  const auto gap = [s](int64_t i) {
    return static_cast<uint64_t>(s[i]) - static_cast<uint64_t>(s[i - 1]);
  };
  const auto down = [s](int64_t i) {
    s[i] = static_cast<int64_t>(static_cast<uint64_t>(s[i]) - 1);
    return true;
  };
  const auto up = [s](int64_t i) {
    ++s[i];
    return true;
  };
  using K = TCombotype;
  const auto kind = static_cast<uint8_t>(Ctype);
  if (r == 0 || kind >= 12) return false;
  // One shared way out to the rules keeps this loop body small enough for
  // the caller's registers.
  switch (Ctype) {
    case K::Combinations:
    case K::PermutationsRepeat:
    case K::PermutationsWithRep:
    case K::CombinationsWithrep:
    case K::CombinationsRepeat:
      if (s[r] < n) return up(r);
      break;
    case K::Permutations:
    case K::PermutationsDown:
      // All N values in use. Start states hold 0 first or N+1 last and go
      // to the rule, as do partial permutations.
      if (r == n && r > 1 && s[1] >= 1 && s[r] <= n) {
        return Ctype == K::Permutations ? StepFullPermutation(s, r, std::less<>())
                                        : StepFullPermutation(s, r, std::greater<>());
      }
      break;
    case K::PermutationsRepeatDown:
      if (s[r] > 1) return down(r);
      break;
    case K::CombinationsDown:
      // Position 1 has 0 on its left whatever Selected[0] holds.
      if (r > 1 ? gap(r) != 1 : s[1] != 1) return down(r);
      break;
    case K::CombinationsRepeatDown:
      if (r > 1 ? s[r] != s[r - 1] : s[1] > 1) return down(r);
      break;
    case K::CombinationsCoLex:
      if (s[1] <= n - r && (r == 1 || gap(2) != 1)) return up(1);
      break;
    case K::CombinationsCoLexDown:
      if (s[r] > r && s[1] != 1) return down(1);
      break;
  }
  return kStepRules[kind](*this);
}

}  // namespace vorlane

// Walks over ranges of ranks and across threads.
#include "vorlane/UcomboV2Walks.h"
