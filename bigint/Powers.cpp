// Factorial and powers.
#include "UBigIntsV4Internal.h"

#include "vorlane/Platform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlane {
namespace bigint_detail {
namespace {

bool IsOneValue(const TInteger& v) {
  return v.Sign == 1 && v.fDigits.size() == 1 && v.fDigits[0] == 1;
}

}  // namespace
}  // namespace bigint_detail

using namespace bigint_detail;

void TInteger::Factorial() {
  Prepare(*this);
  if (Sign < 0 || Compare(2147483647) >= 0) return;
  if (Sign == 0) {
    AssignOne();
    return;
  }
  int64_t n = 0;
  ConvertToInt64(n);
  // Consecutive factors are gathered into words below 2^31 and the words
  // into parts of a few limbs by multiplying in place; the parts are then
  // multiplied pairwise (equal-sized products are what the fast multiply is
  // good at). Pending messages run as often as a one-by-one loop would let
  // them, and once per pairwise round besides.
  constexpr size_t kPartLimbs = 16;
  std::vector<TInteger> parts;
  TInteger part = TInteger::Create(1);
  int64_t word = n;
  auto flushWord = [&] {
    part.Mult(word);
    word = 1;
    if (part.fDigits.size() >= kPartLimbs) {
      parts.push_back(std::move(part));
      part = TInteger::Create(1);
    }
  };
  for (int64_t i = n - 1; i > 1;) {
    if (word > 2147483647 / i) flushWord();
    word *= i;
    --i;
    if ((i & 0x4F) == 0x4F) ProcessPendingMessages();
  }
  flushWord();
  if (!IsOneValue(part) || parts.empty()) parts.push_back(std::move(part));
  while (parts.size() > 1) {
    std::vector<TInteger> next;
    next.reserve(parts.size() / 2 + 1);
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
      next.push_back(std::move(parts[i]));
      next.back().Mult(parts[i + 1]);
    }
    if (parts.size() % 2 == 1) next.push_back(std::move(parts.back()));
    parts.swap(next);
    ProcessPendingMessages();
  }
  Assign(parts[0]);
}

void TInteger::Pow(int64_t exponent) {
  Prepare(*this);
  if (exponent == 0) {
    AssignOne();
    return;
  }
  if (exponent < 0) {
    AssignZero();
    return;
  }
  int32_t sign = Sign;
  if (Sign < 0 && exponent % 2 == 0) sign = 1;
  // 0, 1 and -1 need no intermediate, whatever the exponent.
  if (Sign == 0 || (fDigits.size() == 1 && fDigits[0] == 1)) {
    Sign = sign;
    return;
  }
  Sign = 1;
  Scratch a(1);
  if (exponent == 1) {
    a->Assign(*this);
  } else {
    int64_t e = exponent;
    for (;;) {
      if ((e & 1) != 0) a->Mult(*this);
      e >>= 1;
      ProcessPendingMessages();
      Square();
      if (e == 1) {
        a->Mult(*this);
        break;
      }
    }
  }
  Assign(*a);
  if (Sign != 0) Sign = sign;
}

}  // namespace vorlane
