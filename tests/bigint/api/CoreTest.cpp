// The record, the unit base, the pool of temporaries and the assignments.
#include "BigIntTestSupport.h"

#include <limits>
#include <stdexcept>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntCore : public BigIntTest {};

TEST_F(BigIntCore, SetLimbBaseRoundsAtElevenTimesPowersOfTen) {
  struct Case {
    int32_t request, base, digits;
  };
  const Case cases[] = {{5, 10, 1},          {10, 10, 1},         {11, 100, 2},
                        {109, 100, 2},       {110, 1000, 3},      {500, 1000, 3},
                        {1099, 1000, 3},     {1100, 10000, 4},    {100000, 100000, 5},
                        {109999, 100000, 5}, {110000, 1000000, 6}, {999999, 1000000, 6},
                        {2000000, 1000000, 6}, {-3, 10, 1}};
  for (const auto& c : cases) {
    SetLimbBase(c.request);
    EXPECT_EQ(LimbBase, c.base) << c.request;
    EXPECT_EQ(LimbDigits, c.digits) << c.request;
    EXPECT_EQ(ScratchPool.size(), 20U);
    EXPECT_EQ(ScratchInUse, 0);
  }
  EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(BigIntCore, CreateAndAssignLayOutLimbs) {
  struct Case {
    int64_t value;
    TDigits limbs;
    int32_t sign;
  };
  const Case cases[] = {
      {123456789, {56789, 1234}, 1},
      {-7, {7}, -1},
      {0, {0}, 0},
      {100000, {0, 1}, 1},
      {std::numeric_limits<int64_t>::min(), {75808, 68547, 37203, 9223}, -1},
      {std::numeric_limits<int64_t>::max(), {75807, 68547, 37203, 9223}, 1},
  };
  for (const auto& c : cases) {
    const TInteger v = TInteger::Create(c.value);
    EXPECT_EQ(v.fDigits, c.limbs) << c.value;
    EXPECT_EQ(v.Sign, c.sign) << c.value;
    EXPECT_EQ(v.Base, 100000);
    const TInteger w(c.value);
    EXPECT_EQ(w.fDigits, c.limbs);
  }
  SetLimbBase(10);
  TInteger v;
  v.Assign(std::numeric_limits<int64_t>::max());
  EXPECT_EQ(v.fDigits.size(), 19U);
  EXPECT_EQ(v.Base, 10);
}

TEST_F(BigIntCore, UnitStartsOnFirstUseAfterAShutDown) {
  UBigIntsV4Shutdown();
  EXPECT_TRUE(ScratchPool.empty());
  const TInteger v = TInteger::Create(123456);  // no start-up call in between
  EXPECT_EQ(LimbBase, 100000);
  EXPECT_EQ(LimbDigits, 5);
  EXPECT_EQ(ScratchPool.size(), 20U);
  EXPECT_EQ(v.fDigits, (TDigits{23456, 1}));
  UBigIntsV4Startup();  // a second start-up changes nothing
  EXPECT_EQ(ScratchPool.size(), 20U);
}

// Starting on first use must not disturb a caller who seeded the general
// generator; the program's own start-up call seeds it from the clock, once.
TEST_F(BigIntCore, FirstUseKeepsTheCallersSeed) {
  auto draws = [] {
    std::vector<mpz_class> v;
    for (int i = 0; i < 3; ++i) {
      TInteger x;
      x.Random(TInteger(1000000000));
      v.push_back(ToMpz(x));
    }
    return v;
  };
  SetGeneralRandomSeed(42);
  const std::vector<mpz_class> seeded = draws();

  UBigIntsV4Shutdown();
  SetGeneralRandomSeed(42);
  EXPECT_EQ(draws(), seeded) << "the first use reseeded";  // starts the unit
  EXPECT_EQ(ScratchPool.size(), 20U);

  SetGeneralRandomSeed(42);
  UBigIntsV4Startup();  // after a start on first use: the program's seeding
  EXPECT_NE(draws(), seeded);
  SetGeneralRandomSeed(42);
  UBigIntsV4Startup();  // a second call changes nothing
  EXPECT_EQ(draws(), seeded);

  UBigIntsV4Shutdown();
  SetGeneralRandomSeed(42);
  UBigIntsV4Startup();
  EXPECT_NE(draws(), seeded);
}

TEST_F(BigIntCore, DefaultRecordIsUnassigned) {
  const TInteger v;
  EXPECT_EQ(v.Sign, 0);
  EXPECT_TRUE(v.fDigits.empty());
  EXPECT_EQ(v.Base, 0);
}

TEST_F(BigIntCore, ValuesKeepTheirBaseAcrossABaseChange) {
  SetLimbBase(1000);
  const TInteger old = TInteger::Create(1234567);
  EXPECT_EQ(old.fDigits, (TDigits{567, 234, 1}));
  SetLimbBase(100000);
  TInteger fresh = TInteger::Create(0);
  fresh.Assign(old);
  EXPECT_EQ(fresh.fDigits, (TDigits{34567, 12}));
  EXPECT_EQ(fresh.Base, 100000);
  EXPECT_EQ(old.GetBase(), 1000);
  EXPECT_EQ(old.DigitCount(), 7);
  // A record without a base adopts the source's base and its limbs.
  TInteger blank;
  blank.Assign(old);
  EXPECT_EQ(blank.Base, 1000);
  EXPECT_EQ(blank.fDigits, old.fDigits);
  // Arithmetic between the two bases converts the argument first.
  fresh.Add(old);
  EXPECT_EQ(fresh.ConvertToDecimalString(false), "2469134");
  EXPECT_EQ(fresh.Compare(old), 1);
  fresh.Mult(old);
  EXPECT_EQ(ToMpz(fresh), mpz_class(2469134) * 1234567);
}

TEST_F(BigIntCore, NeverAssignedValuesActAsZeroInTheUnitBase) {
  TInteger a;
  a.Add(5);
  EXPECT_EQ(a.Base, 100000);
  EXPECT_BIG_EQ(a, 5);
  TInteger b;
  b.Mult(TInteger(7));
  EXPECT_BIG_EQ(b, 0);
  TInteger c;
  c.Assign(std::string_view("123456"));
  EXPECT_EQ(c.fDigits, (TDigits{23456, 1}));
  TInteger d, e;
  EXPECT_EQ(d.Compare(e), 0);
  EXPECT_EQ(d.ConvertToDecimalString(true), "0");
  TInteger f = TInteger::Create(9);
  f.Free();
  EXPECT_TRUE(f.fDigits.empty());
  EXPECT_EQ(f.Base, 100000);
  f.Subtract(TInteger(4));
  EXPECT_BIG_EQ(f, -4);
}

TEST_F(BigIntCore, NormalizeTrimsAndZeroes) {
  TInteger v = TInteger::Create(1);
  v.fDigits = {5, 0, 0};
  v.Normalize();
  EXPECT_EQ(v.fDigits, (TDigits{5}));
  EXPECT_EQ(v.Sign, 1);
  v.fDigits = {0, 0};
  v.Normalize();
  EXPECT_EQ(v.fDigits, (TDigits{0}));
  EXPECT_EQ(v.Sign, 0);
  v.Sign = 1;
  v.fDigits.clear();
  v.Normalize();
  EXPECT_EQ(v.fDigits, (TDigits{0}));
  EXPECT_EQ(v.Sign, 0);
}

TEST_F(BigIntCore, QueriesOfSignParityAndSize) {
  struct Case {
    int64_t value;
    int32_t digits;
    bool odd;
  };
  const Case cases[] = {{0, 0, false},     {9, 1, true},          {99999, 5, true},
                        {100000, 6, false}, {-123456789, 9, true}, {-3, 1, true},
                        {100001, 6, true}};
  for (const auto& c : cases) {
    const TInteger v(c.value);
    EXPECT_EQ(v.DigitCount(), c.digits) << c.value;
    EXPECT_EQ(v.IsOdd(), c.odd) << c.value;
  }
  TInteger z(0);
  z.ChangeSign();
  EXPECT_EQ(z.Sign, 0);
  z.AbsoluteValue();
  EXPECT_EQ(z.Sign, 0);
  TInteger m(-5);
  m.AbsoluteValue();
  EXPECT_EQ(m.Sign, 1);
  m.SetSign(-7);
  EXPECT_TRUE(m.IsNegative());
  m.SetSign(7);
  EXPECT_TRUE(m.IsPositive());
  m.AssignSmall(-42);
  EXPECT_EQ(m.fDigits, (TDigits{42}));
  EXPECT_EQ(m.Sign, -1);
  m.AssignSmall(1234567);  // not small: goes through the int64 assignment
  EXPECT_EQ(m.fDigits, (TDigits{34567, 12}));
}

TEST_F(BigIntCore, PoolGrowsOneEntryAtATimeAndReleasesLastInFirstOut) {
  std::vector<TInteger> taken(21);
  for (auto& t : taken) TakeScratchInt(t, 5);
  EXPECT_EQ(ScratchInUse, 21);
  EXPECT_EQ(ScratchPool.size(), 21U);
  // Taken values are independent of each other.
  taken[0].fDigits[0] = 6;
  EXPECT_BIG_EQ(taken[1], 5);
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) ReleaseScratch(*it);
  EXPECT_EQ(ScratchInUse, 0);
  EXPECT_EQ(ScratchPool.size(), 21U);
  for (const auto& entry : ScratchPool) EXPECT_EQ(entry.fDigits.size(), 1U);
  // A release with nothing in use changes nothing.
  ReleaseScratch(taken[0]);
  EXPECT_EQ(ScratchInUse, 0);
}

