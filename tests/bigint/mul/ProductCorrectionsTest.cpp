// The product engines' rare carries and conditional reductions, each on
// operands built to need it, against GMP: carries of two in the short
// column sums and the wide schoolbook's digits, both Karatsuba sums
// carrying at a normalised level, and Garner's reductions of a residue
// modulo a smaller prime. The engines are called directly, so every
// profile runs what its processor has.
#include "BigIntTestSupport.h"
#include "cpu/Kernels.h"
#include "mul/LimbProducts.h"
#include "ntt/Ntt.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntProductCorrections : public BigIntTest {
 protected:
  static std::vector<int64_t> Limbs(const mpz_class& v, int64_t base) {
    std::vector<int64_t> limbs;
    mpz_class x = v;
    while (x > 0) {
      limbs.push_back(mpz_class(x % static_cast<unsigned long>(base)).get_si());
      x /= static_cast<unsigned long>(base);
    }
    return limbs;
  }

  // r is a normalised x * y in base.
  static ::testing::AssertionResult IsProduct(const std::vector<int64_t>& r, int64_t base,
                                              const mpz_class& x, const mpz_class& y) {
    mpz_class v = 0;
    for (size_t i = r.size(); i-- > 0;) {
      if (r[i] < 0 || r[i] >= base) return ::testing::AssertionFailure() << "limb " << r[i] << " at " << i;
      v = v * static_cast<unsigned long>(base) + r[i];
    }
    if (v != x * y) return ::testing::AssertionFailure() << "wrong product";
    return ::testing::AssertionSuccess();
  }
};

struct Row {
  int64_t base;
  const char* x;
  const char* y;
};

// The limb Karatsuba. Short column sums split into three digits each and
// carry 0 to 3 along; a square of limbs near B - 1 in small bases makes a
// digit sum reach 2B. Above the carry-free blocks (2048 limbs in base 10^6,
// 8192 in 10^5) each level adds the halves of both operands; with every
// limb at B - 1 both sums carry, and for an even length their product's
// top term B^2h lands inside the limbs the level keeps.
TEST_F(BigIntProductCorrections, KaratsubaCarries) {
  for (const auto& [base, digits] :
       {std::pair<int64_t, const char*>{10, "777"}, {10, "999999999"}, {100, "9799129998979997999858"},
        {1000, "999999999998864639"}}) {
    const mpz_class x(digits);
    const std::vector<int64_t> a = Limbs(x, base);
    std::vector<int64_t> sq(2 * a.size());
    KaratsubaSquareLimbs(a.data(), a.size(), sq.data(), base);
    EXPECT_TRUE(IsProduct(sq, base, x, x)) << base << " " << digits;
  }
  for (const auto& [base, n] : {std::pair<int64_t, size_t>{1000000, 2050}, {100000, 8194}}) {
    const std::vector<int64_t> a(n, base - 1);
    mpz_class x;
    mpz_ui_pow_ui(x.get_mpz_t(), static_cast<unsigned long>(base), n);
    x -= 1;
    std::vector<int64_t> r(2 * n), sq(2 * n);
    KaratsubaMulLimbs(a.data(), n, a.data(), n, r.data(), base);
    KaratsubaSquareLimbs(a.data(), n, sq.data(), base);
    EXPECT_TRUE(IsProduct(r, base, x, x)) << base << " product " << n;
    EXPECT_TRUE(IsProduct(sq, base, x, x)) << base << " square " << n;
  }
}

