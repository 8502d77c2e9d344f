// The half-gcd against GMP: its matrix and reduced pair checked directly
// (determinant, the pair reproduced, the order, and for leading words the
// pair of every longer value), then GcdWords, InvModWords and the public
// Gcd and InvMod with the thresholds lowered so that the recursion runs on
// small operands, and around the real thresholds.
#include "BigIntTestSupport.h"

#include "binary/BinaryKernel.h"
#include "numtheory/HalfGcd.h"
#include "tuning/Thresholds.h"
#include "WordOracle.h"

#include <gmp.h>

#include <string>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

// The gcd's and inverse's crossovers in words, as these tests set them:
// the switches to the half-gcd, its leaf, and the blocked passes.
struct THalfGcdThresholds {
  size_t gcd;
  size_t inverse;
  size_t base;
  size_t blockFrom = ThresholdsFor(Cpu().profile).lehmerBlocksFromWords;
  size_t block = ThresholdsFor(Cpu().profile).lehmerBlockWords;
};

// The measured ones of this process's profile.
THalfGcdThresholds DefaultHalfGcdThresholds() {
  const TThresholds& m = ThresholdsFor(Cpu().profile);
  return {m.halfGcdFromWords, m.halfGcdInverseFromWords, m.halfGcdLeafWords,
          m.lehmerBlocksFromWords, m.lehmerBlockWords};
}

// Lowers the thresholds while it lives, so that the recursion and the
// switch in GcdWords and InvModWords run at a few words.
class LoweredThresholds {
 public:
  explicit LoweredThresholds(THalfGcdThresholds t) {
    tuning_->halfGcdFromWords = t.gcd;
    tuning_->halfGcdInverseFromWords = t.inverse;
    tuning_->halfGcdLeafWords = t.base;
    tuning_->lehmerBlocksFromWords = t.blockFrom;
    tuning_->lehmerBlockWords = t.block;
  }

 private:
  TTuningOverride tuning_;
};

// What is wrong with (m, x, y) as a half-gcd of (a, b) (empty when
// nothing): the determinant, (a; b) = M (x; y), x > y > 0, and with
// `leading` the longer pairs whose low words push the reduced pair
// furthest each way (all zeros against all ones) still reduce in order.
std::string Flaw(const mpz_class& a, const mpz_class& b, const TCofactorMatrix& m, const TWords& x, const TWords& y,
                 bool leading) {
  const mpz_class m00 = FromWords(m.m00), m01 = FromWords(m.m01), m10 = FromWords(m.m10), m11 = FromWords(m.m11);
  const mpz_class vx = FromWords(x), vy = FromWords(y);
  const mpz_class det = m00 * m11 - m01 * m10;
  if (det != (m.negative ? -1 : 1)) return "determinant " + det.get_str();
  if (m00 * vx + m01 * vy != a) return "first row does not give a";
  if (m10 * vx + m11 * vy != b) return "second row does not give b";
  if (!(vx > vy && vy > 0)) return "reduced pair out of order";
  if (leading) {
    for (unsigned words : {1u, 3u}) {
      const mpz_class ones = (mpz_class(1) << (64 * words)) - 1;
      for (int side = 0; side < 2; ++side) {
        const mpz_class la = side == 0 ? ones : mpz_class(0), lb = side == 0 ? mpz_class(0) : ones;
        const mpz_class A = (a << (64 * words)) + la, B = (b << (64 * words)) + lb;
        // M^-1 = det (m11 -m01; -m10 m00).
        const mpz_class X = det * (m11 * A - m01 * B), Y = det * (m00 * B - m10 * A);
        if (!(X > Y && Y > 0)) return "not sure for a longer pair (side " + std::to_string(side) + ")";
      }
    }
  }
  return "";
}

class BigIntHalfGcd : public BigIntTest {};

// Pairs a > b > 0 of n words that exercise the quotient sequence in
// different ways.
struct TPair {
  std::string name;
  mpz_class a, b;
};

// n random words (nonzero).
mpz_class RandomValue(std::mt19937_64& rng, size_t n) {
  mpz_class v = 0;
  for (size_t i = 0; i < n; ++i) v = (v << 64) + mpz_class(std::to_string(rng()));
  return v == 0 ? mpz_class(1) : v;
}

