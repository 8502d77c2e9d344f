// The binary working form: conversion, word products and division, modular
// powers, Miller-Rabin rounds, Lehmer gcd and the modular inverse.
#include "binary/BinaryKernel.h"

#include "numtheory/HalfGcd.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace vorlane::bigint_detail {

namespace {

__extension__ using i128 = __int128;

inline uint64_t Lo(u128 v) { return static_cast<uint64_t>(v); }
inline uint64_t Hi(u128 v) { return static_cast<uint64_t>(v >> 64); }

// r[0..n) := a[0..n) * b + r[0..n); returns the carry word.
uint64_t AddMul1Plain(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  uint64_t carry = 0;
  for (size_t i = 0; i < n; ++i) {
    const u128 t = static_cast<u128>(a[i]) * b + r[i] + carry;
    r[i] = Lo(t);
    carry = Hi(t);
  }
  return carry;
}

using AddMul1Fn = uint64_t (*)(uint64_t*, const uint64_t*, size_t, uint64_t);

#if defined(__x86_64__) && defined(__GNUC__)
// The same with mulx and two independent carry chains (adcx for the high
// word of the previous product, adox for the word of r), four words a turn;
// the compiler's form keeps one chain and runs about half as fast. The loop
// counters go through lea and jrcxz, which leave both flags alone.
uint64_t AddMul1Adx(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  uint64_t hi = 0;
  const size_t blocks = n / 4, rest = n % 4;
  asm volatile(
      "xor %%r8d, %%r8d\n\t"
      "mov %[rest], %%rcx\n\t"
      "jrcxz 2f\n\t"
      "1:\n\t"
      "mulx (%[a]), %%rax, %%r9\n\t"
      "adcx %%r8, %%rax\n\t"
      "adox (%[r]), %%rax\n\t"
      "mov %%rax, (%[r])\n\t"
      "mov %%r9, %%r8\n\t"
      "lea 8(%[a]), %[a]\n\t"
      "lea 8(%[r]), %[r]\n\t"
      "lea -1(%%rcx), %%rcx\n\t"
      "jrcxz 2f\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      "mov %[blocks], %%rcx\n\t"
      "jrcxz 4f\n\t"
      "3:\n\t"
      "mulx (%[a]), %%rax, %%r9\n\t"
      "adcx %%r8, %%rax\n\t"
      "adox (%[r]), %%rax\n\t"
      "mov %%rax, (%[r])\n\t"
      "mulx 8(%[a]), %%rax, %%r8\n\t"
      "adcx %%r9, %%rax\n\t"
      "adox 8(%[r]), %%rax\n\t"
      "mov %%rax, 8(%[r])\n\t"
      "mulx 16(%[a]), %%rax, %%r9\n\t"
      "adcx %%r8, %%rax\n\t"
      "adox 16(%[r]), %%rax\n\t"
      "mov %%rax, 16(%[r])\n\t"
      "mulx 24(%[a]), %%rax, %%r8\n\t"
      "adcx %%r9, %%rax\n\t"
      "adox 24(%[r]), %%rax\n\t"
      "mov %%rax, 24(%[r])\n\t"
      "lea 32(%[a]), %[a]\n\t"
      "lea 32(%[r]), %[r]\n\t"
      "lea -1(%%rcx), %%rcx\n\t"
      "jrcxz 4f\n\t"
      "jmp 3b\n\t"
      "4:\n\t"
      "mov $0, %%eax\n\t"
      "adcx %%rax, %%r8\n\t"
      "adox %%rax, %%r8\n\t"
      "mov %%r8, %[hi]\n\t"
      : [hi] "=&r"(hi), [a] "+r"(a), [r] "+r"(r)
      : [rest] "r"(rest), [blocks] "r"(blocks), "d"(b)
      : "rax", "rcx", "r8", "r9", "cc", "memory");
  return hi;
}

// r[0..n) := a[0..n) * b + c with mulx and one carry chain (adc), four
// words a turn: the compiler's loop waits on two additions per word (the
// low word plus the carry, then the carry into the high word), this one on
// one. r may be a itself: each word is read before it is written.
uint64_t MulAdd1Mulx(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c) {
  const size_t blocks = n / 4, rest = n % 4;
  asm volatile(
      "mov %[rest], %%rcx\n\t"
      "jrcxz 2f\n\t"
      "1:\n\t"
      "mulx (%[a]), %%rax, %%r9\n\t"
      "add %[c], %%rax\n\t"
      "adc $0, %%r9\n\t"
      "mov %%rax, (%[r])\n\t"
      "mov %%r9, %[c]\n\t"
      "lea 8(%[a]), %[a]\n\t"
      "lea 8(%[r]), %[r]\n\t"
      "dec %%rcx\n\t"
      "jnz 1b\n\t"
      "2:\n\t"
      "mov %[blocks], %%rcx\n\t"
      "jrcxz 4f\n\t"
      "3:\n\t"
      "mulx (%[a]), %%rax, %%r9\n\t"
      "add %[c], %%rax\n\t"
      "mov %%rax, (%[r])\n\t"
      "mulx 8(%[a]), %%rax, %[c]\n\t"
      "adc %%r9, %%rax\n\t"
      "mov %%rax, 8(%[r])\n\t"
      "mulx 16(%[a]), %%rax, %%r9\n\t"
      "adc %[c], %%rax\n\t"
      "mov %%rax, 16(%[r])\n\t"
      "mulx 24(%[a]), %%rax, %[c]\n\t"
      "adc %%r9, %%rax\n\t"
      "mov %%rax, 24(%[r])\n\t"
      "adc $0, %[c]\n\t"  // the high word of a product is at most 2^64 - 2
      "lea 32(%[a]), %[a]\n\t"
      "lea 32(%[r]), %[r]\n\t"
      "dec %%rcx\n\t"
      "jnz 3b\n\t"
      "4:\n\t"
      : [c] "+&r"(c), [a] "+r"(a), [r] "+r"(r)
      : [rest] "r"(rest), [blocks] "r"(blocks), "d"(b)
      : "rax", "rcx", "r9", "cc", "memory");
  return c;
}

// Asks the processor itself (leaf 7: BMI2 is bit 8 of EBX, ADX bit 19), since
// not every compiler's __builtin_cpu_supports knows "adx".
AddMul1Fn PickAddMul1() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid_max(0, nullptr) < 7) return AddMul1Plain;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  const bool bmi2 = (ebx >> 8) & 1u, adx = (ebx >> 19) & 1u;
  return bmi2 && adx ? AddMul1Adx : AddMul1Plain;
}
#else
AddMul1Fn PickAddMul1() { return AddMul1Plain; }
#endif

// Chosen once for the process (a build-once static, safe for threads).
inline AddMul1Fn AddMul1Kernel() {
  static const AddMul1Fn kernel = PickAddMul1();
  return kernel;
}

inline uint64_t AddMul1(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  return AddMul1Kernel()(r, a, n, b);
}

// r[0..n) := a[0..n) * b + c; returns the carry word.
uint64_t MulAdd1Plain(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c) {
  for (size_t i = 0; i < n; ++i) {
    const u128 t = static_cast<u128>(a[i]) * b + c;
    r[i] = Lo(t);
    c = Hi(t);
  }
  return c;
}

using MulAdd1Fn = uint64_t (*)(uint64_t*, const uint64_t*, size_t, uint64_t, uint64_t);