// The schoolbook on wide coefficients (with the 52-bit multiply-adds only):
// a column's digit is its remainder by C plus the quotient parts of the
// two columns below and the carry, up to 3C; these operands (coefficients
// at C - 1, C/2 and small) make it reach 2C.
TEST_F(BigIntProductCorrections, WideSchoolbookDigitsCarryTwice) {
  if (!Kernels().fusedMultiplyAdd52) GTEST_SKIP() << "no 52-bit multiply-adds here";
  const Row rows[] = {
      {10, "999999999999999000000000000002999999999999999999999999999999",
       "999999999999999999999999999999000000000000000500000000000000"},
      {1000, "999999999999999521061828238527500000000000000999999999999999857142857142852",
       "500000000000000000000000000000000000000000001500000000000000999999999999999"},
      {10000, "999999999999999999999999", "500000000000999999999999000000000002999999999999672057412540"},
      {100000, "999999999999999000000000000002999999999999999457142857142848677419354838709",
       "999999999999999999999999999999"},
      {100000, "1000000000000000999999999999999500000000000000999999999999999",
       "1000000000000000999999999999999500000000000000999999999999999"},
      {1000000, "500000000000000000000000500000000000999999999999999999999999000000000004",
       "1500000000000999999999999"},
  };
  for (const Row& row : rows) {
    const mpz_class x(row.x), y(row.y);
    const std::vector<int64_t> a = Limbs(x, row.base), b = Limbs(y, row.base);
    std::vector<int64_t> r(a.size() + b.size());
    ASSERT_TRUE(WideSchoolMul(a.data(), a.size(), b.data(), b.size(), r.data(), row.base));
    EXPECT_TRUE(IsProduct(r, row.base, x, y)) << row.base << " " << row.x;
    if (x == y) {
      std::vector<int64_t> sq(2 * a.size());
      ASSERT_TRUE(WideSchoolMul(a.data(), a.size(), a.data(), a.size(), sq.data(), row.base));
      EXPECT_TRUE(IsProduct(sq, row.base, x, x)) << row.base << " square " << row.x;
    }
  }
}

// Garner's digits of a coefficient X = r0 + p0 v1 + p0 p1 t from its
// residues. The first residue r0 < p0 is reduced modulo p1 and p2 (both
// smaller) before it is subtracted, and v1 < p1 modulo p2: those
// reductions count only when the residue lies between the two primes and
// the residue it is subtracted from is below the difference. Each triple
// makes one of them count (the first three r0 in [p1, p0) over small r1
// and r2, the last v1 in [p2, p1) over a first estimate of t of 0); each
// runs as given and with every residue raised by its prime (the inputs
// may lie anywhere below 2p). Portable and, where the processor has it,
// the vector form, eight coefficients at a time.
TEST_F(BigIntProductCorrections, GarnersReductions) {
  const mpz_class p[3] = {mpz_class(static_cast<unsigned long>(ntt::kPrimes[0])),
                          mpz_class(static_cast<unsigned long>(ntt::kPrimes[1])),
                          mpz_class(static_cast<unsigned long>(ntt::kPrimes[2]))};
  const uint64_t triples[][3] = {
      {ntt::kPrimes[0] - 1, 0, 12345},
      {ntt::kPrimes[0] - 1, 3, 0},
      {ntt::kPrimes[1] + 5, 1, 2},
      {12345, 1125792532672570, 12345},
  };
  auto invert = [](const mpz_class& a, const mpz_class& m) {
    mpz_class r;
    mpz_invert(r.get_mpz_t(), a.get_mpz_t(), m.get_mpz_t());
    return r;
  };
  const size_t len = 2 * std::size(triples);
  std::vector<uint64_t> res[3];
  std::vector<mpz_class> expected[3];
  for (size_t raise = 0; raise < 2; ++raise) {
    for (const auto& tr : triples) {
      // X from its residues, then its mixed-radix digits.
      const mpz_class r0(static_cast<unsigned long>(tr[0])), r1(static_cast<unsigned long>(tr[1])),
          r2(static_cast<unsigned long>(tr[2]));
      mpz_class v1 = (r1 - r0) * invert(p[0], p[1]) % p[1];
      if (v1 < 0) v1 += p[1];
      const mpz_class low = r0 + p[0] * v1;
      mpz_class t = (r2 - low) * invert(p[0] * p[1], p[2]) % p[2];
      if (t < 0) t += p[2];
      for (int k = 0; k < 3; ++k) res[k].push_back(tr[k] + (raise != 0 ? ntt::kPrimes[k] : 0));
      expected[0].push_back(r0);
      expected[1].push_back(v1);
      expected[2].push_back(t);
    }
  }
  for (auto& r : res) r.resize((len + 7) / 8 * 8, 0);
  auto check = [&](void (*garner)(uint64_t* const[3], size_t, const ntt::Crt&), const char* what) {
    std::vector<uint64_t> work[3] = {res[0], res[1], res[2]};
    uint64_t* const arrays[3] = {work[0].data(), work[1].data(), work[2].data()};
    garner(arrays, len, ntt::TheCrt());
    for (size_t i = 0; i < len; ++i)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(mpz_class(static_cast<unsigned long>(work[k][i])), expected[k][i])
            << what << " coefficient " << i << " digit " << k;
  };
  check(ntt::GarnerPortable, "portable");
  if (Kernels().fusedMultiplyAdd52) check(ntt::GarnerVector, "vector");
}

}  // namespace
}  // namespace vorlane::testing
