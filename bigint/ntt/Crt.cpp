// Chinese remaindering of the transform's three residues into base-C
// digits, carried into the product.
#include "ntt/Ntt.h"

#include <algorithm>
#include <bit>

namespace vorlane::bigint_detail::ntt {

namespace {

// A value of up to 192 bits.
struct Wide {
  uint64_t w0 = 0, w1 = 0, w2 = 0;
};

inline void AddTo(Wide& x, u128 v) {
  const u128 lo = static_cast<u128>(x.w0) + static_cast<uint64_t>(v);
  x.w0 = static_cast<uint64_t>(lo);
  const u128 mid = static_cast<u128>(x.w1) + static_cast<uint64_t>(v >> 64) + (lo >> 64);
  x.w1 = static_cast<uint64_t>(mid);
  x.w2 += static_cast<uint64_t>(mid >> 64);
}

}  // namespace

uint64_t InverseMont(uint64_t x, const Field& f) {
  // x^(p-2), x given reduced and in normal form; the result in Montgomery form.
  return PowMont(ToMont(x % f.p, f), f.p - 2, f);
}

const Crt& TheCrt() {
  static const Crt crt = [] {
    Crt c;
    for (int k = 0; k < 3; ++k) c.f[k] = TheCache().fields[k];
    c.inv12 = InverseMont(kPrimes[0], c.f[1]);
    c.inv13 = InverseMont(kPrimes[0], c.f[2]);
    c.inv23 = InverseMont(kPrimes[1], c.f[2]);
    // Mul by 1 takes a value out of Montgomery form.
    c.s12 = ShoupConstant(Mul(c.inv12, 1, c.f[1]), c.f[1].p);
    c.s13 = ShoupConstant(Mul(c.inv13, 1, c.f[2]), c.f[2].p);
    c.s23 = ShoupConstant(Mul(c.inv23, 1, c.f[2]), c.f[2].p);
    c.p12 = static_cast<u128>(kPrimes[0]) * kPrimes[1];
    return c;
  }();
  return crt;
}

// Garner's mixed-radix digits of the coefficient with residues r0, r1, r2
// (each below 2p): the coefficient is r0 + p0 v1 + p0 p1 t, with every
// digit below its prime. Written back over the residues.
void GarnerPortable(uint64_t* const res[3], size_t len, const Crt& c) {
  const uint64_t p0 = c.f[0].p, p1 = c.f[1].p, p2 = c.f[2].p;
  for (size_t i = 0; i < len; ++i) {
    const uint64_t r0 = Reduce2p(res[0][i], p0);
    const uint64_t r1 = Reduce2p(res[1][i], p1);
    const uint64_t r2 = Reduce2p(res[2][i], p2);
    // v1 = (r1 - r0) / p0 mod p1; r0 < p0 < 2 p1.
    const uint64_t v1 = Reduce2p(c.s12.Mul(r1 - Reduce2p(r0, p1) + p1, p1), p1);
    // t = ((r2 - r0) / p0 - v1) / p1 mod p2, each difference taken with p2
    // added (or 2 p2 where the first term is below 2 p2).
    const uint64_t u = c.s13.Mul(r2 - Reduce2p(r0, p2) + p2, p2);
    const uint64_t t = Reduce2p(c.s23.Mul(u - Reduce2p(v1, p2) + p2, p2), p2);
    res[0][i] = r0;
    res[1][i] = v1;
    res[2][i] = t;
  }
}

namespace {

// r0 + p0 v1 + p0 p1 t, below p0 p1 p2 < 2^150.
inline Wide Compose(uint64_t r0, uint64_t v1, uint64_t t, const Crt& c) {
  Wide x;
  const u128 lo = static_cast<u128>(static_cast<uint64_t>(c.p12)) * t;
  const u128 hi = static_cast<u128>(static_cast<uint64_t>(c.p12 >> 64)) * t;
  x.w0 = static_cast<uint64_t>(lo);
  const u128 mid = (lo >> 64) + static_cast<uint64_t>(hi);
  x.w1 = static_cast<uint64_t>(mid);
  x.w2 = static_cast<uint64_t>(hi >> 64) + static_cast<uint64_t>(mid >> 64);
  AddTo(x, static_cast<u128>(kPrimes[0]) * v1 + r0);
  return x;
}

// Division by C = 2^s, 0 < s < 64, with WordDivider's contract: the word
// products' transform carries in a power of two, where a shift and a mask
// take the place of the reciprocal's two products and corrections.
struct PowerOfTwoDivider {
  int s;
  uint64_t mask;
  explicit PowerOfTwoDivider(uint64_t c) : s(std::countr_zero(c)), mask(c - 1) {}
  /// (u1 u0) div C with u1 < C; the remainder in \p rem.
  uint64_t Div(uint64_t u1, uint64_t u0, uint64_t& rem) const {
    rem = u0 & mask;
    return (u1 << (64 - s)) | (u0 >> s);
  }
};

// x := x div C, returning x mod C; x below 2^192.
template <class Divider>
inline uint64_t DivModC(Wide& x, const Divider& dv) {
  uint64_t r2 = 0, r1 = 0, r0 = 0;
  x.w2 = dv.Div(0, x.w2, r2);
  x.w1 = dv.Div(r2, x.w1, r1);
  x.w0 = dv.Div(r1, x.w0, r0);
  return r0;
}

// acc[off ..] += the convolution held as Garner's digits res[k][0 .. len),
// carried in base C = dv's divisor. acc has room for every carry (the full
// product fits it).
template <class Divider>
void CarryConvolution(uint64_t* const res[3], size_t len, uint64_t* acc, size_t accLen, size_t off,
                      uint64_t C, const Divider& dv) {
  const Crt& c = TheCrt();
  // Each coefficient x < 2^150 is split apart as a C^2 + b C + c with
  // b, c < C and a below the 2^30 terms a coefficient sums (each below C^2):
  // those divisions wait on no carry, so they overlap from one coefficient
  // to the next. What is left serial is digit i = c_i + acc_i + b_(i-1) +
  // a_(i-2) + carry, below 4C + 2^31 < 2^64, with a carry of at most 3.
  // Blocks of coefficients keep the split parts in a small buffer.
  constexpr size_t kBlock = 1024;
  uint64_t sa[kBlock], sb[kBlock], sc[kBlock];
  uint64_t carry = 0, b1 = 0, a1 = 0, a2 = 0;  // b_(i-1), a_(i-1), a_(i-2)
  for (size_t start = 0; start < len; start += kBlock) {
    const size_t count = std::min(kBlock, len - start);
    for (size_t j = 0; j < count; ++j) {
      const size_t i = start + j;
      const Wide x = Compose(res[0][i], res[1][i], res[2][i], c);
      uint64_t r = 0;
      const uint64_t q1 = dv.Div(x.w2, x.w1, r);  // x.w2 < 2^22 < C
      const uint64_t q0 = dv.Div(r, x.w0, sc[j]);
      sa[j] = dv.Div(q1, q0, sb[j]);  // x div C < 2^101, so q1 < 2^37 < C
    }
    for (size_t j = 0; j < count; ++j) {
      const size_t i = start + j;
      uint64_t digit = sc[j] + acc[off + i] + carry + b1 + a2;
      carry = 0;
      while (digit >= C) {
        digit -= C;
        ++carry;
      }
      acc[off + i] = digit;
      a2 = a1;
      a1 = sa[j];
      b1 = sb[j];
    }
  }
  // What reaches past the convolution: carry + b_(len-1) + a_(len-2) at
  // digit len and a_(len-1) one higher.
  const u128 rest = static_cast<u128>(carry) + b1 + a2 + static_cast<u128>(a1) * C;
  Wide tail;
  tail.w0 = static_cast<uint64_t>(rest);
  tail.w1 = static_cast<uint64_t>(rest >> 64);
  for (size_t j = off + len; j < accLen && (tail.w0 | tail.w1 | tail.w2) != 0; ++j) {
    AddTo(tail, acc[j]);
    acc[j] = DivModC(tail, dv);
  }
}

}  // namespace

void AddConvolution(uint64_t* const res[3], size_t len, uint64_t* acc, size_t accLen, size_t off,
                    uint64_t C, GarnerDigits garner) {
  garner(res, len, TheCrt());
  if (std::has_single_bit(C) && C > 1)
    CarryConvolution(res, len, acc, accLen, off, C, PowerOfTwoDivider(C));
  else
    CarryConvolution(res, len, acc, accLen, off, C, WordDivider(C));
}


}  // namespace vorlane::bigint_detail::ntt
