// The kernels of short operands called directly: sums and differences of
// limb arrays, the short products (double limbs, the short schoolbook in
// each profile's form, the wide schoolbook's register form), each against
// GMP in every limb base, on carry-heavy limbs and across the 64-limb
// blocks of the carry masks; and the vector forms never reading or writing
// past an array that ends where memory does.
#include "BigIntTestSupport.h"
#include "cpu/Cpu.h"
#include "cpu/Kernels.h"
#include "div/DivEngine.h"
#include "limbs/AddSub.h"
#include "mul/LimbProducts.h"

#include <algorithm>
#include <random>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

constexpr int64_t kBases[] = {10, 100, 1000, 10000, 100000, 1000000};

mpz_class Value(const int64_t* limbs, size_t n, int64_t base) {
  mpz_class v = 0;
  for (size_t i = n; i-- > 0;) v = v * static_cast<unsigned long>(base) + static_cast<unsigned long>(limbs[i]);
  return v;
}

mpz_class Power(int64_t base, size_t n) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), static_cast<unsigned long>(base), n);
  return p;
}

enum class Fill { kRandom, kTop, kZero, kMixed };

// n limbs below base: random, all base - 1, all zero, or runs of base - 1
// and zero (long carry and borrow runs that stop and start again).
std::vector<int64_t> Limbs(size_t n, int64_t base, Fill fill, std::mt19937_64& rng) {
  std::vector<int64_t> v(n);
  for (size_t i = 0; i < n; ++i) {
    switch (fill) {
      case Fill::kRandom: v[i] = static_cast<int64_t>(rng() % static_cast<uint64_t>(base)); break;
      case Fill::kTop: v[i] = base - 1; break;
      case Fill::kZero: v[i] = 0; break;
      case Fill::kMixed: v[i] = (i / 7) % 2 == 0 ? base - 1 : (rng() % 3 == 0 ? 1 : 0); break;
    }
  }
  return v;
}

bool InBase(const std::vector<int64_t>& v, size_t n, int64_t base) {
  return std::all_of(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n),
                     [base](int64_t l) { return l >= 0 && l < base; });
}

// The profiles this processor runs, each with its kernel table.
std::vector<TKernels> Profiles() {
  std::vector<TKernels> out;
  const TCpuProfile native = ProfileOf(NativeFeatures());
  for (TCpuProfile p : {TCpuProfile::kPortable, TCpuProfile::kAvx2, TCpuProfile::kAvx512,
                        TCpuProfile::kAvx512Ifma})
    if (p <= native) out.push_back(KernelsFor(p));
  return out;
}

// Lengths through and around the blocks of 64 limbs and the vectors of 8.
std::vector<size_t> SumLengths() {
  std::vector<size_t> n;
  for (size_t i = 1; i <= 24; ++i) n.push_back(i);
  for (size_t i : {31, 32, 33, 63, 64, 65, 71, 127, 128, 129, 191, 200}) n.push_back(i);
  return n;
}