std::vector<TPair> Pairs(size_t words, std::mt19937_64& rng) {
  auto random = [&rng](size_t n) { return RandomValue(rng, n); };
  std::vector<TPair> pairs;
  const mpz_class r1 = random(words), r2 = random(words);
  pairs.push_back({"random", std::max(r1, r2) | (mpz_class(1) << (64 * words - 1)), std::min(r1, r2)});
  // Consecutive Fibonacci numbers: every quotient 1, the longest sequence.
  mpz_class f1, f0;
  const unsigned long k = static_cast<unsigned long>(64 * words * 1.44) + 2;
  mpz_fib2_ui(f1.get_mpz_t(), f0.get_mpz_t(), k);
  pairs.push_back({"fibonacci", f1, f0});
  // One huge quotient in the middle of the sequence.
  const mpz_class small = random(words / 3 + 1);
  pairs.push_back({"huge quotient", small * random(words / 3 + 1) * random(words / 3 + 1) + random(1), small});
  const mpz_class big = random(words / 2 + 1);
  pairs.push_back({"huge quotient with a tail", (big << (64 * (words / 2))) + random(words / 2),
                   (big >> 70) * random(1) + 1});
  // A large common factor and powers of two in both.
  const mpz_class common = random(words / 2 + 1);
  const mpz_class c1 = random(words / 2 + 1), c2 = random(words / 2);
  pairs.push_back({"common factor", common * std::max(c1, c2), common * std::min(c1, c2)});
  pairs.push_back({"powers of two", random(words - 1) << 64, random(words - 2) << 100});
  return pairs;
}

TEST_F(BigIntHalfGcd, MatrixAndReducedPairAgainstGmp) {
  LoweredThresholds lowered({8, 8, 6});
  std::mt19937_64 rng(11);
  for (size_t words : {size_t{5}, size_t{13}, size_t{40}, size_t{130}}) {
    for (const auto& pair : Pairs(words, rng)) {
      if (!(pair.a > pair.b && pair.b > 0)) continue;
      const TWords a = ToWords(pair.a), b = ToWords(pair.b);
      for (bool leading : {true, false}) {
        TCofactorMatrix m;
        TWords x, y;
        const bool moved = HalfGcd(a, b, leading, true, m, x, y);
        if (!moved) {
          EXPECT_EQ(FromWords(x), pair.a) << pair.name;
          EXPECT_EQ(FromWords(y), pair.b) << pair.name;
          EXPECT_TRUE(m.m01.empty() && m.m10.empty()) << pair.name;
          continue;
        }
        ASSERT_EQ(Flaw(pair.a, pair.b, m, x, y, leading), "") << pair.name << " " << words << " " << leading;
        // Without the matrix the pair is the same.
        TCofactorMatrix unused;
        TWords x2, y2;
        HalfGcd(a, b, leading, false, unused, x2, y2);
        EXPECT_EQ(x2, x) << pair.name;
        EXPECT_EQ(y2, y) << pair.name;
        // Random and Fibonacci pairs lose about half their words in one call.
        if (pair.name == "random" || pair.name == "fibonacci") {
          EXPECT_LE(x.size(), words / 2 + 3) << pair.name << " " << words << " " << leading;
          EXPECT_GE(y.size(), words / 2 - 2) << pair.name << " " << words << " " << leading;
        }
      }
    }
  }
}

