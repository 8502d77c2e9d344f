// The binary working form on its own: conversion in every limb base, word
// products and division at their switch points, modular powers, strong
// rounds, gcd and inverses, each against GMP's low-level functions.
#include "BigIntTestSupport.h"

#include "binary/BinaryKernel.h"
#include "WordOracle.h"
#include "tuning/Thresholds.h"

#include <gmp.h>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

// Word operands of several shapes: random, all ones (carry and borrow on
// every word), a single top bit, and random with a small top word (the
// divisor paths that scale by a large shift).
class WordMaker {
 public:
  explicit WordMaker(uint64_t seed) : rng_(seed) {}
  TWords Make(size_t n, int shape) {
    TWords w(n);
    for (auto& x : w) x = shape == 1 ? ~uint64_t{0} : (shape == 2 ? 0 : rng_());
    if (shape == 2) w[n - 1] = uint64_t{1} << 63;
    if (shape == 3) w[n - 1] = rng_() % 7 + 1;
    if (w[n - 1] == 0) w[n - 1] = 1;
    return w;
  }
  uint64_t Next() { return rng_(); }

 private:
  std::mt19937_64 rng_;
};

TEST(BigIntBinaryKernel, ConversionRoundTripsInEveryBase) {
  // Per base: limb counts of one group, around the switch to split
  // conversion (200 words) and one well past it, with random, all-nines
  // and power-of-the-base limbs, and leading zero limbs on input.
  std::mt19937_64 rng(7);
  for (int64_t base = 10; base <= 1000000; base *= 10) {
    int digits = 0;
    for (int64_t b = base; b > 1; b /= 10) ++digits;
    const size_t perWord = static_cast<size_t>(19 / digits);  // limbs per group, about
    for (size_t limbs : {size_t{1}, size_t{2}, perWord, perWord + 1, 199 * perWord,
                         201 * perWord + 1, 700 * perWord}) {
      for (int shape = 0; shape < 3; ++shape) {
        TDigits in(limbs);
        for (auto& l : in) l = shape == 0 ? static_cast<int64_t>(rng() % base) : (shape == 1 ? base - 1 : 0);
        if (shape == 2) in.back() = 1;
        if (in.back() == 0) in.back() = 1;
        std::string text;
        for (size_t i = limbs; i-- > 0;) {
          std::string limb = std::to_string(in[i]);
          if (i + 1 != limbs) limb.insert(0, static_cast<size_t>(digits) - limb.size(), '0');
          text += limb;
        }
        TDigits padded = in;
        padded.push_back(0);
        TWords w;
        LimbsToWords(padded.data(), padded.size(), base, w);
        ASSERT_EQ(FromWords(w), mpz_class(text)) << base << " " << limbs << " " << shape;
        ASSERT_TRUE(w.empty() || w.back() != 0);
        TDigits back;
        WordsToLimbs(w.data(), w.size(), base, back);
        ASSERT_EQ(back, in) << base << " " << limbs << " " << shape;
      }
    }
    TWords zero;
    TDigits z;
    WordsToLimbs(zero.data(), 0, base, z);
    EXPECT_EQ(z, TDigits{0});
    const int64_t zeros[] = {0, 0};
    LimbsToWords(zeros, 2, base, zero);
    EXPECT_TRUE(zero.empty());
  }
}

TEST(BigIntBinaryKernel, ConversionAtTheLeafSwitchesInEveryBase) {
  // Group counts around the switch to the vector steps (100 groups, base
  // 10^5) and to split conversion (400 groups), with random limbs, all
  // limbs base - 1 (every group at its largest, the column carries at
  // their most) and a lone top limb over zeros.
  std::mt19937_64 rng(71);
  for (int64_t base = 10; base <= 1000000; base *= 10) {
    size_t limbDigits = 0;  // decimal digits of one limb
    for (int64_t b = base; b > 1; b /= 10) ++limbDigits;
    uint64_t power = 1;
    size_t group = 0;
    while (power <= ~uint64_t{0} / static_cast<uint64_t>(base)) {
      power *= static_cast<uint64_t>(base);
      ++group;
    }
    for (size_t groups : {size_t{99}, size_t{100}, size_t{101}, size_t{399}, size_t{400}, size_t{401},
                          size_t{1203}}) {
      for (size_t extra : {size_t{0}, group - 1}) {
        const size_t limbs = groups * group - extra;
        for (int shape = 0; shape < 3; ++shape) {
          TDigits in(limbs);
          for (auto& l : in) l = shape == 0 ? static_cast<int64_t>(rng() % base) : (shape == 1 ? base - 1 : 0);
          if (in.back() == 0) in.back() = 1;
          std::string text = std::to_string(in.back());
          for (size_t i = limbs - 1; i-- > 0;) {
            const std::string limb = std::to_string(in[i]);
            text.append(limbDigits - limb.size(), '0');
            text += limb;
          }
          const mpz_class expected(text);
          TWords w;
          LimbsToWords(in.data(), in.size(), base, w);
          ASSERT_EQ(FromWords(w), expected) << base << " " << limbs << " " << shape;
          ASSERT_TRUE(w.back() != 0);
        }
      }
    }
  }
}