TEST(LimbKernels, SumsAndDifferencesWithEveryCarryRun) {
  std::mt19937_64 rng(77);
  const std::pair<Fill, Fill> pairs[] = {{Fill::kRandom, Fill::kRandom}, {Fill::kTop, Fill::kTop},
                                         {Fill::kTop, Fill::kZero},      {Fill::kZero, Fill::kTop},
                                         {Fill::kMixed, Fill::kMixed},   {Fill::kZero, Fill::kZero}};
  for (const TKernels& k : Profiles()) {
    for (int64_t base : kBases) {
      for (size_t n : SumLengths()) {
        for (const auto& [fa, fb] : pairs) {
          const auto a = Limbs(n, base, fa, rng), b = Limbs(n, base, fb, rng);
          const mpz_class x = Value(a.data(), n, base), y = Value(b.data(), n, base);
          const mpz_class top = Power(base, n);
          for (uint64_t in : {uint64_t{0}, uint64_t{1}}) {
            std::vector<int64_t> r(n, -1);
            const uint64_t carry = k.addLimbs(r.data(), a.data(), b.data(), n, base, in);
            ASSERT_TRUE(InBase(r, n, base)) << ProfileName(k.profile) << " add " << n;
            ASSERT_EQ(Value(r.data(), n, base) + top * carry, x + y + in)
                << ProfileName(k.profile) << " add base " << base << " n " << n;
            const uint64_t borrow = k.subLimbs(r.data(), a.data(), b.data(), n, base, in);
            ASSERT_TRUE(InBase(r, n, base)) << ProfileName(k.profile) << " sub " << n;
            ASSERT_EQ(Value(r.data(), n, base) - top * borrow, x - y - in)
                << ProfileName(k.profile) << " sub base " << base << " n " << n;
          }
          // In place, the result over either operand.
          std::vector<int64_t> ra = a, rb = b;
          k.addLimbs(ra.data(), ra.data(), b.data(), n, base, 0);
          k.subLimbs(rb.data(), a.data(), rb.data(), n, base, 0);
          std::vector<int64_t> sa(n), sb(n);
          AddLimbsPlain(sa.data(), a.data(), b.data(), n, base, 0);
          SubLimbsPlain(sb.data(), a.data(), b.data(), n, base, 0);
          ASSERT_EQ(ra, sa) << ProfileName(k.profile) << " add over a, n " << n;
          ASSERT_EQ(rb, sb) << ProfileName(k.profile) << " sub over b, n " << n;
        }
      }
    }
  }
}

TEST(LimbKernels, MagnitudesOfDifferentLengths) {
  std::mt19937_64 rng(78);
  for (int64_t base : {int64_t{10}, int64_t{100000}, int64_t{1000000}}) {
    for (size_t na : {1, 2, 15, 16, 17, 64, 65, 130}) {
      for (size_t nb : {1, 3, 16, 64, 130}) {
        if (nb > na) continue;
        for (Fill f : {Fill::kRandom, Fill::kTop, Fill::kMixed}) {
          auto a = Limbs(na, base, f, rng), b = Limbs(nb, base, f, rng);
          a.back() = std::max<int64_t>(a.back(), 1);
          const mpz_class x = Value(a.data(), na, base), y = Value(b.data(), nb, base);
          std::vector<int64_t> r(na + 1, -1);
          const size_t n = AddMagnitudes(r.data(), a.data(), na, b.data(), nb, base);
          ASSERT_EQ(Value(r.data(), n, base), x + y) << na << "+" << nb;
          // In place over the longer operand, and over the shorter one when
          // it has room.
          std::vector<int64_t> in = a;
          in.push_back(-1);
          ASSERT_EQ(AddMagnitudes(in.data(), in.data(), na, b.data(), nb, base), n);
          ASSERT_EQ(Value(in.data(), n, base), x + y);
          std::vector<int64_t> shorter = b;
          shorter.resize(na + 1, -1);
          ASSERT_EQ(AddMagnitudes(shorter.data(), a.data(), na, shorter.data(), nb, base), n);
          ASSERT_EQ(Value(shorter.data(), n, base), x + y);
          if (x >= y) {
            std::vector<int64_t> d = a;
            ASSERT_EQ(SubMagnitudes(d.data(), d.data(), na, b.data(), nb, base), 0U);
            ASSERT_EQ(Value(d.data(), na, base), x - y) << na << "-" << nb;
          }
        }
      }
    }
  }
}