TEST_F(BigIntHalfGcd, TheCheckCatchesABrokenMatrixOrPair) {
  // The oracle above must see a wrong entry, a wrong determinant sign, a
  // pair one step short or off by one, and a matrix that went a step too
  // far for longer values.
  LoweredThresholds lowered({8, 8, 6});
  std::mt19937_64 rng(12);
  const auto pair = Pairs(40, rng)[0];
  const TWords a = ToWords(pair.a), b = ToWords(pair.b);
  TCofactorMatrix m;
  TWords x, y;
  ASSERT_TRUE(HalfGcd(a, b, true, true, m, x, y));
  ASSERT_EQ(Flaw(pair.a, pair.b, m, x, y, true), "");
  auto broken = m;
  broken.m01 = ToWords(FromWords(broken.m01) + 1);
  EXPECT_NE(Flaw(pair.a, pair.b, broken, x, y, false), "");
  broken = m;
  broken.negative = !broken.negative;
  EXPECT_NE(Flaw(pair.a, pair.b, broken, x, y, false), "");
  EXPECT_NE(Flaw(pair.a, pair.b, m, ToWords(FromWords(x) + 1), y, false), "");
  // Euclid run on (a, b) to the end gives an exact but unsure matrix.
  mpz_class r0 = pair.a, r1 = pair.b;
  mpz_class p00 = 1, p01 = 0, p10 = 0, p11 = 1;
  bool negative = false;
  while (r1 > 1) {
    mpz_class q = r0 / r1, r = r0 % r1;
    if (r == 0) break;
    // M := M (q 1; 1 0)
    const mpz_class n00 = p00 * q + p01, n10 = p10 * q + p11;
    p01 = p00;
    p11 = p10;
    p00 = n00;
    p10 = n10;
    negative = !negative;
    r0 = r1;
    r1 = r;
  }
  TCofactorMatrix far;
  far.m00 = ToWords(p00);
  far.m01 = ToWords(p01);
  far.m10 = ToWords(p10);
  far.m11 = ToWords(p11);
  far.negative = negative;
  EXPECT_EQ(Flaw(pair.a, pair.b, far, ToWords(r0), ToWords(r1), false), "");
  EXPECT_NE(Flaw(pair.a, pair.b, far, ToWords(r0), ToWords(r1), true), "");
}

TEST_F(BigIntHalfGcd, LehmerStepsAreEuclidsSteps) {
  // LehmerMatrix against Euclid's remainder sequence run by GMP: the pair
  // it maps (a, b) to must be the remainders after exactly its step count,
  // with cofactors below 2^62. Quotients of every size, from all ones
  // (Fibonacci) through the subtraction and division forms to the 2^62
  // limit, and windows whose top is near 2^128 (twice the second value
  // overflows there).
  std::mt19937_64 rng(16);
  std::vector<std::pair<mpz_class, mpz_class>> cases;
  for (size_t words : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{9}}) {
    for (int i = 0; i < 60; ++i) {
      mpz_class a = RandomValue(rng, words), b = RandomValue(rng, words - (i % 3 == 0 && words > 1 ? 1 : 0));
      if (a < b) std::swap(a, b);
      cases.emplace_back(a, b);
    }
  }
  mpz_class f1, f0;
  mpz_fib2_ui(f1.get_mpz_t(), f0.get_mpz_t(), 400);
  cases.emplace_back(f1, f0);
  const mpz_class top = (mpz_class(1) << 320) - 1;
  cases.emplace_back(top, top - (mpz_class(1) << 200));  // q = 1, 2 b overflows the window
  cases.emplace_back(top, (top >> 1) + 5);                // q = 1 just below 2
  cases.emplace_back(top, top);                           // equal: one step to zero
  for (const char* q : {"3", "4", "5", "1099511627775", "1099511627776", "1099511627777", "2305843009213693951",
                        "4611686018427387903", "4611686018427387904", "9223372036854775808"}) {
    for (size_t words : {size_t{1}, size_t{2}, size_t{4}}) {
      const mpz_class b = RandomValue(rng, words) | (mpz_class(1) << (64 * words - 1));
      cases.emplace_back(b * mpz_class(q) + RandomValue(rng, words) % b, b);
      cases.emplace_back(b * mpz_class(q), b);
    }
  }
  size_t moved = 0;
  for (const auto& [a, b] : cases) {
    int64_t A = 0, B = 0, C = 0, D = 0;
    size_t steps = 0;
    if (!LehmerMatrix(ToWords(a), ToWords(b), A, B, C, D, steps)) continue;
    ++moved;
    mpz_class r0 = a, r1 = b;
    for (size_t i = 0; i < steps; ++i) {
      ASSERT_NE(r1, 0) << a << " " << b << " step " << i;
      const mpz_class r = r0 % r1;
      r0 = r1;
      r1 = r;
    }
    const mpz_class x = mpz_class(std::to_string(A)) * a + mpz_class(std::to_string(B)) * b;
    const mpz_class y = mpz_class(std::to_string(C)) * a + mpz_class(std::to_string(D)) * b;
    ASSERT_EQ(x, r0) << a << " " << b << " after " << steps;
    ASSERT_EQ(y, r1) << a << " " << b << " after " << steps;
    for (int64_t c : {A, B, C, D}) ASSERT_LT(c < 0 ? -c : c, int64_t{1} << 62);
    // The same matrix through ApplyMatrix.
    TWords wa = ToWords(a), wb = ToWords(b);
    ApplyMatrix(wa, wb, A, B, C, D);
    ASSERT_EQ(FromWords(wa), r0);
    ASSERT_EQ(FromWords(wb), r1);
  }
  EXPECT_GT(moved, cases.size() / 2);  // a quotient of 2^62 or more stops at once
}