TEST_F(BigIntCore, TakesConvertIntoTheUnitBase) {
  SetLimbBase(1000);
  const TInteger old = TInteger::Create(1234567);
  SetLimbBase(100000);
  TInteger copy;
  TakeScratchCopy(old, copy);
  EXPECT_EQ(copy.Base, 100000);
  EXPECT_EQ(copy.fDigits, (TDigits{34567, 12}));
  TInteger zero;
  TakeScratchZero(zero);
  EXPECT_EQ(zero.fDigits, (TDigits{0}));
  EXPECT_EQ(zero.Sign, 0);
  ReleaseScratch(zero);
  ReleaseScratch(copy);
}

TEST_F(BigIntCore, BaseChangeWithTemporariesInUseWarnsOnce) {
  TInteger t;
  TakeScratchInt(t, 3);
  SetLimbBase(100000);
  ASSERT_EQ(recorder.notices.size(), 1U);
  EXPECT_EQ(recorder.notices[0],
            "Warning - Base value changed,\rall scratchpad variables have been released");
  EXPECT_EQ(ScratchInUse, 0);
  EXPECT_BIG_EQ(t, 3);  // the value handed out stays valid
  ReleaseScratch(t);    // and its release does not go below zero
  EXPECT_EQ(ScratchInUse, 0);
  SetLimbBase(100000);
  EXPECT_EQ(recorder.notices.size(), 1U);
}

