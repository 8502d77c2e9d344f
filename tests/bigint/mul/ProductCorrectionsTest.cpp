// The limb product engines' rare carries, each on operands built to need
// it, against GMP: carries of two in the short column sums and the wide
// schoolbook's digits, and both Karatsuba sums carrying at a normalised
// level. The engines are called directly, so every profile runs what its
// processor has.
#include "BigIntTestSupport.h"
#include "LimbArrays.h"
#include "cpu/Kernels.h"
#include "mul/LimbProducts.h"

#include <string>
#include <utility>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntProductCorrections : public BigIntTest {
 protected:
  // r is a normalised x * y in base.
  static ::testing::AssertionResult IsProduct(const std::vector<int64_t>& r, int64_t base,
                                              const mpz_class& x, const mpz_class& y) {
    for (size_t i = 0; i < r.size(); ++i)
      if (r[i] < 0 || r[i] >= base) return ::testing::AssertionFailure() << "limb " << r[i] << " at " << i;
    if (FromLimbs(r, base) != x * y) return ::testing::AssertionFailure() << "wrong product";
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
    const std::vector<int64_t> a = ToLimbs(x, DigitsOf(base));
    std::vector<int64_t> sq(2 * a.size());
    KaratsubaSquareLimbs(a.data(), a.size(), sq.data(), base);
    EXPECT_TRUE(IsProduct(sq, base, x, x)) << base << " " << digits;
  }
  for (const auto& [base, n] : {std::pair<int64_t, size_t>{1000000, 2050}, {100000, 8194}}) {
    const std::vector<int64_t> a(n, base - 1);
    const mpz_class x = Power(base, n) - 1;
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
    const std::vector<int64_t> a = ToLimbs(x, DigitsOf(row.base)), b = ToLimbs(y, DigitsOf(row.base));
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

}  // namespace
}  // namespace vorlane::testing
