// Modular powers with a sliding window: Montgomery for odd moduli, the
// odd part and the power of two joined by the Chinese remainder theorem for
// even ones; and one strong-probable-prime round.
#include "binary/WordOps.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace vorlane::bigint_detail {

namespace {

// x mod 2^bits, in place.
void TruncateBits(TWords& x, size_t bits) {
  const size_t words = (bits + 63) / 64;
  if (x.size() > words) x.resize(words);
  if (x.size() == words && bits % 64 != 0) x.back() &= (uint64_t{1} << (bits % 64)) - 1;
  Normalise(x);
}

// (a * b) mod 2^bits.
TWords MulLowBits(const TWords& a, const TWords& b, size_t bits) {
  const size_t words = (bits + 63) / 64;
  const size_t na = std::min(a.size(), words), nb = std::min(b.size(), words);
  if (na == 0 || nb == 0) return {};
  TWords r(na + nb);
  if (na >= nb)
    MulWords(a.data(), na, b.data(), nb, r.data());
  else
    MulWords(b.data(), nb, a.data(), na, r.data());
  TruncateBits(r, bits);
  return r;
}

// The inverse of the odd n modulo 2^bits, by Newton's iteration y := y (2 - n y),
// which doubles the number of correct low bits each time.
TWords InverseModPowerOfTwo(const TWords& n, size_t bits) {
  uint64_t y0 = n[0];  // correct to 3 bits, since n^2 = 1 mod 8
  for (int i = 0; i < 5; ++i) y0 *= 2 - n[0] * y0;
  TWords y{y0};
  for (size_t good = 64; good < bits;) {
    good = std::min(2 * good, bits);
    TWords t = MulLowBits(n, y, good);  // n y = 1 mod 2^(good/2)
    // 2 - t mod 2^good, as ~t + 3 (the two's complement of t, plus 2).
    const size_t words = (good + 63) / 64;
    t.resize(words, 0);
    uint64_t carry = 3;
    for (size_t i = 0; i < words; ++i) {
      const u128 v = static_cast<u128>(~t[i]) + carry;
      t[i] = Lo(v);
      carry = Hi(v);
    }
    TruncateBits(t, good);
    y = MulLowBits(y, t, good);
  }
  TruncateBits(y, bits);
  return y;
}

// base^exp mod 2^bits for exp >= 1.
TWords PowModPowerOfTwo(const TWords& base, const TWords& exp, size_t bits) {
  TWords b = base;
  TruncateBits(b, bits);
  if (b.empty()) return b;
  TWords e = exp;
  if ((b[0] & 1) == 0) {
    // An even base to a power of at least bits has that many factors 2.
    if (BitLength(e) > 64 || e[0] >= bits) return {};
  } else {
    // The odd residues modulo 2^bits form a group of exponent 2^(bits-2)
    // (2 for bits = 2, 1 for bits = 1), so only those low exponent bits count.
    TruncateBits(e, bits >= 3 ? bits - 2 : bits - 1);
    if (e.empty()) return TWords{1};
  }
  const size_t k = WindowBits(BitLength(e));
  std::vector<TWords> table(size_t{1} << (k - 1));
  table[0] = b;
  if (table.size() > 1) {
    const TWords sq = MulLowBits(b, b, bits);
    for (size_t i = 1; i < table.size(); ++i) table[i] = MulLowBits(table[i - 1], sq, bits);
  }
  TWords acc;
  SlidingWindow(
      e.data(), e.size(), k, table.data(), acc, [&](TWords& x) { x = MulLowBits(x, x, bits); },
      [&](TWords& x, const TWords& y) { x = MulLowBits(x, y, bits); });
  return acc;
}

// base^exp mod m for an even m = n 2^k (n odd): the power modulo n (in
// Montgomery form) and modulo 2^k (on the low words only), joined by the
// Chinese remainder theorem as x1 + n ((x2 - x1) / n mod 2^k), below m.
TWords PowModEven(const TWords& base, const TWords& exp, const TWords& m) {
  size_t k = 0;
  while (m[k / 64] == 0) k += 64;
  k += static_cast<size_t>(std::countr_zero(m[k / 64]));
  TWords n((m.size() * 64 - k + 63) / 64, 0);
  const size_t ws = k / 64, bs = k % 64;
  for (size_t i = 0; i < n.size(); ++i) {
    const uint64_t lo = ws + i < m.size() ? m[ws + i] : 0;
    const uint64_t hi = ws + i + 1 < m.size() ? m[ws + i + 1] : 0;
    n[i] = bs == 0 ? lo : (lo >> bs) | (hi << (64 - bs));
  }
  Normalise(n);
  const TWords x2 = PowModPowerOfTwo(base, exp, k);
  if (n.size() == 1 && n[0] == 1) return x2;
  const TWords x1 = PowModWords(base, exp, n);
  // t = (x2 - x1) * n^-1 mod 2^k
  TWords x1low = x1;
  TruncateBits(x1low, k);
  const size_t words = (k + 63) / 64;
  TWords d(words, 0);
  uint64_t borrow = 0;
  for (size_t i = 0; i < words; ++i) {
    const uint64_t a = i < x2.size() ? x2[i] : 0, b = i < x1low.size() ? x1low[i] : 0;
    d[i] = a - b - borrow;
    borrow = (a < b || (a == b && borrow)) ? 1 : 0;
  }
  TruncateBits(d, k);
  const TWords t = MulLowBits(d, InverseModPowerOfTwo(n, k), k);
  TWords x(n.size() + t.size() + 1, 0);
  if (!t.empty()) MulWords(n.data(), n.size(), t.data(), t.size(), x.data());
  uint64_t carry = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const u128 v = static_cast<u128>(x[i]) + (i < x1.size() ? x1[i] : 0) + carry;
    x[i] = Lo(v);
    carry = Hi(v);
  }
  Normalise(x);
  return x;
}

}  // namespace