// Every product kernel of short operands against GMP: the double-limb
// product, each profile's short schoolbook, and the wide schoolbook (its
// register form below 64 coefficients) where the processor has it.
TEST(LimbKernels, ShortProductsInEveryBase) {
  std::mt19937_64 rng(79);
  const bool wide = Kernels().fusedMultiplyAdd52;  // the wide schoolbook of this process
  for (int64_t base : kBases) {
    // Every pair of lengths up to 40 in the unit base, a sample elsewhere.
    const size_t maxLen = base == 100000 ? 40 : 34;
    for (size_t na = 1; na <= maxLen; ++na) {
      for (size_t nb = 1; nb <= maxLen; ++nb) {
        if (base != 100000 && (na * 7 + nb * 3) % 5 != 0 && na > 4) continue;
        for (Fill f : {Fill::kRandom, Fill::kTop, Fill::kMixed}) {
          auto a = Limbs(na, base, f, rng), b = Limbs(nb, base, f, rng);
          const mpz_class want = Value(a.data(), na, base) * Value(b.data(), nb, base);
          auto check = [&](const std::vector<int64_t>& r, const char* what) {
            ASSERT_TRUE(InBase(r, na + nb, base)) << what << " base " << base << " " << na << "x" << nb;
            ASSERT_EQ(Value(r.data(), na + nb, base), want)
                << what << " base " << base << " " << na << "x" << nb << " fill " << static_cast<int>(f);
          };
          std::vector<int64_t> r(na + nb, -1);
          if (na <= kPairLimbs && nb <= kPairLimbs && PairMulLimbs(a.data(), na, b.data(), nb, r.data(), base))
            check(r, "pair");
          for (const TKernels& k : Profiles()) {
            std::fill(r.begin(), r.end(), -1);
            k.shortMul(a.data(), na, b.data(), nb, r.data(), base);
            check(r, ProfileName(k.profile));
          }
          if (wide) {
            std::fill(r.begin(), r.end(), -1);
            ASSERT_TRUE(WideSchoolMul(a.data(), na, b.data(), nb, r.data(), base));
            check(r, "wide");
          }
          if (na == nb) {  // squares go through the same kernels with b = a
            const mpz_class sq = Value(a.data(), na, base) * Value(a.data(), na, base);
            std::vector<int64_t> s(2 * na, -1);
            SquareLimbs(a.data(), na, s.data(), base);
            ASSERT_EQ(Value(s.data(), 2 * na, base), sq) << "square base " << base << " " << na;
          }
        }
      }
    }
  }
  // The register form's longest operands: 64 coefficients of three limbs.
  if (wide) {
    for (size_t n : {size_t{190}, size_t{192}, size_t{193}}) {
      for (Fill f : {Fill::kRandom, Fill::kTop}) {
        auto a = Limbs(n, 100000, f, rng), b = Limbs(n - 5, 100000, f, rng);
        std::vector<int64_t> r(2 * n - 5, -1);
        ASSERT_TRUE(WideSchoolMul(a.data(), n, b.data(), n - 5, r.data(), 100000));
        ASSERT_EQ(Value(r.data(), r.size(), 100000), Value(a.data(), n, 100000) * Value(b.data(), n - 5, 100000)) << n;
      }
    }
  }
}

// The small divisor's division (a divisor below 10^30 as one number) at
// every divisor length it takes in every base, the longest two-limb steps
// included, on quotients of every length up to a few dozen limbs: limbs of
// base - 1 (quotient digits at the top of their range), a divisor just
// above a power of the base (digits near B), and random ones.
TEST(LimbKernels, SmallDivisorsInEveryBase) {
  std::mt19937_64 rng(81);
  for (int64_t base : kBases) {
    size_t digits = 0;
    for (int64_t b = base; b > 1; b /= 10) ++digits;
    for (size_t n = 2; n * digits <= kSmallDivisorDigits; ++n) {
      for (size_t m = n; m <= n + 40; m += (m < n + 12 ? 1 : 7)) {
        for (int shape = 0; shape < 3; ++shape) {
          auto u = Limbs(m, base, shape == 0 ? Fill::kTop : Fill::kRandom, rng);
          auto v = Limbs(n, base, shape == 0 ? Fill::kTop : Fill::kRandom, rng);
          if (shape == 2) {
            std::fill(v.begin(), v.end(), 0);
            v[0] = 1;
          }
          u.back() = std::max<int64_t>(u.back(), 1);
          v.back() = std::max<int64_t>(v.back(), 1);
          const mpz_class x = Value(u.data(), m, base), y = Value(v.data(), n, base);
          std::vector<int64_t> q(m - n + 1, -1), r(n, -1);
          SmallDivisorDivide(u.data(), m, v.data(), n, base, q.data(), r.data());
          ASSERT_TRUE(InBase(q, q.size(), base) && InBase(r, n, base)) << base << " " << m << "/" << n;
          ASSERT_EQ(Value(q.data(), q.size(), base), x / y) << "base " << base << " " << m << "/" << n << " shape " << shape;
          ASSERT_EQ(Value(r.data(), n, base), x % y) << "base " << base << " " << m << "/" << n << " shape " << shape;
        }
      }
    }
  }
}

