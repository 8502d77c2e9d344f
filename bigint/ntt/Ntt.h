/// \file
/// The number-theoretic transform of the limb products (also under the word
/// products): its three primes, Montgomery arithmetic, root tables, kernels
/// and Chinese remaindering, shared by the files of ntt/. Unit-internal.
#pragma once
//
// Products of long operands by number-theoretic transforms over three primes
// below 2^50, recombined exactly by Chinese remaindering.
//
// Limbs are packed into coefficients of C = Base^k <= 10^18 (k limbs each).
// A coefficient of the convolution of two such sequences is a sum of at
// most m products of two coefficients, m the length of the shorter operand
// in coefficients, so it is below m * 10^36. The three primes multiply to
// 1.43 * 10^45 (2^149.9997), so every coefficient is recovered exactly while
// m <= 2^30 (2^30 * 10^36 = 1.07 * 10^45). All three primes have 2^32
// dividing p - 1, so one transform reaches 2^32 coefficients: products whose
// shorter operand has up to 2^30 coefficients (1.6 * 10^10 decimal digits
// at 15 digits a coefficient, 1.9 * 10^10 at 18) are formed directly, the longer one cut into pieces where needed. Longer
// shorter operands are split into halves whose products are added (the limb
// counts of TInteger never come near that).
//
// Arithmetic is Montgomery's with R = 2^52, so that the same tables serve
// the portable kernel (64-bit multiplies) and the vector kernel (52-bit
// fused multiply-adds of eight lanes). With p < 2^50, the reduction of a
// product below p * R lands in (0, 2p), so the butterflies keep their values
// in [0, 2p) with one conditional subtraction each, every input stays below

#include "cpu/Cpu.h"
#include "limbs/Dividers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlane::bigint_detail::ntt {

constexpr uint64_t kPrimes[3] = {0x3fff300000001ULL, 0x3ffed00000001ULL, 0x3ffeb00000001ULL};
// A generator of the multiplicative group of each prime.
constexpr uint64_t kGenerators[3] = {5, 7, 3};
// 2^kMaxLog divides p - 1 for all three primes.
constexpr int kMaxLog = 32;
// Longest shorter operand, in coefficients, whose products stay exact.
constexpr size_t kDirectCoefficients = size_t{1} << 30;
// Root tables up to this length are kept for the process: reserved once
// (12 MB of address space) and filled on demand up to the longest transform
// asked for so far, so that a first product pays only for the roots of its
// own length. Longer transforms build theirs for the call in kept working
// memory (limbs/Workspace.h): at those lengths the tables cost a few
// percent of the call.
constexpr size_t kCachedLong = size_t{1} << 18;
// Transform blocks up to this length (16 KB) are done stage by stage; longer
// ones split depth-first, so that every stage below runs inside the cache.
constexpr size_t kLeaf = size_t{1} << 11;
constexpr uint64_t kMask52 = (uint64_t{1} << 52) - 1;

struct Field {
  uint64_t p = 0;
  uint64_t pinv = 0;  // p^-1 mod 2^52
  uint64_t one = 0;   // R mod p
  uint64_t r2 = 0;    // R^2 mod p
};

// (a * b) / R mod p, in (0, 2p), for a * b < p * R.
inline uint64_t MulLazy(uint64_t a, uint64_t b, uint64_t p, uint64_t pinv) {
  const u128 t = static_cast<u128>(a) * b;
  const uint64_t lo = static_cast<uint64_t>(t) & kMask52;
  const auto hi = static_cast<uint64_t>(t >> 52);
  const uint64_t q = (lo * pinv) & kMask52;
  const auto h = static_cast<uint64_t>((static_cast<u128>(q) * p) >> 52);
  // t - q p is divisible by R, and its low 52 bits cancel exactly.
  return hi - h + p;
}

inline uint64_t Reduce2p(uint64_t x, uint64_t p) { return x >= p ? x - p : x; }

// x mod m for x < 2m, m < 2^63, without a branch: data-dependent branches
// here mispredict half the time.
inline uint64_t SubIfAbove(uint64_t x, uint64_t m) {
  const uint64_t t = x - m;
  return t + (m & static_cast<uint64_t>(static_cast<int64_t>(t) >> 63));
}

