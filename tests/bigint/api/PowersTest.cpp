// Factorial, powers and roots.
#include "BigIntTestSupport.h"

#include <cmath>
#include <limits>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

// Checks factorials, powers and integer roots against short tables and GMP. The tables pin what
// happens outside the normal domain, and the sweeps test roots next to perfect powers, where an
// estimate wrong by one shows. One test counts calls of the pending-messages hook, which long
// calculations must keep running. The fixture adds no state of its own.
class BigIntPowers : public BigIntTest {};

// Counts the pending-messages calls while it lives.
class PendingCounter {
 public:
  // The hook captures this object's address and the former hook is kept for the destructor. Nested
  // counters must therefore end in reverse order.
  PendingCounter() { previous_ = SetPendingMessagesHook([this] { ++runs; }); }
  ~PendingCounter() { SetPendingMessagesHook(previous_); }
  // A copy would restore the former hook a second time, while the installed hook still counted
  // into the original.
  PendingCounter(const PendingCounter&) = delete;
  PendingCounter& operator=(const PendingCounter&) = delete;
  int runs = 0;

 private:
  PendingMessagesHook previous_;
};

TEST_F(BigIntPowers, FactorialFixedResultsAndGmp) {
  struct Case {
    int64_t n;
    const char* value;
  };
  // Negative values and values too large to compute stay as they are, so -5 gives -5 and
  // 2147483647 gives itself. 20! is the largest factorial that fits into int64_t; the GMP list
  // below goes on from 21.
  const Case cases[] = {{0, "1"}, {1, "1"}, {2, "2"}, {3, "6"}, {20, "2432902008176640000"},
                        {-5, "-5"}, {2147483647, "2147483647"}};
  for (const auto& c : cases) {
    TInteger v(c.n);
    v.Factorial();
    EXPECT_BIG_EQ(v, mpz_class(c.value)) << c.n;
  }
  // The same rule holds for a value beyond int64_t, which must come back whole and not cut down to
  // a smaller number.
  TInteger huge = FromMpz(mpz_class("123456789012345678901234567890"));
  huge.Factorial();
  EXPECT_BIG_EQ(huge, mpz_class("123456789012345678901234567890"));
  std::vector<unsigned long> ns = {21, 25, 100, 1000, 3000};
  if (SweepScale() > 1) ns.push_back(10000);
  for (unsigned long n : ns) {
    TInteger v(static_cast<int64_t>(n));
    v.Factorial();
    mpz_class expected;
    mpz_fac_ui(expected.get_mpz_t(), n);
    EXPECT_BIG_EQ(v, expected) << n;
  }
}

TEST_F(BigIntPowers, FactorialAndPowLetPendingMessagesRun) {
  const int64_t n = 2000;
  int maskHits = 0;
  // The mask 0x4F needs bits 0 to 3 and bit 6 set, which holds for 79, 95, 111 and 127 in each
  // block of 128. From 1998 down to 1 there are 15 full blocks and a rest that ends just short of
  // the next hit, so 60 calls are expected.
  for (int64_t i = n - 2; i >= 1; --i)
    if ((i & 0x4F) == 0x4F) ++maskHits;
  {
    PendingCounter counter;
    TInteger v(n);
    v.Factorial();
    // Only a lower bound is checked, because the multiplications may run the hook as well.
    EXPECT_GE(counter.runs, maskHits);
  }
  for (int64_t e : {int64_t{2}, int64_t{3}, int64_t{1000}, int64_t{65537}}) {
    PendingCounter counter;
    TInteger v(3);
    v.Pow(e);
    int bits = 0;
    for (int64_t x = e; x > 0; x >>= 1) ++bits;
    // The top bit of the exponent needs no squaring: 1000 has 10 bits and gives 9 calls, 65537 has
    // 17 bits and gives 16.
    EXPECT_EQ(counter.runs, bits - 1) << e;  // once per squaring
  }
}

