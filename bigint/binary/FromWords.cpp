// Binary words into decimal limbs: short divisions by the largest power of
// the base in a word for short values, splits at powers of 2^64 joined by
// the product engine for long ones (on 15-digit digits for base 10^5).
#include "binary/WordOps.h"
#include "limbs/LimbOps.h"
#include "tuning/Thresholds.h"

#include <deque>
#include <utility>

namespace vorlane::bigint_detail {

namespace {

// Up to Tuning().fromWordsLeafWords words a value is written out by repeated
// short divisions by the largest power of the base in a word (quadratic in
// the length); above it the words are split at a power of 2^64 and the
// halves, converted apart, are joined by one decimal product.

// 2^(64 * 2^level) in limbs is kept per base and thread up to this level
// (2^17 words, about 2.5 million digits): the kept squares then take at
// most about twice the limbs of that power. Longer values square their
// top power again on each call rather than hold it for the thread's life.
constexpr size_t kMaxKeptLevel = 17;

// The limbs of one remainder below base^group, lowest first; the base is a
// constant here so that each division is a multiplication.
template <uint64_t B>
void SplitRemainder(uint64_t rem, size_t group, int64_t* out) {
  for (size_t j = 0; j < group; ++j) {
    out[j] = static_cast<int64_t>(rem % B);
    rem /= B;
  }
}

void SplitRemainder(uint64_t rem, uint64_t base, size_t group, int64_t* out) {
  switch (base) {
    case 10: return SplitRemainder<10>(rem, group, out);
    case 100: return SplitRemainder<100>(rem, group, out);
    case 1000: return SplitRemainder<1000>(rem, group, out);
    case 10000: return SplitRemainder<10000>(rem, group, out);
    case 100000: return SplitRemainder<100000>(rem, group, out);
    case 1000000: return SplitRemainder<1000000>(rem, group, out);
    default:
      for (size_t j = 0; j < group; ++j) {
        out[j] = static_cast<int64_t>(rem % base);
        rem /= base;
      }
  }
}

// |w[0..n)| in limbs by short divisions: lowest first, no zero limb on top
// (empty for zero). Each sweep over the words divides by power four times
// over: the four quotient chains run side by side one word apart in their
// dependencies, so the divisions overlap instead of each waiting for the
// remainder of the one before.
void ShortWordsToLimbs(const uint64_t* words, size_t n, int64_t base, uint64_t power, size_t group,
                       TDigits& out) {
  out.clear();
  while (n > 0 && words[n - 1] == 0) --n;
  if (n == 0) return;
  thread_local TWords w;
  w.assign(words, words + n);
  const WordDivider div(power);
  const auto b = static_cast<uint64_t>(base);
  // 64 n bits need at most 64 n / log2(power) + 1 remainders of group limbs;
  // power > 2^49, and a sweep may emit up to three zero remainders past the top.
  out.resize(((64 * n) / 49 + 5) * group);
  size_t len = 0;
  while (n > 0) {
    uint64_t r0 = 0, r1 = 0, r2 = 0, r3 = 0;
    for (size_t i = n; i-- > 0;) {
      const uint64_t q0 = div.Div(r0, w[i], r0);
      const uint64_t q1 = div.Div(r1, q0, r1);
      const uint64_t q2 = div.Div(r2, q1, r2);
      w[i] = div.Div(r3, q2, r3);
    }
    SplitRemainder(r0, b, group, out.data() + len);
    SplitRemainder(r1, b, group, out.data() + len + group);
    SplitRemainder(r2, b, group, out.data() + len + 2 * group);
    SplitRemainder(r3, b, group, out.data() + len + 3 * group);
    len += 4 * group;
    while (n > 0 && w[n - 1] == 0) --n;
  }
  out.resize(len);
  while (!out.empty() && out.back() == 0) out.pop_back();
}

void TrimLimbs(TDigits& d) {
  while (!d.empty() && d.back() == 0) d.pop_back();
}

// 2^(64 * 2^level) in limbs of base. Kept levels live in a per-thread list
// whose entries never move (a deque), so a returned reference stays valid
// while deeper levels are added; a level above the kept ones is built into
// \p spare and returned from there.
const TDigits& WordPower(int64_t base, size_t level, TDigits& spare) {
  thread_local std::deque<std::pair<int64_t, std::deque<TDigits>>> cache;
  auto& powers = PowersFor(cache, base);
  if (powers.empty()) {
    uint64_t p = 0;
    size_t g = 0;
    LimbGroup(base, p, g);
    const uint64_t twoTo64[] = {0, 1};
    TDigits first;
    ShortWordsToLimbs(twoTo64, 2, base, p, g, first);
    powers.push_back(std::move(first));
  }
  auto square = [base](const TDigits& x, TDigits& sq) {
    sq.assign(2 * x.size(), 0);
    SquareLimbs(x.data(), x.size(), sq.data(), base);
    TrimLimbs(sq);
  };
  while (powers.size() <= std::min(level, kMaxKeptLevel)) {
    TDigits sq;
    square(powers.back(), sq);
    powers.push_back(std::move(sq));
  }
  if (level <= kMaxKeptLevel) return powers[level];
  TDigits next;
  spare = powers[kMaxKeptLevel];
  for (size_t l = kMaxKeptLevel; l < level; ++l) {
    square(spare, next);
    spare.swap(next);
  }
  return spare;
}

// Up to Tuning().fromWordsDigitsUpToWords words, values in base 10^5 are
// converted into digits of 10^15 (three limbs each) and split into limbs
// once at the end: the joins then multiply those digits directly with the
// vector column sums, where the decimal product would pack limbs into
// digits and unpack them again at every level.
constexpr uint64_t kDigitRadix = 1000000000000000;  // 10^15 = (10^5)^3

void TrimDigits(TDigits& d) {
  while (!d.empty() && d.back() == 0) d.pop_back();
}

// |w[0..n)| in digits of 10^15, lowest first, no zero digit on top.
bool WordsToDigitsRec(const uint64_t* w, size_t n, TDigits& out) {
  while (n > 0 && w[n - 1] == 0) --n;
  if (n <= Tuning().fromWordsLeafWords) {
    ShortWordsToLimbs(w, n, static_cast<int64_t>(kDigitRadix), kDigitRadix, 1, out);
    return true;
  }
  size_t level = 0;
  while ((size_t{2} << level) < n) ++level;
  const size_t k = size_t{1} << level;
  TDigits lo, hi;
  if (!WordsToDigitsRec(w, k, lo) || !WordsToDigitsRec(w + k, n - k, hi)) return false;
  if (hi.empty()) {
    out = std::move(lo);
    return true;
  }
  // 2^(64k) in digits, made once per thread and level from the cache of
  // limbs in base 10^5, three limbs a digit (k is below the words converted so).
  thread_local std::vector<TDigits> powers;
  if (powers.size() <= level) powers.resize(level + 1);
  TDigits& p = powers[level];
  if (p.empty()) {
    TDigits spare;
    const TDigits& limbs = WordPower(100000, level, spare);
    p.assign((limbs.size() + 2) / 3, 0);
    for (size_t i = 0; i < limbs.size(); ++i) {
      const int64_t scale = i % 3 == 0 ? 1 : (i % 3 == 1 ? 100000 : 10000000000);
      p[i / 3] += limbs[i] * scale;
    }
  }
  out.assign(hi.size() + p.size(), 0);
  if (!MulDigitsWide(hi.data(), hi.size(), p.data(), p.size(), kDigitRadix, out.data())) return false;
  // lo < 2^(64k): the carry of the sum ends inside the product's digits.
  const auto radix = static_cast<int64_t>(kDigitRadix);
  const int64_t carry = AddLimbsInPlace(out.data(), lo.data(), lo.size(), radix);
  PropagateLimbs(out.data() + lo.size(), out.size() - lo.size(), carry, radix);
  TrimDigits(out);
  return true;
}

// |w[0..n)| in limbs, lowest first, no zero limb on top (empty for zero).
void WordsToLimbsRec(const uint64_t* w, size_t n, int64_t base, uint64_t power, size_t group,
                     TDigits& out) {
  while (n > 0 && w[n - 1] == 0) --n;
  if (n <= Tuning().fromWordsLeafWords) {
    ShortWordsToLimbs(w, n, base, power, group, out);
    return;
  }
  if (base == 100000 && n <= Tuning().fromWordsDigitsUpToWords && Kernels().fusedMultiplyAdd52) {
    thread_local TDigits digits;
    if (WordsToDigitsRec(w, n, digits)) {
      out.resize(3 * digits.size());
      for (size_t i = 0; i < digits.size(); ++i)
        SplitRemainder<100000>(static_cast<uint64_t>(digits[i]), 3, out.data() + 3 * i);
      TrimLimbs(out);
      return;
    }
  }
  // Split at the largest power of two below n words, so that the power of
  // 2^64 comes from the cache of repeated squares: w = hi * 2^(64k) + lo.
  size_t level = 0;
  while ((size_t{2} << level) < n) ++level;
  const size_t k = size_t{1} << level;
  TDigits lo, hi;
  WordsToLimbsRec(w, k, base, power, group, lo);
  WordsToLimbsRec(w + k, n - k, base, power, group, hi);
  if (hi.empty()) {
    out = std::move(lo);
    return;
  }
  TDigits spare;
  const TDigits& p = WordPower(base, level, spare);
  out.assign(hi.size() + p.size(), 0);
  MulLimbs(hi.data(), hi.size(), p.data(), p.size(), out.data(), base);
  // lo < 2^(64k), so the sum stays below (hi + 1) * 2^(64k) and its carry
  // ends inside the product's limbs.
  const int64_t carry = AddLimbsInPlace(out.data(), lo.data(), lo.size(), base);
  PropagateLimbs(out.data() + lo.size(), out.size() - lo.size(), carry, base);
  TrimLimbs(out);
}

}  // namespace

void WordsToLimbs(const uint64_t* words, size_t count, int64_t base, TDigits& out) {
  while (count > 0 && words[count - 1] == 0) --count;
  out.clear();
  if (count == 0) {
    out.push_back(0);
    return;
  }
  uint64_t power = 0;
  size_t group = 0;
  LimbGroup(base, power, group);
  WordsToLimbsRec(words, count, base, power, group, out);
  if (out.empty()) out.push_back(0);
}

TWords MagnitudeWords(const TInteger& v) {
  TWords w;
  if (v.Sign == 0 || v.fDigits.empty()) return w;
  LimbsToWords(v.fDigits.data(), v.fDigits.size(), EffectiveBase(v), w);
  return w;
}

void AssignWords(TInteger& v, const TWords& words, int32_t sign) {
  // The limbs are made apart and taken only once complete, so that running
  // out of memory on the way leaves v as it was rather than a sign over a
  // half-written array.
  TDigits limbs;
  const int32_t base = v.Base == 0 ? LimbBase : v.Base;
  WordsToLimbs(words.data(), words.size(), base, limbs);
  const bool zero = limbs.size() == 1 && limbs[0] == 0;
  v.Base = base;
  v.fDigits.swap(limbs);
  v.Sign = zero ? 0 : (sign < 0 ? -1 : 1);
}

}  // namespace vorlane::bigint_detail