inline uint64_t Mul(uint64_t a, uint64_t b, const Field& f) {
  return Reduce2p(MulLazy(a, b, f.p, f.pinv), f.p);
}

inline Field MakeField(uint64_t p) {
  Field f;
  f.p = p;
  uint64_t x = p;  // p * p = 1 mod 8; each step doubles the correct bits
  for (int i = 0; i < 5; ++i) x *= 2 - p * x;
  f.pinv = x & kMask52;
  f.one = static_cast<uint64_t>((static_cast<u128>(1) << 52) % p);
  f.r2 = static_cast<uint64_t>((static_cast<u128>(f.one) << 52) % p);
  return f;
}

// Into and out of Montgomery form.
inline uint64_t ToMont(uint64_t x, const Field& f) { return Mul(x, f.r2, f); }

// x^e with x in Montgomery form.
inline uint64_t PowMont(uint64_t x, uint64_t e, const Field& f) {
  uint64_t r = f.one;
  while (e != 0) {
    if ((e & 1) != 0) r = Mul(r, x, f);
    x = Mul(x, x, f);
    e >>= 1;
  }
  return r;
}


/// Root table of length n (a power of two): t[h + j] = w_2h^j in Montgomery
/// form for every power of two h < n and j < h, entries below \p from
/// already there (ntt/RootTables.cpp).
void FillRoots(uint64_t* t, size_t from, size_t n, const Field& f, uint64_t g);
/// The inverse table from the forward one over the same entries: w_2h^-j
/// = -w_2h^(h-j), a negation where each root would cost a product.
void FillInverseRoots(uint64_t* inv, const uint64_t* fwd, size_t from, size_t n, uint64_t p);

// The three primes' fields, made once; read-only afterwards, so threads
// may share them.
struct Cache {
  Field fields[3];
};
const Cache& TheCache();

// The root tables of prime k for a transform of length n: the kept ones
// (filled up to n first, once for the process), or, beyond kCachedLong,
// tables made for this call in \p holder (2n words, the forward table
// then the inverse one).
struct Roots {
  const uint64_t* fwd;
  const uint64_t* inv;
};

Roots RootsFor(int k, size_t n, uint64_t* holder);

/// \name The transforms (ntt/Transform.cpp, ntt/Transform_avx512ifma.cpp)
/// Forward: natural order in, bit-reversed out; inverse (without the 1/n):
/// bit-reversed in, natural out; values in [0, 2p). The vector forms need
/// n >= 64 and leave blocks of 64 transposed, which the pointwise products
/// and their own inverse do not mind.
/// @{
void Forward(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv);
void Inverse(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv);
/// x[i] := x[i] y[i] s / R^2 (y = x for a square).
void Pointwise(uint64_t* x, const uint64_t* y, size_t n, uint64_t scale, uint64_t p, uint64_t pinv);
VORLANE_TARGET("avx512f,avx512ifma")
void ForwardVector(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv);
VORLANE_TARGET("avx512f,avx512ifma")
void InverseVector(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv);
VORLANE_TARGET("avx512f,avx512ifma")
void PointwiseVector(uint64_t* x, const uint64_t* y, size_t n, uint64_t scale, uint64_t p,
                     uint64_t pinv);
/// @}

// Constants of Garner's recombination, in Montgomery form.
struct Crt {
  Field f[3];
  uint64_t inv12;  // p1^-1 mod p2
  uint64_t inv13;  // p1^-1 mod p3
  uint64_t inv23;  // p2^-1 mod p3
  u128 p12;        // p1 * p2
};

const Crt& TheCrt();

/// Garner's mixed-radix digits of each coefficient from its three residues
/// (each below 2p), written back over them: portable, and eight at a time
/// with the vector multiply-adds (len rounded up to 8 within the arrays).
void GarnerPortable(uint64_t* const res[3], size_t len, const Crt& c);
VORLANE_TARGET("avx512f,avx512ifma")
void GarnerVector(uint64_t* const res[3], size_t len, const Crt& c);

/// acc[off ..] += the convolution held as residues res[k][0 .. len), carried
/// in base C (ntt/Crt.cpp).
void AddConvolution(uint64_t* const res[3], size_t len, uint64_t* acc, size_t accLen, size_t off,
                    uint64_t C, bool vector);

}  // namespace vorlane::bigint_detail::ntt