TEST_F(BigIntPowers, PowFixedResultsAndGmp) {
  struct Case {
    int64_t base, exponent;
    const char* value;
  };
  // 0^0 is 1, and a negative exponent gives 0. The largest exponents are practical only for bases
  // 0, 1 and -1, whose powers do not grow; with -1 they also show whether the parity of the
  // exponent is kept.
  const Case cases[] = {{0, 0, "1"},   {0, 5, "0"},   {-2, 3, "-8"},  {-2, 4, "16"}, {7, -1, "0"},
                        {7, 1, "7"},   {-7, 1, "-7"}, {5, 0, "1"},
                        {2, 100, "1267650600228229401496703205376"},
                        {1, std::numeric_limits<int64_t>::max(), "1"},
                        {-1, std::numeric_limits<int64_t>::max(), "-1"},
                        {-1, std::numeric_limits<int64_t>::max() - 1, "1"},
                        {0, std::numeric_limits<int64_t>::max(), "0"}};
  for (const auto& c : cases) {
    TInteger v(c.base);
    v.Pow(c.exponent);
    EXPECT_BIG_EQ(v, mpz_class(c.value)) << c.base << "^" << c.exponent;
  }
  OperandMaker maker(17);
  for (size_t limbs : {1, 2, 5, 30}) {
    for (unsigned long e : {2UL, 3UL, 7UL, 64UL, 255UL}) {
      const mpz_class x = maker.Random(limbs);
      TInteger v = FromMpz(x);
      v.Pow(static_cast<int64_t>(e));
      mpz_class expected;
      mpz_pow_ui(expected.get_mpz_t(), x.get_mpz_t(), e);
      EXPECT_BIG_EQ(v, expected) << limbs << " limbs ^" << e;
    }
  }
  // The result has 95425 digits, so this single case takes the multiplication to much longer
  // operands than the sweep above.
  TInteger three(3);
  three.Pow(200000);
  mpz_class expected;
  mpz_ui_pow_ui(expected.get_mpz_t(), 3, 200000);
  EXPECT_BIG_EQ(three, expected);
}

TEST_F(BigIntPowers, RootsFixedResults) {
  struct Case {
    const char* value;
    int64_t root;
    const char* expected;
  };
  // Roots are rounded down. A negative value gives 0, and so does any degree below 2, including 1.
  // Once 2^k exceeds the value the root is 1: 2^66 is below 10^20, so degree 66 gives 2, but
  // degree 70 gives 1. The pair around 2^63 tests the change from small to large values.
  const Case cases[] = {{"99", 2, "9"},
                        {"100", 2, "10"},
                        {"0", 2, "0"},
                        {"-4", 2, "0"},
                        {"1000", 3, "10"},
                        {"999", 3, "9"},
                        {"12345", 1, "0"},
                        {"12345", 0, "0"},
                        {"12345", -3, "0"},
                        {"1", 5, "1"},
                        {"10000000000000000000", 2, "3162277660"},
                        {"100000000000000000000", 2, "10000000000"},
                        {"99999999999999999999", 2, "9999999999"},
                        {"1180591620717411303424", 7, "1024"},  // 2^70
                        {"100000000000000000000", 70, "1"},
                        {"100000000000000000000", 66, "2"},
                        {"9223372036854775807", 63, "1"},
                        {"9223372036854775808", 63, "2"},
                        {"1267650600228229401496703205376", 100, "2"},  // 2^100
                        {"1267650600228229401496703205375", 100, "1"},
                        {"1000000000000000000000000000000", 1LL << 40, "1"},
                        {"1000000000000000000000000000000", std::numeric_limits<int64_t>::max(), "1"},
                        {"5", std::numeric_limits<int64_t>::max(), "1"}};
  for (const auto& c : cases) {
    TInteger v = TInteger::Create(0);
    v.Assign(std::string_view(c.value));
    v.NRoot(c.root);
    EXPECT_BIG_EQ(v, mpz_class(c.expected)) << c.value << " root " << c.root;
  }
  TInteger s = TInteger::Create(0);
  s.Assign(std::string_view("99999999999999999999"));
  // Sqroot must round down as NRoot(2) does: the value is one less than the square of 10000000000.
  s.Sqroot();
  EXPECT_BIG_EQ(s, mpz_class("9999999999"));
}