TEST(BigIntBinaryKernel, VectorStepsMatchTheWordSteps) {
  // W := W * power + g on 52-bit vector limbs against the same steps on
  // words, for powers up to the largest allowed (2^50 - 1), groups at
  // their largest and random, counts across the blocks of eight limbs.
  if (!WideWordsAvailable()) GTEST_SKIP() << "no 52-bit vector multiply-adds here";
  std::mt19937_64 rng(73);
  for (uint64_t power : {uint64_t{1000000000000000}, (uint64_t{1} << 50) - 1, uint64_t{3}}) {
    for (size_t count : {size_t{1}, size_t{2}, size_t{9}, size_t{17}, size_t{100}, size_t{333}}) {
      for (int shape = 0; shape < 2; ++shape) {
        std::vector<uint64_t> groups(count);
        for (auto& g : groups) g = shape == 0 ? power - 1 : rng() % power;
        TWords expected(count + 1, 0);
        size_t len = 0;
        for (uint64_t g : groups) {
          const uint64_t carry = MulAddWordPortable(expected.data(), expected.data(), len, power, g);
          if (len == 0) {
            expected[0] = g;
            len = g != 0 ? 1 : 0;
          } else if (carry != 0) {
            expected[len++] = carry;
          }
        }
        expected.resize(len);
        TWords got{1, 2, 3};
        ASSERT_TRUE(HornerWide(groups.data(), count, power, got));
        ASSERT_EQ(got, expected) << power << " " << count << " " << shape;
      }
    }
  }
  TWords untouched{5};
  const uint64_t g = 1;
  EXPECT_FALSE(HornerWide(&g, 1, uint64_t{1} << 50, untouched));
  EXPECT_EQ(untouched, TWords{5});
}

// GMP's decimal text of w cut into limbs of base, lowest first.
TDigits GmpLimbs(const TWords& w, int64_t base) {
  size_t digits = 0;
  for (int64_t b = base; b > 1; b /= 10) ++digits;
  const std::string text = FromWords(w).get_str(10);
  TDigits limbs;
  for (size_t end = text.size(); end > 0; end = end > digits ? end - digits : 0) {
    const size_t begin = end > digits ? end - digits : 0;
    limbs.push_back(std::stoll(text.substr(begin, end - begin)));
  }
  return limbs;
}

// Words to limbs splits long values at powers of 2^64 and joins the halves
// with a decimal product: lengths at and around the leaf and the split
// points, values whose halves carry when joined (2^(64k) - 1, 2^(64k)),
// and long runs of zero words inside a value, where a half is zero.
void CheckWordsToLimbs(size_t maxWords) {
  WordMaker maker(41);
  std::vector<TWords> values;
  for (size_t n : {size_t{23}, size_t{24}, size_t{25}, size_t{31}, size_t{32}, size_t{33}, size_t{48},
                   size_t{63}, size_t{64}, size_t{65}, size_t{129}, size_t{700}, size_t{1025}, maxWords}) {
    if (n > maxWords) continue;
    values.push_back(maker.Make(n, 0));
    values.push_back(maker.Make(n, 1));  // 2^(64n) - 1
    TWords top(n + 1, 0);                // 2^(64n)
    top[n] = 1;
    values.push_back(top);
    TWords gap = maker.Make(n, 0);  // zero words across the split point
    for (size_t i = n / 4; i < n - 1; ++i) gap[i] = 0;
    values.push_back(gap);
    TWords low(n, 0);  // only the lowest and the top word set
    low[0] = maker.Next() | 1;
    low[n - 1] = 1;
    values.push_back(low);
  }
  for (int64_t base = 10; base <= 1000000; base *= 10) {
    for (const TWords& w : values) {
      TDigits got;
      WordsToLimbs(w.data(), w.size(), base, got);
      ASSERT_EQ(got, GmpLimbs(w, base)) << base << " " << w.size() << " words";
      TWords back;
      LimbsToWords(got.data(), got.size(), base, back);
      ASSERT_EQ(back, w) << base << " " << w.size() << " words";
    }
  }
}

