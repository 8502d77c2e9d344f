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
// Each kernel keeps its own form of the values and of the root tables
// between the packed residues that go in (below p) and the residues of the
// convolution that come out of its inverse (times the length, below 2p, in
// natural order): the vector kernel with the 52-bit multiply-adds works in
// Montgomery's form with R = 2^52 (Transform_avx512ifma.cpp), the others
// say theirs in their own files. Pointwise products and Garner's digits
// use Montgomery's form with the same R throughout, where p < 2^50 makes the
// reduction of a product below p R land in (0, 2p).

#include "cpu/Cpu.h"
#include "limbs/Dividers.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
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

/// x c mod p in [0, 2p) for any 64-bit x, c < p given with Shoup's quotient
/// cq = floor(c 2^64 / p): q = floor(x cq / 2^64) is floor(x c / p) or one
/// less (x cq / 2^64 falls short of x c / p by less than x / 2^64 < 1), so
/// x c - q p lies in [0, 2p), and for p < 2^63 the two products may wrap in
/// 64-bit arithmetic without changing their difference. One high product
/// and two low ones (umulh and two mul on arm64; one mul and two imul on
/// x86-64), no shifts.
inline uint64_t MulShoup(uint64_t x, uint64_t c, uint64_t cq, uint64_t p) {
  const auto q = static_cast<uint64_t>((static_cast<u128>(x) * cq) >> 64);
  return x * c - q * p;
}

/// A constant factor below p with its quotient, for MulShoup.
struct ShoupConstant {
  uint64_t c = 0, cq = 0;
  ShoupConstant() = default;
  ShoupConstant(uint64_t value, uint64_t p) : c(value) {
    uint64_t rem = 0;
    cq = WordDivider(p).Div(value, 0, rem);  // value < p
  }
  uint64_t Mul(uint64_t x, uint64_t p) const { return MulShoup(x, c, cq, p); }
};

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

/// Entries [from, n) of a root table in a kernel's own form: entry h + j
/// is w_2h^j for every power of two h < n and j < h (so the table of length
/// n holds every shorter one as its prefix); put(e, v) stores entry e from
/// its plain value v in [0, p), plain(e) reads one back; the entries below
/// from are already there.
template <class Put, class Plain>
void FillRootTable(size_t from, size_t n, const Field& f, uint64_t g, Put put, Plain plain) {
  if (from < 2) {
    put(0, 0);
    put(1, 1);
    from = 2;
  }
  const uint64_t gm = ToMont(g, f);
  for (size_t h = from; h < n; h *= 2) {
    // Mul by w_2h in Montgomery form takes a plain value to its plain
    // product with w_2h.
    const uint64_t w = PowMont(gm, (f.p - 1) / (2 * h), f);
    for (size_t i = 0; i < h / 2; ++i) {
      const uint64_t x = plain(h / 2 + i);
      put(h + 2 * i, x);
      put(h + 2 * i + 1, Mul(x, w, f));
    }
  }
}

/// The root tables of a kernel that keeps two words an entry and serves
/// both directions with one table per prime, made by Fill(t, from, n,
/// field, generator) with the entries below from already there: kept for
/// the process up to kCachedLong and grown on demand as the Montgomery
/// ones are, made in \p holder (2n words) for the call above.
template <void (*Fill)(uint64_t*, size_t, size_t, const Field&, uint64_t)>
Roots TwoWordRoots(int k, size_t n, uint64_t* holder) {
  // Entries below `filled` are never written again, so readers that saw
  // `filled` (acquire) read them without the lock.
  struct Kept {
    std::unique_ptr<uint64_t[]> t[3];
    std::atomic<size_t> filled{0};
    std::mutex grow;
    Kept() {
      for (auto& table : t) table.reset(new uint64_t[2 * kCachedLong]);
    }
  };
  static Kept kept;
  const Cache& cache = TheCache();
  const size_t want = std::min(n, kCachedLong);
  if (kept.filled.load(std::memory_order_acquire) < want) {
    const std::lock_guard lock(kept.grow);
    const size_t from = kept.filled.load(std::memory_order_relaxed);
    if (from < want) {
      for (int q = 0; q < 3; ++q) Fill(kept.t[q].get(), from, want, cache.fields[q], kGenerators[q]);
      kept.filled.store(want, std::memory_order_release);
    }
  }
  if (n <= kCachedLong) return {kept.t[k].get(), kept.t[k].get()};
  std::copy(kept.t[k].get(), kept.t[k].get() + 2 * kCachedLong, holder);
  Fill(holder, kCachedLong, n, cache.fields[k], kGenerators[k]);
  return {holder, holder};
}

/// The portable and AVX2 kernels do blocks up to kLeafEven (half of
/// kLeaf, an even power of two) stage by stage, two stages a pass; above it
/// they split by quarters, after one split by halves at the top where the
/// number of stages above the leaves is odd, so that no pass below takes
/// one stage alone.
constexpr size_t kLeafEven = kLeaf / 2;
static_assert((std::countr_zero(kLeafEven) & 1) == 0);