// GcdWords and InvModWords against mpz_gcd and mpz_invert on every kind of
// pair at each size, both orders, with the thresholds \p t in force; then
// equal operands, one dividing the other, one and zero.
void CheckGcdAndInverse(const THalfGcdThresholds& t, const std::vector<size_t>& sizes, std::mt19937_64& rng) {
  LoweredThresholds lowered(t);
  // Operands of thousands of words run every kind of pair only in the
  // long run; the default run takes two kinds there.
  const bool big = sizes.back() > 1000 && !LongTests();
  for (size_t words : sizes) {
    for (const auto& pair : Pairs(words, rng)) {
      if (big && pair.name != "random" && pair.name != "huge quotient") continue;
      for (int order = 0; order < 2; ++order) {
        const mpz_class& p = order == 0 ? pair.a : pair.b;
        const mpz_class& q = order == 0 ? pair.b : pair.a;
        mpz_class g;
        mpz_gcd(g.get_mpz_t(), p.get_mpz_t(), q.get_mpz_t());
        ASSERT_EQ(FromWords(GcdWords(ToWords(p), ToWords(q))), g) << pair.name << " " << words;
        // a modulo m: the pair's larger one as the modulus.
        const mpz_class& mod = pair.a;
        const mpz_class value = order == 0 ? pair.b : pair.b + 1;
        mpz_class inv;
        const bool exists = mpz_invert(inv.get_mpz_t(), value.get_mpz_t(), mod.get_mpz_t()) != 0;
        TWords got;
        ASSERT_EQ(InvModWords(ToWords(value % mod), ToWords(mod), got), exists) << pair.name << " " << words;
        if (exists) {
          ASSERT_EQ(FromWords(got), inv) << pair.name << " " << words;
        }
      }
    }
    const mpz_class v = RandomValue(rng, words);
    ASSERT_EQ(FromWords(GcdWords(ToWords(v), ToWords(v))), v);
    ASSERT_EQ(FromWords(GcdWords(ToWords(v * 977), ToWords(v))), v);
    ASSERT_EQ(FromWords(GcdWords(ToWords(v), TWords{1})), 1);
    ASSERT_EQ(FromWords(GcdWords(ToWords(v), TWords{})), v);
    TWords inv;
    EXPECT_TRUE(InvModWords(TWords{1}, ToWords(v + 2), inv));
    EXPECT_EQ(FromWords(inv), 1);
  }
}

// ApplyMatrix for every sign pattern of its rows (each row one positive
// and one negative entry, either way round, or a zero): Lehmer's matrices
// only have two of them, the other two are reached here.
TEST_F(BigIntHalfGcd, ApplyMatrixInEverySignPattern) {
  std::mt19937_64 rng(404);
  struct Row {
    int64_t A, B, C, D;
  };
  // For a = 7b + 1, b >= 3: every result below stays non-negative.
  const Row rows[] = {{1, -1, 0, 1},   {-1, 8, 1, -1},  {1, 0, 2, -1}, {0, 1, -1, 8},
                      {5, -3, -2, 15}, {-3, 22, 7, -2}, {2, -1, 1, -1}, {-1, 8, 0, 1}};
  for (const Row& m : rows) {
    for (size_t n : {size_t{1}, size_t{3}, size_t{40}}) {
      const mpz_class b = RandomValue(rng, n) + 3, a = b * 7 + 1;
      const mpz_class na = m.A * a + m.B * b, nb = m.C * a + m.D * b;
      ASSERT_GE(na, 0);
      ASSERT_GE(nb, 0);
      TWords wa = ToWords(a), wb = ToWords(b);
      ApplyMatrix(wa, wb, m.A, m.B, m.C, m.D);
      EXPECT_EQ(FromWords(wa), na) << m.A << " " << m.B << " " << m.C << " " << m.D << " n=" << n;
      EXPECT_EQ(FromWords(wb), nb) << m.A << " " << m.B << " " << m.C << " " << m.D << " n=" << n;
    }
  }
}