TEST(BigIntBinaryKernel, WordsToLimbsMatchesGmpAroundTheSplits) { CheckWordsToLimbs(4100); }

TEST(BigIntBinaryKernel, ShortValuesToLimbsMatchGmpInEveryBase) {
  // Every length of the division leaf, whose sweeps take four remainders
  // at a time: values that end inside a sweep, all-ones words and one top
  // bit (2^(64n-1)), and powers of the base just around the words' range.
  WordMaker maker(53);
  for (int64_t base = 10; base <= 1000000; base *= 10) {
    for (size_t n = 1; n <= 26; ++n) {
      for (int shape = 0; shape < 4; ++shape) {
        const TWords w = maker.Make(n, shape);
        TDigits got;
        WordsToLimbs(w.data(), w.size(), base, got);
        ASSERT_EQ(got, GmpLimbs(w, base)) << base << " " << n << " words, shape " << shape;
      }
    }
    mpz_class p = base;
    for (int k = 1; k < 40; ++k, p *= base) {
      for (const mpz_class& x : {mpz_class(p - 1), p, mpz_class(p + 1)}) {
        const TWords w = ToWords(x);
        TDigits got;
        WordsToLimbs(w.data(), w.size(), base, got);
        ASSERT_EQ(got, GmpLimbs(w, base)) << base << "^" << k;
      }
    }
  }
}

TEST(BigIntBinaryKernel, WordsToLimbsMatchesGmpPastTheKeptPowers) {
  // Values of more than 2^18 words square their top power of 2^64 apart
  // from the per-thread cache.
  if (!LongTests()) GTEST_SKIP() << "VORLANE_LONG_TESTS=1 runs this";
  CheckWordsToLimbs((size_t{1} << 18) + 5000);
}

TEST(BigIntBinaryKernel, ChosenWordKernelMatchesThePortableOne) {
  // Every length from 0 to 13 (each remainder of the four-word steps) and a
  // long one, with all-ones words, where both carry chains run full.
  WordMaker maker(23);
  std::vector<size_t> lengths(14);
  for (size_t i = 0; i < lengths.size(); ++i) lengths[i] = i;
  lengths.push_back(100);
  for (size_t n : lengths) {
    for (int shape = 0; shape < 2; ++shape) {
      const TWords a = n == 0 ? TWords{} : maker.Make(n, shape);
      TWords r1 = n == 0 ? TWords{} : maker.Make(n, shape), r2 = r1;
      const uint64_t b = shape == 1 ? ~uint64_t{0} : maker.Next();
      const uint64_t c1 = AddMulWord(r1.data(), a.data(), n, b);
      const uint64_t c2 = AddMulWordPortable(r2.data(), a.data(), n, b);
      ASSERT_EQ(r1, r2) << n << " " << shape;
      ASSERT_EQ(c1, c2) << n << " " << shape;
    }
  }
}