/// Whether a block of n > kLeafEven splits by halves (once, at the top).
inline bool SplitsByHalves(size_t n) { return (std::countr_zero(n / kLeafEven) & 1) != 0; }


/// \name The transforms
/// Forward: natural order in, bit-reversed out; inverse (without the 1/n):
/// bit-reversed in, natural out (TransformKernel says what goes in and
/// comes out).
/// @{
/// The portable kernel (ntt/Transform.cpp): Shoup's products by the roots,
/// one table per prime for both directions, entries below 4p between the
/// transforms.
Roots RootsPortable(int k, size_t n, uint64_t* holder);
void Forward(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv);
void Inverse(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv);
void Pointwise(uint64_t* x, const uint64_t* y, size_t n, uint64_t scale, uint64_t p, uint64_t pinv);
/// The kernel with the 52-bit multiply-adds (ntt/Transform_avx512ifma.cpp):
/// Montgomery's form and tables (RootsFor), values in [0, 2p), n >= 64,
/// blocks of 64 left transposed, which the pointwise products and its own
/// inverse do not mind.
VORLANE_TARGET("avx512f,avx512ifma")
void ForwardVector(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv);
VORLANE_TARGET("avx512f,avx512ifma")
void InverseVector(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv);
VORLANE_TARGET("avx512f,avx512ifma")
void PointwiseVector(uint64_t* x, const uint64_t* y, size_t n, uint64_t scale, uint64_t p,
                     uint64_t pinv);
/// The kernel for AVX2 and FMA (ntt/Transform_avx2.cpp): the same primes in
/// double precision, one table per prime for both directions, n >= 16.
Roots RootsAvx2(int k, size_t n, uint64_t* holder);
VORLANE_TARGET("avx2,fma")
void ForwardAvx2(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv);
VORLANE_TARGET("avx2,fma")
void InverseAvx2(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv);
VORLANE_TARGET("avx2,fma")
void PointwiseAvx2(uint64_t* x, const uint64_t* y, size_t n, uint64_t scale, uint64_t p,
                   uint64_t pinv);
/// @}

// Constants of Garner's recombination, in Montgomery form and as plain
// factors for Shoup's products.
struct Crt {
  Field f[3];
  uint64_t inv12;  // p1^-1 mod p2
  uint64_t inv13;  // p1^-1 mod p3
  uint64_t inv23;  // p2^-1 mod p3
  ShoupConstant s12, s13, s23;  // the same, plain
  u128 p12;        // p1 * p2
};

const Crt& TheCrt();

/// Garner's mixed-radix digits of each coefficient from its three residues
/// (each below 2p), written back over them: portable, and eight at a time
/// with the vector multiply-adds (len rounded up to 8 within the arrays).
void GarnerPortable(uint64_t* const res[3], size_t len, const Crt& c);
VORLANE_TARGET("avx512f,avx512ifma")
void GarnerVector(uint64_t* const res[3], size_t len, const Crt& c);

using GarnerDigits = void (*)(uint64_t* const res[3], size_t len, const Crt& c);

/// acc[off ..] += the convolution held as residues res[k][0 .. len), carried
/// in base C, its mixed-radix digits taken by \p garner (ntt/Crt.cpp).
void AddConvolution(uint64_t* const res[3], size_t len, uint64_t* acc, size_t accLen, size_t off,
                    uint64_t C, GarnerDigits garner);

/// \name The kernel of a product (ntt/Kernel.cpp)
/// Every transform of one product comes from one kernel: its root tables,
/// forward transforms, pointwise products and inverse agree between them on
/// the form of the values, the tables and the order of the entries.
/// @{
struct TransformKernel {
  /// The root tables of prime k for a transform of length n: kept for the
  /// process, or made for this call in \p holder (2n words) beyond
  /// kCachedLong.
  Roots (*roots)(int k, size_t n, uint64_t* holder);
  /// Residues below p in natural order in, the kernel's form out.
  void (*forward)(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv);
  /// The kernel's form in, n times the residues below 2p in natural order
  /// out (t is the tables' inverse part).
  void (*inverse)(uint64_t* a, size_t n, const uint64_t* t, uint64_t p, uint64_t pinv);
  /// x[i] := x[i] y[i] s / R^2, s given in Montgomery form (y = x for a
  /// square); both in the kernel's form.
  void (*pointwise)(uint64_t* x, const uint64_t* y, size_t n, uint64_t scale, uint64_t p,
                    uint64_t pinv);
  GarnerDigits garner;
};

/// The kernel of the profile this process runs for a transform of length n
/// (cpu/Kernels.h): the widest whose blocks n fills, unless
/// Tuning().transformVector asks for the portable one.
TransformKernel ChooseKernel(size_t n);
/// @}

}  // namespace vorlane::bigint_detail::ntt