// The estimate for values below 2^63 comes from long double; on x86-64 its
// 64-bit mantissa makes it exact to within one, and the correction steps
// would also settle a 53-bit estimate, which is within one as well. The
// values next to every perfect power check both corrections.
TEST_F(BigIntPowers, SmallRootsAreExactNextToPerfectPowers) {
  EXPECT_GE(std::numeric_limits<long double>::digits, 53);
  const mpz_class limit("9223372036854775807");
  for (unsigned long k = 2; k <= 64; ++k) {
    mpz_class top;
    // GMP rounds down, so top is the largest r whose k-th power still fits below 2^63. For k = 2
    // it is 3037000499; for 63 and 64 it is 1, and the loop below does not run.
    mpz_root(top.get_mpz_t(), limit.get_mpz_t(), k);
    // At most six bases are tried, from top down to top - 5 and never below 2. The largest roots
    // leave the estimate the least precision to spare.
    for (mpz_class r = top; r >= 2 && r + 6 > top; --r) {
      mpz_class p;
      mpz_pow_ui(p.get_mpz_t(), r.get_mpz_t(), k);
      // For p = r^k the root of p - 1 is r - 1, while p and p + 1 both give r, so an error of one
      // in either direction fails.
      for (int d = -1; d <= 1; ++d) {
        const mpz_class x = p + d;
        // When p is right at the limit, p + 1 would leave the range this test is about.
        if (x > limit || x < 1) continue;
        TInteger v = FromMpz(x);
        v.NRoot(static_cast<int64_t>(k));
        mpz_class expected;
        mpz_root(expected.get_mpz_t(), x.get_mpz_t(), k);
        EXPECT_BIG_EQ(v, expected) << x.get_str() << " root " << k;
      }
    }
  }
}

TEST_F(BigIntPowers, LargeRootsMatchGmp) {
  OperandMaker maker(23);
  const size_t lengths[] = {4, 5, 8, 20, 101, 400};
  for (size_t limbs : lengths) {
    for (unsigned long k : {2UL, 3UL, 5UL, 7UL, 13UL, 64UL, 1000UL}) {
      const mpz_class x = abs(maker.Random(limbs)) + 1;
      // For k = 2 these give a root of exactly x and one of x - 1, at twice the length of x.
      for (const mpz_class& value : {x, mpz_class(x * x), mpz_class(x * x - 1)}) {
        mpz_class expected, power;
        mpz_root(expected.get_mpz_t(), value.get_mpz_t(), k);
        TInteger v = FromMpz(value);
        v.NRoot(static_cast<int64_t>(k));
        EXPECT_BIG_EQ(v, expected) << limbs << " limbs, root " << k;
        // A perfect power and its neighbours.
        mpz_pow_ui(power.get_mpz_t(), expected.get_mpz_t(), k);
        // The power of the rounded-down root is at most the value itself, and testing beside it
        // puts the exact boundary at every length and degree.
        for (int d = -1; d <= 1; ++d) {
          const mpz_class y = power + d;
          // A large degree often gives root 1 and so power 1, whose lower neighbour is 0; such
          // values are left out.
          if (y < 1) continue;
          mpz_class e2;
          mpz_root(e2.get_mpz_t(), y.get_mpz_t(), k);
          TInteger w = FromMpz(y);
          w.NRoot(static_cast<int64_t>(k));
          EXPECT_BIG_EQ(w, e2) << "perfect power " << d << ", root " << k;
        }
      }
    }
  }
  // One square root of a much longer operand is checked without the sweep over degrees, which
  // would take far longer at this length.
  const mpz_class big = abs(maker.Make(SweepScale() > 1 ? 2000 : 600, OperandMaker::kRandom, false));
  TInteger v = FromMpz(big);
  v.Sqroot();
  mpz_class expected;
  mpz_sqrt(expected.get_mpz_t(), big.get_mpz_t());
  EXPECT_BIG_EQ(v, expected);
}

}  // namespace
}  // namespace vorlane::testing