TEST_F(BigIntCore, FreeOnReleaseGivesUpStorageAndKeepsTheCount) {
  FreeOnRelease = true;
  std::vector<TInteger> taken(22);
  for (auto& t : taken) TakeScratchInt(t, 7);
  for (auto& t : taken) {
    ReleaseScratch(t);
    EXPECT_TRUE(t.fDigits.empty());
  }
  EXPECT_EQ(ScratchInUse, 22);
  EXPECT_EQ(ScratchPool.size(), 22U);
  TInteger more;
  TakeScratchInt(more, 1);
  EXPECT_EQ(ScratchPool.size(), 23U);
  FreeOnRelease = false;
  SetLimbBase(100000);
  EXPECT_EQ(ScratchPool.size(), 20U);
  recorder.notices.clear();  // the warning for the 23 entries still counted as in use
}

TEST_F(BigIntCore, CopiesAreIndependentAndMovesAreCheap) {
  TInteger a = TInteger::Create(123456789012345);
  TInteger b = a;
  b.Add(1);
  EXPECT_BIG_EQ(a, mpz_class("123456789012345"));
  const int64_t* storage = b.fDigits.data();
  TInteger c = std::move(b);
  EXPECT_EQ(c.fDigits.data(), storage);
}

// The 64-bit counts agree with GMP and with the int32_t forms wherever
// those fit; the int32_t forms refuse a count above INT32_MAX rather than
// wrap (the conversion every count goes through, at its edge).
TEST_F(BigIntCore, CountsInSixtyFourBitsAndTheirInt32Forms) {
  OperandMaker maker(64);
  for (int32_t base : {10, 100000, 1000000}) {
    SetLimbBase(base);
    for (size_t limbs : {1, 2, 65, 700}) {
      const mpz_class x = maker.Random(limbs);
      const TInteger v = FromMpz(x);
      const int64_t digits = x == 0 ? 0 : static_cast<int64_t>(mpz_class(abs(x)).get_str().size());
      const int64_t bits = x <= 0 ? 0 : static_cast<int64_t>(mpz_sizeinbase(x.get_mpz_t(), 2));
      EXPECT_EQ(v.DigitCount64(), digits) << x;
      EXPECT_EQ(v.DigitCount(), digits) << x;
      EXPECT_EQ(v.BitCount64(), bits) << x;
      EXPECT_EQ(v.BitCount(), bits) << x;
    }
  }
  SetLimbBase(100000);
  EXPECT_EQ(CountAsInt32(INT32_MAX, "DigitCount"), INT32_MAX);
  EXPECT_THROW(CountAsInt32(int64_t{INT32_MAX} + 1, "DigitCount"), std::range_error);
  EXPECT_THROW(CountAsInt32(int64_t{3} << 40, "BitCount"), std::range_error);
}