TEST_F(BigIntHalfGcd, GcdAndInverseWordsAgainstGmp) {
  // Lowered thresholds (the recursion at a few words) and the real ones
  // with operands around them; the inverse checked by mpz_invert.
  std::mt19937_64 rng(13);
  const THalfGcdThresholds real = DefaultHalfGcdThresholds();
  struct TSetting {
    THalfGcdThresholds t;
    std::vector<size_t> sizes;
  };
  std::vector<TSetting> settings = {{{8, 8, 6}, {3, 9, 31, 100}},
                                    {{24, 16, 12}, {20, 70}},
                                    {real, {real.inverse + 3, real.gcd + 2}}};
  if (LongTests()) {
    settings.push_back({real, {real.inverse - 1, real.gcd - 1, 3 * real.gcd}});
    settings.push_back({{10, 10, 8}, {500, 1200, 3000}});
  }
  for (const auto& setting : settings) CheckGcdAndInverse(setting.t, setting.sizes, rng);
}

TEST_F(BigIntHalfGcd, BlockedLehmerPassesAgainstGmp) {
  // The passes on the leading words with the matrix applied by products:
  // blocks of a few words from a few words on (so that the leading words
  // run out, the matrix stops being sure after one or two passes, and the
  // products meet short low parts), operands around each switch point,
  // the real switch and block with the half-gcd above, and both together
  // with the half-gcd lowered beneath them.
  std::mt19937_64 rng(15);
  const THalfGcdThresholds real = DefaultHalfGcdThresholds();
  const size_t off = size_t{1} << 30;
  struct TSetting {
    THalfGcdThresholds t;
    std::vector<size_t> sizes;
  };
  std::vector<TSetting> settings = {
      {{off, off, real.base, 3, 2}, {2, 3, 4, 9}},
      {{off, off, real.base, 6, 4}, {5, 6, 7, 23}},
      {{off, off, real.base, 10, 8}, {9, 10, 11, 60}},
      {{off, off, real.base, 40, 33}, {41, 150}},
      {{24, 16, 12, 6, 4}, {20, 70}},
  };
  // The profile's own switch, where it has the passes at all.
  if (real.blockFrom < off)
    settings.push_back({real, {real.blockFrom - 1, real.blockFrom, real.blockFrom + 1, 3 * real.block + 5}});
  if (LongTests()) {
    settings.push_back({real, {519, real.inverse - 1, real.gcd - 1}});
    settings.push_back({{off, off, real.base, 6, 5}, {100, 400, 1000}});
  }
  for (const auto& setting : settings) CheckGcdAndInverse(setting.t, setting.sizes, rng);
}

