// Lehmer's step: Euclid's steps on the leading 128 bits of a pair, kept
// while they are sure for the whole values, and the matrix applied to
// them.
#include "binary/WordOps.h"

#include <algorithm>
#include <bit>

namespace vorlane::bigint_detail {

namespace {

// (hi, lo) / d for hi < d: the quotient, with the remainder in r.
inline uint64_t DivideWide(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& r) {
#if VORLANE_X86_64
  uint64_t q = 0;
  __asm__("divq %[d]" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), [d] "rm"(d) : "cc");
  return q;
#else
  const u128 n = (static_cast<u128>(hi) << 64) | lo;
  r = static_cast<uint64_t>(n % d);
  return static_cast<uint64_t>(n / d);
#endif
}

// The 128 bits of w from bit `shift` up.
u128 Window(const TWords& w, size_t shift) {
  const size_t word = shift / 64, off = shift % 64;
  auto at = [&w](size_t i) { return i < w.size() ? w[i] : uint64_t{0}; };
  const uint64_t w0 = at(word), w1 = at(word + 1), w2 = at(word + 2);
  if (off == 0) return (static_cast<u128>(w1) << 64) | w0;
  const uint64_t lo = (w0 >> off) | (w1 << (64 - off));
  const uint64_t hi = (w1 >> off) | (w2 << (64 - off));
  return (static_cast<u128>(hi) << 64) | lo;
}

// For r0 >= r1 > 0: q = r0 / r1 and the remainder when the quotient is at
// most 3, else q = 4 (and the remainder without meaning). Three trial
// subtractions in a row, each kept by a conditional move when it does not
// borrow, so that the common small quotients cost no mispredicted branch.
inline u128 SmallQuotient(u128 r0, u128 r1, uint64_t& q) {
#if VORLANE_X86_64
  uint64_t dl = Lo(r0), dh = Hi(r0), tl = 0, th = 0, n = 1;
  const uint64_t l1 = Lo(r1), h1 = Hi(r1);
  __asm__(
      "sub %[l1], %[dl]\n\t"
      "sbb %[h1], %[dh]\n\t"
      "mov %[dl], %[tl]\n\t"
      "mov %[dh], %[th]\n\t"
      "sub %[l1], %[tl]\n\t"
      "sbb %[h1], %[th]\n\t"
      "cmovae %[tl], %[dl]\n\t"
      "cmovae %[th], %[dh]\n\t"
      "sbb $-1, %[n]\n\t"
      "mov %[dl], %[tl]\n\t"
      "mov %[dh], %[th]\n\t"
      "sub %[l1], %[tl]\n\t"
      "sbb %[h1], %[th]\n\t"
      "cmovae %[tl], %[dl]\n\t"
      "cmovae %[th], %[dh]\n\t"
      "sbb $-1, %[n]\n\t"
      "cmp %[l1], %[dl]\n\t"
      "mov %[dh], %[th]\n\t"
      "sbb %[h1], %[th]\n\t"
      "sbb $-1, %[n]\n\t"
      : [dl] "+&r"(dl), [dh] "+&r"(dh), [tl] "=&r"(tl), [th] "=&r"(th), [n] "+&r"(n)
      : [l1] "r"(l1), [h1] "r"(h1)
      : "cc");
  q = n;
  return (static_cast<u128>(dh) << 64) | dl;
#else
  u128 r = r0 - r1;
  q = 1;
  for (int i = 0; i < 3 && r >= r1; ++i) {
    ++q;
    if (q <= 3) r -= r1;
  }
  return r;
#endif
}

// q = r0 / r1 and rem = r0 mod r1 for 4 r1 <= r0 < 2^62 r1.
inline uint64_t LargeQuotient(u128 r0, u128 r1, u128& rem) {
  if (Hi(r1) == 0) {
    // r0 < 2^62 r1, so the quotient fits a word: one hardware division.
    uint64_t r = 0;
    const uint64_t q = DivideWide(Hi(r0), Lo(r0), Lo(r1), r);
    rem = r;
    return q;
  }
  // With s the bits of r1 above its top word, x = r0 >> s and y = r1 >> s
  // (y >= 2^63): r0 / r1 lies in (x / (y + 1), (x + 1) / y), at most
  // x / y^2 < 1/2 below x / y and never reaching the next integer above
  // it, so floor(x / y) is the quotient or one more; one less than it is
  // never too large (and keeps q r1 from wrapping), then one correction.
  const int s = 64 - std::countl_zero(Hi(r1));
  const u128 x = r0 >> s;
  const auto y = static_cast<uint64_t>(r1 >> s);
  uint64_t unused = 0;
  uint64_t q = DivideWide(Hi(x), Lo(x), y, unused) - 1;
  rem = r0 - static_cast<u128>(q) * Lo(r1) - (static_cast<u128>(static_cast<uint64_t>(q * Hi(r1))) << 64);
  if (rem >= r1) {
    rem -= r1;
    ++q;
  }
  return q;
}

}  // namespace