// Values of more than 2^31 digits, and of more than 2^31 bits: built limb by
// limb (10^(D-1) with D = 2^31 + 4, 3.4 GB of limbs; and 10^(D-1) with D =
// 650,000,000, whose 2,159,245,909 bits BitCount64 finds through powers of
// two of the same size). The whole test peaks at 6.8 GB resident and takes
// about 45 s (measured with /usr/bin/time -v): only in the long run.
TEST_F(BigIntCore, CountsBeyondInt32InTheLongRun) {
  if (!LongTests()) GTEST_SKIP() << "VORLANE_LONG_TESTS=1 runs this";
  auto power = [](int64_t digits) {
    // 10^(digits - 1) in base 10^5: zero limbs under a top limb of 10^r.
    TInteger v = TInteger::Create(0);
    const int64_t below = (digits - 1) / 5;
    v.fDigits.assign(static_cast<size_t>(below) + 1, 0);
    int64_t top = 1;
    for (int64_t r = (digits - 1) % 5; r > 0; --r) top *= 10;
    v.fDigits.back() = top;
    v.Sign = 1;
    return v;
  };
  {
    const int64_t D = (int64_t{1} << 31) + 4;
    const TInteger v = power(D);
    EXPECT_EQ(v.DigitCount64(), D);
    EXPECT_THROW((void)v.DigitCount(), std::range_error);
    // A degree whose power is above the value gives 1 without a power.
    TInteger r = v;
    r.NRoot(int64_t{8000000000});
    EXPECT_BIG_EQ(r, 1);
  }
  {
    const int64_t D = 650000000;
    const TInteger v = power(D);
    EXPECT_EQ(v.DigitCount(), D);
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(D - 1));
    const auto bits = static_cast<int64_t>(mpz_sizeinbase(p.get_mpz_t(), 2));
    EXPECT_EQ(v.BitCount64(), bits);
    EXPECT_THROW((void)v.BitCount(), std::range_error);
  }
}

}  // namespace
}  // namespace vorlane::testing