TWords PowModWords(const TWords& base, const TWords& exp, const TWords& m) {
  const size_t k = WindowBits(BitLength(exp));
  const size_t tableSize = size_t{1} << (k - 1);
  std::vector<TWords> table(tableSize);
  TWords acc;
  if ((m[0] & 1) != 0) {
    const Montgomery mont(m);
    const size_t n = mont.Size();
    table[0].assign(n, 0);
    mont.To(base, table[0].data());
    if (tableSize > 1) {
      TWords sq(n);
      mont.Sqr(table[0].data(), sq.data());
      for (size_t i = 1; i < tableSize; ++i) {
        table[i].assign(n, 0);
        mont.Mul(table[i - 1].data(), sq.data(), table[i].data());
      }
    }
    SlidingWindow(
        exp.data(), exp.size(), k, table.data(), acc,
        [&](TWords& x) { mont.Sqr(x.data(), x.data()); },
        [&](TWords& x, const TWords& y) { mont.Mul(x.data(), y.data(), x.data()); });
    return mont.From(acc.data());
  }
  return PowModEven(base, exp, m);
}

bool StrongProbablePrimeRound(const Montgomery& mont, const TWords& d, size_t s, uint64_t a) {
  const size_t n = mont.Size();
  const TWords& m = mont.Modulus();
  // 1 and n - 1 in Montgomery form: R mod n and n - (R mod n).
  const uint64_t* one = mont.One();
  TWords minusOne(n);
  SubN(minusOne.data(), m.data(), one, n);
  const size_t k = WindowBits(BitLength(d));
  const size_t tableSize = size_t{1} << (k - 1);
  std::vector<TWords> table(tableSize);
  table[0].assign(n, 0);
  mont.To(TWords{a}, table[0].data());
  if (tableSize > 1) {
    TWords sq(n);
    mont.Sqr(table[0].data(), sq.data());
    for (size_t i = 1; i < tableSize; ++i) {
      table[i].assign(n, 0);
      mont.Mul(table[i - 1].data(), sq.data(), table[i].data());
    }
  }
  TWords x;
  SlidingWindow(
      d.data(), d.size(), k, table.data(), x, [&](TWords& v) { mont.Sqr(v.data(), v.data()); },
      [&](TWords& v, const TWords& w) { mont.Mul(v.data(), w.data(), v.data()); });
  auto equals = [n](const TWords& v, const uint64_t* w) { return std::equal(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n), w); };
  if (equals(x, one) || equals(x, minusOne.data())) return true;
  // a^(d 2^r) for r = 1 .. s-1 must reach n - 1; reaching 1 first means a
  // square root of 1 other than +-1, and not reaching either fails too.
  for (size_t r = 1; r < s; ++r) {
    mont.Sqr(x.data(), x.data());
    if (equals(x, minusOne.data())) return true;
    if (equals(x, one)) return false;
  }
  return false;
}

}  // namespace vorlane::bigint_detail
