// The crossovers of every processor profile, each with the measurement that
// chose it. Unless a row says otherwise, the runs were release builds of
// the bench preset on the shared development machine (AMD EPYC, 15 cores,
// AVX-512 with IFMA) in December 2026, pinned to one core, base 10^5, medians
// of three; single runs on that machine moved by 15 to 40 %. The rows of
// the other profiles were measured on the same machine with the wider
// kernels switched off. Earlier rounds of each measurement are in the
// history of this file and of the engines' files.
#include "tuning/Thresholds.h"

#include "mul/LimbProducts.h"

namespace vorlane::bigint_detail {

namespace {

// AVX-512 with IFMA: the profile every row was measured on.
constexpr TThresholds kIfma = {
    // Kernels called directly, 2027-01-04, equal lengths: the short vector
    // schoolbook against the wide one 34 against 60 ns at 8 limbs, 63
    // against 69 at 16, 87 against 74 at 24, 117 against 96 at 32.
    .shortProductUpToLimbs = 16,
    // No measurement recorded: set with the first limb Karatsuba on
    // 2026-12-22, before the wide kernels (here the limb Karatsuba only
    // runs past the wide schoolbook's 2^11 coefficients).
    .karatsubaLeafLimbs = 64,
    // bench_bigint_product BM_ProdKernel, 2026-12-25: transform against the
    // wide schoolbook 67 against 64-72 us at 12000 digits, 112 against
    // 109-129 us at 16000: level from about 12000.
    .transformFromDigits = 12000,
    // BM_ProdFastMult_Ours, 10^6 digits times 1000, 2000, 4000: 4.7, 4.2, 3.9
    // ms in pieces against 5.0, 5.6, 6.9 ms by schoolbook.
    .transformUnbalancedFromDigits = 1000,
    // bench_bigint BM_Square_Ours: 16, 32 and 64 gave 1.48, 1.35 and 1.28 us
    // at 10^3 digits and 34.6, 33.5 and 30.5 us at 10^4 (the full pass 1.52
    // and 47.6 us).
    .wideSquareSplitCoefficients = 64,
    // bench_numtheory BM_MulWords: 8, 16 and 32 words 0.04, 0.13, 0.53 us on
    // the mulx rows against 0.11, 0.20-0.32, 0.40-0.43 us on the fields;
    // squares of 32 words 0.34 against 0.40-0.52 us.
    .wideWordsFromWords = 24,
    // BM_MulWords on the field schoolbook: 512 words 38 us alone, 34 us with
    // Karatsuba from 384; 768 words 83 against 64 us.
    .karatsubaFromWords = 384,
    // BM_MulWords squares: Karatsuba's square from 256 words beats the
    // field schoolbook from 384 to 1024 words by 15-30 %.
    .karatsubaSquareFromWords = 256,
    // BM_MulWords on the fields and Karatsuba: the transform 73 against 64 us
    // at 768 words, 122 against 105 at 1024, 152 against 201 at 1536.
    .wordTransformFromWords = 1024,
    // bench_numtheory BM_ToWords with the vector steps: leaves of 200, 400
    // and 800 groups 29.7, 28.3 and 30 us at 10^4 digits, 1.13 ms each at 10^5.
    .toWordsLeafWords = 400,
    // BM_ToWords at 10^4 digits 33.5 us without the vector steps, 27-28 us
    // with them; at 10^3 digits (67 groups) the scalar steps level or ahead.
    .toWordsVectorFromWords = 100,
    // bench_numtheory BM_FromWords, four division chains a sweep: leaves of
    // 16, 24 and 32 words 2.8-3.0 us at 10^3 digits, 76-79 us at 10^4, 32-34
    // ms at 10^6; 48 and 64 lose up to 40 %.
    .fromWordsLeafWords = 24,
    // No measurement recorded: the joins on digits of 10^15 through the
    // vector column sums save packing and unpacking at every level.
    .fromWordsDigitsUpToWords = 1024,
    // The divider's kernels called directly, 2027-01-04, six limbs of base
    // 10^5 (one limb a step) against the pieces and the schoolbook they
    // replace: 1.55 against 2.70 us at 200 quotient limbs, 3.10 against 2.71
    // at 400, 7.66 against 6.04 at 1000. Up to five limbs (two a step) the
    // small divisor won at every length, 15.9 against 22.8 us at 4000.
    .smallDivisorSinglesUpToQuotientLimbs = 300,
    // The same kernels, the remainder alone (no quotient written) against
    // the pieces' remainders, 2027-01-03, base 10^5, two and four limbs (two
    // a step): 0.75 against 1.52 us at 200 quotient limbs, 3.73 against 3.79
    // at 1000, 5.60 against 5.22 at 1500, 14.9 against 12.2 at 4000; six
    // limbs (one a step): 1.14 against 1.40 us at 150, 1.51 against 1.56 at
    // 200, 1.87 against 1.66 at 250. The AVX2 and portable profiles, forced,
    // crossed at the same lengths (1.04 times the pieces at 1500 and 250).
    .smallDivisorPairRemaindersUpToQuotientLimbs = 1200,
    .smallDivisorSingleRemaindersUpToQuotientLimbs = 200,
    // bench_division DivideRem_Ours, entries of 8, 12, 30 and none: 0.32,
    // 0.32, 0.31 and 0.31 us at 40 digits, 0.39, 0.38, 0.39-0.52 and 0.39 at
    // 60, 1.05, 1.05, 1.07 and 1.15 us at 250: a tie up to 30 limbs; 12 is
    // the shortest divisor with three coefficients in base 10^5.
    .wideDivideFromLimbs = 12,
    // LongRemainder and LongDivide with the pieces against the path they
    // replace, best of 15 (January 2027): against the limb schoolbook at 2
    // and 6 limbs 1.6 against 2.0-2.5 us (quotient and remainder) at 200
    // quotient limbs, 6.1 against 9.4-12 at 1000; against the coefficient
    // schoolbook at 12 to 40 limbs the remainder alone 4.2-7.0 against
    // 6.1-7.9 us at 1000 quotient limbs, 7.0-10 against 12-14.5 at 2000,
    // 58-66 against 119-125 at 20000 (at 60 limbs a loss up to 5000); with
    // the quotient about even (117-131 against 143-190 us at 20000), and in
    // BM_ShortDivisorDivideRem at 2*10^6 digits 2.98 against 2.53 ms, so the
    // quotient stays with that schoolbook.
    .interleavedDivideUpToLimbs = 40,
    .interleavedDivideFromQuotientLimbs = 200,
    .interleavedOverWideFromQuotientLimbs = 2000,
    // bench_division BM_WordDivisorSwitch, lanes against the path below
    // them (one limb: the short division; three: the pieces on
    // coefficients), DivideRem and Modulo: 300 limbs 0.71-0.76 against
    // 1.0-2.2 us, 500 level by one limb (1.6 us) and 1.65 against 3.4 by
    // three, 1000 1.5-1.8 against 3.0-6.0 us. Under VORLANE_CPU=avx2 300
    // limbs by one limb 1.14 against 1.02 us, from 500 ahead (1.15 against
    // 1.67); portable level at 300 and ahead from 500 (1.15 against 1.58).
    .wordDivisorFromQuotientLimbs = 500,
    // bench_division, entries of 250, 600, 2600 and 4000: 28, 10, 12, 15 us
    // at 2500 digits; 74, 75, 32, 40 at 5000; 206, 203, 98-141, 95-98 at 10^4;
    // 2*10^5 / 2*10^4 digits 2.85 ms at 2600 against 2.97-3.96 at 6000.
    .recursiveDivideFromLimbs = 2600,
    // bench_division on 2n-by-n divisions: 4000 limbs 329-531 us by
    // schoolbook against 623-655 us by Newton's engine; 5800 limbs 688-1115
    // against 955-990 (a tie in the noise).
    .balancedSchoolbookBelowLimbs = 5000,
    // bench_division with the entry at 2600: leaves of 80, 600 and 1200 gave
    // 4.38-4.49, 4.38-4.47 and 4.37-4.41 ms at 10^5 digits (flat).
    .recursiveLeafLimbs = 80,
    // bench_division on the transform product: entry at 1000 against 2000
    // limbs 82-99 against 106-111 us at 5000 digits; 500 against 1000 42-46
    // against 40-41 us at 2500.
    .newtonDivideFromLimbs = 1000,
    // bench_division with the wide kernel: 300 against 100 gave 6.3 against
    // 4.4 ms at 10^5 digits, 7.3 against 6.4-6.7 ms for 3*10^5 / 10^5.
    .newtonReciprocalLeafLimbs = 100,
    // Not swept: a 4-limb square through SquareLimbs took about a twentieth
    // of a 10^3-digit root, its set-up more than the whole square.
    .shortSquareUpToLimbs = 16,
    // bench_division Sqroot_Ours, 15 runs each: 16, 24 and 48 gave minima of
    // 1.65, 1.64, 1.62 us at 10^3 digits, 5.05, 5.27, 4.97 at 3000, 20.3, 19.7,
    // 19.7 at 10^4: all within the noise.
    .coefSquareUpToCoefficients = 24,
    // bench_bigint_short BM_ModPow_Ours, 2027-01-04, the one pass against
    // the product and reduction through the row kernels: 6.3 against 13.2 us
    // at 256 bits, level at 512 (52 us); the rows 85 against 97 us at 640
    // bits and 132 against 172 at 768.
    .montgomeryStepsUpToWords = 8,
    // bench_numtheory BM_GcdSwitch, best of three, with the blocked passes
    // below: 10^5 digits 18.6 ms with the switch at 4000 against 20.0-20.2
    // at 6000 or without it.
    .halfGcdFromWords = 4000,
    // BM_InvModSwitch at 10^5 digits: switch at 1000 31.7 ms, 2000 32.1, 3000
    // 34.8, 4000 38.1, none 39.7; at 1557 words 5.5 ms from 1000 against
    // 4.5-4.7 without.
    .halfGcdInverseFromWords = 2000,
    // Random operands against Lehmer alone: base 300 and 200 alike, 400 2-5 %
    // and 500 5-8 % slower, 100 20-40 % slower.
    .halfGcdLeafWords = 300,
    // BM_GcdBlock: switching at 96, 128 or 192 words made no measurable
    // difference.
    .lehmerBlocksFromWords = 128,
    // BM_GcdBlock at 10^4 digits, best of nine: no blocks 598-610 us, blocks
    // of 48 words 587-593, 64 words 512-519; 80 and 96 within 4 % of 64,
    // 128 words 4-5 % slower.
    .lehmerBlockWords = 64,
    // bench_bigint_hex BM_HexOutLeaf, split by product against the leaf
    // alone: 10^6 digits 30 ms against 55-94 ms with leaves of 2^16, 2*10^6
    // 79 against 164-268 ms: the writer splits only far above that.
    .hexWriteSplitFromHexDigits = size_t{1} << 21,
    .hexWriteLeafHexDigits = size_t{1} << 21,
    // BM_HexInLeaf: leaves of 512, 2048, 8192, 2^16 digits and the leaf alone
    // 5.2/3.8/3.8/4.3/4.4 us at 10^3 digits, 95/86/86/99/97 us at 10^4,
    // 2.7/2.6/2.9/3.1/3.2 ms at 10^5, 43/41/45/49/46 ms at 10^6.
    .hexReadLeafHexDigits = 2048,
};

// AVX-512 without IFMA: the division's vector rows but none of the 52-bit
// multiply-adds. The products take the AVX2 rows and the division the IFMA
// ones, as on such a processor before the profiles: this mix has never been
// measured (no such processor was at hand).
constexpr TThresholds kAvx512 = [] {
  TThresholds t = kIfma;
  // The short vector schoolbook against the limb schoolbook and Karatsuba
  // (2027-01-04, kernels called directly): 34 against 83 ns at 8 limbs,
  // 117 against 256 at 32, its longest operand.
  t.shortProductUpToLimbs = kShortVectorMaxLimbs;
  // Not measured: the AVX2 rows (no wide products, words or vector steps).
  t.transformFromDigits = 6000;
  t.transformUnbalancedFromDigits = 6000;
  t.karatsubaFromWords = 48;
  t.wordTransformFromWords = 384;
  // Division, roots: not measured with these products: the IFMA rows.
  return t;
}();

// AVX2: the limb Karatsuba on the 256-bit rows, the mulx word rows, the
// division on limbs.
constexpr TThresholds kAvx2 = [] {
  TThresholds t = kIfma;
  // The short schoolbook against the limb schoolbook and Karatsuba
  // (2027-01-04, kernels called directly): 62 against 83 ns at 8 limbs, 235
  // against 257 at 32, 384 against 391 at 48, 550 against 557 at 64, 971
  // against 904 at 96.
  t.shortProductUpToLimbs = 48;
  // BM_ProdKernel with the wide schoolbook off: against Karatsuba on the
  // limbs level at 6000 digits (51 and 53 us) and 148 against 111 us at
  // 12000.
  t.transformFromDigits = 6000;
  // Not measured on its own: at 6000 the balanced switch already takes the
  // unbalanced products too.
  t.transformUnbalancedFromDigits = 6000;
  // BM_MulWords on the mulx rows: products of 128 words 7.5 us with the
  // switch at 160, 6.4 at 80 and 6.0 at 48; of 256 words 23.4, 19.8, 18.2 us.
  t.karatsubaFromWords = 48;
  // BM_MulWords on the mulx rows: the transform beats Karatsuba from about
  // 400 words (512 words 54 against 75 us).
  t.wordTransformFromWords = 384;
  // bench_division on the limb schoolbook and Karatsuba products: at 1000
  // digits (200 limbs) 11 us by schoolbook against 15-20 us recursive, and
  // from 2000 limbs the recursive one wins at any entry length; 250 sat
  // between. Without the vector rows the wide kernel is no faster than the
  // limb loop (scalar rows 6.4-11 us at 1000 digits against 5.9 us), so it
  // stays out and no balanced limit applies.
  t.recursiveDivideFromLimbs = 250;
  t.balancedSchoolbookBelowLimbs = 0;
  // The pieces on the scalar rows against the limb schoolbook (same runs
  // as the IFMA row): 4 and 24 limbs 3.5-5.5 against 5.4-6.1 us at 500
  // quotient limbs and 12-19 against 21-24 at 2000, 24 limbs 2.8 against
  // 2.5 at 200; 30 limbs 6.5 against 6.2 at 500, 22 against 24 at 2000; 40
  // limbs 8.8 against 6.3 at 500, 30 against 24 at 2000.
  t.interleavedDivideUpToLimbs = 30;
  t.interleavedDivideFromQuotientLimbs = 500;
  // The small divisor one limb a step against the limb schoolbook and the
  // pieces (same runs as the IFMA row, the profile forced): 3.08 against
  // 5.18 us at 400 quotient limbs, 7.68 against 6.41 at 1000.
  t.smallDivisorSinglesUpToQuotientLimbs = 600;
  // Not measured on these engines: the conversions', roots', gcd's and hex
  // rows are the IFMA ones (the vector steps they name do not run here).
  return t;
}();

// Portable: not measured at all; the AVX2 rows, whose engines it runs in
// plain C++.
constexpr TThresholds kPortable = kAvx2;

}  // namespace

const TThresholds& ThresholdsFor(TCpuProfile profile) {
  switch (profile) {
    case TCpuProfile::kAvx512Ifma: return kIfma;
    case TCpuProfile::kAvx512: return kAvx512;
    case TCpuProfile::kAvx2: return kAvx2;
    case TCpuProfile::kPortable: break;
  }
  return kPortable;
}

}  // namespace vorlane::bigint_detail
