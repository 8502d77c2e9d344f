// Shared helpers of the TInteger tests: GMP conversions, seeded operand
// generators and a recorder for notices.
#pragma once

#include "UBigIntsV4Internal.h"
#include "tuning/Paths.h"
#include "tuning/Thresholds.h"
#include "vorlane/Platform.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace vorlane::testing {

// Debug builds with sanitizers run an order of magnitude slower; big sweeps
// shrink there, and grow with VORLANE_LONG_TESTS=1.
inline int SweepScale() {
  if (const char* env = std::getenv("VORLANE_LONG_TESTS"); env != nullptr && env[0] == '1')
    return 8;
#ifdef NDEBUG
  return 2;
#else
  return 1;
#endif
}

inline bool LongTests() { return SweepScale() > 2; }

inline mpz_class ToMpz(const TInteger& v) {
  TInteger copy = v;
  return mpz_class(copy.ConvertToDecimalString(false));
}

inline TInteger FromMpz(const mpz_class& v) {
  TInteger r = TInteger::Create(0);
  r.Assign(std::string_view(v.get_str()));
  return r;
}

// The invariants every public operation leaves behind.
/// One strong-probable-prime round of odd n > 2 with base a, by the textbook
/// steps on GMP: the oracle for the unit's rounds.
inline bool OracleRound(const mpz_class& n, unsigned long a) {
  mpz_class d = n - 1;
  unsigned long s = 0;
  while (mpz_even_p(d.get_mpz_t())) {
    d >>= 1;
    ++s;
  }
  mpz_class x;
  mpz_powm(x.get_mpz_t(), mpz_class(a).get_mpz_t(), d.get_mpz_t(), n.get_mpz_t());
  if (x == 1 || x == n - 1) return true;
  for (unsigned long r = 1; r < s; ++r) {
    x = x * x % n;
    if (x == n - 1) return true;
  }
  return false;
}

inline ::testing::AssertionResult IsNormalised(const TInteger& v) {
  if (v.fDigits.empty()) return ::testing::AssertionFailure() << "no limbs";
  for (int64_t limb : v.fDigits)
    if (limb < 0 || limb >= v.Base)
      return ::testing::AssertionFailure() << "limb " << limb << " outside the base";
  if (v.fDigits.size() > 1 && v.fDigits.back() == 0)
    return ::testing::AssertionFailure() << "leading zero limb";
  const bool zero = v.fDigits.size() == 1 && v.fDigits[0] == 0;
  if (zero != (v.Sign == 0)) return ::testing::AssertionFailure() << "sign " << v.Sign;
  if (v.Sign < -1 || v.Sign > 1) return ::testing::AssertionFailure() << "sign " << v.Sign;
  return ::testing::AssertionSuccess();
}

// v equals the GMP value and is normalised.
inline ::testing::AssertionResult BigEq(const char* vText, const char* eText, const TInteger& v,
                                        const mpz_class& expected) {
  if (auto normal = IsNormalised(v); !normal) return normal << " in " << vText;
  const mpz_class got = ToMpz(v);
  if (got == expected) return ::testing::AssertionSuccess();
  const std::string g = got.get_str(), e = expected.get_str();
  auto cut = [](const std::string& s) { return s.size() > 80 ? s.substr(0, 80) + "..." : s; };
  return ::testing::AssertionFailure() << vText << " = " << cut(g) << " (" << g.size()
                                       << " chars), expected " << eText << " = " << cut(e);
}

#define EXPECT_BIG_EQ(v, expected) \
  EXPECT_PRED_FORMAT2(::vorlane::testing::BigEq, v, ::mpz_class(expected))

// Operands of a given limb count in base 10^5, of several shapes that reach
// different carry and borrow paths.
class OperandMaker {
 public:
  explicit OperandMaker(uint64_t seed) : rng_(seed) {}

  enum Shape { kRandom, kAllNines, kPowerOfTwo, kPowerOfTwoMinusOne, kPowerOfTwoPlusOne, kShapes };

  mpz_class Make(size_t limbs, Shape shape, bool negative) {
    mpz_class v;
    const double bits = static_cast<double>(limbs) * 16.609640474;  // log2(10^5)
    switch (shape) {
      case kRandom: {
        std::string s;
        s.push_back(static_cast<char>('1' + rng_() % 9));
        for (size_t i = 1; i < limbs * 5; ++i) s.push_back(static_cast<char>('0' + rng_() % 10));
        v = mpz_class(s);
        break;
      }
      case kAllNines:
        v = mpz_class(std::string(limbs * 5, '9'));
        break;
      default: {
        mpz_ui_pow_ui(v.get_mpz_t(), 2, static_cast<unsigned long>(bits - 1));
        if (shape == kPowerOfTwoMinusOne) v -= 1;
        if (shape == kPowerOfTwoPlusOne) v += 1;
        break;
      }
    }
    return negative ? mpz_class(-v) : v;
  }

  mpz_class Random(size_t limbs) {
    const auto shape = static_cast<Shape>(rng_() % kShapes);
    return Make(limbs, shape, rng_() % 2 == 0);
  }

  uint64_t Next() { return rng_(); }

 private:
  std::mt19937_64 rng_;
};

// Records every notice shown while it lives.
class NoticeRecorder {
 public:
  NoticeRecorder() {
    previous_ = SetNoticeHook([this](std::string_view text) { notices.emplace_back(text); });
  }
  ~NoticeRecorder() { SetNoticeHook(previous_); }
  NoticeRecorder(const NoticeRecorder&) = delete;
  NoticeRecorder& operator=(const NoticeRecorder&) = delete;
  std::vector<std::string> notices;

 private:
  NoticeHook previous_;
};

// Fixture: the unit started with its default base, no temporaries in use,
// and every notice recorded; a test fails if it leaks a temporary.
class BigIntTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UBigIntsV4Startup();
    bigint_detail::SetLimbBase(100000);
    startInUse_ = bigint_detail::ScratchInUse;
  }
  void TearDown() override {
    EXPECT_EQ(bigint_detail::ScratchInUse, startInUse_) << "a temporary was not released";
    bigint_detail::FreeOnRelease = false;
    bigint_detail::SetLimbBase(100000);
  }
  NoticeRecorder recorder;

 private:
  int32_t startInUse_ = 0;
};

}  // namespace vorlane::testing