TEST(BigIntBinaryKernel, MultiplyAddKernelMatchesThePortableOne) {
  // Each remainder of the four-word steps, the carry-in at its extremes,
  // all-ones words (the carry chain runs full), and r the same array as a.
  WordMaker maker(29);
  for (size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{5}, size_t{7},
                   size_t{8}, size_t{9}, size_t{100}, size_t{101}}) {
    for (int shape = 0; shape < 2; ++shape) {
      for (uint64_t c : {uint64_t{0}, uint64_t{1}, ~uint64_t{0}}) {
        const TWords a = n == 0 ? TWords{} : maker.Make(n, shape);
        const uint64_t b = shape == 1 ? ~uint64_t{0} : maker.Next();
        TWords r1(n), r2(n), same = a;
        const uint64_t c1 = MulAddWord(r1.data(), a.data(), n, b, c);
        const uint64_t c2 = MulAddWordPortable(r2.data(), a.data(), n, b, c);
        const uint64_t c3 = MulAddWord(same.data(), same.data(), n, b, c);
        ASSERT_EQ(r1, r2) << n << " " << shape << " " << c;
        ASSERT_EQ(c1, c2) << n << " " << shape << " " << c;
        ASSERT_EQ(same, r1) << n << " " << shape << " " << c;
        ASSERT_EQ(c3, c1) << n << " " << shape << " " << c;
        TWords full = r1;
        full.push_back(c1);
        TrimWords(full);
        ASSERT_EQ(FromWords(full), FromWords(a) * mpz_class(std::to_string(b)) + mpz_class(std::to_string(c)));
      }
    }
  }
}

TEST(BigIntBinaryKernel, LongProductsMatchGmpAroundTheTransformSwitch) {
  // Square and unbalanced shapes on both sides of the switch to the
  // transform; all-ones operands give the largest coefficients, a single
  // top bit a product with one word set.
  WordMaker maker(17);
  const size_t t = Tuning().wordTransformFromWords;
  const std::pair<size_t, size_t> shapes[] = {{t - 1, t - 1}, {t, t},     {t + 1, t + 1}, {t + 1, t},
                                              {5 * t + 3, t}, {4 * t, t - 1}, {2 * t + 7, 2 * t + 7}};
  for (const auto& [na, nb] : shapes) {
    for (int shape = 0; shape < 3; ++shape) {
      const TWords a = maker.Make(na, shape), b = maker.Make(nb, shape);
      TWords r(na + nb);
      MulWords(a.data(), na, b.data(), nb, r.data());
      TrimWords(r);
      ASSERT_EQ(FromWords(r), FromWords(a) * FromWords(b)) << na << "x" << nb << " " << shape;
      TWords direct(na + nb);
      MulWordsTransform(a.data(), na, b.data(), nb, direct.data());
      TrimWords(direct);
      ASSERT_EQ(direct, r) << na << "x" << nb << " " << shape;
      if (na != nb) continue;
      TWords sq(2 * na);
      SqrWords(a.data(), na, sq.data());
      TrimWords(sq);
      ASSERT_EQ(FromWords(sq), FromWords(a) * FromWords(a)) << na << " " << shape;
    }
  }
  // The transform on its own at small lengths too (one word and up).
  for (size_t n : {size_t{1}, size_t{2}, size_t{3}, size_t{40}}) {
    const TWords a = maker.Make(n + 3, 1), b = maker.Make(n, 0);
    TWords r(2 * n + 3);
    MulWordsTransform(a.data(), n + 3, b.data(), n, r.data());
    TrimWords(r);
    ASSERT_EQ(FromWords(r), FromWords(a) * FromWords(b)) << n;
  }
}

TEST(BigIntBinaryKernel, VectorSchoolbookMatchesGmp) {
  // The 52-bit field kernel on its own: every length around the blocks of
  // thirteen words (sixteen fields) and of eight rows, unbalanced shapes
  // either way round, all-ones words (the column sums and the carries at
  // their largest), and the longest shorter operand it takes (2^11 fields,
  // 1664 words) against one word more, which it declines.
  if (!WideWordsAvailable()) GTEST_SKIP() << "no 52-bit vector multiply-adds here";
  WordMaker maker(61);
  std::vector<std::pair<size_t, size_t>> shapes;
  for (size_t n = 1; n <= 28; ++n) shapes.emplace_back(n, n);
  for (size_t n : {size_t{1}, size_t{12}, size_t{13}, size_t{14}, size_t{39}})
    shapes.emplace_back(n + 50, n);
  shapes.emplace_back(7, 300);
  shapes.emplace_back(1664, 1664);
  shapes.emplace_back(3000, 1664);
  for (const auto& [na, nb] : shapes) {
    for (int shape = 0; shape < 2; ++shape) {
      if (na > 1000 && shape == 0) continue;
      const TWords a = maker.Make(na, shape), b = maker.Make(nb, shape);
      TWords r(na + nb, 0x5555);
      ASSERT_TRUE(MulWordsWide(a.data(), na, b.data(), nb, r.data())) << na << "x" << nb;
      TrimWords(r);
      ASSERT_EQ(FromWords(r), FromWords(a) * FromWords(b)) << na << "x" << nb << " " << shape;
    }
  }
  const TWords a = maker.Make(1665, 1);
  TWords r(2 * 1665, 7);
  EXPECT_FALSE(MulWordsWide(a.data(), 1665, a.data(), 1665, r.data()));
  EXPECT_EQ(r, TWords(2 * 1665, 7));
}

