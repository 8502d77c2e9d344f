// The engines' choice functions, pinned for every processor profile at,
// below and above each crossover, whatever processor runs the test; and the
// paths each profile can reach at all.
#include "BigIntTestSupport.h"

#include <set>
#include <string>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

using P = TCpuProfile;
using L = TLimbProduct;
using W = TWordProduct;
using D = TDivision;

constexpr P kProfiles[] = {P::kPortable, P::kAvx2, P::kAvx512, P::kAvx512Ifma};

// What the choice functions read of a profile's kernels, as the profile
// implies them (on any processor).
TKernels KernelsOf(P p) {
  TKernels k;
  k.profile = p;
  k.fusedMultiplyAdd52 = p == P::kAvx512Ifma;
  return k;
}

const char* Name(P p) { return ProfileName(p); }

// The rows name their profiles by a mask: bit p for profile p.
constexpr unsigned kAll = 15, kIfma = 8, kAvx512Up = 12, kBelowAvx512 = 3, kBelowIfma = 7, kAvx512Only = 4;

TEST(EnginePaths, LimbProductsAtTheirCrossovers) {
  constexpr unsigned kPortableOnly = 1, kAvx2Only = 2, kAvx2Up = 14;
  // Base 10^5: 5 digits a limb, so the transform starts at 2400 limbs
  // (12000 digits) with IFMA and at 600 limbs (3000 digits) without it,
  // 200 limbs (1000 digits) of the shorter of two operands 8 times apart
  // with IFMA (600 without); below it every profile takes the schoolbook on
  // coefficients. Operands of up to four limbs take the double-limb product
  // everywhere; the short schoolbook takes shorter operands of up to 16
  // limbs with IFMA, 32 with AVX-512 alone (both at most 32 limbs, its
  // vector form's limit), 8 with AVX2 (a longer one of up to 128) and none
  // on the portable profile.
  struct Row {
    unsigned profiles;
    size_t na, nb;
    bool square;
    L path;
  };
  const Row rows[] = {
      {kIfma, 2399, 2399, false, L::kWideSchoolbook}, {kIfma, 2400, 2400, false, L::kTransform},
      {kIfma, 2401, 2401, false, L::kTransform},      {kIfma, 2399, 2399, true, L::kWideSchoolbook},
      {kIfma, 2400, 2400, true, L::kTransform},       {kIfma, 1599, 199, false, L::kWideSchoolbook},
      {kIfma, 1600, 200, false, L::kTransform},       {kIfma, 1599, 200, false, L::kWideSchoolbook},
      {kIfma, 200, 1600, false, L::kTransform},       {kIfma, 5, 5, false, L::kShort},
      {kIfma, 64, 65, false, L::kWideSchoolbook},     {kBelowIfma, 599, 599, false, L::kWideSchoolbook},
      {kBelowIfma, 600, 600, false, L::kTransform},   {kBelowIfma, 599, 599, true, L::kWideSchoolbook},
      {kBelowIfma, 601, 601, true, L::kTransform},    {kBelowIfma, 4800, 599, false, L::kWideSchoolbook},
      {kBelowIfma, 4800, 600, false, L::kTransform},  {kBelowIfma, 63, 63, false, L::kWideSchoolbook},
      {kBelowIfma, 64, 900, false, L::kWideSchoolbook}, {kAll, 1, 1, true, L::kPair},
      {kAll, 4, 4, false, L::kPair},                  {kAll, 4, 1, false, L::kPair},
      {kAvx2Up, 5, 4, false, L::kShort},              {kIfma, 16, 32, false, L::kShort},
      {kIfma, 17, 17, false, L::kWideSchoolbook},     {kIfma, 16, 33, false, L::kWideSchoolbook},
      {kAvx512Only, 32, 32, true, L::kShort},         {kIfma, 2, 33, false, L::kWideSchoolbook},
      {kAvx512Only, 33, 33, false, L::kWideSchoolbook}, {kAvx512Only, 2, 33, false, L::kWideSchoolbook},
      {kAvx2Only, 8, 128, false, L::kShort},          {kAvx2Only, 9, 9, false, L::kWideSchoolbook},
      {kPortableOnly, 5, 4, false, L::kWideSchoolbook}, {kPortableOnly, 2, 128, false, L::kWideSchoolbook},
      {kBelowAvx512, 49, 49, false, L::kWideSchoolbook}, {kBelowAvx512, 2, 129, false, L::kWideSchoolbook},
  };
  for (const Row& r : rows)
    for (P p : kProfiles)
      if ((r.profiles >> static_cast<int>(p) & 1) != 0) {
        EXPECT_EQ(LimbProductPath(r.na, r.nb, 100000, r.square, KernelsOf(p), ThresholdsFor(p)), r.path)
            << Name(p) << " " << r.na << "x" << r.nb << (r.square ? " square" : "");
      }
  // Other bases count digits, not limbs: 12000 digits are 12000 limbs in
  // base 10 and 2000 in base 10^6.
  const TThresholds& ifma = ThresholdsFor(P::kAvx512Ifma);
  EXPECT_EQ(LimbProductPath(11999, 11999, 10, false, KernelsOf(P::kAvx512Ifma), ifma), L::kWideSchoolbook);
  EXPECT_EQ(LimbProductPath(12000, 12000, 10, false, KernelsOf(P::kAvx512Ifma), ifma), L::kTransform);
  EXPECT_EQ(LimbProductPath(1999, 1999, 1000000, true, KernelsOf(P::kAvx512Ifma), ifma), L::kWideSchoolbook);
  // The double limbs of base 10^6 would not fit a word product's columns.
  EXPECT_EQ(LimbProductPath(4, 4, 1000000, false, KernelsOf(P::kAvx512Ifma), ifma), L::kShort);
  EXPECT_EQ(LimbProductPath(2000, 2000, 1000000, true, KernelsOf(P::kAvx512Ifma), ifma), L::kTransform);
  // The switch that compares the wide schoolbook with the limb kernels,
  // whose schoolbook holds up to 64 limbs.
  for (P p : kProfiles) {
    TThresholds off = ThresholdsFor(p);
    off.wideSchool = false;
    EXPECT_EQ(LimbProductPath(100, 100, 100000, false, KernelsOf(p), off), L::kKaratsuba) << Name(p);
    EXPECT_EQ(LimbProductPath(64, 900, 100000, false, KernelsOf(p), off), L::kSchoolbook) << Name(p);
    EXPECT_EQ(LimbProductPath(65, 65, 100000, true, KernelsOf(p), off), L::kKaratsuba) << Name(p);
  }
}

