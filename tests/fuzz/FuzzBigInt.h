// TInteger helpers of the fuzz targets: GMP conversions, the invariants of a
// normalised value and values written in a base other than the unit's.
#pragma once

#include "FuzzSupport.h"
#include "UBigIntsV4Internal.h"
#include "vorlane/Platform.h"
#include "vorlane/UBigIntsV4.h"

#include <gmpxx.h>

#include <string>

namespace vorlane::fuzz {

// Reads the limbs directly (each padded to the base's width), so that a fault
// in the unit's decimal writer cannot hide a fault in the arithmetic. Call it
// on normalised values only.
inline mpz_class ToMpz(const TInteger& v) {
  const int64_t base = v.Base != 0 ? v.Base : bigint_detail::LimbBase;
  int width = 0;
  for (int64_t b = base; b > 1; b /= 10) ++width;
  std::string s;
  s.reserve(v.fDigits.size() * static_cast<size_t>(width) + 2);
  char buf[24];
  for (size_t i = v.fDigits.size(); i-- > 0;) {
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v.fDigits[i]));
    s += buf;
  }
  if (s.empty()) s = "0";
  mpz_class r(s, 10);
  return v.Sign < 0 ? mpz_class(-r) : r;
}

inline TInteger FromMpz(const mpz_class& v) {
  TInteger r = TInteger::Create(0);
  r.Assign(std::string_view(v.get_str()));
  return r;
}

// Empty when v is normalised, otherwise what is wrong.
inline std::string NotNormalised(const TInteger& v) {
  if (v.Base < 10 || v.Base > 1000000) return "base " + std::to_string(v.Base);
  if (v.fDigits.empty()) return "no limbs";
  for (int64_t limb : v.fDigits)
    if (limb < 0 || limb >= v.Base) return "limb " + std::to_string(limb) + " outside the base";
  if (v.fDigits.size() > 1 && v.fDigits.back() == 0) return "leading zero limb";
  const bool zero = v.fDigits.size() == 1 && v.fDigits[0] == 0;
  if (v.Sign < -1 || v.Sign > 1 || zero != (v.Sign == 0)) return "sign " + std::to_string(v.Sign);
  return {};
}

// Stops the run unless v is normalised and equals expected.
inline void ExpectValue(const TInteger& v, const mpz_class& expected, const std::string& what) {
  const std::string bad = NotNormalised(v);
  if (!bad.empty()) Fail("normalised result", what + ": " + bad);
  const mpz_class got = ToMpz(v);
  if (got != expected)
    Fail("result equals GMP's", what + "\n got      " + Cut(got.get_str()) + "\n expected " +
                                    Cut(expected.get_str()));
}

// Temporaries are all given back when a public call returns.
inline void ExpectPoolIdle(const std::string& what) {
  if (bigint_detail::ScratchInUse != 0)
    Fail("pool idle after the call", what + ": ScratchInUse " + std::to_string(bigint_detail::ScratchInUse));
}

// A value whose limbs are written in base 10^digits (1..6), made the way a
// caller meets one: the unit base was changed, the value made, and the base
// changed back.
inline TInteger InOtherBase(const mpz_class& v, int digits) {
  static constexpr int32_t kBases[] = {10, 100, 1000, 10000, 100000, 1000000};
  const int32_t saved = bigint_detail::LimbBase;
  bigint_detail::SetLimbBase(kBases[(digits - 1) % 6]);
  TInteger r = TInteger::Create(0);
  r.Assign(std::string_view(v.get_str()));
  bigint_detail::SetLimbBase(saved);
  return r;
}

// Any notice from the integer unit means an internal inconsistency.
inline void StopOnNotices() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetNoticeHook([](std::string_view text) { Fail("no notice", std::string(text)); });
}

}  // namespace vorlane::fuzz