// MulWords and SqrWords on both sides of the switches to the vector
// kernel and to Karatsuba on top of it, square and unbalanced.
void CheckProductSwitches(size_t w, size_t k) {
  WordMaker maker(67);
  const std::pair<size_t, size_t> shapes[] = {{w - 1, w - 1}, {w, w},         {w + 1, w},
                                              {2 * w - 1, 2 * w - 1}, {2 * w, 2 * w},
                                              {k - 1, k - 1}, {k, k},         {k + 1, k + 1},
                                              {3 * k + 5, k}, {2 * k, k - 1}, {2 * k + 1, 2 * k + 1}};
  for (const auto& [na, nb] : shapes) {
    for (int shape = 0; shape < 2; ++shape) {
      const TWords a = maker.Make(na, shape), b = maker.Make(nb, shape);
      TWords r(na + nb);
      MulWords(a.data(), na, b.data(), nb, r.data());
      TrimWords(r);
      ASSERT_EQ(FromWords(r), FromWords(a) * FromWords(b)) << na << "x" << nb << " " << shape;
      TWords sq(2 * na);
      SqrWords(a.data(), na, sq.data());
      TrimWords(sq);
      ASSERT_EQ(FromWords(sq), FromWords(a) * FromWords(a)) << na << " " << shape;
    }
  }
}

TEST(BigIntBinaryKernel, VectorDigitProductsMatchGmp) {
  // Digit arrays in a radix below 2^50 (10^15, the one the conversion
  // uses, and 2^50 - 1): all digits radix - 1, where the column sums and
  // each carry pass are at their largest, up to 2^11 digits in the shorter
  // operand, which is the most the kernel takes; random digits otherwise.
  if (!WideWordsAvailable()) GTEST_SKIP() << "no 52-bit vector multiply-adds here";
  std::mt19937_64 rng(79);
  for (uint64_t radix : {uint64_t{1000000000000000}, (uint64_t{1} << 50) - 1}) {
    const std::pair<size_t, size_t> shapes[] = {{1, 1}, {7, 9}, {16, 16}, {33, 250}, {2048, 2048}, {2500, 2048}};
    for (const auto& [na, nb] : shapes) {
      for (int shape = 0; shape < 2; ++shape) {
        TDigits a(na), b(nb);
        for (auto& d : a) d = static_cast<int64_t>(shape == 0 ? radix - 1 : rng() % radix);
        for (auto& d : b) d = static_cast<int64_t>(shape == 0 ? radix - 1 : rng() % radix);
        auto value = [radix](const TDigits& d) {
          mpz_class v = 0;
          for (size_t i = d.size(); i-- > 0;) {
            mpz_mul_ui(v.get_mpz_t(), v.get_mpz_t(), static_cast<unsigned long>(radix));
            mpz_add_ui(v.get_mpz_t(), v.get_mpz_t(), static_cast<unsigned long>(d[i]));
          }
          return v;
        };
        TDigits r(na + nb, -1);
        ASSERT_TRUE(MulDigitsWide(a.data(), na, b.data(), nb, radix, r.data())) << na << "x" << nb;
        for (int64_t d : r) ASSERT_TRUE(d >= 0 && static_cast<uint64_t>(d) < radix);
        ASSERT_EQ(value(r), value(a) * value(b)) << radix << " " << na << "x" << nb << " " << shape;
      }
    }
  }
  TDigits big(2049, 1), r(2 * 2049, 7);
  EXPECT_FALSE(MulDigitsWide(big.data(), big.size(), big.data(), big.size(), 1000, r.data()));
  EXPECT_EQ(r, TDigits(2 * 2049, 7));
  // In base 10^5 words-to-limbs runs in digits of 10^15 up to 1024 words
  // and in limbs above: both sides of that switch.
  WordMaker maker(83);
  for (size_t n : {size_t{1023}, size_t{1024}, size_t{1025}, size_t{2049}}) {
    for (int shape = 0; shape < 3; ++shape) {
      const TWords w = maker.Make(n, shape);
      TDigits got;
      WordsToLimbs(w.data(), w.size(), 100000, got);
      ASSERT_EQ(got, GmpLimbs(w, 100000)) << n << " " << shape;
    }
  }
}