TEST(EnginePaths, WordProductsAtTheirCrossovers) {
  // The transform from 1024 words with IFMA, 384 with AVX2 and AVX-512, 1280
  // on the portable rows; Karatsuba from 384 words (its square from 256),
  // 80 (128) and 48 (96); the field schoolbook from 24 words (48 for
  // squares) with IFMA only; lengths are the shorter operand's.
  constexpr unsigned kAvx2AndAvx512 = 6, kPortableOnly = 1;
  struct Row {
    unsigned profiles;
    size_t na, nb;
    bool square;
    W path;
  };
  const Row rows[] = {
      {kIfma, 1023, 1023, false, W::kKaratsuba},      {kIfma, 1024, 1024, false, W::kTransform},
      {kIfma, 5000, 1023, false, W::kKaratsuba},      {kIfma, 1025, 1025, true, W::kTransform},
      {kIfma, 1023, 1023, true, W::kKaratsuba},       {kIfma, 383, 383, false, W::kWideSchoolbook},
      {kIfma, 384, 384, false, W::kKaratsuba},        {kIfma, 255, 255, true, W::kWideSchoolbook},
      {kIfma, 256, 256, true, W::kKaratsuba},         {kIfma, 100, 23, false, W::kRows},
      {kIfma, 24, 24, false, W::kWideSchoolbook},     {kIfma, 25, 25, false, W::kWideSchoolbook},
      {kIfma, 47, 47, true, W::kRows},                {kIfma, 48, 48, true, W::kWideSchoolbook},
      {kAvx2AndAvx512, 383, 383, false, W::kKaratsuba}, {kAvx2AndAvx512, 384, 384, false, W::kTransform},
      {kAvx2AndAvx512, 385, 100, false, W::kKaratsuba}, {kAvx2AndAvx512, 79, 79, false, W::kRows},
      {kAvx2AndAvx512, 80, 80, false, W::kKaratsuba},   {kAvx2AndAvx512, 127, 127, true, W::kRows},
      {kAvx2AndAvx512, 128, 128, true, W::kKaratsuba},  {kAvx2AndAvx512, 384, 384, true, W::kTransform},
      {kPortableOnly, 1279, 1279, false, W::kKaratsuba}, {kPortableOnly, 1280, 1280, false, W::kTransform},
      {kPortableOnly, 47, 47, false, W::kRows},         {kPortableOnly, 48, 48, false, W::kKaratsuba},
      {kPortableOnly, 95, 95, true, W::kRows},          {kPortableOnly, 96, 96, true, W::kKaratsuba},
      {kBelowIfma, 24, 24, false, W::kRows},
  };
  for (const Row& r : rows)
    for (P p : kProfiles)
      if ((r.profiles >> static_cast<int>(p) & 1) != 0) {
        EXPECT_EQ(WordProductPath(r.na, r.nb, r.square, KernelsOf(p), ThresholdsFor(p)), r.path)
            << Name(p) << " " << r.na << "x" << r.nb << (r.square ? " square" : "");
      }
}

