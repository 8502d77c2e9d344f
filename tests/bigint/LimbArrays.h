// Limb arrays in any base for the tests of the product engines: operands
// of chosen shapes, their values in GMP, and a product checked against it.
#pragma once

#include "BigIntTestSupport.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vorlane::testing {

using bigint_detail::TransformMulLimbs;
using bigint_detail::TransformSquareLimbs;

// base^limbs.
inline mpz_class Power(int64_t base, size_t limbs) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), static_cast<unsigned long>(base), limbs);
  return p;
}

// Limbs per coefficient of the wide kernels in a base: the largest g with
// B^g <= 10^15, counted in GMP (independently of the unit's own count).
inline size_t CoefficientGroup(int64_t base) {
  size_t g = 0;
  for (mpz_class p = base; p <= mpz_class("1000000000000000"); p *= base) ++g;
  return g;
}

// Limbs of |v| in base 10^digits, lowest first, at least one, through
// GMP's decimal text.
inline std::vector<int64_t> ToLimbs(const mpz_class& v, int digits) {
  const std::string s = mpz_class(abs(v)).get_str();
  std::vector<int64_t> limbs;
  for (size_t end = s.size(); end > 0;) {
    const size_t begin = end > static_cast<size_t>(digits) ? end - static_cast<size_t>(digits) : 0;
    limbs.push_back(std::stoll(s.substr(begin, end - begin)));
    end = begin;
  }
  return limbs;
}

inline int DigitsOf(int64_t base) {
  int d = 0;
  for (int64_t b = base; b > 1; b /= 10) ++d;
  return d;
}

// The value of limbs[lo .. hi) by halves, so that long arrays convert in
// GMP's fast products rather than through decimal text.
inline mpz_class FromLimbs(const std::vector<int64_t>& limbs, int64_t base, size_t lo, size_t hi) {
  if (hi - lo <= 16) {
    mpz_class v = 0;
    for (size_t i = hi; i-- > lo;) v = v * static_cast<unsigned long>(base) + static_cast<unsigned long>(limbs[i]);
    return v;
  }
  const size_t mid = lo + (hi - lo) / 2;
  mpz_class scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), static_cast<unsigned long>(base), mid - lo);
  return FromLimbs(limbs, base, lo, mid) + FromLimbs(limbs, base, mid, hi) * scale;
}

inline mpz_class FromLimbs(const std::vector<int64_t>& limbs, int64_t base) {
  return FromLimbs(limbs, base, 0, limbs.size());
}

enum class Fill { kRandom, kAllTop, kZeroRun };

// n limbs below base, of the given kind; the top limb is nonzero.
inline std::vector<int64_t> MakeLimbs(size_t n, int64_t base, Fill fill, std::mt19937_64& rng) {
  std::vector<int64_t> v(n, 0);
  switch (fill) {
    case Fill::kRandom:
      for (auto& l : v) l = static_cast<int64_t>(rng() % static_cast<uint64_t>(base));
      break;
    case Fill::kAllTop:  // every limb base - 1: the largest column sums and carries
      std::fill(v.begin(), v.end(), base - 1);
      break;
    case Fill::kZeroRun:  // one nonzero limb at each end, zeros between
      v.front() = base - 1;
      break;
  }
  v.back() = std::max<int64_t>(v.back(), 1);
  return v;
}

inline ::testing::AssertionResult ProductMatches(const std::vector<int64_t>& a,
                                          const std::vector<int64_t>& b, int64_t base,
                                          const mpz_class& expected) {
  std::vector<int64_t> r(a.size() + b.size(), -7);
  if (&a == &b) {
    TransformSquareLimbs(a.data(), a.size(), r.data(), base);
  } else {
    TransformMulLimbs(a.data(), a.size(), b.data(), b.size(), r.data(), base);
  }
  for (int64_t limb : r)
    if (limb < 0 || limb >= base) return ::testing::AssertionFailure() << "limb " << limb;
  if (FromLimbs(r, base) != expected)
    return ::testing::AssertionFailure() << "product differs";
  return ::testing::AssertionSuccess();
}

}  // namespace vorlane::testing
