/// \file
/// The recursive square root's shared parts: the per-base context, the
/// roots on machine words, the pending-messages count, and the steps of a
/// level that the recursion on limbs (roots/SquareRootLimbs.cpp) and the one
/// on coefficients (roots/SquareRootCoefficients.cpp) have in common.
/// Unit-internal.
#pragma once

#include "UBigIntsV4Internal.h"
#include "limbs/Coefficients.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail::roots {

// ---- Square roots of long values, on limb arrays in one base ----
//
// The recursive square root: with N = H * b^2 + a1 * b + a0 (b = B^k, a1 and
// a0 below b) and H at least B^len(H) / 4, the root s' and remainder r' of H
// give the root of N as s' * b + q, with (q, u) = divmod(r' * b + a1, 2 s')
// and the remainder u * b + a0 - q^2; when that is negative the root is one
// less (s' is at least b / 2, which bounds q and the error).
//
// Every length below is fixed by len alone: for len limbs (even, value at
// least B^len / 4) the root has exactly len / 2 limbs, its top limb at least
// B/2, and the remainder, at most twice the root, fits len / 2 + 1 limbs. So
// all the working arrays of every level are laid out in one buffer before
// the recursion starts, and nothing is trimmed or grown on the way.

// Lengths done on machine words: up to 4 limbs directly on a 128-bit word,
// up to 8 through one step of the recursion on 128-bit words (B^4 fits 128
// bits up to B = 10^6, and so does every term of that step), and values
// below 2^252 beyond that by one step on binary words (WideSqrtRem). The
// split (len / 4 limbs off the bottom twice) ends on 4 limbs in every
// recursion that starts from 4 or more; pending messages run once per level
// above those 4, levels done on words included.
constexpr size_t kBaseCaseLimbs = 8;

// A value of up to four 64-bit words, least significant first.
struct Wide {
  uint64_t w[4] = {0, 0, 0, 0};
};

// n := n * m + add for m, add below 2^64; the caller keeps n below 2^256.
inline void MulAdd(Wide& n, uint64_t m, uint64_t add) {
  u128 carry = add;
  for (auto& word : n.w) {
    const u128 t = static_cast<u128>(word) * m + carry;
    word = static_cast<uint64_t>(t);
    carry = t >> 64;
  }
}

// Bit length of n (0 for zero).
inline int BitLength(const Wide& n) {
  for (int i = 3; i >= 0; --i)
    if (n.w[i] != 0) return 64 * i + 64 - __builtin_clzll(n.w[i]);
  return 0;
}

// The coefficient base of the wide division for limbs of base b: the
// largest power C = b^g up to 10^15, with g into *g.
inline uint64_t WideBaseOf(uint64_t b, size_t* g) {
  size_t per = 0;
  const uint64_t C = CoefficientBase(b, 1000000000000000ULL, per);
  if (g != nullptr) *g = per;
  return C;
}

struct SqrtContext {
  int64_t base;
  Divider byBase;
  // Coefficients of g limbs, C = B^g (C < 2^50), as the wide division packs
  // them, and the dividers of C for one and two words.
  TCoefficientPacking packing;
  size_t g = 0;
  int64_t C = 0;
  Divider byC;
  WordDivider wordC;
  // power[i] = B^i while at most 2^62; wordLimbs is the last such i.
  uint64_t power[20];
  size_t wordLimbs;
  // Largest even length whose values stay below 2^252, the range of the
  // root on two words.
  size_t wideLimbs;
  explicit SqrtContext(int64_t b)
      : base(b),
        byBase(static_cast<uint64_t>(b)),
        byC(WideBaseOf(static_cast<uint64_t>(b), nullptr)),
        wordC(WideBaseOf(static_cast<uint64_t>(b), nullptr)) {
    C = static_cast<int64_t>(WideBaseOf(static_cast<uint64_t>(b), &g));
    packing = TCoefficientPacking(static_cast<uint64_t>(b), 1000000000000000ULL);
    power[0] = 1;
    wordLimbs = 0;
    const auto ub = static_cast<uint64_t>(b);
    while (wordLimbs + 1 < 20 && power[wordLimbs] <= (uint64_t{1} << 62) / ub) {
      power[wordLimbs + 1] = power[wordLimbs] * ub;
      ++wordLimbs;
    }
    Wide p;
    p.w[0] = 1;
    size_t n = 0;
    for (;;) {
      Wide next = p;
      MulAdd(next, ub, 0);
      if (BitLength(next) > 252) break;
      p = next;
      ++n;
    }
    wideLimbs = std::max<size_t>(n - n % 2, kBaseCaseLimbs);
  }
};