inline MulAdd1Fn MulAdd1Kernel() {
#if defined(__x86_64__) && defined(__GNUC__)
  static const MulAdd1Fn kernel = PickAddMul1() == AddMul1Adx ? MulAdd1Mulx : MulAdd1Plain;
#else
  static const MulAdd1Fn kernel = MulAdd1Plain;
#endif
  return kernel;
}

inline uint64_t MulAdd1(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c) {
  return MulAdd1Kernel()(r, a, n, b, c);
}

// r[0..n) := a[0..n) * b; returns the carry word.
inline uint64_t Mul1(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  return MulAdd1(r, a, n, b, 0);
}

// r[0..n) := r[0..n) - a[0..n) * b; returns the borrow word.
inline uint64_t SubMul1(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  uint64_t borrow = 0;
  for (size_t i = 0; i < n; ++i) {
    const u128 t = static_cast<u128>(a[i]) * b + borrow;
    const uint64_t lo = Lo(t);
    borrow = Hi(t) + (r[i] < lo ? 1 : 0);
    r[i] -= lo;
  }
  return borrow;
}

#if defined(__x86_64__) && defined(__GNUC__)
// r := a + b over n words (r may alias either); returns the carry. The
// carry intrinsics become one adc chain, where the portable form below
// rebuilds the carry from a comparison on every word.
inline uint64_t AddN(uint64_t* r, const uint64_t* a, const uint64_t* b, size_t n) {
  unsigned char c = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned long long t = 0;
    c = _addcarry_u64(c, a[i], b[i], &t);
    r[i] = t;
  }
  return c;
}

// r := a - b over n words (r may alias either); returns the borrow.
inline uint64_t SubN(uint64_t* r, const uint64_t* a, const uint64_t* b, size_t n) {
  unsigned char c = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned long long t = 0;
    c = _subborrow_u64(c, a[i], b[i], &t);
    r[i] = t;
  }
  return c;
}
#else
// r := a + b over n words (r may alias either); returns the carry.
inline uint64_t AddN(uint64_t* r, const uint64_t* a, const uint64_t* b, size_t n) {
  uint64_t carry = 0;
  for (size_t i = 0; i < n; ++i) {
    const u128 t = static_cast<u128>(a[i]) + b[i] + carry;
    r[i] = Lo(t);
    carry = Hi(t);
  }
  return carry;
}

// r := a - b over n words (r may alias either); returns the borrow.
inline uint64_t SubN(uint64_t* r, const uint64_t* a, const uint64_t* b, size_t n) {
  uint64_t borrow = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t x = a[i], y = b[i];
    const uint64_t d = x - y - borrow;
    borrow = (x < y || (x == y && borrow)) ? 1 : 0;
    r[i] = d;
  }
  return borrow;
}
#endif

// w := w / d in place (any nonzero d); returns the remainder.
uint64_t DivRem1(uint64_t* w, size_t n, uint64_t d) {
  const int shift = std::countl_zero(d);
  const WordDivider div(d << shift);
  uint64_t r = 0;
  if (shift == 0) {
    for (size_t i = n; i-- > 0;) w[i] = div.Div(r, w[i], r);
    return r;
  }
  // The dividend is shifted on the fly by the divisor's normalising shift.
  for (size_t i = n; i-- > 0;) {
    const uint64_t x = w[i];
    const uint64_t u1 = (r << shift) | (x >> (64 - shift));
    const uint64_t u0 = x << shift;
    uint64_t rn = 0;
    // q of (r:x) / d equals the quotient of the shifted pair by the shifted d.
    w[i] = div.Div(u1, u0, rn);
    r = rn >> shift;
  }
  return r;
}

void Normalise(TWords& w) {
  while (!w.empty() && w.back() == 0) w.pop_back();
}

// Largest power of base that fits in a word, and its exponent.
void LimbGroup(int64_t base, uint64_t& power, size_t& count) {
  power = 1;
  count = 0;
  const auto b = static_cast<uint64_t>(base);
  while (power <= ~uint64_t{0} / b) {
    power *= b;
    ++count;
  }
}

// Below this many words a limb array is converted by one multiply-add per
// limb group; above it the halves are converted apart and joined by one
// product with a power of the base. Measured (bench_numtheory BM_ToWords):
// without the split 10^4 digits take 145 us and 10^5 digits 14.5 ms, with
// it 70-75 us and 3.2-3.6 ms; leaves of 24, 64 or 200 words differ by less
// than the noise between runs. Again with the mulx step, Karatsuba from 48
// words and the transform from 384: leaves of 64, 128 and 200 words give
// 0.88-1.0 us at 10^3 digits, 57-58 us at 10^4, 1.50-1.53 ms at 10^5 and
// 28 ms at 10^6.
//
// With the steps on 52-bit vector limbs (below) for base 10^5, leaves of
// 200 and 400 groups gave 29.7 and 28.3 us at 10^4 digits, 800 30 us,
// and 1.13 ms at 10^5 digits all three.
constexpr size_t kConvertSplitWords = 400;
// Leaves of at least this many groups go through the vector form of the
// same steps where the group's power is below 2^50 (base 10^5: 10^15):
// BM_ToWords at 10^4 digits 33.5 us before, 27-28 us with it; at 10^3
// digits (67 groups) the scalar steps were level or slightly ahead
// (0.87-0.93 against 0.90-0.96 us).
constexpr size_t kVectorHornerGroups = 100;

// The list of cached powers kept for one limb base in a per-thread cache of
// (base, powers) pairs, added empty on the base's first use.
template <class Cache>
auto& PowersFor(Cache& cache, int64_t base) {
  for (auto& entry : cache)
    if (entry.first == base) return entry.second;
  cache.emplace_back(base, typename Cache::value_type::second_type{});
  return cache.back().second;
}

// Powers base^(group * 2^k) in words, built once per base and thread.
const TWords& GroupPower(int64_t base, size_t level) {
  thread_local std::vector<std::pair<int64_t, std::vector<TWords>>> cache;
  auto& powers = PowersFor(cache, base);
  if (powers.empty()) {
    uint64_t p = 0;
    size_t g = 0;
    LimbGroup(base, p, g);
    powers.push_back(TWords{p});
  }
  while (powers.size() <= level) {
    const TWords& last = powers.back();
    TWords sq(2 * last.size());
    SqrWords(last.data(), last.size(), sq.data());
    Normalise(sq);
    powers.push_back(std::move(sq));
  }
  return powers[level];
}