TEST(BigIntBinaryKernel, ProductsAtTheVectorAndKaratsubaSwitches) {
  CheckProductSwitches(Tuning().wideWordsFromWords, Tuning().karatsubaFromWords);
  // The same with the thresholds of a processor without the vector kernel:
  // Karatsuba on the mulx rows from 48 words.
  TTuningOverride tuning;
  tuning->wideWordsFromWords = ~size_t{0};
  tuning->karatsubaFromWords = 48;
  CheckProductSwitches(8, 48);
}

TEST(BigIntBinaryKernel, ProductsAndSquaresAcrossTheirSwitchPoints) {
  WordMaker maker(11);
  const size_t sizes[] = {1, 2, 3, 31, 159, 160, 161, 255, 256, 257, 520};
  for (size_t na : sizes) {
    for (size_t nb : sizes) {
      if (nb > na) continue;
      for (int shape = 0; shape < 2; ++shape) {
        const TWords a = maker.Make(na, shape), b = maker.Make(nb, shape);
        TWords r(na + nb);
        MulWords(a.data(), na, b.data(), nb, r.data());
        TrimWords(r);
        ASSERT_EQ(FromWords(r), FromWords(a) * FromWords(b)) << na << "x" << nb << " " << shape;
      }
    }
    for (int shape = 0; shape < 2; ++shape) {
      const TWords a = maker.Make(na, shape);
      TWords r(2 * na);
      SqrWords(a.data(), na, r.data());
      TrimWords(r);
      ASSERT_EQ(FromWords(r), FromWords(a) * FromWords(a)) << na << " " << shape;
    }
  }
}

TEST(BigIntBinaryKernel, DivisionMatchesGmp) {
  WordMaker maker(13);
  for (size_t nv : {1, 2, 3, 8, 40}) {
    for (size_t extra : {0, 1, 5, 30}) {
      for (int shape = 0; shape < 4; ++shape) {
        const TWords v = maker.Make(nv, shape);
        TWords u = maker.Make(nv + extra, shape == 3 ? 0 : shape);
        // The top word of u equal to the divisor's: the trial quotient
        // word that does not fit.
        if (shape == 0 && extra > 0) u.back() = v.back();
        TWords q, r;
        DivRemWords(u, v, &q, r);
        mpz_class eq, er;
        mpz_tdiv_qr(eq.get_mpz_t(), er.get_mpz_t(), FromWords(u).get_mpz_t(), FromWords(v).get_mpz_t());
        ASSERT_EQ(FromWords(q), eq) << nv << " " << extra << " " << shape;
        ASSERT_EQ(FromWords(r), er) << nv << " " << extra << " " << shape;
        ASSERT_TRUE(r.empty() || r.back() != 0);
        EXPECT_EQ(RemWord(u.data(), u.size(), v[0] | 1), mpz_class(FromWords(u) % (v[0] | 1)).get_ui());
      }
    }
  }
  // Operands whose trial quotient word is still one too large after the
  // test against the divisor's second word, so the divisor must be added
  // back (random operands reach this about once in 2^63 words).
  constexpr uint64_t kTop = uint64_t{1} << 63;
  const std::pair<TWords, TWords> addBack[] = {
      {{0, 0, kTop, kTop - 1}, {1, 0, kTop}},
      {{0, ~uint64_t{0}, ~uint64_t{0} - 1, kTop + 1}, {kTop, ~uint64_t{0} - 1, ~uint64_t{0}}}};
  for (const auto& [u, v] : addBack) {
    TWords q, r;
    DivRemWords(u, v, &q, r);
    mpz_class eq, er;
    mpz_tdiv_qr(eq.get_mpz_t(), er.get_mpz_t(), FromWords(u).get_mpz_t(), FromWords(v).get_mpz_t());
    EXPECT_EQ(FromWords(q), eq);
    EXPECT_EQ(FromWords(r), er);
  }
  // A dividend below the divisor, and a multiple of it.
  const TWords v = maker.Make(3, 0);
  TWords q, r;
  DivRemWords(TWords{5}, v, &q, r);
  EXPECT_TRUE(q.empty());
  EXPECT_EQ(r, TWords{5});
  TWords u(v.size() + 2);
  const TWords f = maker.Make(2, 0);
  MulWords(v.data(), v.size(), f.data(), 2, u.data());
  TrimWords(u);
  DivRemWords(u, v, &q, r);
  EXPECT_TRUE(r.empty());
  EXPECT_EQ(q, f);
}