// The context of a base, made once per base (every base is a power of ten
// from 10 to 10^6).
const SqrtContext& ContextFor(int64_t base);

// The value of a[0 .. n), below 2^128.
inline u128 WordOf(const int64_t* a, size_t n, int64_t B) {
  u128 v = 0;
  for (size_t i = n; i-- > 0;) v = v * static_cast<u128>(B) + static_cast<u128>(a[i]);
  return v;
}


// out[0 .. n) := the limbs of x < B^n.
void PutLimbs(u128 x, int64_t* out, size_t n, const SqrtContext& c);
// floor(sqrt(n)) for n below 2^126.
uint64_t WordSqrt(u128 n);
// Levels of the recursion on limbs from len limbs down to its 4-limb bottom.
int64_t LevelsAbove4(size_t len);
// A square root of len limbs lets pending messages run once per level of
// the recursion on limbs, LevelsAbove4(len) times, whichever way its levels
// are computed (the recursion on coefficients has fewer, coarser levels).
// Each root sets this count, every level spends one while any are left,
// and the root spends the rest when it is done. The count is taken before
// the messages run, so that a root taken from a message (which keeps its
// own count and puts this one back) leaves it right.
extern thread_local int64_t messagesLeft;
void LetMessagesRun();
// The pending-messages calls of the levels from len limbs down to 4: the
// base cases make as many as the levels they stand for.
void LetMessagesRunAsTheLevels(size_t len);
// floor(sqrt(n)) for 0 < n < 2^252, and n - root^2 for that root.
u128 RootOfWide(const Wide& n);
u128 RemainderOfWide(const Wide& n, u128 root);

// v[0 .. n) -= 1 for v >= 1.
inline void DecrementLimbs(int64_t* v, size_t n, int64_t B) {
  for (size_t i = 0; i < n; ++i) {
    if (v[i] != 0) {
      --v[i];
      return;
    }
    v[i] = B - 1;
  }
}

// out[i] := the limb i of (x[0 .. n] halved), i < n, for an even base:
// each limb halved, plus half a base when the limb above is odd.
inline void HalveInto(int64_t* __restrict out, const int64_t* __restrict x, size_t n, int64_t halfB) {
  for (size_t i = 0; i < n; ++i) out[i] = (x[i] >> 1) + (-(x[i + 1] & 1) & halfB);
}

// out[0 .. n] := 2 u[0 .. n) + odd (odd 0 or 1). A limb of 2u + 1 reaches
// B exactly when the limb of u reaches B/2, so each carry is known from
// the limb below without a chain.
inline void DoubleInto(int64_t* __restrict out, const int64_t* __restrict u, size_t n, int64_t odd,
                int64_t B) {
  const int64_t halfB = B / 2;
  out[0] = 2 * u[0] + odd - (u[0] >= halfB ? B : 0);
  for (size_t i = 1; i < n; ++i)
    out[i] = 2 * u[i] + (u[i - 1] >= halfB ? 1 : 0) - (u[i] >= halfB ? B : 0);
  out[n] = u[n - 1] >= halfB ? 1 : 0;
}


// The last step of a level, in any base B (limbs, or the coefficients of
// the wide division): with s = s' b + q (b = B^k) in s[0 .. h], u2 = 2u +
// odd (h1 + 1 digits) and a0 = a[0 .. k), t := u2 b + a0 - q^2 over h + 1
// digits and t[h + 1] (room h + 2), corrected by one less root while
// negative; the remainder then goes into r when it is given. square(q, n,
// out) writes the 2n digits of q[0 .. n)^2 into out (room 2k).
// s := s' b + q in radix R (s' of h1 entries, q of k + 1, s of h + 1),
// where q <= b: q's top entry is 1 only for q = b exactly, and then adds
// one to s'.
inline void JoinRoot(int64_t* s, const int64_t* s1, size_t h1, const int64_t* q, size_t k, size_t h,
              int64_t R) {
  std::copy(q, q + k, s);
  std::copy(s1, s1 + h1, s + k);
  s[h] = 0;
  if (q[k] != 0) {
    for (size_t i = k; i <= h; ++i) {
      if (++s[i] < R) break;
      s[i] = 0;
    }
  }
}