// Euclid's steps on the leading 128 bits x, y of a and b (the same shift),
// kept only while they are sure to be the steps of the full values. With
// r_i = s_i x + t_i y, the full remainder at step i is 2^shift r_i plus an
// error below 2^shift max(|s_i|, |t_i|) (s_i and t_i have opposite signs),
// so the quotient of step i is certain when r_{i+1} >= max(|s_{i+1}|,
// |t_{i+1}|) and r_i - r_{i+1} >= max(|s_i| + |s_{i+1}|, |t_i| + |t_{i+1}|).
// The magnitudes grow as |s_{i+1}| = q_i |s_i| + |s_{i-1}| from (1, 0) and
// |t_{i+1}| = q_i |t_i| + |t_{i-1}| from (0, 1), so |t_i| >= |s_i| for
// i >= 1 (true for i = 1 and 2, as q_1 >= 1, and kept by the recurrence):
// the maxima are always the t's, and the s's need no checks of their own.
// Cofactors stay below 2^62, which leaves room in the word updates. The
// matrix (A B; C D) maps (a, b) to the values after `steps` steps; false
// when not even one step is certain.
bool LehmerMatrix(const TWords& a, const TWords& b, int64_t& A, int64_t& B, int64_t& C,
                  int64_t& D, size_t& steps) {
  const size_t bits = BitLength(a);
  const size_t shift = bits > 128 ? bits - 128 : 0;
  u128 r0 = Window(a, shift), r1 = Window(b, shift);
  uint64_t s0 = 1, s1 = 0, t0 = 0, t1 = 1;
  constexpr uint64_t kLimit = uint64_t{1} << 62;
  steps = 0;
  while (r1 != 0) {
    // Quotients 1 to 3 (two thirds of them) without a branch.
    uint64_t q = 0;
    u128 r2 = SmallQuotient(r0, r1, q);
    if (q > 3) {
      if ((r0 >> 62) >= r1) break;  // a quotient of 2^62 or more
      q = LargeQuotient(r0, r1, r2);
    }
    // t2 = q t1 + t0 below 2^62 (the product below 2^62 leaves the sum no
    // way to wrap).
    uint64_t t2 = 0;
    if (__builtin_mul_overflow(q, t1, &t2) || t2 >= kLimit || (t2 += t0) >= kLimit) break;
    if (r2 < t2 || r1 - r2 < t1 + t2) break;
    const uint64_t s2 = q * s1 + s0;  // at most t2
    r0 = r1;
    r1 = r2;
    s0 = s1;
    s1 = s2;
    t0 = t1;
    t1 = t2;
    ++steps;
  }
  if (steps == 0) return false;
  // r_k = |s_k| a - |t_k| b for even k, |t_k| b - |s_k| a for odd k.
  const auto sk = static_cast<int64_t>(s0), tk = static_cast<int64_t>(t0);
  const auto sk1 = static_cast<int64_t>(s1), tk1 = static_cast<int64_t>(t1);
  if (steps % 2 == 0) {
    A = sk;
    B = -tk;
    C = -sk1;
    D = tk1;
  } else {
    A = -sk;
    B = tk;
    C = sk1;
    D = -tk1;
  }
  return true;
}