#if defined(__linux__)
// Arrays that end where a page without access begins: a vector kernel that
// read or wrote one lane past an array would fault here.
TEST(LimbKernels, VectorFormsStayInsideTheirArrays) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* area = mmap(nullptr, 4 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(area, MAP_FAILED);
  auto* bytes = static_cast<char*>(area);
  // Three arrays, each ending at a guard page.
  ASSERT_EQ(mprotect(bytes + page, page, PROT_NONE), 0);
  ASSERT_EQ(mprotect(bytes + 3 * page, page, PROT_NONE), 0);
  auto* endA = reinterpret_cast<int64_t*>(bytes + page);
  auto* endR = reinterpret_cast<int64_t*>(bytes + 3 * page);
  auto* endB = endR - 256;
  std::mt19937_64 rng(80);
  for (const TKernels& k : Profiles()) {
    for (size_t n = 1; n <= 40; ++n) {
      int64_t* a = endA - n;
      int64_t* b = endB - n;
      int64_t* r = endR - n;
      for (size_t i = 0; i < n; ++i) {
        a[i] = static_cast<int64_t>(rng() % 100000);
        b[i] = 99999;
      }
      const mpz_class x = Value(a, n, 100000), y = Value(b, n, 100000);
      const uint64_t carry = k.addLimbs(r, a, b, n, 100000, 1);
      ASSERT_EQ(Value(r, n, 100000) + Power(100000, n) * carry, x + y + 1) << n;
      const uint64_t borrow = k.subLimbs(r, a, b, n, 100000, 0);
      ASSERT_EQ(Value(r, n, 100000) - Power(100000, n) * borrow, x - y) << n;
      // Products: operands ending at the guards, the result too.
      const size_t nb = std::min<size_t>(n, 32);
      int64_t* p = endR - (n + nb);
      k.shortMul(a, std::min<size_t>(n, 32), endB - nb, nb, p, 100000);
      ASSERT_EQ(Value(p, std::min<size_t>(n, 32) + nb, 100000),
                Value(a, std::min<size_t>(n, 32), 100000) * Value(endB - nb, nb, 100000))
          << ProfileName(k.profile) << " " << n;
    }
  }
  if (Kernels().fusedMultiplyAdd52) {
    for (size_t n = 1; n <= 100; n += 3) {
      int64_t* a = endA - n;
      int64_t* b = endB - n;
      int64_t* p = endR - 2 * n;
      for (size_t i = 0; i < n; ++i) {
        a[i] = 99999;
        b[i] = static_cast<int64_t>(rng() % 100000);
      }
      ASSERT_TRUE(WideSchoolMul(a, n, b, n, p, 100000));
      ASSERT_EQ(Value(p, 2 * n, 100000), Value(a, n, 100000) * Value(b, n, 100000)) << n;
    }
  }
  munmap(area, 4 * page);
}
#endif

}  // namespace
}  // namespace vorlane::testing