TEST(EnginePaths, DivisionsAtTheirCrossovers) {
  // n divisor limbs, t quotient limbs, base 10^5 unless the row says. The
  // schoolbook on coefficients from 12 limbs with IFMA and from 7 (three
  // coefficients) without it, the recursive engines from 2600 limbs of
  // both; whole divisions with t <= n + 1 schoolbook below 5000 limbs except
  // on the portable profile. Short quotients (t + 1 < n) take the top
  // limbs, the rest Newton's engine. Whole divisions by short divisors (up
  // to 40 limbs with AVX-512's rows, 30 with AVX2's, 24 with the scalar ones)
  // go in pieces side by side where the other path is the limb schoolbook,
  // from 200 quotient limbs; remainders alone also over the schoolbook on
  // coefficients, from 2000. Divisors of one word (B^n <= 10^15) take the
  // lanes from 500 quotient limbs, on every profile and for the remainder
  // alone too; below that, and for divisors up to 10^30, the small-divisor
  // division comes first; longer ones up to 40 limbs the row lanes from a
  // quotient that grows with the divisor (with the quotient only up to 19
  // limbs on the portable profile).
  constexpr auto kWhole = TDivisionRule::kWhole;
  constexpr auto kRemainder = TDivisionRule::kRemainder;
  constexpr auto kInside = TDivisionRule::kInside;
  constexpr unsigned kPortableOnly = 1, kAvx2Only = 2, kAvx2Up = 14;
  struct Row {
    unsigned profiles;
    size_t n, t;
    TDivisionRule rule;
    D path;
    int64_t base = 100000;
  };
  const Row rows[] = {
      {kIfma, 11, 40, kWhole, D::kSchoolbook},
      {kIfma, 12, 40, kWhole, D::kWideSchoolbook},
      // Six limbs of base 10^5 are a small divisor for whole divisions.
      {kBelowIfma, 6, 40, kInside, D::kSchoolbook},
      {kBelowIfma, 7, 40, kWhole, D::kWideSchoolbook},
      {kAll, 13, 1, kInside, D::kWideSchoolbook},
      {kAll, 30, 5, kInside, D::kSchoolbook, 10},  // two coefficients of 15 limbs
      {kAll, 31, 5, kInside, D::kWideSchoolbook, 10},
      {kAll, 10, 5, kWhole, D::kSmallDivisor, 1000},  // 30 digits, one number
      {kIfma, 11, 5, kWhole, D::kSchoolbook, 1000},
      {kBelowIfma, 11, 5, kWhole, D::kWideSchoolbook, 1000},
      {kAll, 12, 5, kWhole, D::kWideSchoolbook, 1000},
      {kAll, 36, 5, kWhole, D::kSmallDivisor, 10},
      {kAll, 37, 5, kWhole, D::kWideSchoolbook, 10},
      {kAll, 2599, 9000, kWhole, D::kWideSchoolbook},
      {kAll, 9000, 2599, kWhole, D::kWideSchoolbook},
      {kAvx2Up, 2600, 2600, kWhole, D::kWideSchoolbook},
      {kPortableOnly, 2600, 2600, kWhole, D::kNewton},
      {kAll, 2600, 2600, kInside, D::kNewton},
      {kAvx2Up, 2600, 2601, kWhole, D::kWideSchoolbook},
      {kPortableOnly, 2600, 2601, kWhole, D::kNewton},
      {kAll, 2600, 2602, kWhole, D::kNewton},
      {kAvx2Up, 4999, 5000, kWhole, D::kWideSchoolbook},
      {kPortableOnly, 4999, 5000, kWhole, D::kNewton},
      {kAll, 4999, 5000, kInside, D::kNewton},
      {kAll, 4999, 5001, kWhole, D::kNewton},
      {kAll, 5000, 5000, kWhole, D::kNewton},
      {kAll, 5000, 4999, kWhole, D::kNewton},
      {kAll, 5000, 4998, kWhole, D::kShortQuotient},
      {kAll, 4000, 2700, kInside, D::kShortQuotient},
      {kAvx2Up, 4000, 2700, kWhole, D::kWideSchoolbook},
      {kPortableOnly, 4000, 2700, kWhole, D::kShortQuotient},
      {kIfma, 11, 199, kWhole, D::kSchoolbook},
      {kIfma, 11, 200, kWhole, D::kInterleaved},
      {kIfma, 7, 200, kRemainder, D::kInterleaved},
      {kBelowIfma, 7, 200, kRemainder, D::kWideSchoolbook},
      {kAll, 2, 200, kRemainder, D::kSmallDivisor},
      // Six limbs of base 10^6 are past the small divisor's reach.
      {kBelowIfma, 6, 199, kWhole, D::kSchoolbook, 1000000},
      {kBelowIfma, 6, 200, kWhole, D::kInterleaved, 1000000},
      {kAll, 2, 5000, kInside, D::kSchoolbook},
      {kAll, 12, 50000, kWhole, D::kRowLanes},
      {kAll, 41, 50000, kWhole, D::kWideSchoolbook},
      {kAll, 12, 1999, kRemainder, D::kWideSchoolbook},
      {kAll, 12, 2000, kRemainder, D::kInterleaved},
      {kAvx512Up, 40, 2000, kRemainder, D::kInterleaved},
      {kAvx512Up, 41, 50000, kRemainder, D::kWideSchoolbook},
      {kAvx2Only, 30, 2000, kRemainder, D::kInterleaved},
      {kAvx2Only, 31, 5000, kRemainder, D::kWideSchoolbook},
      {kPortableOnly, 24, 2000, kRemainder, D::kInterleaved},
      {kPortableOnly, 25, 5000, kRemainder, D::kWideSchoolbook},
      {kAll, 3, 500, kWhole, D::kWordDivisor},
      {kAll, 1, 500, kRemainder, D::kWordDivisor},
      {kAll, 4, 50000, kWhole, D::kRowLanes},
      {kAll, 4, 50000, kInside, D::kSchoolbook},
      {kAvx512Up, 12, 8759, kRemainder, D::kInterleaved},
      {kAvx512Up, 12, 8760, kRemainder, D::kRowLanes},
      {kAvx512Up, 40, 73999, kWhole, D::kWideSchoolbook},
      {kAvx512Up, 40, 74000, kWhole, D::kRowLanes},
      // Where the small divisor takes the divisor two limbs a step, the
      // lanes start later on the AVX-512 and portable profiles.
      {kAvx512Up, 5, 2249, kRemainder, D::kInterleaved},
      {kAvx512Up, 5, 2250, kRemainder, D::kRowLanes},
      {kAvx512Up, 4, 3199, kWhole, D::kSmallDivisor},
      {kAvx512Up, 4, 3200, kWhole, D::kRowLanes},
      {kAvx512Up, 3, 3199, kWhole, D::kSmallDivisor, 1000000},
      {kAvx512Up, 3, 3200, kWhole, D::kRowLanes, 1000000},
      {kAvx512Up, 16, 6659, kRemainder, D::kInterleaved, 10},
      {kAvx512Up, 16, 6660, kRemainder, D::kRowLanes, 10},
      {kAvx2Only, 4, 1319, kWhole, D::kSmallDivisor},
      {kAvx2Only, 4, 1320, kWhole, D::kRowLanes},
      {kAvx2Only, 40, 41999, kWhole, D::kWideSchoolbook},
      {kAvx2Only, 40, 42000, kWhole, D::kRowLanes},
      {kPortableOnly, 4, 3199, kWhole, D::kSmallDivisor},
      {kPortableOnly, 4, 3200, kWhole, D::kRowLanes},
      {kPortableOnly, 5, 1999, kRemainder, D::kInterleaved},
      {kPortableOnly, 5, 2000, kRemainder, D::kRowLanes},
      {kPortableOnly, 19, 7599, kWhole, D::kWideSchoolbook},
      {kPortableOnly, 19, 7600, kWhole, D::kRowLanes},
      {kPortableOnly, 20, 50000, kWhole, D::kWideSchoolbook},
      {kPortableOnly, 40, 15999, kRemainder, D::kWideSchoolbook},
      {kPortableOnly, 40, 16000, kRemainder, D::kRowLanes},
      {kAll, 3, 499, kWhole, D::kSmallDivisor},
      {kAll, 3, 500, kWhole, D::kWordDivisor},
      {kAll, 1, 500, kRemainder, D::kWordDivisor},
      {kAll, 2, 500, kWhole, D::kWordDivisor, 1000000},
      {kAll, 3, 500, kWhole, D::kSmallDivisor, 1000000},
      {kAll, 15, 500, kRemainder, D::kWordDivisor, 10},
      {kAll, 16, 500, kRemainder, D::kSmallDivisor, 10},
      {kAll, 16, 1201, kRemainder, D::kInterleaved, 10},
      {kAll, 3, 50000, kInside, D::kSchoolbook},
      // Divisors below 10^30 as one number: up to five limbs (four in base
      // 10^6) two limbs a step at any length below the row lanes, six limbs
      // one a step up to 300 quotient limbs; never inside. A remainder alone goes to the pieces
      // past 1200 quotient limbs (two a step) or 200 (one a step), where the
      // pieces take it at all.
      {kAll, 2, 1, kWhole, D::kSmallDivisor},
      {kAll, 5, 100000, kWhole, D::kRowLanes},
      {kAll, 4, 1200, kRemainder, D::kSmallDivisor},
      {kAll, 5, 1201, kRemainder, D::kInterleaved},
      {kAll, 6, 200, kRemainder, D::kSmallDivisor},
      {kAll, 6, 201, kRemainder, D::kInterleaved},
      {kAll, 5, 10, kInside, D::kSchoolbook},
      {kAll, 6, 300, kWhole, D::kSmallDivisor},
      {kAll, 6, 301, kWhole, D::kInterleaved},
      {kIfma, 7, 10, kWhole, D::kSchoolbook},
      {kBelowIfma, 7, 10, kWhole, D::kWideSchoolbook},
      {kAll, 4, 100000, kWhole, D::kRowLanes, 1000000},
      {kAll, 5, 300, kWhole, D::kSmallDivisor, 1000000},
      {kAll, 6, 10, kWhole, D::kSchoolbook, 1000000},
  };
  for (const Row& r : rows)
    for (P p : kProfiles)
      if ((r.profiles >> static_cast<int>(p) & 1) != 0) {
        EXPECT_EQ(DivisionPath(r.n, r.t, r.base, r.rule, KernelsOf(p), ThresholdsFor(p)), r.path)
            << Name(p) << " n=" << r.n << " t=" << r.t
            << (r.rule == kWhole ? " whole" : r.rule == kRemainder ? " remainder" : " inside")
            << " base " << r.base;
      }
}

