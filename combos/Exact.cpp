// Exact counts, ranks, unranking and random selection on TInteger values.
//
// The 64-bit methods stop at 2^63; these run the same formulas on exact
// integers for every size an object can hold (600^600, the largest count,
// has 1,668 digits). Every formula counts in the forward order of its family
// (L); a Down kind's rank is count + 1 - L.
//
// The combination families rank and unrank through one co-lexicographic
// engine (the lexicographic kinds and the multisets map onto it) that needs
// binomial coefficients along a path: each step moves n or k by one, so each
// coefficient comes from the one before by one product and one exact
// quotient by small numbers; only across long walks is one computed afresh.
// The permutation families need the digits of L - 1 in a mixed base
// (N, N-1, ...) or in base N: the value is split in halves by long division
// until the parts fit in a machine word.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "ComboInternal.h"
#include "vorlane/MathsLib.h"
#include "vorlane/UBigIntsV4.h"
#include "vorlane/UcomboV2.h"

namespace vorlane {

using namespace combo_detail;

namespace {

// ---- Counting ----

constexpr long double kLn10 = 2.302585092994045684017991454684364208L;

// Refuses, before any work, a count whose estimated decimal length is past
// the bound. The estimate (from the log-gamma function) is off by far less
// than one digit, and the bound is far from any count an object holds.
void CheckDigits(long double log10Count) {
  if (log10Count > static_cast<long double>(kMaxExactCountDigits)) {
    throw std::overflow_error("TComboSet: exact count exceeds kMaxExactCountDigits digits");
  }
}

long double Log10Falling(int64_t n, int64_t r) {  // log10 of n! / (n - r)!
  return (std::lgamma(static_cast<long double>(n) + 1) -
          std::lgamma(static_cast<long double>(n - r) + 1)) /
         kLn10;
}

// The product of the given factors (each below 2^32), multiplied pairwise
// in a balanced tree so that the long products meet operands of their own
// size. The factors are first packed into words below 2^62 that TInteger
// takes in one limb group.
TInteger ProductOf(const std::vector<int64_t>& factors) {
  std::vector<TInteger> level;
  int64_t word = 1;
  for (const int64_t f : factors) {
    if (f == 1) continue;
    int64_t next = 0;
    if (__builtin_mul_overflow(word, f, &next) || next > (int64_t{1} << 62)) {
      level.emplace_back(word);
      word = f;
    } else {
      word = next;
    }
  }
  level.emplace_back(word);
  while (level.size() > 1) {
    size_t out = 0;
    for (size_t i = 0; i + 1 < level.size(); i += 2) {
      level[i].Mult(level[i + 1]);
      if (out != i) level[out] = std::move(level[i]);
      ++out;
    }
    if (level.size() % 2 == 1) level[out++] = std::move(level.back());
    level.resize(out);
  }
  return std::move(level.front());
}

// The primes up to limit, by a plain sieve.
std::vector<int64_t> PrimesUpTo(int64_t limit) {
  std::vector<int64_t> primes;
  if (limit < 2) return primes;
  std::vector<bool> composite(static_cast<size_t>(limit) + 1, false);
  for (int64_t p = 2; p <= limit; ++p) {
    if (composite[static_cast<size_t>(p)]) continue;
    primes.push_back(p);
    for (int64_t q = p * p; q <= limit; q += p) composite[static_cast<size_t>(q)] = true;
  }
  return primes;
}

// C(n, r) for 0 < r < n, without a long division: the numerator's factors
// n-r+1..n lose, prime by prime, exactly the powers of p that r! holds
// (Legendre: the sum of r / p^j), and what is left multiplies to the
// coefficient. The numerator holds at least as many factors p as r! does,
// and a factor that is a multiple of p^j still holds a p after losing j - 1,
// so taking one p from every multiple of p, then of p^2, ... never fails.
TInteger ExactBinomial(int64_t r, int64_t n) {
  if (r > n - r) r = n - r;
  const int64_t lo = n - r + 1;
  std::vector<int64_t> factors(static_cast<size_t>(r));
  for (int64_t i = 0; i < r; ++i) factors[static_cast<size_t>(i)] = lo + i;
  for (const int64_t p : PrimesUpTo(r)) {
    int64_t owed = 0;
    for (int64_t q = r / p; q > 0; q /= p) owed += q;
    for (int64_t pj = p; owed > 0; pj *= p) {
      for (int64_t m = (lo + pj - 1) / pj * pj; m <= n && owed > 0; m += pj, --owed) {
        factors[static_cast<size_t>(m - lo)] /= p;
      }
    }
  }
  return ProductOf(factors);
}

// n! / (n - r)! for 1 <= r <= n.
TInteger ExactFalling(int64_t r, int64_t n) {
  std::vector<int64_t> factors(static_cast<size_t>(r));
  for (int64_t i = 0; i < r; ++i) factors[static_cast<size_t>(i)] = n - i;
  return ProductOf(factors);
}

TInteger ExactRComboOf(int64_t r, int64_t n) {
  if (n <= r || r <= 0) return TInteger(1);
  const int64_t k = std::min(r, n - r);
  if (k > 64) {
    CheckDigits((std::lgamma(static_cast<long double>(n) + 1) -
                 std::lgamma(static_cast<long double>(k) + 1) -
                 std::lgamma(static_cast<long double>(n - k) + 1)) /
                kLn10);
  }
  return ExactBinomial(k, n);
}

TInteger ExactRepRComboOf(int64_t r, int64_t n) {
  return r <= 0 ? TInteger(1) : ExactRComboOf(r, n + r - 1);
}

TInteger ExactRPermuteOf(int64_t r, int64_t n) {
  if (r <= 0) return TInteger(1);
  if (n < r) return TInteger(FactorialOf(r));
  CheckDigits(Log10Falling(n, r));
  return ExactFalling(r, n);
}

TInteger ExactRepRPermuteOf(int64_t r, int64_t n) {
  if (n <= 0) throw std::domain_error("TComboSet::GetRepRPermuteExact: Number must be at least 1");
  if (r <= 0 || n == 1) return TInteger(1);
  CheckDigits(static_cast<long double>(r) * std::log10(static_cast<long double>(n)));
  TInteger power(n);
  power.Pow(r);
  return power;
}

TInteger ExactCountOf(Family f, int64_t r, int64_t n) {
  switch (f) {
    case Family::LexCombo:
    case Family::CoLexCombo: return ExactRComboOf(r, n);
    case Family::Permute: return ExactRPermuteOf(r, n);
    case Family::RepPermute: return ExactRepRPermuteOf(r, n);
    case Family::RepCombo: return ExactRepRComboOf(r, n);
  }
  return TInteger(0);
}

// ---- Binomial coefficients along a path ----

// C(m, k) for m, k >= 0 (0 when m < k), moved one step at a time. Each step
// multiplies by one small number and divides exactly by another; a step
// from a zero coefficient can only land on the diagonal m == k, where the
// value is 1, so the zeros need no division.
class PascalWalker {
 public:
  PascalWalker(int64_t m, int64_t k) : m_(m), k_(k) {
    value_ = m < k ? TInteger(0) : (k == 0 || m == k ? TInteger(1) : ExactBinomial(k, m));
  }
  const TInteger& Value() const { return value_; }
  int64_t M() const { return m_; }