// The outermost level, where only the root is wanted: true when the root
// s is settled without forming q^2. With q <= b, u2 >= q makes u2 b at least
// q^2, so the root stands (u2 has h1 + 1 >= k + 1 entries); otherwise the
// top entries of u2 and q nearly always settle the sign of u2 b + a0 - q^2
// (\p sign: 1, -1, or 0 for a close call that needs q^2), and a negative
// one takes one off the root.
template <class Sign>
bool SettledFromTheTop(const int64_t* u2, size_t h1, const int64_t* q, size_t k, int64_t* s, size_t h,
                       int64_t R, Sign sign) {
  for (size_t i = h1 + 1; i-- > 0;) {
    const int64_t qi = i <= k ? q[i] : 0;
    if (u2[i] != qi) {
      if (u2[i] > qi) return true;
      break;
    }
    if (i == 0) return true;  // u2 == q
  }
  const int sg = sign();
  if (sg > 0) return true;
  if (sg < 0) {
    DecrementLimbs(s, h + 1, R);
    return true;
  }
  return false;
}

template <class Square>
void SettleRemainder(const int64_t* a, const int64_t* u2, const int64_t* q, int64_t* q2,
                     int64_t* s, int64_t* t, int64_t* r, size_t k, size_t h, size_t h1,
                     int64_t B, Square&& square) {
  // t := u2 b + a0 - q^2 over h + 1 limbs, with t[h + 1] holding the sign.
  std::copy(a, a + k, t);
  std::copy(u2, u2 + h1 + 1, t + k);
  t[h + 1] = 0;
  int64_t borrow = 0;
  if (q[k] != 0) {
    // q = b: q^2 = B^2k.
    borrow = 1;
    for (size_t i = 2 * k; i <= h && borrow != 0; ++i) {
      const int64_t v = t[i] - borrow;
      borrow = v < 0 ? 1 : 0;
      t[i] = v + borrow * B;
    }
  } else {
    size_t kq = k;
    while (kq > 0 && q[kq - 1] == 0) --kq;
    if (kq > 0) {
      square(q, kq, q2);
      size_t i = 0;
      for (; i < 2 * kq; ++i) {
        const int64_t v = t[i] - q2[i] - borrow;
        borrow = v < 0 ? 1 : 0;
        t[i] = v + borrow * B;
      }
      for (; i <= h && borrow != 0; ++i) {
        const int64_t v = t[i] - borrow;
        borrow = v < 0 ? 1 : 0;
        t[i] = v + borrow * B;
      }
    }
  }
  t[h + 1] = -borrow;
  // One less root adds 2s - 1 to the remainder; once is enough after the
  // normalisation, the loop only guards it.
  auto addRoot = [&] {
    int64_t cy = 0;
    for (size_t i = 0; i <= h; ++i) {
      const int64_t v = t[i] + s[i] + cy;
      cy = v >= B ? 1 : 0;
      t[i] = v - cy * B;
    }
    t[h + 1] += cy;
  };
  while (t[h + 1] < 0) {
    addRoot();
    DecrementLimbs(s, h + 1, B);
    addRoot();
  }
  if (r != nullptr) std::copy(t, t + h + 1, r);
}


/// \name The two recursions
/// @{
/// Limbs of scratch a root of len limbs (and every level under it) uses.
size_t SqrtWork(size_t len, size_t wideLimbs);
/// a[0 .. len) with len even and a >= B^len / 4: s[0 .. h) := floor(sqrt(a))
/// (h = len / 2, s[h] comes back 0) and r[0 .. h] := a - s^2 when given.
/// With \p spareLowLimb and no r, the caller keeps only s[1 .. h) (a value
/// with two zero limbs below it), and s[0] may come back one above the
/// root's.
void SqrtRem(const int64_t* a, size_t len, int64_t* s, int64_t* r, int64_t* work,
             const SqrtContext& c, bool spareLowLimb = false);
/// Whether a root alone of len limbs is cheaper from a value two zero
/// limbs longer, through SqrtRem's spareLowLimb.
bool RootFromQuotientPays(size_t len, const SqrtContext& c);
/// Roots of more than this many coefficients go on coefficients.
constexpr size_t kCoefBottom = 8;
/// The same on the wide division's coefficients (C = B^g).
size_t CoefWork(size_t len);
void CoefSqrtRem(const int64_t* a, size_t len, int64_t* s, int64_t* r, int64_t* work,
                 const SqrtContext& c);
/// Limbs into coefficients of g limbs and back.
void PackLimbs(const int64_t* s, size_t count, int64_t* out, const SqrtContext& c);
void UnpackCoefficients(const int64_t* x, size_t count, int64_t* out, const SqrtContext& c);
/// @}

}  // namespace vorlane::bigint_detail::roots