// The paths each profile reaches at all with its own crossovers, over
// lengths from one limb to beyond every switch: the sets are what the
// suite's run under each VORLANE_CPU value exercises.
TEST(EnginePaths, WhichPathsEachProfileReaches) {
  std::vector<size_t> lengths;
  for (size_t n = 1; n < 60000; n = n < 16 ? n + 1 : n + n / 7) lengths.push_back(n);
  for (size_t n : {size_t{63}, size_t{64}, size_t{65}, size_t{250}, size_t{999}, size_t{1000},
                   size_t{2600}, size_t{4999}, size_t{5000}})
    lengths.push_back(n);
  for (P p : kProfiles) {
    const TKernels k = KernelsOf(p);
    const TThresholds& t = ThresholdsFor(p);
    std::set<L> limbs;
    std::set<W> words;
    std::set<D> divisions;
    for (size_t a : lengths) {
      for (size_t b : lengths) {
        limbs.insert(LimbProductPath(a, b, 100000, a == b, k, t));
        words.insert(WordProductPath(std::max(a, b), std::min(a, b), a == b, k, t));
        if (a >= 2) {
          divisions.insert(DivisionPath(a, b, 100000, TDivisionRule::kWhole, k, t));
          divisions.insert(DivisionPath(a, b, 100000, TDivisionRule::kInside, k, t));
        }
      }
    }
    // Below the transform the wide schoolbook takes every product past the
    // short kernels (past the pairs alone on the portable profile).
    if (p == P::kPortable)
      EXPECT_EQ(limbs, (std::set<L>{L::kPair, L::kWideSchoolbook, L::kTransform}));
    else
      EXPECT_EQ(limbs, (std::set<L>{L::kPair, L::kShort, L::kWideSchoolbook, L::kTransform})) << Name(p);
    // The recursive entry lies above Newton's, so no division goes by blocks.
    EXPECT_EQ(divisions, (std::set<D>{D::kSchoolbook, D::kWideSchoolbook, D::kInterleaved,
                                      D::kWordDivisor, D::kRowLanes, D::kSmallDivisor,
                                      D::kShortQuotient,
                                      D::kNewton}))
        << Name(p);
    if (p == P::kAvx512Ifma)
      EXPECT_EQ(words, (std::set<W>{W::kRows, W::kWideSchoolbook, W::kKaratsuba, W::kTransform}));
    else
      EXPECT_EQ(words, (std::set<W>{W::kRows, W::kKaratsuba, W::kTransform})) << Name(p);
  }
}

