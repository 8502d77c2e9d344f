// Number theory of values of one or two machine words.
#include "numtheory/WordSized.h"

#include "binary/WordOps.h"
#include "limbs/Coefficients.h"

#include <bit>

namespace vorlane::bigint_detail::words {

bool Magnitude128(const TInteger& v, u128& m) {
  m = 0;
  if (v.fDigits.empty() || v.Sign == 0) return true;
  const auto base = static_cast<uint64_t>(EffectiveBase(v));
  const size_t n = v.fDigits.size();
  const int64_t* d = v.fDigits.data();
  // Up to 38 decimal digits always fit (10^38 < 2^128); one limb more is
  // checked as it goes in, and beyond that nothing fits.
  const size_t digits = base == 100000 ? 5 : DigitsOfBase(base);
  if (n * digits <= 38) {
    for (size_t i = n; i-- > 0;) m = m * base + static_cast<uint64_t>(d[i]);
    return true;
  }
  if (n * digits > 38 + digits) return false;
  for (size_t i = n; i-- > 0;) {
    if (__builtin_mul_overflow(m, static_cast<u128>(base), &m) ||
        __builtin_add_overflow(m, static_cast<u128>(static_cast<uint64_t>(d[i])), &m))
      return false;
  }
  return true;
}

void Assign128(TInteger& v, u128 m, int32_t sign) {
  Prepare(v);
  const auto base = static_cast<uint64_t>(v.Base);
  int64_t limbs[2 * kInt64Limbs];
  size_t n = 0;
  if ((m >> 64) != 0) {
    const WordDivider div = BaseWordDivider(base);
    const Divider byBase = BaseDivider(base);
    auto hi = static_cast<uint64_t>(m >> 64);
    auto lo = static_cast<uint64_t>(m);
    while (hi != 0) {
      // (hi lo) = q B + r: hi by the one-word divider, then the remainder
      // and lo by the two-word one.
      const uint64_t qh = byBase.Div(hi);
      uint64_t r = 0;
      lo = div.Div(hi - qh * base, lo, r);
      hi = qh;
      limbs[n++] = static_cast<int64_t>(r);
    }
    n += SplitMagnitude(lo, v.Base, limbs + n);
  } else {
    n = SplitMagnitude(static_cast<uint64_t>(m), v.Base, limbs);
  }
  while (n > 1 && limbs[n - 1] == 0) --n;
  SetLimbs(v, limbs, n);
  v.Sign = m == 0 ? 0 : sign;
}

uint64_t RemainderByWord(const TInteger& v, uint64_t d) {
  const auto base = static_cast<uint64_t>(EffectiveBase(v));
  const WordDivider div(d);
  uint64_t r = 0;
  for (size_t i = v.fDigits.size(); i-- > 0;) {
    // r B + limb < d 2^20 + 2^20, so its high word is below d.
    const u128 t = static_cast<u128>(r) * base + static_cast<uint64_t>(v.fDigits[i]);
    div.Div(static_cast<uint64_t>(t >> 64), static_cast<uint64_t>(t), r);
  }
  return r;
}

uint64_t Gcd64(uint64_t a, uint64_t b) {
  if (a == 0) return b;
  if (b == 0) return a;
  const int shift = std::countr_zero(a | b);
  a >>= std::countr_zero(a);
  do {
    b >>= std::countr_zero(b);
    if (a > b) std::swap(a, b);
    b -= a;
  } while (b != 0);
  return a << shift;
}

u128 Gcd128(u128 a, u128 b) {
  while (((a | b) >> 64) != 0) {
    if (b == 0) return a;  // a may need both words
    a %= b;
    std::swap(a, b);
  }
  return Gcd64(static_cast<uint64_t>(a), static_cast<uint64_t>(b));
}

uint64_t InvMod64(uint64_t a, uint64_t m) {
  // Extended Euclid on (m, a): r_i = t_i a mod m, with |t_i| <= m.
  __extension__ using i128 = __int128;
  uint64_t r0 = m, r1 = a;
  i128 t0 = 0, t1 = 1;
  while (r1 != 0) {
    const uint64_t q = r0 / r1;
    const uint64_t r2 = r0 - q * r1;
    const i128 t2 = t0 - static_cast<i128>(q) * t1;
    r0 = r1;
    r1 = r2;
    t0 = t1;
    t1 = t2;
  }
  if (r0 != 1) return 0;
  return static_cast<uint64_t>(t0 < 0 ? t0 + static_cast<i128>(m) : t0);
}

Montgomery64::Montgomery64(uint64_t m) : m_(m) {
  // Newton's iteration doubles the correct low bits of 1/m each step,
  // starting from m itself (right to 3 bits for any odd m).
  uint64_t x = m;
  for (int i = 0; i < 5; ++i) x *= 2 - m * x;
  inv_ = uint64_t{0} - x;
  one_ = (uint64_t{0} - m) % m;  // 2^64 mod m
  r2_ = static_cast<uint64_t>(static_cast<u128>(one_) * one_ % m);
}

uint64_t Montgomery64::To(uint64_t x) const { return Mul(x, r2_); }

namespace {

// The power x^e in Montgomery form, by a sliding window with the table of
// the odd powers of x.
uint64_t Window(const Montgomery64& mont, uint64_t x, const uint64_t* e, size_t ne) {
  size_t n = ne;
  while (n > 0 && e[n - 1] == 0) --n;
  const size_t k = WindowBits(n == 0 ? 0 : 64 * n - static_cast<size_t>(std::countl_zero(e[n - 1])));
  // Only the entries the window reads are written (a zeroed table would
  // cost a string store).
  uint64_t table[64];
  table[0] = x;
  if (k > 1) {
    const uint64_t sq = mont.Mul(x, x);
    for (size_t i = 1; i < (size_t{1} << (k - 1)); ++i) table[i] = mont.Mul(table[i - 1], sq);
  }
  uint64_t acc = mont.One();
  SlidingWindow(
      e, ne, k, table, acc, [&mont](uint64_t& v) { v = mont.Mul(v, v); },
      [&mont](uint64_t& v, uint64_t w) { v = mont.Mul(v, w); });
  return acc;
}

}  // namespace

uint64_t PowMod64(uint64_t b, const uint64_t* e, size_t ne, uint64_t m) {
  const Montgomery64 mont(m);
  return mont.From(Window(mont, mont.To(b), e, ne));
}

bool StrongRound64(const Montgomery64& mont, uint64_t d, int s, uint64_t a) {
  const uint64_t one = mont.One(), minusOne = mont.Modulus() - one;
  uint64_t x = Window(mont, mont.To(a % mont.Modulus()), &d, 1);
  if (x == one || x == minusOne) return true;
  // a^(d 2^r) for r = 1 .. s-1 must reach n - 1; reaching 1 first means a
  // square root of 1 other than +-1.
  for (int r = 1; r < s; ++r) {
    x = mont.Mul(x, x);
    if (x == minusOne) return true;
    if (x == one) return false;
  }
  return false;
}

}  // namespace vorlane::bigint_detail::words