TEST(BigIntBinaryKernel, ModularPowersMatchGmp) {
  // Moduli of 1, 2, 10, 32, 47 and 170 words (Montgomery for odd ones with
  // schoolbook and Karatsuba products, the long division for even ones),
  // exponents across every window width, bases longer than the modulus.
  WordMaker maker(17);
  const size_t scale = static_cast<size_t>(SweepScale());
  for (size_t nm : {size_t{1}, size_t{2}, size_t{10}, size_t{32}, size_t{47}, size_t{170}}) {
    for (size_t ebits : {1, 2, 9, 25, 81, 241, 673, 1793}) {
      if (nm >= 170 && ebits > 241 && scale < 2) continue;
      for (int parity = 0; parity < 2; ++parity) {
        TWords m = maker.Make(nm, static_cast<int>(maker.Next() % 2));
        m[0] = parity == 0 ? (m[0] | 1) : (m[0] & ~uint64_t{1});
        if (nm == 1 && m[0] < 2) m[0] = 3 - static_cast<uint64_t>(parity);
        const TWords base = maker.Make(nm + 1, 0);
        mpz_class e = 1;
        e <<= static_cast<unsigned long>(ebits - 1);
        e += FromWords(maker.Make(1 + ebits / 64, 0)) % e;
        const TWords got = PowModWords(base, ToWords(e), m);
        mpz_class expected;
        mpz_powm(expected.get_mpz_t(), FromWords(base).get_mpz_t(), e.get_mpz_t(), FromWords(m).get_mpz_t());
        ASSERT_EQ(FromWords(got), expected) << nm << " words, " << ebits << " bits, parity " << parity;
      }
    }
  }
  // A base that is a multiple of the modulus; an exponent of two words on
  // a one-word modulus.
  EXPECT_TRUE(PowModWords(TWords{0, 0, 1}, TWords{5}, TWords{uint64_t{1} << 20}).empty());
  const mpz_class m("18446744073709551613"), e = mpz_class(1) << 64;
  mpz_class expected;
  mpz_powm(expected.get_mpz_t(), mpz_class(7).get_mpz_t(), e.get_mpz_t(), m.get_mpz_t());
  EXPECT_EQ(FromWords(PowModWords(TWords{7}, TWords{0, 1}, ToWords(m))), expected);
}

bool KernelRound(const mpz_class& n, unsigned long a) {
  mpz_class d = n - 1;
  size_t s = 0;
  while (mpz_even_p(d.get_mpz_t())) {
    d >>= 1;
    ++s;
  }
  const Montgomery mont(ToWords(n));
  return StrongProbablePrimeRound(mont, ToWords(d), s, a);
}