// The table in force is this profile's measured one until an override
// changes it, and each override puts back what it found.
TEST(EnginePaths, OverridesNestAndPutTheTableBack) {
  const TThresholds measured = ThresholdsFor(Cpu().profile);
  EXPECT_EQ(Tuning().transformFromDigits, measured.transformFromDigits);
  {
    TTuningOverride outer;
    outer->transformFromDigits = 7;
    {
      TTuningOverride inner;
      inner->transformFromDigits = 9;
      inner->wideSchool = false;
      EXPECT_EQ(Tuning().transformFromDigits, 9U);
    }
    EXPECT_EQ(Tuning().transformFromDigits, 7U);
    EXPECT_TRUE(Tuning().wideSchool);
    EXPECT_EQ(LimbProductPath(2, 2, 100000, false), L::kTransform) << "2 limbs are 10 digits";
  }
  EXPECT_EQ(Tuning().transformFromDigits, measured.transformFromDigits);
  // The AVX-512 profile's own rows: the division's as measured under it,
  // the products' those of the AVX2 kernels it runs.
  EXPECT_EQ(ThresholdsFor(P::kAvx512).recursiveDivideFromLimbs, 2600U);
  EXPECT_EQ(ThresholdsFor(P::kAvx512).transformFromDigits, 3000U);
}

}  // namespace
}  // namespace vorlane::testing