void LimbsToWordsRec(const int64_t* limbs, size_t count, int64_t base, uint64_t power, size_t group,
                     TWords& out) {
  const size_t groups = (count + group - 1) / group;
  if (groups <= kConvertSplitWords) {
    if (groups >= kVectorHornerGroups && power < (uint64_t{1} << 50)) {
      thread_local TWords chunks;
      chunks.resize(groups);
      const auto b = static_cast<uint64_t>(base);
      size_t i = count, take = count % group == 0 ? group : count % group;
      for (size_t k = 0; k < groups; ++k) {
        uint64_t chunk = 0;
        for (size_t j = 0; j < take; ++j) chunk = chunk * b + static_cast<uint64_t>(limbs[i - 1 - j]);
        chunks[k] = chunk;
        i -= take;
        take = group;
      }
      if (HornerWide(chunks.data(), groups, power, out)) return;
    }
    // W := W * power + chunk for each group of limbs, from the top.
    out.assign(groups + 1, 0);
    size_t len = 0;
    const auto b = static_cast<uint64_t>(base);
    size_t i = count;
    size_t take = count % group == 0 ? group : count % group;
    while (i > 0) {
      uint64_t chunk = 0;
      for (size_t j = 0; j < take; ++j) chunk = chunk * b + static_cast<uint64_t>(limbs[i - 1 - j]);
      i -= take;
      take = group;
      if (len == 0) {
        out[0] = chunk;
        len = chunk != 0 ? 1 : 0;
        continue;
      }
      // The chunk goes in as the carry into the lowest word: W * power +
      // chunk < (W + 1) * power, so the carry out still fits a word.
      const uint64_t carry = MulAdd1(out.data(), out.data(), len, power, chunk);
      if (carry != 0) out[len++] = carry;
    }
    out.resize(len);
    return;
  }
  // Split at a power-of-two number of groups, so that the power comes from
  // the cache of repeated squares.
  size_t level = 0;
  while ((size_t{2} << level) < groups) ++level;
  const size_t lowGroups = size_t{1} << level;
  const size_t lowLimbs = lowGroups * group;
  TWords lo, hi;
  LimbsToWordsRec(limbs, lowLimbs, base, power, group, lo);
  LimbsToWordsRec(limbs + lowLimbs, count - lowLimbs, base, power, group, hi);
  out.clear();
  if (hi.empty()) {
    out = std::move(lo);
    return;
  }
  const TWords& p = GroupPower(base, level);
  out.assign(hi.size() + p.size() + 1, 0);
  if (hi.size() >= p.size())
    MulWords(hi.data(), hi.size(), p.data(), p.size(), out.data());
  else
    MulWords(p.data(), p.size(), hi.data(), hi.size(), out.data());
  if (!lo.empty()) {
    uint64_t carry = AddN(out.data(), out.data(), lo.data(), lo.size());
    for (size_t k = lo.size(); carry != 0; ++k) {
      const u128 t = static_cast<u128>(out[k]) + carry;
      out[k] = Lo(t);
      carry = Hi(t);
    }
  }
  Normalise(out);
}

}  // namespace

// Schoolbook below KaratsubaWordsFrom words (of the shorter operand),
// Karatsuba above. Measured (bench_numtheory BM_MulWords, pinned): on the
// mulx rows, with the additions as adc chains and the short last block of
// an unbalanced product no longer padded, products of 128 words take 7.5
// us with the switch at 160, 6.4 at 80 and 6.0 at 48, of 256 words 23.4,
// 19.8 and 18.2 us. With the 52-bit vector schoolbook (from 8 words) the
// schoolbook alone takes 64 words in 0.99 us, 128 in 2.9, 256 in 10.3, 384
// in 21, 512 in 38 and 768 in 83 us, Karatsuba on it from 384 words 34 us
// at 512 and 64 us at 768: so the switch is at 384 words there. Squares
// of 256 words took the same time both ways and of 1024 words 253 us
// against 143-155 us; with the vector schoolbook under both, Karatsuba's
// square from 256 words beats it from 1000 at 384 to 1024 words by 15-30%.
size_t KaratsubaWordsFrom = WideWordsAvailable() ? 384 : 48;
// The vector kernel's fixed work (cutting into fields, the carry pass)
// loses on short operands: products of 8, 16 and 32 words took 0.04, 0.13
// and 0.53 us on the mulx rows and 0.11, 0.20-0.32 and 0.40-0.43 us on it;
// squares of 32 words, which the mulx rows form from the half triangle,
// 0.34 against 0.40-0.52 us. So products switch at 24 words, squares at 48.
size_t WideWordsFrom = 24;

namespace {

constexpr size_t kKaratsubaSqrWords = 256;

void MulSchool(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* r) {
  if (nb >= WideWordsFrom && MulWordsWide(a, na, b, nb, r)) return;
  r[na] = Mul1(r, a, na, b[0]);
  for (size_t j = 1; j < nb; ++j) r[na + j] = AddMul1(r + j, a, na, b[j]);
}

// r[0..2n) := a * b for two n-word operands, with scratch of 4n words.
void MulKaratsubaN(const uint64_t* a, const uint64_t* b, size_t n, uint64_t* r, uint64_t* scratch);

void MulBalanced(const uint64_t* a, const uint64_t* b, size_t n, uint64_t* r, uint64_t* scratch) {
  if (n < KaratsubaWordsFrom)
    MulSchool(a, n, b, n, r);
  else
    MulKaratsubaN(a, b, n, r, scratch);
}

// |x - y| over n words into r; returns true when x < y.
bool AbsDiff(const uint64_t* x, const uint64_t* y, size_t n, uint64_t* r) {
  size_t i = n;
  while (i > 0 && x[i - 1] == y[i - 1]) --i;
  if (i == 0) {
    std::fill(r, r + n, 0);
    return false;
  }
  if (x[i - 1] > y[i - 1]) {
    SubN(r, x, y, n);
    return false;
  }
  SubN(r, y, x, n);
  return true;
}

void MulKaratsubaN(const uint64_t* a, const uint64_t* b, size_t n, uint64_t* r, uint64_t* scratch) {
  // a = a0 + a1 X^l, b = b0 + b1 X^l with l >= h words in the high parts;
  // a0 b1 + a1 b0 = a0 b0 + a1 b1 - (a0 - a1)(b0 - b1).
  const size_t h = n / 2, l = n - h;
  uint64_t* da = scratch;             // l words
  uint64_t* db = da + l;              // l words
  uint64_t* ah = db + l;              // l words (a1, padded)
  uint64_t* bh = ah + l;              // l words
  uint64_t* mid = bh + l;             // 2l words
  uint64_t* high = mid + 2 * l;       // 2l words
  uint64_t* sum = high + 2 * l;       // 2l + 1 words
  uint64_t* next = sum + 2 * l + 1;   // deeper levels
  std::fill(ah, ah + l, 0);
  std::fill(bh, bh + l, 0);
  std::copy(a + l, a + n, ah);
  std::copy(b + l, b + n, bh);
  const bool negA = AbsDiff(a, ah, l, da);
  const bool negB = AbsDiff(b, bh, l, db);
  MulBalanced(a, b, l, r, next);  // a0 b0 in r[0 .. 2l)
  MulBalanced(ah, bh, l, high, next);
  std::copy(high, high + 2 * h, r + 2 * l);
  MulBalanced(da, db, l, mid, next);
  sum[2 * l] = AddN(sum, r, high, 2 * l);
  if (negA != negB)
    sum[2 * l] += AddN(sum, sum, mid, 2 * l);
  else
    sum[2 * l] -= SubN(sum, sum, mid, 2 * l);
  const size_t room = 2 * n - l;  // words of r from r + l up
  const size_t add = std::min(2 * l + 1, room);
  uint64_t carry = AddN(r + l, r + l, sum, add);
  for (size_t k = l + add; carry != 0 && k < 2 * n; ++k) {
    const u128 t = static_cast<u128>(r[k]) + carry;
    r[k] = Lo(t);
    carry = Hi(t);
  }
}

// r[0..2n) := a * a: the products below the diagonal once, doubled, then
// the squares of the words.
void SqrSchool(const uint64_t* a, size_t n, uint64_t* r) {
  if (n >= 2 * WideWordsFrom && MulWordsWide(a, n, a, n, r)) return;
  std::fill(r, r + 2 * n, 0);
  for (size_t i = 0; i + 1 < n; ++i) r[i + n] = AddMul1(r + 2 * i + 1, a + i + 1, n - i - 1, a[i]);
  uint64_t top = 0;
  for (size_t i = 0; i < 2 * n; ++i) {
    const uint64_t x = r[i];
    r[i] = (x << 1) | top;
    top = x >> 63;
  }
  uint64_t carry = 0;
  for (size_t i = 0; i < n; ++i) {
    const u128 sq = static_cast<u128>(a[i]) * a[i];
    u128 t = static_cast<u128>(r[2 * i]) + Lo(sq) + carry;
    r[2 * i] = Lo(t);
    t = static_cast<u128>(r[2 * i + 1]) + Hi(sq) + Hi(t);
    r[2 * i + 1] = Lo(t);
    carry = Hi(t);
  }
}

// Karatsuba's square: a0^2, a1^2 and (a0 - a1)^2, whose difference from
// the first two is the middle term 2 a0 a1.
void SqrKaratsubaN(const uint64_t* a, size_t n, uint64_t* r, uint64_t* scratch) {
  const size_t h = n / 2, l = n - h;
  uint64_t* da = scratch;            // l words
  uint64_t* ah = da + l;             // l words
  uint64_t* mid = ah + l;            // 2l words
  uint64_t* high = mid + 2 * l;      // 2l words
  uint64_t* sum = high + 2 * l;      // 2l + 1 words
  uint64_t* next = sum + 2 * l + 1;
  std::fill(ah, ah + l, 0);
  std::copy(a + l, a + n, ah);
  AbsDiff(a, ah, l, da);
  auto sqr = [next](const uint64_t* x, size_t len, uint64_t* out) {
    if (len < kKaratsubaSqrWords)
      SqrSchool(x, len, out);
    else
      SqrKaratsubaN(x, len, out, next);
  };
  sqr(a, l, r);
  sqr(ah, l, high);
  std::copy(high, high + 2 * h, r + 2 * l);
  sqr(da, l, mid);
  sum[2 * l] = AddN(sum, r, high, 2 * l);
  sum[2 * l] -= SubN(sum, sum, mid, 2 * l);
  const size_t add = std::min(2 * l + 1, 2 * n - l);
  uint64_t carry = AddN(r + l, r + l, sum, add);
  for (size_t k = l + add; carry != 0 && k < 2 * n; ++k) {
    const u128 t = static_cast<u128>(r[k]) + carry;
    r[k] = Lo(t);
    carry = Hi(t);
  }
}

}  // namespace