  // C(m-1, k) = C(m, k) (m - k) / m.
  void DecM() {
    if (m_ >= k_) Scale(m_ - k_, m_);
    --m_;
  }
  // C(m+1, k) = C(m, k) (m + 1) / (m + 1 - k).
  void IncM() {
    if (m_ >= k_) {
      Scale(m_ + 1, m_ + 1 - k_);
    } else if (m_ + 1 == k_) {
      value_ = 1;
    }
    ++m_;
  }
  // C(m, k-1) = C(m, k) k / (m - k + 1).
  void DecK() {
    if (m_ >= k_) {
      Scale(k_, m_ - k_ + 1);
    } else if (m_ == k_ - 1) {
      value_ = 1;
    }
    --k_;
  }
  // C(m, k+1) = C(m, k) (m - k) / (k + 1).
  void IncK() {
    if (m_ >= k_) Scale(m_ - k_, k_ + 1);
    ++k_;
  }

 private:
  void Scale(int64_t times, int64_t over) {
    if (times == 0) {
      value_ = 0;
      return;
    }
    if (times != over) {
      value_.Mult(times);
      value_.Divide(over);
    }
  }
  int64_t m_;
  int64_t k_;
  TInteger value_;
};

// ---- One co-lexicographic engine for the three combination families ----
//
// A combination c_1 < ... < c_R of 1..n, reversed and complemented
// (n + 1 - c_R, ..., n + 1 - c_1), runs through the co-lexicographic order
// exactly backwards while c runs through the lexicographic one: the first
// position where two lexicographic sequences differ becomes the last where
// their images differ, with the order turned. A multiset a_1 <= ... <= a_R of
// 1..n is the combination a_i + i - 1 of 1..n+R-1, in the same order. So
// every combination kind ranks and unranks as combinations in
// co-lexicographic order, where the place of a sequence is
// 1 + the sum of C(c_k - 1, k) and unranking is greedy from the last
// position.

struct ComboForm {
  int64_t values;  // the n of the combinations in co-lexicographic form
  bool reversed;   // whether the family's forward order is that order turned
};

ComboForm CoLexFormOf(Family family, int64_t r, int64_t n) {
  switch (family) {
    case Family::CoLexCombo: return {n, false};
    case Family::LexCombo: return {n, true};
    default: return {n + r - 1, true};  // multisets
  }
}

ComboForm ToCoLexForm(Family family, const int64_t* s, int64_t r, int64_t n, int64_t* c) {
  const ComboForm form = CoLexFormOf(family, r, n);
  for (int64_t k = 1; k <= r; ++k) {
    if (family == Family::CoLexCombo) {
      c[k] = s[k];
    } else {
      const int64_t i = r + 1 - k;
      const int64_t value = family == Family::RepCombo ? s[i] + i - 1 : s[i];
      c[k] = form.values + 1 - value;
    }
  }
  return form;
}

void FromCoLexForm(Family family, const int64_t* c, int64_t r, int64_t n, int64_t* s) {
  const int64_t values = CoLexFormOf(family, r, n).values;
  for (int64_t i = 1; i <= r; ++i) {
    if (family == Family::CoLexCombo) {
      s[i] = c[i];
    } else {
      const int64_t value = values + 1 - c[r + 1 - i];
      s[i] = family == Family::RepCombo ? value - (i - 1) : value;
    }
  }
}

// log10 of a positive value, from its three leading limbs.
long double Log10Of(const TInteger& x) {
  const long double base = x.GetBase() > 0 ? x.GetBase() : 100000;
  const size_t size = x.fDigits.size();
  const size_t lead = std::min<size_t>(size, 3);
  long double top = 0;
  for (size_t i = size; i-- > size - lead;) top = top * base + static_cast<long double>(x.fDigits[i]);
  return std::log10(top) + static_cast<long double>(size - lead) * std::log10(base);
}

long double Log10Binomial(int64_t m, int64_t k) {
  return (std::lgamma(static_cast<long double>(m) + 1) -
          std::lgamma(static_cast<long double>(k) + 1) -
          std::lgamma(static_cast<long double>(m - k) + 1)) /
         kLn10;
}

// A walk of more steps than this costs more than computing the coefficient
// at its end afresh: that takes about one step's work per eight factors of
// the smaller of k and m - k, and a few steps more to start. (Measured at
// 300 of 600, where a fresh coefficient costs about 30 steps.)
int64_t JumpDistance(int64_t m, int64_t k) { return 64 + std::min(k, m - k) / 2; }

// The place of c[1..r] in co-lexicographic order: 1 + the sum of
// C(c_k - 1, k), the coefficients reached by one step up in k and steps up
// in m, or afresh across a long gap.
TInteger CoLexPlace(const int64_t* c, int64_t r) {
  TInteger L(1);
  PascalWalker w(c[1] - 1, 1);
  L.Add(w.Value());
  for (int64_t k = 2; k <= r; ++k) {
    const int64_t m = c[k] - 1;
    if (m - c[k - 1] > JumpDistance(m, k)) {
      w = PascalWalker(m, k);
    } else {
      w.IncK();
      while (w.M() < m) w.IncM();
    }
    L.Add(w.Value());
  }
  return L;
}

// c[1..r] of the combination of 1..n at co-lexicographic place x + 1: from
// the last position, the largest m whose C(m, k) is at most what is left of
// x, then c_k = m + 1. m only falls, by one step at a time; where it would
// fall far, a floating-point estimate of its end and a fresh coefficient
// there replace the steps, and exact steps from that point settle it. False
// only if the counts disagreed with the rank.
bool CoLexUnrank(TInteger x, int64_t r, int64_t n, int64_t* c) {
  PascalWalker w(n, r);
  for (int64_t k = r; k >= 1; --k) {
    // Most walks are a step or two: the estimate is only made once a walk
    // has gone on for as long as a jump would cost.
    const int64_t limit = JumpDistance(w.M(), k);
    for (int64_t steps = 0; w.Value().Compare(x) > 0; ++steps) {
      if (w.M() < k) return false;
      if (steps == limit && !x.IsZero()) {
        // The largest m' with C(m', k) <= x, in floating point, between
        // k - 1 (C = 0) and here (C > x).
        int64_t lo = k - 1;
        int64_t hi = w.M();
        const long double target = Log10Of(x) + 1e-9L;
        while (hi - lo > 1) {
          const int64_t mid = lo + (hi - lo) / 2;
          (mid >= k && Log10Binomial(mid, k) > target ? hi : lo) = mid;
        }
        if (w.M() - lo > limit) {
          const int64_t top = w.M();
          w = PascalWalker(lo, k);
          // The estimate may be a step low; the loop corrects a step high.
          while (w.M() < top) {
            w.IncM();
            if (w.Value().Compare(x) > 0) {
              w.DecM();
              break;
            }
          }
          continue;
        }
      }
      w.DecM();
    }
    c[k] = w.M() + 1;
    x.Subtract(w.Value());
    if (k > 1) w.DecK();
  }
  return x.IsZero();
}

// ---- Digits in a mixed base ----

// The digits of x (0 <= x < the product of the bases) in the mixed base
// bases[0] (most significant) ... bases[count-1] (least significant):
// x = (...(d0 * b1 + d1) * b2 + ...) * b(count-1) + d(count-1).
//
// Divide and conquer: x = high * W + low with W the product of the lower
// half's bases, so that every long division splits a value in two halves of
// about equal length; one division per digit would instead pass over the
// whole value once per digit. Once what is left fits in 64 bits the digits
// come out by machine division.
void MixedDigits(TInteger x, const int64_t* bases, int64_t count, int64_t* digits) {
  int64_t small = 0;
  if (x.ConvertToInt64(small)) {
    for (int64_t i = count; i-- > 0;) {
      digits[i] = small % bases[i];
      small /= bases[i];
    }
    return;
  }
  const int64_t mid = count / 2;
  const TInteger low = ProductOf(std::vector<int64_t>(bases + mid, bases + count));
  TInteger rem;
  x.DivideRem(low, rem);
  MixedDigits(std::move(x), bases, mid, digits);
  MixedDigits(std::move(rem), bases + mid, count - mid, digits + mid);
}

// The largest factor that TInteger::Mult takes in one pass over the limbs.
constexpr int64_t kMaxSmallFactor = 2147483647;

// The inverse: x = the number with those digits, by Horner's scheme, several
// digits per product.
TInteger FromMixedDigits(const int64_t* bases, const int64_t* digits, int64_t count) {
  TInteger x(0);
  for (int64_t i = 0; i < count;) {
    int64_t group = 1;
    int64_t value = 0;
    while (i < count && group <= kMaxSmallFactor / bases[i]) {
      group *= bases[i];
      value = value * bases[i] + digits[i];
      ++i;
    }
    if (group == 1) {  // a base too large to group
      group = bases[i];
      value = digits[i];
      ++i;
    }
    x.Mult(group);
    x.Add(value);
  }
  return x;
}

// The free values of a permutation being built or read, one bit each.
class FreeValues {
 public:
  explicit FreeValues(int64_t n) : words_(static_cast<size_t>(n / 64 + 1), ~uint64_t{0}) {
    // Values 1..n: clear bit 0 and everything above n.
    words_[0] &= ~uint64_t{1};
    const auto top = static_cast<size_t>(n / 64);
    const uint64_t keep = (n % 64 == 63) ? ~uint64_t{0} : (uint64_t{1} << (n % 64 + 1)) - 1;
    words_[top] &= keep;
  }
  // How many free values lie below v.
  int64_t Below(int64_t v) const {
    const auto w = static_cast<size_t>(v / 64);
    int64_t count = BitCount(words_[w] & ((uint64_t{1} << (v % 64)) - 1));
    for (size_t i = 0; i < w; ++i) count += BitCount(words_[i]);
    return count;
  }
  // The (q+1)-th smallest free value.
  int64_t Nth(int64_t q) const {
    for (size_t i = 0; i < words_.size(); ++i) {
      const int64_t here = BitCount(words_[i]);
      if (q < here) {
        uint64_t bits = words_[i];
        for (; q > 0; --q) bits &= bits - 1;
        return static_cast<int64_t>(i * 64) + __builtin_ctzll(bits);
      }
      q -= here;
    }
    return -1;
  }
  bool IsFree(int64_t v) const {
    return ((words_[static_cast<size_t>(v / 64)] >> (v % 64)) & 1U) != 0;
  }
  void Take(int64_t v) { words_[static_cast<size_t>(v / 64)] &= ~(uint64_t{1} << (v % 64)); }

