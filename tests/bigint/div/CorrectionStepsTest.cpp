// The rare correction steps of the division engines, each on operands
// built to need it, against GMP: steps that random and shaped operands
// reach seldom or only on some processor profiles. The engines are called
// directly, with the tuning that keeps these lengths on them, so that every
// profile runs every row.
#include "BigIntTestSupport.h"
#include "DivisionForms.h"
#include "LimbArrays.h"
#include "div/DivEngine.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

// x / y with x and y in decimal, divided in limbs of base.
struct Row {
  int64_t base;
  const char* x;
  const char* y;
};

class BigIntDivisionCorrections : public BigIntTest {
 protected:
  // The row through engine(u, m, w, n, base, q, rem): every limb in range,
  // quotient and remainder as GMP has them.
  template <class Engine>
  static void Expect(const Row& row, Engine engine, const std::string& what) {
    const mpz_class x(row.x), y(row.y);
    const std::vector<int64_t> u = ToLimbs(x, DigitsOf(row.base)), w = ToLimbs(y, DigitsOf(row.base));
    ASSERT_GE(u.size(), w.size()) << what;
    std::vector<int64_t> q(u.size() - w.size() + 1, -7), r(w.size(), -7);
    engine(u.data(), u.size(), w.data(), w.size(), row.base, q.data(), r.data());
    for (int64_t limb : q) ASSERT_TRUE(limb >= 0 && limb < row.base) << what << ": quotient limb " << limb;
    for (int64_t limb : r) ASSERT_TRUE(limb >= 0 && limb < row.base) << what << ": remainder limb " << limb;
    EXPECT_EQ(FromLimbs(q, row.base), mpz_class(x / y)) << what;
    EXPECT_EQ(FromLimbs(r, row.base), mpz_class(x % y)) << what;
  }

  static std::string What(const Row& row) {
    return "base " + std::to_string(row.base) + " y=" + std::string(row.y).substr(0, 24);
  }
};

// The schoolbook on limbs (the wide kernel's entry moved out of reach).
// Its last trial digit can come out one short, which leaves the remainder
// between the divisor and twice it; under a divisor just below B^n that
// remainder has a limb above the divisor's, which the final comparison
// must count. A trial digit one too large on a quotient digit of B - 1
// comes out as B once the digit below has borrowed from it, and the final
// carry of the quotient takes it up. One row of each per carry depth
// (bases below 10^4 carry five limbs under the window, the others two)
// and in the unit base; then the public forms on every row.
TEST_F(BigIntDivisionCorrections, SchoolbookOnLimbs) {
  const Row rows[] = {
      // remainder at B^n or above
      {10, "99898860", "99998"},
      {100, "99999999980000238044", "9999999999"},
      {1000, "999999999000000500998024500999002", "999999999999999999999998"},
      {10000, "1341649900009999999999988657350049999999000000010001000049999999000100015000",
       "999999999999999999999999"},
      {100000, "5625050000999989999831248499975000300001", "99999999999999999997"},
      {1000000,
       "1999999350975999996000000298046000000649024999999000001649026999997236314064970000000999998999999",
       "999999999999999997999999999998999999999999999999"},
      // a quotient digit of B after the carries
      {10, "56340320", "688"},
      {100, "61019738980200", "610198"},
      {1000, "283030629379501161510714785", "500054999"},
      {10000, "50004997499900020001000590720725", "500099989999"},
      {100000, "9999799999999989999999999999999999900002000000000100000", "999979999999999"},
      {1000000, "500000999999000000999997999999999999499999000000999999000002000000",
       "500000999999000000999998"},
  };
  {
    TTuningOverride tuning;
    tuning->wideDivideFromLimbs = SIZE_MAX;
    for (const Row& row : rows)
      Expect(row, [](const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base, int64_t* q,
                     int64_t* r) { SchoolbookDivide(u, m, w, n, w[n - 1] * base + w[n - 2], base, q, r); },
             What(row));
  }
  for (const Row& row : rows) {
    SetLimbBase(static_cast<int32_t>(row.base));
    ExpectEveryDivisionForm(mpz_class(row.x), mpz_class(row.y), What(row));
  }
  SetLimbBase(100000);
  EXPECT_TRUE(recorder.notices.empty());
}

// Divisors whose top limb is scaled by an odd factor f, with limbs near
// B / f: their products and the high part of the limb below them reach B,
// so the scaling of divisor and dividend carries. At these lengths the
// division takes the scaled divisor on every profile.
TEST_F(BigIntDivisionCorrections, ScalingCarries) {
  const Row rows[] = {
      {10, "83644703", "268092"},
      {100000, "111133458058174135525678432117331287655", "10001111116234211112"},
      {100000, "446512713011773313151476131954513", "1000111111111101111121769"},
      {1000000, "127022339645732887269401375167021817576601146862592831", "250001333332333333889248"},
  };
  for (const Row& row : rows)
    Expect(row, [](const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base, int64_t* q,
                   int64_t* r) {
      TDigits quotient, remainder;
      LongDivide(TDigits(u, u + m), TDigits(w, w + n), base, quotient, remainder);
      quotient.resize(m - n + 1, 0);
      remainder.resize(n, 0);
      std::copy(quotient.begin(), quotient.end(), q);
      std::copy(remainder.begin(), remainder.end(), r);
    }, What(row));
  EXPECT_TRUE(recorder.notices.empty());
}

