// Hexadecimal text in and out at every size class: GMP gives the expected
// text, and the thresholds are lowered so that the split paths run on values
// small enough for every build.
#include "BigIntTestSupport.h"
#include "text/Hex.h"
#include "tuning/Thresholds.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  return s;
}

std::string HexOf(const mpz_class& x) {
  std::string s = x < 0 ? std::string(1, '-') : std::string();
  s.append(Upper(mpz_class(abs(x)).get_str(16)));
  return s;
}

mpz_class PowerOf16(unsigned long k) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 16, k);
  return p;
}

#define ASSERT_BIG_EQ_(v, expected, label) \
  ASSERT_PRED_FORMAT2(::vorlane::testing::BigEq, v, ::mpz_class(expected)) << (label)

// Thresholds set for one test and put back after it.
class HexConversion : public BigIntTest {
 protected:
  void TearDown() override {
    EXPECT_TRUE(recorder.notices.empty()) << recorder.notices.front();
    BigIntTest::TearDown();
  }
  void Defaults() {
    tuning_->hexWriteLeafHexDigits = defaults_.hexWriteLeafHexDigits;
    tuning_->hexWriteSplitFromHexDigits = defaults_.hexWriteSplitFromHexDigits;
    tuning_->hexReadLeafHexDigits = defaults_.hexReadLeafHexDigits;
  }
  // Splits values above `write` digits into leaves of at most `write`.
  void Thresholds(size_t write, size_t read) {
    tuning_->hexWriteLeafHexDigits = write;
    tuning_->hexWriteSplitFromHexDigits = write;
    tuning_->hexReadLeafHexDigits = read;
  }

  // x written in the current unit base, then checked both ways against GMP.
  void CheckBothWays(const mpz_class& x, const std::string& label) {
    const TInteger v = FromMpz(x);
    const std::string expected = HexOf(x);
    const std::string got = v.ConvertToHexString();
    ASSERT_EQ(got, expected) << label << " base " << v.Base;
    TInteger back = TInteger::Create(0);
    const std::string magnitude = Upper(mpz_class(abs(x)).get_str(16));
    ASSERT_TRUE(back.AssignHex(magnitude)) << label;
    ASSERT_BIG_EQ_(back, abs(x), label);
  }

  // Values of about `hexDigits` digits whose shapes reach the carry, zero-run
  // and boundary cases of the splits.
  std::vector<std::pair<std::string, mpz_class>> Shapes(unsigned long hexDigits) {
    const mpz_class p = PowerOf16(hexDigits);
    std::string random(hexDigits, '0');
    for (auto& ch : random) ch = "0123456789abcdef"[maker_.Next() % 16];
    random[0] = 'b';
    const mpz_class r(random, 16);
    // One digit at each end and zeros between: every inner split sees zero.
    const mpz_class ends = 7 * PowerOf16(hexDigits - 1) + 5;
    // A run of zero digits across the middle, nonzero digits around it.
    const mpz_class run = r - (r % PowerOf16(hexDigits - hexDigits / 8)) +
                          (r % PowerOf16(hexDigits / 8));
    return {{"16^k-1", p - 1},   {"16^k", p},       {"16^k+1", p + 1},
            {"random", r},       {"-random", -r},   {"ends", ends},
            {"zero run", run},   {"-(16^k-1)", -(p - 1)}};
  }

  OperandMaker maker_{1601};
  const TThresholds defaults_ = Tuning();
  TTuningOverride tuning_;  // puts the table back after the test
};

// Split paths: with leaves of 4 and 16 digits, values of 1 to 1100 digits
// run every depth of both recursions, with the writer splitting by product
// and by division; the digit counts sit on and beside the power-of-two
// lengths where the splits change shape.
TEST_F(HexConversion, SplitPathsMatchGmpAtEveryBoundary) {
  struct Config {
    size_t leaf, split;
    bool byDivision;
  };
  for (const Config c : {Config{4, 4, false}, Config{16, 16, true}, Config{8, 100, false}}) {
    Thresholds(c.leaf, c.leaf);
    tuning_->hexWriteSplitFromHexDigits = c.split;
    tuning_->hexSplitByDivision = c.byDivision;
    for (unsigned long k : {1UL, 3UL, 4UL, 5UL, 15UL, 16UL, 17UL, 31UL, 32UL, 33UL, 63UL, 64UL, 65UL,
                            99UL, 100UL, 101UL, 127UL, 128UL, 129UL, 255UL, 256UL, 257UL, 1023UL,
                            1024UL, 1025UL, 1100UL}) {
      for (const auto& [label, x] : Shapes(k))
        CheckBothWays(x, label + " k=" + std::to_string(k) + " leaf " + std::to_string(c.leaf));
    }
  }
}