 private:
  std::vector<uint64_t> words_;
};

// The state a combination unranker leaves when it cannot answer.
bool Fail(ByteArray& selected) {
  selected.fill(0);
  return false;
}

bool IsComboLike(Family f) { return f != Family::Permute && f != Family::RepPermute; }

}  // namespace

// ---- Free counting functions ----

TInteger GetRComboExact(int32_t RPick, int32_t Number) { return ExactRComboOf(RPick, Number); }
TInteger GetRepRComboExact(int32_t RPick, int32_t Number) {
  return ExactRepRComboOf(RPick, Number);
}
TInteger GetRPermuteExact(int32_t RPick, int32_t Number) { return ExactRPermuteOf(RPick, Number); }
TInteger GetRepRPermuteExact(int32_t RPick, int32_t Number) {
  return ExactRepRPermuteOf(RPick, Number);
}
TInteger GetNumberSubsetsExact(uint16_t RPick, uint16_t Number, TCombotype ACtype) {
  if (!IsKnown(ACtype)) return TInteger(0);
  return ExactCountOf(Traits(ACtype).family, RPick, Number);
}

// ---- Methods ----

TInteger TComboSet::GetCountExact() const {
  if (R == 0 || !IsKnown(Ctype)) return TInteger(0);
  return ExactCountOf(Traits(Ctype).family, R, N);
}

TInteger TComboSet::RankRExact() const {
  if (R == 0 || !IsKnown(Ctype)) return TInteger(0);
  const Family family = Traits(Ctype).family;
  const bool down = Traits(Ctype).down;
  const int64_t r = R;
  const int64_t n = N;
  const int64_t* s = Selected.data();
  // The validity test of IsValidRSequence, without rebuilding the flags.
  for (int64_t i = 1; i <= r; ++i) {
    if (s[i] < 1 || s[i] > n) return TInteger(0);
  }
  for (int64_t i = 2; i <= r; ++i) {
    if ((family == Family::LexCombo || family == Family::CoLexCombo) && s[i - 1] >= s[i]) {
      return TInteger(0);
    }
    if (family == Family::RepCombo && s[i - 1] > s[i]) return TInteger(0);
  }

  if (IsComboLike(family)) {
    std::array<int64_t, 602> c{};
    const ComboForm form = ToCoLexForm(family, s, r, n, c.data());
    TInteger place = CoLexPlace(c.data(), r);
    // The co-lexicographic place counts the other way round for the
    // lexicographic families.
    if (form.reversed == down) return place;
    TInteger rank = ExactRComboOf(r, form.values);
    rank.Add(1);
    rank.Subtract(place);
    return rank;
  }

  std::array<int64_t, 602> bases;
  std::array<int64_t, 602> digits{};
  if (family == Family::Permute) {
    // The digit of position i counts the free values below its value, in
    // base N - i + 1.
    FreeValues free(n);
    for (int64_t i = 1; i <= r; ++i) {
      if (!free.IsFree(s[i])) return TInteger(0);  // a value repeated
      digits[static_cast<size_t>(i - 1)] = free.Below(s[i]);
      bases[static_cast<size_t>(i - 1)] = n - i + 1;
      free.Take(s[i]);
    }
  } else {
    bases.fill(n);
    for (int64_t i = 1; i <= r; ++i) digits[static_cast<size_t>(i - 1)] = s[i] - 1;
  }
  TInteger L = FromMixedDigits(bases.data(), digits.data(), r);
  L.Add(1);
  if (!down) return L;
  TInteger rank = ExactCountOf(family, r, n);
  rank.Add(1);
  rank.Subtract(L);
  return rank;
}

bool TComboSet::UnRankRExact(const TInteger& Rank) {
  if (!IsKnown(Ctype)) return false;
  const Family family = Traits(Ctype).family;
  const bool down = Traits(Ctype).down;
  const int64_t r = R;
  const int64_t n = N;
  bool valid = R != 0 && Rank.Compare(1) >= 0;
  TInteger count;
  if (valid) {
    count = ExactCountOf(family, r, n);
    valid = Rank.Compare(count) <= 0;
  }
  if (!valid) {
    // As UnRankR: the combination methods clear Selected, the permutation
    // methods change nothing.
    if (IsComboLike(family)) Selected.fill(0);
    return false;
  }

  // The sequence is worked out in values[1..r] and only then written into
  // the object: everything that can throw (no memory, or a pending-messages
  // hook that throws) comes before the object changes.
  std::array<int64_t, 602> values{};
  if (IsComboLike(family)) {
    const ComboForm form = CoLexFormOf(family, r, n);
    // The place in co-lexicographic order of the transformed sequence (see
    // ToCoLexForm), less one.
    TInteger x;
    if (form.reversed == down) {
      x = Rank;
      x.Subtract(1);
    } else {
      x = std::move(count);
      x.Subtract(Rank);
    }
    std::array<int64_t, 602> c{};
    if (!CoLexUnrank(std::move(x), r, form.values, c.data())) return Fail(Selected);
    FromCoLexForm(family, c.data(), r, n, values.data());
    Selected = values;
    return true;
  }

  // L - 1, the place in the forward order less one.
  TInteger x;
  if (down) {
    x = std::move(count);
    x.Subtract(Rank);
  } else {
    x = Rank;
    x.Subtract(1);
  }
  std::array<int64_t, 602> bases;
  std::array<int64_t, 602> digits{};
  if (family == Family::Permute) {
    for (int64_t i = 1; i <= r; ++i) bases[static_cast<size_t>(i - 1)] = n - i + 1;
    MixedDigits(std::move(x), bases.data(), r, digits.data());
    // Each digit picks among the values still free.
    FreeValues free(n);
    for (int64_t i = 1; i <= r; ++i) {
      const int64_t v = free.Nth(digits[static_cast<size_t>(i - 1)]);
      if (v < 1) return false;  // digits below their bases always find one
      free.Take(v);
      values[static_cast<size_t>(i)] = v;
    }
  } else {
    bases.fill(n);
    MixedDigits(std::move(x), bases.data(), r, digits.data());
    for (int64_t i = 1; i <= r; ++i) values[static_cast<size_t>(i)] = digits[static_cast<size_t>(i - 1)] + 1;
  }
  Selected = values;
  ClearFlags();
  if (family == Family::Permute) {
    for (int64_t i = 1; i <= r; ++i) Loops[static_cast<size_t>(values[static_cast<size_t>(i)])] = 1;
  }
  return true;
}

bool TComboSet::RandomRExact() {
  TInteger count = GetCountExact();
  if (count.IsZero()) {
    RandomRankExact = 0;
    return false;
  }
  // Uniform on 0..count-1 by rejection: B random bits, 30 at a time from
  // the top of the generator's state, kept when below the count. 2^B is
  // less than twice the count, so each try is kept with probability > 1/2.
  TInteger top = count;
  top.Subtract(1);
  const int32_t bits = top.BitCount();
  TInteger x;
  for (;;) {
    x = 0;
    int32_t left = bits;
    while (left > 0) {
      const int32_t take = left % 30 == 0 ? 30 : left % 30;
      x.Mult(int64_t{1} << take);
      x.Add(RandomInt64(uint64_t{1} << take));
      left -= take;
    }
    if (x.Compare(count) < 0) break;
  }
  x.Add(1);
  // Unranked first and moved into place after (a move cannot fail), so
  // that a draw that throws leaves RandomRankExact and Selected as they were.
  const bool placed = UnRankRExact(x);
  RandomRankExact = std::move(x);
  return placed;
}

}  // namespace vorlane