// The kernel on wide coefficients: a last digit estimated one short under
// a divisor just below C^nc (C = 10^15 in base 10^5) leaves a remainder of
// C^nc or more, a coefficient above the divisor's. Each row was found for
// one kind of row (the lazy coefficients differ); every kind that runs
// here runs both.
TEST_F(BigIntDivisionCorrections, WideKernelRemainderAboveTheDivisor) {
  const Row rows[] = {
      {100000,
       "817329092265637572113062337031000000000000001999999999999999999999999880331578285018940516638090985943165999999999853604",
       "999999999999999999999999999999999999999999999999999999999999999999999853586"},
      {100000,
       "681878838548387655160784332923743140297471604575124317626980999999999391056194507393694884592516188448731016184768363812678889130379835999999997321744",
       "999999999999999999999999999999999999999999999999999999999999999999999106956"},
  };
  std::vector<std::pair<WideDivideRows, const char*>> kinds;
  for (const auto& kind : {std::pair{WideDivideRows::kScalar, " scalar"}, std::pair{WideDivideRows::kAvx2, " avx2"},
                           std::pair{WideDivideRows::kAvx512, " avx512"}})
    if (WideDivideRowsRun(kind.first)) kinds.push_back(kind);
  for (const Row& row : rows)
    for (const auto& [kind, name] : kinds)
      Expect(row, [kind](const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base, int64_t* q,
                         int64_t* r) { ASSERT_TRUE(WideDivide(u, m, w, n, base, q, r, kind)); },
             What(row) + name);
  EXPECT_TRUE(recorder.notices.empty());
}

// The quotient estimate from the top of the divisor (cut to the quotient's
// length and two guard limbs) can come out above the quotient when the
// remainder is just below the divisor; its guard limbs then wrap round to
// near zero, and it must decline rather than settle one too high. Each
// row's remainder is y - 1 - k for a small k; a row either declines or
// gives GMP's quotient, and the whole division gives both results.
TEST_F(BigIntDivisionCorrections, QuotientEstimateDeclinesWhenItsGuardsWrap) {
  const Row rows[] = {
      {100000, "805296412447080774048418507893767923057990711", "80970020848352057045668127921312597"},
      {100000, "383363570503532501720241103264766157145823728409384108281663",
       "51690176358663638363214882232580235405930268201146"},
      {100000,
       "4171080206444775158168665359102111861753472053123181330170150034842070850506543523070270050305706172673707919504072",
       "5553149512580062169484753485360159188282181584101814496105677594544232"},
  };
  for (const Row& row : rows) {
    const mpz_class x(row.x), y(row.y);
    const std::vector<int64_t> u = ToLimbs(x, DigitsOf(row.base)), w = ToLimbs(y, DigitsOf(row.base));
    std::vector<int64_t> q(u.size() - w.size() + 1, -7);
    if (NewtonQuotient(u.data(), u.size(), w.data(), w.size(), row.base, q.data())) {
      EXPECT_EQ(FromLimbs(q, row.base), mpz_class(x / y)) << What(row);
    }
    ExpectEveryDivisionForm(x, y, What(row));
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// The recursive engine with its crossovers lowered to a few limbs. A short
// quotient's trial digits (from the top of the divisor) come out one too
// large when the divisor's low limbs are large, and one product of the low
// limbs shows it; in a 3h-by-2h step whose top h limbs equal the divisor's
// top half, the trial quotient is B^h - 1 without a division.
TEST_F(BigIntDivisionCorrections, RecursiveEngineAtLoweredCrossovers) {
  TTuningOverride tuning;
  tuning->recursiveDivideFromLimbs = 8;
  tuning->recursiveLeafLimbs = 4;
  tuning->newtonDivideFromLimbs = SIZE_MAX;
  tuning->balancedSchoolbookBelowLimbs = 0;
  tuning->wideDivideFromLimbs = SIZE_MAX;
  const Row rows[] = {
      // short quotients, corrected once
      {10, "54735972799931580032", "799999999999"},
      {10, "1634298991520409043", "52966056995"},
      {100000,
       "188498877285256500006407269376999657051271632620099999999999732674999949999999990913350194999990000040227",
       "705129999999999999999999999999999999999999999999999999999999"},
      // the top half of a 3h-by-2h step equal to the divisor's
      {10, "507585920899994924141007", "5075859209"},
      {10, "3558490886999999999999999997", "508355841"},
      {100000,
       "2211081117972951174515109756074666241950810347788972110442198540977960431804999942092067967266500000499994999900635",
       "500007036922039568195000057907932032733499999500005000099999"},
  };
  for (const Row& row : rows) Expect(row, RecursiveDivide, What(row));
  EXPECT_TRUE(recorder.notices.empty());
}

}  // namespace
}  // namespace vorlane::testing