// ---- Conversion ----

void LimbsToWords(const int64_t* limbs, size_t count, int64_t base, TWords& out) {
  while (count > 0 && limbs[count - 1] == 0) --count;
  out.clear();
  if (count == 0) return;
  uint64_t power = 0;
  size_t group = 0;
  LimbGroup(base, power, group);
  LimbsToWordsRec(limbs, count, base, power, group, out);
}

namespace {

// Up to this many words a value is written out by repeated short divisions
// by the largest power of the base in a word (quadratic in the length);
// above it the words are split at a power of 2^64 and the halves, converted
// apart, are joined by one decimal product. Measured (bench_numtheory
// BM_FromWords, base 10^5, pinned) with four division chains a sweep:
// leaves of 16, 24 and 32 words give 2.8-3.0 us at 10^3 digits, 76-79 us at
// 10^4 and 32-34 ms at 10^6, level within the noise; 48 and 64 words lose
// up to 40% at 10^3..10^5 digits (one chain of divisions a sweep took 5.2 us
// at 10^3 digits). Before that, 8 or 12 words lost up to a third at
// 10^5..10^6 digits (the product setup dominates), 64 or 128 words 30-50%
// everywhere (the short divisions grow with the square).
constexpr size_t kFromWordsLeaf = 24;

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

// Up to this many words, values in base 10^5 are converted into digits of
// 10^15 (three limbs each) and split into limbs once at the end: the joins
// then multiply those digits directly with the vector column sums, where
// the decimal product would pack limbs into digits and unpack them again
// at every level.
constexpr size_t kDigitWords = 1024;
constexpr uint64_t kDigitRadix = 1000000000000000;  // 10^15 = (10^5)^3

void TrimDigits(TDigits& d) {
  while (!d.empty() && d.back() == 0) d.pop_back();
}

// |w[0..n)| in digits of 10^15, lowest first, no zero digit on top.
bool WordsToDigitsRec(const uint64_t* w, size_t n, TDigits& out) {
  while (n > 0 && w[n - 1] == 0) --n;
  if (n <= kFromWordsLeaf) {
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
  // limbs in base 10^5, three limbs a digit (k is at most kDigitWords / 2).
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
  int64_t carry = 0;
  for (size_t i = 0; i < lo.size() || carry != 0; ++i) {
    const int64_t t = out[i] + carry + (i < lo.size() ? lo[i] : 0);
    carry = t >= radix ? 1 : 0;
    out[i] = t - carry * radix;
  }
  TrimDigits(out);
  return true;
}

// |w[0..n)| in limbs, lowest first, no zero limb on top (empty for zero).
void WordsToLimbsRec(const uint64_t* w, size_t n, int64_t base, uint64_t power, size_t group,
                     TDigits& out) {
  while (n > 0 && w[n - 1] == 0) --n;
  if (n <= kFromWordsLeaf) {
    ShortWordsToLimbs(w, n, base, power, group, out);
    return;
  }
  if (base == 100000 && n <= kDigitWords && WideWordsAvailable()) {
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
  int64_t carry = 0;
  for (size_t i = 0; i < lo.size() || carry != 0; ++i) {
    int64_t t = out[i] + carry + (i < lo.size() ? lo[i] : 0);
    carry = t >= base ? 1 : 0;
    out[i] = t - carry * base;
  }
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
  if (v.Base == 0) v.Base = LimbBase;
  WordsToLimbs(words.data(), words.size(), v.Base, v.fDigits);
  const bool zero = v.fDigits.size() == 1 && v.fDigits[0] == 0;
  v.Sign = zero ? 0 : (sign < 0 ? -1 : 1);
}

// ---- Word arithmetic ----

void TrimWords(TWords& w) { Normalise(w); }

int CompareWords(const uint64_t* a, size_t na, const uint64_t* b, size_t nb) {
  while (na > 0 && a[na - 1] == 0) --na;
  while (nb > 0 && b[nb - 1] == 0) --nb;
  if (na != nb) return na < nb ? -1 : 1;
  for (size_t i = na; i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

namespace {

// Long word products go through the decimal unit's transform product, which
// takes limbs of any base: in base 2^19 it packs three limbs into each
// coefficient (57 of the 60 bits a decimal coefficient carries), and the
// limbs are plain bit fields of the words, so the way in and out is linear.
constexpr int kFieldBits = 19;
constexpr uint64_t kFieldMask = (uint64_t{1} << kFieldBits) - 1;

void WordsToFields(const uint64_t* a, size_t n, std::vector<int64_t>& out) {
  out.resize((n * 64 + kFieldBits - 1) / kFieldBits);
  for (size_t i = 0; i < out.size(); ++i) {
    const size_t bit = i * kFieldBits, w = bit / 64, off = bit % 64;
    uint64_t v = a[w] >> off;
    if (off > 64 - kFieldBits && w + 1 < n) v |= a[w + 1] << (64 - off);
    out[i] = static_cast<int64_t>(v & kFieldMask);
  }
}

// r[0 .. nr) := the fields f[0 .. m) (each below 2^19) put together.
void FieldsToWords(const int64_t* f, size_t m, uint64_t* r, size_t nr) {
  std::fill(r, r + nr, 0);
  for (size_t i = 0; i < m; ++i) {
    const auto v = static_cast<uint64_t>(f[i]);
    if (v == 0) continue;
    const size_t bit = i * kFieldBits, w = bit / 64, off = bit % 64;
    // A nonzero field starts below bit 64 nr (the value fits r); its part
    // above the top word, if it has one, is zero.
    r[w] |= v << off;
    if (off > 64 - kFieldBits && w + 1 < nr) r[w + 1] |= v >> (64 - off);
  }
}

}  // namespace

// Measured (BM_MulWords): on the mulx rows the transform beats Karatsuba
// from about 400 words (512 words 54 against 75 us); on the vector
// schoolbook and Karatsuba above it, from about 1000 words (768: 73
// against 64 us, 1024: 122 against 105, 1536: 152 against 201).
size_t WordTransformThreshold = WideWordsAvailable() ? 1024 : 384;

void MulWordsTransform(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* r) {
  // Field arrays kept for the thread up to 2^16 words of operands (about 2
  // MB for the three); longer products use their own for the call.
  thread_local std::vector<int64_t> keptA, keptB, keptR;
  std::vector<int64_t> ownA, ownB, ownR;
  const bool keep = na + nb <= (size_t{1} << 16);
  std::vector<int64_t>& fa = keep ? keptA : ownA;
  std::vector<int64_t>& fb = keep ? keptB : ownB;
  std::vector<int64_t>& fr = keep ? keptR : ownR;
  WordsToFields(a, na, fa);
  const bool square = a == b && na == nb;
  if (!square) WordsToFields(b, nb, fb);
  fr.resize(fa.size() + (square ? fa.size() : fb.size()));
  if (square)
    TransformSquareLimbs(fa.data(), fa.size(), fr.data(), int64_t{1} << kFieldBits);
  else
    TransformMulLimbs(fa.data(), fa.size(), fb.data(), fb.size(), fr.data(), int64_t{1} << kFieldBits);
  // The product is below 2^(64 (na + nb)), so the fields above those words
  // are zero.
  size_t m = fr.size();
  while (m > 0 && fr[m - 1] == 0) --m;
  FieldsToWords(fr.data(), m, r, na + nb);
}

void MulWords(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* r) {
  if (nb >= WordTransformThreshold) {
    MulWordsTransform(a, na, b, nb, r);
    return;
  }
  if (nb < KaratsubaWordsFrom) {
    MulSchool(a, na, b, nb, r);
    return;
  }
  // Balanced blocks of nb words from a, each by Karatsuba; a shorter last
  // block is multiplied as it stands (b the longer operand) rather than
  // padded to nb words.
  std::vector<uint64_t> scratch(20 * nb + 256), block(2 * nb);
  std::fill(r, r + na + nb, 0);
  for (size_t i = 0; i < na; i += nb) {
    const size_t len = std::min(nb, na - i);
    if (len < nb)
      MulWords(b, nb, a + i, len, block.data());
    else
      MulBalanced(a + i, b, nb, block.data(), scratch.data());
    const size_t add = std::min(2 * nb, na + nb - i);
    uint64_t carry = AddN(r + i, r + i, block.data(), add);
    for (size_t k = i + add; carry != 0 && k < na + nb; ++k) {
      const u128 t = static_cast<u128>(r[k]) + carry;
      r[k] = Lo(t);
      carry = Hi(t);
    }
  }
}

void SqrWords(const uint64_t* a, size_t n, uint64_t* r) {
  if (n >= WordTransformThreshold) {
    MulWordsTransform(a, n, a, n, r);
    return;
  }
  if (n >= kKaratsubaSqrWords) {
    std::vector<uint64_t> scratch(20 * n + 256);
    SqrKaratsubaN(a, n, r, scratch.data());
    return;
  }
  SqrSchool(a, n, r);
}

uint64_t AddMulWord(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  return AddMul1(r, a, n, b);
}

uint64_t AddMulWordPortable(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  return AddMul1Plain(r, a, n, b);
}

uint64_t MulAddWord(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c) {
  return MulAdd1(r, a, n, b, c);
}

uint64_t MulAddWordPortable(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c) {
  return MulAdd1Plain(r, a, n, b, c);
}

uint64_t RemWord(const uint64_t* w, size_t n, uint64_t d) {
  const int shift = std::countl_zero(d);
  const WordDivider div(d << shift);
  uint64_t r = 0;
  for (size_t i = n; i-- > 0;) {
    const uint64_t x = w[i];
    if (shift == 0) {
      div.Div(r, x, r);
    } else {
      uint64_t rn = 0;
      div.Div((r << shift) | (x >> (64 - shift)), x << shift, rn);
      r = rn >> shift;
    }
  }
  return r;
}

size_t BitLength(const TWords& w) {
  if (w.empty()) return 0;
  return w.size() * 64 - static_cast<size_t>(std::countl_zero(w.back()));
}

void DivRemWords(const TWords& u, const TWords& v, TWords* q, TWords& r) {
  const size_t nu = u.size(), nv = v.size();
  if (CompareWords(u.data(), nu, v.data(), nv) < 0) {
    if (q != nullptr) q->clear();
    r = u;
    return;
  }
  if (nv == 1) {
    TWords w = u;
    const uint64_t rem = DivRem1(w.data(), nu, v[0]);
    Normalise(w);
    if (q != nullptr) *q = std::move(w);
    r.assign(1, rem);
    Normalise(r);
    return;
  }
  // Long division with the divisor shifted so its top bit is set: each
  // trial quotient word from the top two words is then at most two too
  // large, and one test against the next word leaves at most one.
  const int s = std::countl_zero(v.back());
  TWords vn(nv), un(nu + 1);
  if (s == 0) {
    std::copy(v.begin(), v.end(), vn.begin());
    std::copy(u.begin(), u.end(), un.begin());
    un[nu] = 0;
  } else {
    for (size_t i = nv; i-- > 1;) vn[i] = (v[i] << s) | (v[i - 1] >> (64 - s));
    vn[0] = v[0] << s;
    un[nu] = u[nu - 1] >> (64 - s);
    for (size_t i = nu; i-- > 1;) un[i] = (u[i] << s) | (u[i - 1] >> (64 - s));
    un[0] = u[0] << s;
  }
  const WordDivider div(vn[nv - 1]);
  const uint64_t vtop = vn[nv - 1], vnext = vn[nv - 2];
  const size_t m = nu - nv;
  if (q != nullptr) q->assign(m + 1, 0);
  for (size_t j = m + 1; j-- > 0;) {
    const uint64_t u2 = un[j + nv], u1 = un[j + nv - 1], u0 = un[j + nv - 2];
    uint64_t qhat = 0, rhat = 0;
    bool rhatOverflow = false;
    if (u2 >= vtop) {
      qhat = ~uint64_t{0};
      const u128 t = static_cast<u128>(u1) + vtop;
      rhat = Lo(t);
      rhatOverflow = Hi(t) != 0;
    } else {
      qhat = div.Div(u2, u1, rhat);
    }
    while (!rhatOverflow) {
      const u128 lhs = static_cast<u128>(qhat) * vnext;
      const u128 rhs = (static_cast<u128>(rhat) << 64) | u0;
      if (lhs <= rhs) break;
      --qhat;
      const u128 t = static_cast<u128>(rhat) + vtop;
      rhat = Lo(t);
      rhatOverflow = Hi(t) != 0;
    }
    const uint64_t borrow = SubMul1(un.data() + j, vn.data(), nv, qhat);
    const uint64_t top = un[j + nv];
    un[j + nv] = top - borrow;
    if (top < borrow) {
      // The trial quotient was one too large: add the divisor back.
      --qhat;
      const uint64_t c = AddN(un.data() + j, un.data() + j, vn.data(), nv);
      un[j + nv] += c;
    }
    if (q != nullptr) (*q)[j] = qhat;
  }
  r.assign(nv, 0);
  if (s == 0) {
    std::copy(un.begin(), un.begin() + static_cast<std::ptrdiff_t>(nv), r.begin());
  } else {
    for (size_t i = 0; i + 1 < nv; ++i) r[i] = (un[i] >> s) | (un[i + 1] << (64 - s));
    r[nv - 1] = (un[nv - 1] >> s) | (un[nv] << (64 - s));
  }
  Normalise(r);
  if (q != nullptr) Normalise(*q);
}

// ---- Montgomery ----

Montgomery::Montgomery(const TWords& modulus) : m_(modulus), n_(modulus.size()) {
  // Newton's iteration doubles the correct low bits of 1/m0 each step,
  // starting from m0 itself (right to 3 bits for any odd m0).
  const uint64_t m0 = m_[0];
  uint64_t x = m0;
  for (int i = 0; i < 5; ++i) x *= 2 - m0 * x;
  inv_ = uint64_t{0} - x;
  t_.assign(2 * n_ + 2, 0);
  c_.assign(n_, 0);
  // R mod m and R^2 mod m by division.
  TWords r(n_ + 1, 0), rem;
  r[n_] = 1;
  DivRemWords(r, m_, nullptr, rem);
  one_ = rem;
  one_.resize(n_, 0);
  TWords r2(2 * n_ + 1, 0);
  r2[2 * n_] = 1;
  DivRemWords(r2, m_, nullptr, rem);
  r2_ = rem;
  r2_.resize(n_, 0);
}

void Montgomery::Redc(uint64_t* t, uint64_t* r) const {
  const size_t n = n_;
  const uint64_t* m = m_.data();
  // Each step clears the lowest word; the carries are kept apart and added
  // in one pass at the end.
  uint64_t* c = c_.data();
  for (size_t i = 0; i < n; ++i) {
    const uint64_t u = t[i] * inv_;
    c[i] = AddMul1(t + i, m, n, u);
  }
  const uint64_t carry = AddN(r, t + n, c, n);
  if (carry != 0 || CompareWords(r, n, m, n) >= 0) SubN(r, r, m, n);
}

void Montgomery::Mul(const uint64_t* a, const uint64_t* b, uint64_t* r) const {
  uint64_t* t = t_.data();
  MulWords(a, n_, b, n_, t);
  Redc(t, r);
}

void Montgomery::Sqr(const uint64_t* a, uint64_t* r) const {
  uint64_t* t = t_.data();
  SqrWords(a, n_, t);
  Redc(t, r);
}

void Montgomery::To(const TWords& x, uint64_t* r) const {
  TWords reduced;
  const TWords* src = &x;
  if (CompareWords(x.data(), x.size(), m_.data(), n_) >= 0) {
    DivRemWords(x, m_, nullptr, reduced);
    src = &reduced;
  }
  TWords padded(n_, 0);
  std::copy(src->begin(), src->end(), padded.begin());
  Mul(padded.data(), r2_.data(), r);
}

TWords Montgomery::From(const uint64_t* a) const {
  std::vector<uint64_t> t(2 * n_, 0);
  std::copy(a, a + n_, t.begin());
  TWords r(n_, 0);
  Redc(t.data(), r.data());
  Normalise(r);
  return r;
}

// ---- Modular powers ----

namespace {

size_t WindowBits(size_t exponentBits) {
  // The table costs 2^(k-1) products; a window of k bits saves about one
  // product in k+1 over the bits. These are the widths where the sum is
  // smallest.
  if (exponentBits <= 8) return 1;
  if (exponentBits <= 24) return 2;
  if (exponentBits <= 80) return 3;
  if (exponentBits <= 240) return 4;
  if (exponentBits <= 672) return 5;
  if (exponentBits <= 1792) return 6;
  return 7;
}

inline bool Bit(const TWords& e, size_t i) { return ((e[i / 64] >> (i % 64)) & 1) != 0; }

// Left-to-right sliding window over the exponent, with the products given.
// table[i] holds x^(2i+1); acc receives the power.
template <typename SqrFn, typename MulFn>
void SlidingWindow(const TWords& e, size_t k, const std::vector<TWords>& table, TWords& acc,
                   SqrFn sqr, MulFn mul) {
  const size_t bits = BitLength(e);
  bool started = false;
  size_t i = bits;  // bits above i have been consumed
  while (i > 0) {
    const size_t top = i - 1;
    if (!Bit(e, top)) {
      sqr(acc);
      i = top;
      continue;
    }
    size_t low = top + 1 >= k ? top + 1 - k : 0;
    while (!Bit(e, low)) ++low;
    uint64_t val = 0;
    for (size_t b = top + 1; b-- > low;) val = (val << 1) | (Bit(e, b) ? 1 : 0);
    if (!started) {
      acc = table[(val - 1) / 2];
      started = true;
    } else {
      for (size_t b = low; b <= top; ++b) sqr(acc);
      mul(acc, table[(val - 1) / 2]);
    }
    i = low;
  }
}

}  // namespace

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
      e, k, table, acc, [&](TWords& x) { x = MulLowBits(x, x, bits); },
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
        exp, k, table, acc, [&](TWords& x) { mont.Sqr(x.data(), x.data()); },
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
      d, k, table, x, [&](TWords& v) { mont.Sqr(v.data(), v.data()); },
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

// ---- Gcd and inverse ----

namespace {

// (hi, lo) / d for hi < d: the quotient, with the remainder in r.
inline uint64_t DivideWide(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& r) {
#if defined(__x86_64__) && defined(__GNUC__)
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
#if defined(__x86_64__) && defined(__GNUC__)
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

namespace {

// Working space of one gcd or inverse for the blocked passes below: grown
// by the first blocks of a call and reused by the later ones, so that a
// block allocates nothing.
struct TBlockScratch {
  TWords x, y;        // the leading words of the pair, reduced in place
  TWords m[4], n[4];  // M = (m0 m1; m2 m3) so far, and M Q for the pass being tried
  TWords t1, t2, diff, row, na, nb;
  bool negative = false;  // det M = -1
};

// (out0, out1) := (p u + q v, r u + s v) for magnitudes u, v and words
// p, q, r, s below 2^62 (two products and a carry fit in 128 bits).
void Combine(const TWords& u, const TWords& v, uint64_t p, uint64_t q, uint64_t r, uint64_t s, TWords& out0,
             TWords& out1) {
  const size_t n = std::max(u.size(), v.size()), common = std::min(u.size(), v.size());
  out0.resize(n + 1);
  out1.resize(n + 1);
  const uint64_t *pu = u.data(), *pv = v.data();
  uint64_t *o0 = out0.data(), *o1 = out1.data();
  u128 c0 = 0, c1 = 0;
  size_t i = 0;
  for (; i < common; ++i) {
    const uint64_t x = pu[i], y = pv[i];
    c0 += static_cast<u128>(p) * x;
    c1 += static_cast<u128>(r) * x;
    c0 += static_cast<u128>(q) * y;
    c1 += static_cast<u128>(s) * y;
    o0[i] = Lo(c0);
    o1[i] = Lo(c1);
    c0 >>= 64;
    c1 >>= 64;
  }
  // The longer one's top word or two.
  const bool uLonger = u.size() > v.size();
  const uint64_t* w = uLonger ? pu : pv;
  const uint64_t f0 = uLonger ? p : q, f1 = uLonger ? r : s;
  for (; i < n; ++i) {
    c0 += static_cast<u128>(f0) * w[i];
    c1 += static_cast<u128>(f1) * w[i];
    o0[i] = Lo(c0);
    o1[i] = Lo(c1);
    c0 >>= 64;
    c1 >>= 64;
  }
  o0[n] = Lo(c0);
  o1[n] = Lo(c1);
  Normalise(out0);
  Normalise(out1);
}

// out := x + y.
void AddWords(const TWords& x, const TWords& y, TWords& out) {
  const TWords& lo = x.size() < y.size() ? x : y;
  const TWords& hi = x.size() < y.size() ? y : x;
  out.assign(hi.size() + 1, 0);
  std::copy(hi.begin(), hi.end(), out.begin());
  uint64_t carry = lo.empty() ? 0 : AddN(out.data(), out.data(), lo.data(), lo.size());
  for (size_t i = lo.size(); carry != 0; ++i) carry = ++out[i] == 0 ? 1 : 0;
  Normalise(out);
}

// True when the matrix m = (m0 m1; m2 m3), with (x, y) = m^-1 of the
// leading words of a pair, is sure for the whole pair (HalfGcd.h).
bool SureForWhole(const TWords* m, const TWords& x, const TWords& y, TBlockScratch& s) {
  return SureForLongerPairs(m[0], m[1], m[2], m[3], x, y, s.diff, s.row);
}

// out := m * w[0..nw) (either may be zero).
void MulEntry(const TWords& m, const uint64_t* w, size_t nw, TWords& out) {
  while (nw > 0 && w[nw - 1] == 0) --nw;
  if (m.empty() || nw == 0) {
    out.clear();
    return;
  }
  out.resize(m.size() + nw);
  if (m.size() >= nw)
    MulWords(m.data(), m.size(), w, nw, out.data());
  else
    MulWords(w, nw, m.data(), m.size(), out.data());
  Normalise(out);
}

// out := high 2^(64 p) + plus - minus, known to be positive: one pass with
// a signed carry (plus and minus have at most p + high's words plus one).
void Join(const TWords& high, size_t p, const TWords& plus, const TWords& minus, TWords& out) {
  const size_t len = std::max({high.size() + p, plus.size(), minus.size()}) + 1;
  out.resize(len);
  const size_t np = plus.size(), nm = minus.size(), nh = high.size();
  const uint64_t *pp = plus.data(), *pm = minus.data(), *ph = high.data();
  uint64_t* o = out.data();
  i128 c = 0;
  const size_t both = std::min({np, nm, p});
  size_t i = 0;
  for (; i < both; ++i) {
    c += static_cast<i128>(pp[i]);
    c -= static_cast<i128>(pm[i]);
    o[i] = static_cast<uint64_t>(c);
    c >>= 64;
  }
  for (; i < len; ++i) {
    c += static_cast<i128>(i < np ? pp[i] : 0);
    c -= static_cast<i128>(i < nm ? pm[i] : 0);
    c += static_cast<i128>(i >= p && i - p < nh ? ph[i - p] : 0);
    o[i] = static_cast<uint64_t>(c);
    c >>= 64;
  }
  Normalise(out);
}

uint64_t Mag(int64_t c) { return c < 0 ? uint64_t{0} - static_cast<uint64_t>(c) : static_cast<uint64_t>(c); }

// One block of the gcd for a >= b: Lehmer's passes on the leading `block`
// words of a (and the same words of b), kept while the accumulated matrix
// M stays sure for the whole pair, then the whole pair reduced through M:
// the low words meet M's entries (about block / 2 words) in four products,
// where plain Lehmer would run each of the passes over all the words. On
// return s.m and s.negative hold M, (a; b) = M (a'; b'). False, with a and
// b untouched, when not one pass is sure.
bool ReduceBlock(TWords& a, TWords& b, size_t block, TBlockScratch& s) {
  const size_t n = a.size();
  const size_t k = std::min(n, block), p = n - k;
  if (b.size() <= p) return false;
  s.x.assign(a.begin() + static_cast<std::ptrdiff_t>(p), a.end());
  s.y.assign(b.begin() + static_cast<std::ptrdiff_t>(p), b.end());
  Normalise(s.y);
  s.m[0].assign(1, 1);
  s.m[1].clear();
  s.m[2].clear();
  s.m[3].assign(1, 1);
  s.negative = false;
  bool moved = false;
  while (!s.y.empty()) {
    int64_t A = 0, B = 0, C = 0, D = 0;
    size_t steps = 0;
    if (!LehmerMatrix(s.x, s.y, A, B, C, D, steps)) break;
    ApplyMatrix(s.x, s.y, A, B, C, D);
    // The pass's own steps are Q = (|D| |B|; |C| |A|); M Q as the candidate.
    Combine(s.m[0], s.m[1], Mag(D), Mag(C), Mag(B), Mag(A), s.n[0], s.n[1]);
    Combine(s.m[2], s.m[3], Mag(D), Mag(C), Mag(B), Mag(A), s.n[2], s.n[3]);
    if (!SureForWhole(s.n, s.x, s.y, s)) {
      // Back by the pass: (x; y) := Q (x; y) is exact.
      ApplyMagnitudes(s.x, s.y, Mag(D), Mag(B), Mag(C), Mag(A));
      break;
    }
    for (int i = 0; i < 4; ++i) s.m[i].swap(s.n[i]);
    if (steps % 2 == 1) s.negative = !s.negative;
    moved = true;
  }
  if (!moved) return false;
  // a' = x 2^(64p) + det (m3 la - m1 lb), b' = y 2^(64p) + det (m0 lb - m2 la).
  const size_t la = p, lb = std::min(p, b.size());
  MulEntry(s.m[3], a.data(), la, s.t1);
  MulEntry(s.m[1], b.data(), lb, s.t2);
  if (s.negative)
    Join(s.x, p, s.t2, s.t1, s.na);
  else
    Join(s.x, p, s.t1, s.t2, s.na);
  MulEntry(s.m[0], b.data(), lb, s.t1);
  MulEntry(s.m[2], a.data(), la, s.t2);
  if (s.negative)
    Join(s.y, p, s.t2, s.t1, s.nb);
  else
    Join(s.y, p, s.t1, s.t2, s.nb);
  a.swap(s.na);
  b.swap(s.nb);
  return true;
}

}  // namespace

namespace {

uint64_t GcdWord(uint64_t a, uint64_t b) {
  if (a == 0) return b;
  if (b == 0) return a;
  // Binary gcd: shifts and subtractions only.
  const int shift = std::countr_zero(a | b);
  a >>= std::countr_zero(a);
  do {
    b >>= std::countr_zero(b);
    if (a > b) std::swap(a, b);
    b -= a;
  } while (b != 0);
  return a << shift;
}

}  // namespace

TWords GcdWords(TWords a, TWords b) {
  Normalise(a);
  Normalise(b);
  TWords q, r;
  const THalfGcdThresholds limits = HalfGcdThresholds();
  const size_t halfGcdFrom = limits.gcd;
  TBlockScratch scratch;
  for (;;) {
    if (CompareWords(a.data(), a.size(), b.data(), b.size()) < 0) a.swap(b);
    if (b.empty()) return a;
    if (a.size() == 1) return TWords{GcdWord(a[0], b[0])};
    if (b.size() == 1) return TWords{GcdWord(b[0], RemWord(a.data(), a.size(), b[0]))};
    if (b.size() >= halfGcdFrom) {
      // About half of the words go in one call, by matrix products.
      TCofactorMatrix unused;
      TWords x, y;
      if (HalfGcd(a, b, false, false, unused, x, y)) {
        a.swap(x);
        b.swap(y);
      } else {
        DivRemWords(a, b, nullptr, r);
        a.swap(r);
      }
      continue;
    }
    if (b.size() >= limits.blockFrom && ReduceBlock(a, b, limits.block, scratch)) continue;
    int64_t A = 0, B = 0, C = 0, D = 0;
    size_t steps = 0;
    if (LehmerMatrix(a, b, A, B, C, D, steps)) {
      ApplyMatrix(a, b, A, B, C, D);
    } else {
      // The leading bits decide nothing (a large quotient): one division.
      DivRemWords(a, b, nullptr, r);
      a.swap(r);
    }
  }
}

bool InvModWords(const TWords& a0, const TWords& m, TWords& inverse) {
  // Euclid on (m, a) with the cofactors of a: r_i = t_i a (mod m), where the
  // t_i alternate in sign, so their magnitudes add up (|t_{i+1}| = |t_{i-1}|
  // + q |t_i|) and the sign follows the parity of the step count.
  TWords a = m, b = a0;
  TWords u, v{1};  // |t| of a and of b
  size_t parity = 1;  // index of b's entry in the remainder sequence
  TWords q, r, prod;
  const THalfGcdThresholds limits = HalfGcdThresholds();
  const size_t halfGcdFrom = limits.inverse;
  TBlockScratch scratch;
  for (;;) {
    if (b.empty()) break;
    if (b.size() >= halfGcdFrom) {
      // (a; b) = M (x; y) takes the cofactors (|t| of a, |t| of b) =
      // (u, v) to (v m01 + u m11, v m00 + u m10), and each of M's steps
      // moves the sequence index by one (det M = (-1)^steps).
      TCofactorMatrix M;
      TWords x, y;
      if (HalfGcd(a, b, false, true, M, x, y)) {
        TWords nu, nv, t;
        auto mul = [](const TWords& p, const TWords& s, TWords& out) {
          out.clear();
          if (p.empty() || s.empty()) return;
          out.assign(p.size() + s.size(), 0);
          if (p.size() >= s.size())
            MulWords(p.data(), p.size(), s.data(), s.size(), out.data());
          else
            MulWords(s.data(), s.size(), p.data(), p.size(), out.data());
          Normalise(out);
        };
        auto add = [](TWords& acc, const TWords& w) {
          const size_t len = std::max(acc.size(), w.size()) + 1;
          TWords padded = w;
          padded.resize(len, 0);
          acc.resize(len, 0);
          AddN(acc.data(), acc.data(), padded.data(), len);
          Normalise(acc);
        };
        mul(v, M.m01, nu);
        mul(u, M.m11, t);
        add(nu, t);
        mul(v, M.m00, nv);
        mul(u, M.m10, t);
        add(nv, t);
        u.swap(nu);
        v.swap(nv);
        if (M.negative) ++parity;
        a.swap(x);
        b.swap(y);
        continue;
      }
    }
    if (b.size() >= limits.blockFrom && ReduceBlock(a, b, limits.block, scratch)) {
      // As for the half-gcd's matrix: (u, v) := (v m1 + u m3, v m0 + u m2).
      TBlockScratch& s = scratch;
      MulEntry(s.m[1], v.data(), v.size(), s.t1);
      MulEntry(s.m[3], u.data(), u.size(), s.t2);
      AddWords(s.t1, s.t2, s.na);
      MulEntry(s.m[0], v.data(), v.size(), s.t1);
      MulEntry(s.m[2], u.data(), u.size(), s.t2);
      AddWords(s.t1, s.t2, s.nb);
      u.swap(s.na);
      v.swap(s.nb);
      if (s.negative) ++parity;
      continue;
    }
    if (a.size() >= 2 && b.size() >= 2) {
      int64_t A = 0, B = 0, C = 0, D = 0;
      size_t steps = 0;
      if (LehmerMatrix(a, b, A, B, C, D, steps)) {
        ApplyMatrix(a, b, A, B, C, D);
        auto mag = [](int64_t c) { return c < 0 ? uint64_t{0} - static_cast<uint64_t>(c) : static_cast<uint64_t>(c); };
        ApplyMagnitudes(u, v, mag(A), mag(B), mag(C), mag(D));
        parity += steps;
        continue;
      }
    }
    // One plain step: (a, b) := (b, a - q b), (u, v) := (v, u + q v).
    DivRemWords(a, b, &q, r);
    a.swap(b);
    b.swap(r);
    if (!q.empty() && !v.empty()) {
      prod.assign(q.size() + v.size(), 0);
      if (q.size() >= v.size())
        MulWords(q.data(), q.size(), v.data(), v.size(), prod.data());
      else
        MulWords(v.data(), v.size(), q.data(), q.size(), prod.data());
    } else {
      prod.clear();
    }
    const size_t len = std::max(prod.size(), u.size()) + 1;
    prod.resize(len, 0);
    u.resize(len, 0);
    AddN(u.data(), u.data(), prod.data(), len);
    Normalise(u);
    u.swap(v);
    ++parity;
  }
  // a is the gcd, u its cofactor magnitude, at sequence index parity - 1.
  if (!(a.size() == 1 && a[0] == 1)) return false;
  const bool positive = ((parity - 1) % 2) == 1;  // t_1 = 1 > 0, t_2 < 0, ...
  TWords mag = u;
  TWords red;
  if (CompareWords(mag.data(), mag.size(), m.data(), m.size()) >= 0) {
    DivRemWords(mag, m, nullptr, red);
    mag.swap(red);
  }
  if (positive || mag.empty()) {
    inverse = mag;
  } else {
    inverse.assign(m.size(), 0);
    TWords padded = mag;
    padded.resize(m.size(), 0);
    SubN(inverse.data(), m.data(), padded.data(), m.size());
    Normalise(inverse);
  }
  return true;
}

}  // namespace vorlane::bigint_detail