TEST_F(BigIntHalfGcd, BlocksNearAPairThatTheLowWordsCouldReorder) {
  // Leading words (a', b') = M (x; y) with x - y just below M's larger row
  // sum and y above its entries, and low words of all ones on the side
  // that turns M^-1 (a, b) out of order: M is exact for the leading words
  // but not sure for the whole pair. The passes stop before M (Lehmer's
  // own condition sees the small difference first), so these pairs run
  // the full form of the whole-pair check rather than its shortcut on the
  // top words; the results must still be GMP's.
  std::mt19937_64 rng(17);
  const size_t off = size_t{1} << 30;
  for (int trial = 0; trial < 150; ++trial) {
    const size_t e = 1 + trial % 3, p = 1 + trial % 4;
    mpz_class m0 = 1, m1 = 0, m2 = 0, m3 = 1;
    bool negative = false;
    const size_t bits = 64 * e - 6 - rng() % 50;
    while (mpz_sizeinbase(m0.get_mpz_t(), 2) < bits) {
      const mpz_class q = 1 + rng() % 5;
      const mpz_class n0 = m0 * q + m1, n2 = m2 * q + m3;  // M := M (q 1; 1 0)
      m1 = m0;
      m3 = m2;
      m0 = n0;
      m2 = n2;
      negative = !negative;
    }
    const mpz_class row = std::max(m0 + m1, m2 + m3);
    const mpz_class y = (RandomValue(rng, 1) << (64 * (e + 1))) + RandomValue(rng, e + 1);
    const mpz_class x = y + row - 1 - (rng() % 2 == 0 ? mpz_class(0) : mpz_class(RandomValue(rng, 1) % row));
    const mpz_class ah = m0 * x + m1 * y, bh = m2 * x + m3 * y;
    const mpz_class low = (mpz_class(1) << (64 * p)) - 1;
    const mpz_class a = (ah << (64 * p)) + (negative ? low : 0), b = (bh << (64 * p)) + (negative ? 0 : low);
    const int det = negative ? -1 : 1;
    const mpz_class X = det * (m3 * a - m1 * b), Y = det * (m0 * b - m2 * a);
    if (X >= Y) continue;  // the low words cannot reorder this one
    LoweredThresholds lowered({off, off, DefaultHalfGcdThresholds().base, 2, ToWords(ah).size()});
    mpz_class g, inv;
    mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    ASSERT_EQ(FromWords(GcdWords(ToWords(a), ToWords(b))), g) << trial;
    const bool exists = mpz_invert(inv.get_mpz_t(), b.get_mpz_t(), a.get_mpz_t()) != 0;
    TWords got;
    ASSERT_EQ(InvModWords(ToWords(b), ToWords(a), got), exists) << trial;
    if (exists) {
      ASSERT_EQ(FromWords(got), inv) << trial;
    }
  }
}

// Through TInteger with the thresholds \p t: both Gcd forms, signs, a value
// in base 10 against one in base 10^6, and InvMod with and without an
// inverse; no notices, no temporary left in use.
void CheckPublicCalls(const THalfGcdThresholds& t, const NoticeRecorder& recorder) {
  LoweredThresholds lowered(t);
  std::mt19937_64 rng(14);
  auto inBase = [](const mpz_class& x, int32_t base) {
    SetLimbBase(base);
    TInteger v = FromMpz(x);
    SetLimbBase(100000);
    return v;
  };
  for (size_t words : {size_t{12}, size_t{60}}) {
    const mpz_class common = RandomValue(rng, words / 3);
    const mpz_class a = -(RandomValue(rng, words) * common), b = RandomValue(rng, words - 1) * common;
    mpz_class g;
    mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    const int32_t before = ScratchInUse;
    TInteger v = inBase(a, 10);
    v.Gcd(inBase(-b, 1000000));
    EXPECT_EQ(v.Base, 10);
    EXPECT_BIG_EQ(v, g);
    EXPECT_EQ(ScratchInUse, before);
    TInteger w = FromMpz(a);
    w.Gcd(int64_t{-6} * 1000003);
    mpz_class g64;
    mpz_gcd_ui(g64.get_mpz_t(), a.get_mpz_t(), 6000018);
    EXPECT_BIG_EQ(w, g64);
    EXPECT_EQ(ScratchInUse, before);
    // InvMod: the sign of the value carries to the inverse; a shared factor
    // gives 0.
    const mpz_class m = RandomValue(rng, words) | 1, x = -RandomValue(rng, words - 2);
    mpz_class inv;
    const bool exists = mpz_invert(inv.get_mpz_t(), mpz_class(abs(x)).get_mpz_t(), m.get_mpz_t()) != 0;
    TInteger y = FromMpz(x);
    y.InvMod(inBase(-m, 10));
    EXPECT_BIG_EQ(y, exists ? mpz_class(-inv) : mpz_class(0));
    TInteger z = FromMpz(x * 3);
    z.InvMod(FromMpz(m * 3));
    EXPECT_BIG_EQ(z, 0);
    EXPECT_EQ(ScratchInUse, before);
  }
  EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(BigIntHalfGcd, PublicGcdAndInvModWithSignsAndBases) {
  const size_t off = size_t{1} << 30;
  CheckPublicCalls({8, 8, 6}, recorder);              // the recursion at a few words
  CheckPublicCalls({off, off, 300, 6, 4}, recorder);  // the blocked passes at a few words
}

}  // namespace
}  // namespace vorlane::testing