namespace {

// (a, b) := (A a + B b, C a + D b); both results are known to be >= 0.
// A and B have opposite signs (as have C and D), so each result is P x - Q y
// with P, Q the magnitudes and (x, y) = (a, b) or (b, a): two unsigned
// 64 x 64 products per word instead of signed 128-bit ones.
template <bool kAFirst, bool kCFirst>
void ApplyMatrixLoop(uint64_t* a, uint64_t* b, size_t n, uint64_t pa, uint64_t qa, uint64_t pc,
                     uint64_t qc) {
  i128 ca = 0, cb = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t x = a[i], y = b[i];
    // Products below 2^126, so their difference and a carry fit in 128 signed bits.
    const i128 ta = static_cast<i128>(static_cast<u128>(pa) * (kAFirst ? x : y)) -
                    static_cast<i128>(static_cast<u128>(qa) * (kAFirst ? y : x)) + ca;
    const i128 tb = static_cast<i128>(static_cast<u128>(pc) * (kCFirst ? x : y)) -
                    static_cast<i128>(static_cast<u128>(qc) * (kCFirst ? y : x)) + cb;
    a[i] = static_cast<uint64_t>(ta);
    b[i] = static_cast<uint64_t>(tb);
    ca = ta >> 64;
    cb = tb >> 64;
  }
}

}  // namespace

void ApplyMatrix(TWords& a, TWords& b, int64_t A, int64_t B, int64_t C, int64_t D) {
  const size_t n = a.size();
  b.resize(n, 0);
  auto mag = [](int64_t c) { return c < 0 ? uint64_t{0} - static_cast<uint64_t>(c) : static_cast<uint64_t>(c); };
  const bool aFirst = A >= 0 && B <= 0;  // new a = |A| a - |B| b, else |B| b - |A| a
  const bool cFirst = C >= 0 && D <= 0;
  const uint64_t pa = mag(aFirst ? A : B), qa = mag(aFirst ? B : A);
  const uint64_t pc = mag(cFirst ? C : D), qc = mag(cFirst ? D : C);
  if (aFirst && !cFirst)
    ApplyMatrixLoop<true, false>(a.data(), b.data(), n, pa, qa, pc, qc);
  else if (!aFirst && cFirst)
    ApplyMatrixLoop<false, true>(a.data(), b.data(), n, pa, qa, pc, qc);
  else if (aFirst)
    ApplyMatrixLoop<true, true>(a.data(), b.data(), n, pa, qa, pc, qc);
  else
    ApplyMatrixLoop<false, false>(a.data(), b.data(), n, pa, qa, pc, qc);
  Normalise(a);
  Normalise(b);
}

// (u, v) := (|A| u + |B| v, |C| u + |D| v) for cofactor magnitudes.
void ApplyMagnitudes(TWords& u, TWords& v, uint64_t A, uint64_t B, uint64_t C, uint64_t D) {
  const size_t n = std::max(u.size(), v.size()) + 2;
  u.resize(n, 0);
  v.resize(n, 0);
  u128 cu = 0, cv = 0;
  for (size_t i = 0; i < n; ++i) {
    const u128 x = u[i], y = v[i];
    // Cofactors are below 2^62, so two products and a carry fit in 128 bits.
    const u128 su = static_cast<u128>(A) * x + static_cast<u128>(B) * y + cu;
    const u128 sv = static_cast<u128>(C) * x + static_cast<u128>(D) * y + cv;
    u[i] = Lo(su);
    v[i] = Lo(sv);
    cu = su >> 64;
    cv = sv >> 64;
  }
  Normalise(u);
  Normalise(v);
}

}  // namespace vorlane::bigint_detail