TEST(BigIntBinaryKernel, StrongRoundsMatchTheTextbookSteps) {
  // Strong pseudoprimes to the first bases (each passes those rounds and
  // fails a later one), Carmichael numbers, primes with long runs of
  // squarings (p - 1 divisible by a high power of two) and ordinary ones.
  const char* values[] = {"2047", "1373653", "25326001", "3215031751", "2152302898747",
                          "3474749660383", "341550071728321", "3825123056546413051",
                          "318665857834031151167461", "3317044064679887385961981",
                          "561", "41041", "9746347772161", "1436697831295441",
                          "65537", "274877906945", "18446744073709551557",
                          "170141183460469231731687303715884105727"};
  for (const char* text : values) {
    const mpz_class n(text);
    if (mpz_even_p(n.get_mpz_t())) continue;
    for (unsigned long a = 2; a < 60; ++a) {
      if (mpz_cmp_ui(n.get_mpz_t(), a) <= 0) break;
      ASSERT_EQ(KernelRound(n, a), OracleRound(n, a)) << text << " base " << a;
    }
  }
  // Primes 1 + k * 2^200 (200 squarings after the power).
  mpz_class p = mpz_class(1) << 200;
  for (unsigned long k = 1; k < 200; ++k) {
    const mpz_class n = p * k + 1;
    if (mpz_probab_prime_p(n.get_mpz_t(), 25) == 0) continue;
    for (unsigned long a : {2UL, 3UL, 999998UL}) ASSERT_TRUE(KernelRound(n, a)) << k;
    const mpz_class c = n * (p * (k + 2) + 1);
    ASSERT_EQ(KernelRound(c, 2), OracleRound(c, 2));
    break;
  }
}

TEST(BigIntBinaryKernel, GcdAndInverseMatchGmp) {
  WordMaker maker(19);
  for (size_t na : {1, 2, 3, 4, 30, 300}) {
    for (size_t nb : {1, 2, 3, 30, 300}) {
      for (int shape = 0; shape < 3; ++shape) {
        const TWords common = maker.Make(1 + maker.Next() % 2, 0);
        TWords a(na + common.size()), b(nb + common.size());
        const TWords a0 = maker.Make(na, shape), b0 = maker.Make(nb, shape == 1 ? 0 : shape);
        MulWords(a0.data(), na, common.data(), common.size(), a.data());
        MulWords(b0.data(), nb, common.data(), common.size(), b.data());
        TrimWords(a);
        TrimWords(b);
        mpz_class g;
        mpz_gcd(g.get_mpz_t(), FromWords(a).get_mpz_t(), FromWords(b).get_mpz_t());
        ASSERT_EQ(FromWords(GcdWords(a, b)), g) << na << " " << nb << " " << shape;
        // Inverses of a0 modulo b0 (when a0 < b0), existing or not.
        if (CompareWords(a0.data(), na, b0.data(), nb) < 0) {
          mpz_class inv;
          const bool exists = mpz_invert(inv.get_mpz_t(), FromWords(a0).get_mpz_t(), FromWords(b0).get_mpz_t()) != 0;
          TWords got;
          ASSERT_EQ(InvModWords(a0, b0, got), exists) << na << " " << nb;
          if (exists) {
            ASSERT_EQ(FromWords(got), inv) << na << " " << nb << " " << shape;
          }
        }
      }
    }
  }
  // Consecutive Fibonacci numbers: every quotient is 1, the longest run of
  // Lehmer steps; gcd with zero is the other value.
  mpz_class f1, f2;
  mpz_fib2_ui(f1.get_mpz_t(), f2.get_mpz_t(), 30000);
  EXPECT_EQ(FromWords(GcdWords(ToWords(f1 * 12), ToWords(f2 * 12))), 12);
  TWords inv;
  ASSERT_TRUE(InvModWords(ToWords(f2), ToWords(f1), inv));
  mpz_class expected;
  mpz_invert(expected.get_mpz_t(), f2.get_mpz_t(), f1.get_mpz_t());
  EXPECT_EQ(FromWords(inv), expected);
  EXPECT_EQ(FromWords(GcdWords(ToWords(f1), TWords{})), f1);
  // Leading 128 bits of 2^127 against nearly 2^127 and then a small
  // remainder: a quotient estimate one too large once wrapped past 2^128
  // and ran the correction loop for ever.
  const mpz_class p1 = (mpz_class(1) << 1261) + 1, p2 = (mpz_class(1) << 1045) + 1;
  EXPECT_FALSE(InvModWords(ToWords(p1 % p2), ToWords(p2), inv));
  EXPECT_EQ(FromWords(GcdWords(ToWords(p1), ToWords(p2))), 3);
  EXPECT_EQ(FromWords(GcdWords(ToWords(p1 % p2), ToWords(p2))), 3);
  ASSERT_TRUE(InvModWords(TWords{1}, TWords{7, 7}, inv));
  EXPECT_EQ(inv, TWords{1});
}

}  // namespace
}  // namespace vorlane::testing