// Every limb base (the product split cuts a number of decimal digits that
// is not always whole limbs), with the splits on and with the default
// thresholds; the results keep the value's own base.
TEST_F(HexConversion, EveryBaseMatchesGmp) {
  for (int32_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
    SetLimbBase(base);
    for (int mode : {0, 1, 2}) {  // product split, division split, defaults
      if (mode < 2) Thresholds(8, 8); else Defaults();
      tuning_->hexSplitByDivision = mode == 1;
      for (unsigned long k : {1UL, 15UL, 16UL, 17UL, 200UL, 513UL}) {
        for (const auto& [label, x] : Shapes(k)) CheckBothWays(x, label + " k=" + std::to_string(k));
      }
    }
  }
  // A value written in another base than the unit's, both ways.
  SetLimbBase(1000);
  const mpz_class x = mpz_class(Shapes(300)[3].second);
  TInteger v = FromMpz(x);
  SetLimbBase(100000);
  Thresholds(8, 8);
  EXPECT_EQ(v.ConvertToHexString(), HexOf(x));
  EXPECT_TRUE(v.AssignHex(HexOf(x)));
  EXPECT_EQ(v.Base, 1000);
  EXPECT_BIG_EQ(v, x);
}

// The size classes at the default thresholds, on both sides of the reader's
// leaf length and of the length where the writer splits (it decides on a
// bound from the limb count, at most a few digits above the true length, so
// w - 16 digits stay whole and w + 1 split).
TEST_F(HexConversion, SizeClassesAtDefaultThresholds) {
  const size_t r = tuning_->hexReadLeafHexDigits;
  const size_t w = tuning_->hexWriteSplitFromHexDigits;
  std::vector<unsigned long> sizes = {r - 1, r, r + 1, 2 * r - 1, 2 * r, 2 * r + 1, 830, 8300};
  // The writer's split sits at millions of digits: its two sides only in
  // the long run.
  if (LongTests()) {
    sizes.push_back(w - 16);
    sizes.push_back(w + 1);
  }
  for (unsigned long k : sizes) {
    const auto shapes = Shapes(k);
    for (size_t i : {size_t{0}, size_t{1}, size_t{4}, size_t{6}})
      CheckBothWays(shapes[i].second, shapes[i].first + " k=" + std::to_string(k));
  }
}

// The reader's rules hold on the split path too: either case, leading
// zeros, and on the first other character false with the digits before it
// shifted up one place.
TEST_F(HexConversion, ReaderRulesOnLongTexts) {
  Thresholds(tuning_->hexWriteLeafHexDigits, 16);
  std::string text(700, '0');
  for (auto& ch : text) ch = "0123456789abcdefABCDEF"[maker_.Next() % 22];
  const mpz_class x(text, 16);
  TInteger v = TInteger::Create(5);
  EXPECT_TRUE(v.AssignHex(text));
  EXPECT_BIG_EQ(v, x);
  EXPECT_TRUE(v.AssignHex(std::string(300, '0') + text));
  EXPECT_BIG_EQ(v, x);
  EXPECT_TRUE(v.AssignHex(std::string(1000, '0')));
  EXPECT_BIG_EQ(v, 0);
  for (size_t bad : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{350}, size_t{699}}) {
    for (char ch : {'g', '-', ' ', 'x', '\0'}) {
      std::string t = text;
      t.insert(bad, 1, ch);
      const mpz_class prefix = bad == 0 ? mpz_class(0) : mpz_class(text.substr(0, bad), 16);
      EXPECT_FALSE(v.AssignHex(t)) << bad;
      EXPECT_BIG_EQ(v, prefix * 16) << bad << " '" << ch << "'";
    }
  }
}

// Powers of 16 are kept per base and per thread, never beyond the bound,
// and a value written with them in one base reads the same after another
// base filled its own.
TEST_F(HexConversion, PowerCacheIsPerBaseAndBounded) {
  Thresholds(8, 8);
  const mpz_class x = Shapes(2000)[3].second;
  for (int32_t base : {100000, 10, 100000}) {
    SetLimbBase(base);
    CheckBothWays(x, "base " + std::to_string(base));
    EXPECT_GE(CachedHexPowers(base), 8U);
  }
  EXPECT_LE(CachedHexPowers(10), 64U);
  if (LongTests()) {
    // In base 10 the powers pass the bound at 16^(2^18): this value needs
    // them, built for the call and dropped.
    SetLimbBase(10);
    Thresholds(4096, 4096);
    const auto shapes = Shapes(1UL << 19);
    const size_t before = CachedHexPowers(10);
    for (size_t i : {size_t{0}, size_t{3}, size_t{6}}) CheckBothWays(shapes[i].second, shapes[i].first);
    // 16^(2^j) has about 1.2 * 2^j decimal digits and 625^(2^j) about 2.8 * 2^j:
    // at most j = 17 and j = 16 fit the bound of 2^18 one-digit limbs.
    EXPECT_GT(CachedHexPowers(10), before);
    EXPECT_LE(CachedHexPowers(10), 18U + 17U);
  }
}

}  // namespace
}  // namespace vorlane::testing
