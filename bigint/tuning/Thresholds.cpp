// The crossovers of every processor profile, each with the measurement that
// chose it. Unless a row says otherwise, the runs were release builds of
// the bench preset on the shared development machine (AMD EPYC, 15 cores,
// AVX-512 with IFMA) in December 2026, pinned to one core, base 10^5, medians
// of three; single runs on that machine moved by 15 to 40 %. The rows of
// the other profiles that give their own measurement were measured on the
// same machine on 2027-01-03 under VORLANE_CPU set to the profile, timing
// the engine's entry (MulLimbs, TransformMulLimbs, SquareLimbs, LongDivide,
// MulWords, SqrWords, the public Gcd, InvMod and Sqroot) under a
// TTuningOverride, pinned to one core, medians of five runs of at least 10
// ms each, and where a row says so three runs interleaved; bench_bigint_product
// BM_ProdKernel, bench_division BM_DivideRemEntry and bench_numtheory
// BM_MulWords, BM_GcdSwitch, BM_InvModSwitch and BM_GcdBlock sweep the same
// crossovers. Earlier rounds of each measurement are in the history of this
// file and of the engines' files.
#include "tuning/Thresholds.h"

#include "mul/LimbProducts.h"

namespace vorlane::bigint_detail {

namespace {

// AVX-512 with IFMA: the profile every row was measured on.
constexpr TThresholds kIfma = {
    // Kernels called directly, 2027-01-03, equal lengths: the short vector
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
    // The divider's kernels called directly, 2027-01-03, six limbs of base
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
    // bench_division BM_RowLanesSwitch, lanes against the path below them,
    // quotients of 500 to 10^5 limbs: they draw level (DivideRem, Modulo)
    // by 4 limbs at about 1800 and 2300, by 8 at 3500 and 4500, by 12 at
    // 5000 and 8000, by 19 at 11000 and 17000, by 24 at 19000 and 27000, by
    // 30 at 30000 and 40000, by 40 at 90000 and 80000 (the wide schoolbook
    // below them is fast, and the joins' cost grows with the square); these
    // give 1640, 4560, 8760, 19190, 29040, 43500 and 74000.
    .rowLanesFromQuotientLimbs = 0,
    .rowLanesQuotientPerCoefficient = 250,
    .rowLanesQuotientPerSquare = 40,
    .rowLanesUpToLimbs = 40,
    .rowLanesWithQuotientUpToLimbs = 40,
    // bench_division BM_SmallDivisorOrLanes, DivideRem, lanes against the
    // small divisor two limbs a step: by 4 and 5 limbs of base 10^5 9.97 and
    // 11.3 against 8.39 and 8.37 us at 2000 quotient limbs, 26.3 and 30.1
    // against 82.6 and 80.0 at 20000, 0.43 and 0.49 against 1.96 and 1.95 ms
    // at 400000; by 3 and 4 limbs of base 10^6 7.72 and 9.89 against 7.00
    // and 6.90 us at 1666, 18.2 and 22.2 against 67.7 and 67.0 at 16666. Drawn
    // as lines, level at about 1900-3100 quotient limbs.
    .rowLanesOverSmallDivisorFromQuotientLimbs = 3200,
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
    // bench_bigint_short BM_ModPow_Ours, 2027-01-03, the one pass against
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

// AVX2 (with FMA): the transform in double precision and the schoolbook on
// coefficients in 256-bit vectors, the mulx word rows, the division on
// limbs. The product rows measured 2027-01-03 under VORLANE_CPU=avx2 on the
// machine above, MulLimbs and TransformMulLimbs alone, base 10^5, medians of
// five runs of at least 10 ms each.
constexpr TThresholds kAvx2 = [] {
  TThresholds t = kIfma;
  // The schoolbook on coefficients against the transform: 8.5 against 11.8
  // us at 2500 digits, 12.1 against 12.6 at 3000, 15.9 against 13.5 at 3500,
  // 19.5 against 21.6 at 4000 (where the transform's length doubles), 24.9
  // against 22.0 at 4500; squares 5.8 against 8.2 us at 2000 digits, 11.9
  // against 10.3 at 3000. (Against the limb kernels the schoolbook on
  // coefficients is ahead from the shortest operands: 0.054 against 0.066 us
  // at 20 digits, 1.8 against 2.6 at 1000, 19.5 against 20.0 at 4000.)
  // The short schoolbook against the schoolbook on coefficients (2027-01-03,
  // under VORLANE_CPU=avx2, c.Assign(a); c.Mult(b) with the limit at 128
  // and at 0, best of 11 runs of 20000, one sweep): 53.9 against 58.7 ns at
  // 5 limbs, 60.4 against 57.9 at 6, 66.8 against 68.3 at 7, 70.8 against
  // 72.0 at 8, 76.2 against 70.6 at 9, 96.6 against 79.0 at 12, 154 against
  // 122 at 20; squares alike.
  t.shortProductUpToLimbs = 8;
  t.transformFromDigits = 3000;
  // Operands 8 times apart, schoolbook on coefficients against the
  // transform's pieces: 10^6 digits by 2000 2.53 against 3.37 ms, by 3000
  // 3.61 against 2.80; 3*10^4 by 2000 73 against 87 us, by 3000 104 against
  // 78: the same crossover as for balanced operands.
  t.transformUnbalancedFromDigits = 3000;
  // MulWords on the mulx and adx rows (the rows alone against Karatsuba
  // with the switch at 48, 64 and 80 words): 1.48 against 1.58 us at 64
  // words, 3.24 against 3.09-3.13 at 96, 5.70 against 4.86-5.12 at 128.
  t.karatsubaFromWords = 80;
  // SqrWords: the rows 1.82 against 1.94 us by Karatsuba at 96 words, 3.11
  // against 3.11 at 128, 12.0 against 9.7 at 256.
  t.karatsubaSquareFromWords = 128;
  // MulWords, Karatsuba against the transform on 19-bit fields: 29.4
  // against 29.2 us at 384 words, 37.1 against 32.9 at 448, 45.7 against
  // 50.2 at 512 (where the transform's length doubles), 56.0 against 52.1
  // at 576, 139 against 106 at 1024. (Squares reach the transform later,
  // 59 against 48 us at 768 words, but none of the unit's long word
  // products is a square.)
  t.wordTransformFromWords = 384;
  // The division on coefficients with the AVX2 rows against the limb
  // schoolbook: 0.10 against 0.18 us at 35 digits (7 limbs, the shortest
  // divisor with three coefficients), 2.9 against 5.3 at 1000, 37.6 against
  // 78.6 (the recursive engine) at 5000.
  t.wideDivideFromLimbs = 7;
  // LongDivide, entries of 1000, 1500, 2000, 2600 and 3500 limbs: 92, 37, -,
  // 37, 37 us at 10^4 / 5000 digits; 251, 255, 254, 134, 134 at 2*10^4 / 10^4;
  // 446, 424, 369, 263, 263 at 3*10^4 / 10^4; at 10^5 / 15000 digits 1141 us
  // with the entry at 2600 against 1590 at 4000. Quotients no longer than
  // the divisor and a limb, schoolbook below 0, 3800 and 5000 limbs: 534,
  // 390, 392 us at 35000 / 17500 digits, 544, 543, 457 at 38000 / 19000, 607,
  // 616, 607 at 40000 / 20000 (each shape alone in its process, three runs).
  t.recursiveDivideFromLimbs = 2600;
  t.balancedSchoolbookBelowLimbs = 5000;
  // Gcd (public, random operands, three runs): the half-gcd from 1000, 1500
  // and 4000 words 3.25, 3.25 and 2.92 ms at 30000 digits (1557 words),
  // from 2000, 4000 and 6000 words (none) 20.1, 20.2, 24.6 ms at 10^5
  // digits; its Lehmer leaf at 200, 300 and 500 words 21.5, 21.4-21.6,
  // 21.3-21.6 ms there (flat).
  t.halfGcdFromWords = 4000;
  t.halfGcdLeafWords = 300;
  // InvMod: the half-gcd from 1000, 2000 and 4000 words and none 5.25,
  // 4.95, 4.98 and 4.99 ms at 30000 digits, 31.5, 34.2-36.0, 37-46 and 46 ms
  // at 10^5.
  t.halfGcdInverseFromWords = 2000;
  // Gcd with Lehmer's passes on blocks of 48, 64 and 96 words from 128 and
  // without them: 418, 424, 434 and 407 us at 10^4 digits, 62, 61, 64 and 59
  // us at 3000; from 128 and 256 words and none 2.91, 2.91, 2.85 ms at
  // 30000 digits. Without the field schoolbook the blocks' products cost
  // what the passes save.
  t.lehmerBlocksFromWords = ~size_t{0};
  // The pieces side by side on the AVX2 rows (public DivideRem and
  // Modulo): against the limb schoolbook at 4 and 6 limbs 1.55 and 1.50
  // against 3.04 and 2.35 us at 200 quotient limbs, 2.94 against 5.13 at 500;
  // remainders alone against the schoolbook on coefficients at 12 limbs 1.83
  // against 1.22 us at 200 quotient limbs, 2.73 against 2.91 at 500, 6.66
  // against 11.19 at 2000, 109 against 226 at 40000; at 30 limbs 4.17
  // against 2.96 at 500, 9.11 against 11.42 at 2000; at 40 limbs 149 against
  // 231 us at 40000, but with the quotient 440 against 246 (none takes the
  // pieces with the quotient over the coefficient schoolbook).
  t.interleavedDivideUpToLimbs = 30;
  t.interleavedDivideFromQuotientLimbs = 200;
  t.interleavedOverWideFromQuotientLimbs = 2000;
  // BM_RowLanesSwitch under VORLANE_CPU=avx2, lanes against the path below
  // them, quotients of 500 to 10^5 limbs: level (DivideRem, Modulo) by 4
  // limbs at about 1500 and 1700, by 8 at 2000 and 3500, by 12 at 3500 and
  // 5000, by 19 at 7000 and 10000, by 24 at 10000 and 18000, by 30 at 19000
  // and 23000, by 40 at 50000 and 18000; these give 1320, 3280, 5880,
  // 11970, 17520, 25500 and 42000.
  t.rowLanesQuotientPerCoefficient = 250;
  t.rowLanesQuotientPerSquare = 20;
  // BM_SmallDivisorOrLanes under VORLANE_CPU=avx2, DivideRem, lanes
  // against the small divisor two limbs a step: by 4 and 5 limbs of base
  // 10^5 7.02 and 7.92 against 7.94 and 7.89 us at 2000 quotient limbs,
  // 29.7 and 32.5 against 77.9 and 78.6 at 20000; by 3 and 4 limbs of base
  // 10^6 4.92 and 6.14 against 6.57 and 6.61 at 1666: the lanes' own rule.
  t.rowLanesOverSmallDivisorFromQuotientLimbs = 0;
  // The small divisor one limb a step keeps the IFMA row, measured against
  // pieces from 200 quotient limbs as they start here now. (Against the
  // limb schoolbook and pieces from 500, this profile forced: 3.08 against
  // 5.18 us at 400 quotient limbs, 7.68 against 6.41 at 1000; not measured
  // against the pieces from 200.)
  // Not measured on these engines: the conversions', roots' and hex rows
  // are the IFMA ones (the vector steps they name do not run here).
  return t;
}();

// AVX-512 without IFMA: the division's vector rows but none of the 52-bit
// multiply-adds; the products run the AVX2 kernels.
constexpr TThresholds kAvx512 = [] {
  TThresholds t = kAvx2;
  // Under VORLANE_CPU=avx512, as for AVX2: the schoolbook on coefficients
  // against the transform 11.7 against 12.2 us at 3000 digits, 15.2 against
  // 13.5 at 3500, 19.3 against 21.7 at 4000, 23.7 against 22.7 at 4500.
  t.transformFromDigits = 3000;
  t.transformUnbalancedFromDigits = 3000;
  // Under VORLANE_CPU=avx512, LongDivide with the entry at 2600 and
  // schoolbook quotients below 0, 3800 and 5000 limbs: 494, 202, 200 us at
  // 35000 / 17500 digits, 760, 713, 713 at 45000 / 22500, 797, 776, 780 at
  // 50000 / 25000; the division on coefficients against the limbs 0.10
  // against 0.18 us at 35 digits.
  t.recursiveDivideFromLimbs = 2600;
  t.balancedSchoolbookBelowLimbs = 5000;
  t.wideDivideFromLimbs = 7;
  // The pieces side by side run the AVX-512 rows as with IFMA: its rows.
  t.interleavedDivideUpToLimbs = kIfma.interleavedDivideUpToLimbs;
  t.interleavedDivideFromQuotientLimbs = kIfma.interleavedDivideFromQuotientLimbs;
  t.interleavedOverWideFromQuotientLimbs = kIfma.interleavedOverWideFromQuotientLimbs;
  // The row lanes are the AVX-512 ones and the path below them the
  // division's AVX-512 rows, as with IFMA (not measured): its rows.
  t.rowLanesQuotientPerCoefficient = kIfma.rowLanesQuotientPerCoefficient;
  t.rowLanesQuotientPerSquare = kIfma.rowLanesQuotientPerSquare;
  t.rowLanesOverSmallDivisorFromQuotientLimbs = kIfma.rowLanesOverSmallDivisorFromQuotientLimbs;
  // The short vector schoolbook against the limb schoolbook and Karatsuba
  // (2027-01-03, kernels called directly): 34 against 83 ns at 8 limbs,
  // 117 against 256 at 32, its longest operand.
  t.shortProductUpToLimbs = kShortVectorMaxLimbs;
  // The word products and the gcd are the AVX2 kernels': the AVX2 rows
  // (MulWords under VORLANE_CPU=avx512 alike: the rows 1.48 against 1.59 us
  // by Karatsuba at 64 words, 3.25 against 3.14 at 96, Karatsuba 29.5
  // against 29.8 by the transform at 384).
  return t;
}();

// Portable: the engines of the AVX2 profile in plain C++ (the transform on
// Shoup's products, the schoolbook on coefficients with 64-bit products).
// The product rows measured as the AVX2 ones, under VORLANE_CPU=portable.
constexpr TThresholds kPortable = [] {
  TThresholds t = kAvx2;
  // The schoolbook on coefficients against the transform: 18.0 against 25.7
  // us at 2500 digits, 25.0 against 26.6 at 3000, 33.3 against 27.5 at 3500,
  // 42.7 against 50.4 at 4000, 53.0 against 51.9 at 4500; squares 11.2
  // against 17.8 at 2000, 24.3 against 19.7 at 3000. (Against the limb
  // kernels: 0.050 against 0.066 us at 20 digits, 11.2 against 22.7 at 2000.)
  t.transformFromDigits = 3000;
  // 10^6 digits by 2000 5.5 against 6.0 ms, by 3000 7.8 against 5.1;
  // 3*10^4 by 2000 152 against 160 us, by 3000 218 against 147.
  t.transformUnbalancedFromDigits = 3000;
  // The short schoolbook against the schoolbook on coefficients (as for
  // AVX2, under VORLANE_CPU=portable): 55.0 against 53.2 ns at 5 limbs, 63.5
  // against 53.3 at 6, 83.9 against 64.4 at 8, 309 against 124 at 20;
  // squares alike. Only the pairs of limbs stay ahead of it.
  t.shortProductUpToLimbs = 0;
  // MulWords on the portable rows: 1.22 against 1.28 us by Karatsuba at 48
  // words, 2.14 against 2.06 (1.97 switching at 32, which loses 16 % at 32
  // words, the modular powers' 2048 bits) at 64, 8.5 against 6.1-6.3 at 128.
  t.karatsubaFromWords = 48;
  // SqrWords: the rows 2.55 against 2.42 us at 96 words, 4.42 against 3.95
  // at 128.
  t.karatsubaSquareFromWords = 96;
  // MulWords, Karatsuba against the transform: 120 against 123 us at 768
  // words, 141 against 130 at 896, 172 against 241 at 1024, 252 against
  // 253 at 1280, 336 against 267 at 1536, 521 against 503 at 2048; squares
  // 115 against 177 at 1024, 220 against 199 at 1536.
  t.wordTransformFromWords = 1280;
  // The division on coefficients with the scalar rows against the limb
  // schoolbook: 0.11 against 0.18 us at 35 digits, 4.9 against 10.8 at 1000,
  // 88 against 183 at 5000.
  t.wideDivideFromLimbs = 7;
  // LongDivide, entries of 250, 1000 and 2600 limbs: 182, 182, 87 us at 10^4 /
  // 5000 digits; 508, 507, 327 at 2*10^4 / 10^4; 647, 649, 650 at 3*10^4 /
  // 10^4; 2098, 2105, 2114 at 10^5 / 15000. Quotients no longer than the
  // divisor and a limb, schoolbook below 0 and 5000 limbs: 1026 against 977
  // us at 35000 / 17500 digits, 1033 against 1147 at 38000 / 19000, 1392
  // against 1398 at 45000 / 22500: none.
  t.recursiveDivideFromLimbs = 2600;
  t.balancedSchoolbookBelowLimbs = 0;
  // The pieces side by side on the scalar rows: against the limb schoolbook
  // at 4 and 6 limbs 1.69 and 1.66 against 2.15 and 2.27 us at 200 quotient
  // limbs, 3.30 against 5.12 at 500; remainders alone against the schoolbook
  // on coefficients at 12 limbs 2.09 against 1.37 us at 200 quotient limbs,
  // 3.10 against 3.29 at 500, 8.18 against 12.66 at 2000, 140 against 256 at
  // 40000; at 24 limbs 208 against 260 at 40000; at 30 limbs 15.0 against
  // 13.2 at 2000, at 40 limbs 358 against 301 at 40000.
  t.interleavedDivideUpToLimbs = 24;
  t.interleavedDivideFromQuotientLimbs = 200;
  t.interleavedOverWideFromQuotientLimbs = 2000;
  // BM_RowLanesSwitch under VORLANE_CPU=portable, lanes against the path
  // below them, quotients of 500 to 10^5 limbs: level by 4 limbs at about
  // 1500, by 8 at 2300-3000, by 12 at 5000-6000, by 19 at 6000 (Modulo) and
  // 20000 (DivideRem); from 24 limbs the lanes with the quotient stay behind
  // the schoolbook on coefficients at every length (1.10-1.15 times its
  // time by 24 limbs, 1.29-1.46 by 30, 1.46-1.52 by 40 at 2*10^4-10^5),
  // the remainder alone draws level by 24 and 30 at 10000 and by 40 at
  // 20000: 400 per limb, with the quotient up to 19 limbs.
  t.rowLanesQuotientPerCoefficient = 400;
  t.rowLanesQuotientPerSquare = 0;
  t.rowLanesWithQuotientUpToLimbs = 19;
  // BM_SmallDivisorOrLanes under VORLANE_CPU=portable, DivideRem, lanes
  // against the small divisor two limbs a step: by 4 and 5 limbs of base
  // 10^5 8.43 and 9.48 against 8.10 and 8.02 us at 2000 quotient limbs,
  // 55.2 and 60.0 against 79.9 and 79.7 at 20000; by 3 and 4 limbs of base
  // 10^6 6.62 and 7.66 against 6.71 and 6.66 at 1666, 43.0 and 47.1 against
  // 67.9 at 16666. Drawn as lines, level at about 2300-3200.
  t.rowLanesOverSmallDivisorFromQuotientLimbs = 3200;
  // Gcd, without the blocked passes (below): the half-gcd from 1500, 2000
  // and 3000 words 6.0, 6.0 and 6.7 ms at 40000 digits, 11.5, 11.6 and 11.6
  // at 60000, 26.6, 26.6 and 27.7 at 10^5 (from 4000 words and none 29.0
  // and 37.4 there); its Lehmer leaf at 300 and 500 words 27.4 and 26.7
  // ms at 10^5 digits (26.5 and 26.0 in a second sweep, 800 26.1).
  t.halfGcdFromWords = 2000;
  t.halfGcdLeafWords = 500;
  // InvMod: the half-gcd from 1000, 2000 and 4000 words 6.2, 5.7 and 5.7 ms
  // at 30000 digits, 43.9, 44.2 and 46.1 at 10^5.
  t.halfGcdInverseFromWords = 2000;
  // Gcd with Lehmer's passes on blocks from 128 and 256 words and without
  // them: 3.87, 3.85 and 3.06 ms at 30000 digits, 26.4, 26.3 and 25.8 at
  // 10^5; blocks of 48, 64 and 96 words 528, 533 and 538 us at 10^4 digits
  // against 438 without.
  t.lehmerBlocksFromWords = ~size_t{0};
  return t;
}();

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
