// Decimal and hexadecimal text, conversion to int64_t and the bit count.
#include "text/Hex.h"
#include "UBigIntsV4Internal.h"

#include "vorlane/Platform.h"

#include <algorithm>
#include <cmath>

namespace vorlane {
namespace bigint_detail {
namespace {

// Converts between text, int64_t and limbs, which lie least significant first in fDigits with the
// sign apart in Sign. Decimal text maps straight onto limbs, a fixed count of digits in each, so
// neither direction needs big arithmetic; hexadecimal goes through the magnitude helpers.
// Non-const methods call Prepare before using the base, while const ones work with EffectiveBase
// and leave the value alone. The -1 for a non-digit is what ends the scan in AssignHex.
int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

}  // namespace
}  // namespace bigint_detail

using namespace bigint_detail;

void TInteger::Assign(std::string_view I2) {
  Prepare(*this);
  const int32_t k = DigitsPerLimb();
  // One limb more than the full groups: 8 characters at k = 4 give 3 limbs, and Normalize drops
  // the unused zero on top.
  fDigits.assign(I2.size() / static_cast<size_t>(k) + 1, 0);
  Sign = 1;
  int64_t a = 0, p = 1;
  int32_t filled = 0;
  size_t i = 0;
  // Runs from the units end, so groups fill whole limbs from the lowest. Characters other than
  // digits and '-' are skipped, which lets separators through, and a '-' at any position makes the
  // value negative.
  for (size_t pos = I2.size(); pos-- > 0;) {
    const char ch = I2[pos];
    if (ch >= '0' && ch <= '9') {
      a += (ch - '0') * p;
      p *= 10;
      if (++filled == k) {
        fDigits[i++] = a;
        a = 0;
        p = 1;
        filled = 0;
      }
    } else if (ch == '-') {
      Sign = -1;
    }
  }
  if (i < fDigits.size()) fDigits[i] = a;
  Normalize();
}

std::string TInteger::ConvertToDecimalString(bool commas) {
  Prepare(*this);
  Normalize();
  if (Sign == 0) return "0";
  const int32_t k = DigitsPerLimb();
  const size_t t = fDigits.size() - 1;
  int64_t top = fDigits[t];
  int32_t topDigits = 0;
  // Only the top limb prints without padding: limbs 34, 12, 5 at k = 2 give 1 + 2 * 2 = 5 digits,
  // "51234".
  for (int64_t v = top; v > 0; v /= 10) ++topDigits;
  const size_t D = static_cast<size_t>(topDigits) + t * static_cast<size_t>(k);
  const size_t lead = Sign < 0 ? 1 : 0;
  std::string s(D + lead, '0');
  if (lead != 0) s[0] = '-';
  // Fill from the right: full k-digit groups for the lower limbs.
  char* out = s.data() + s.size();
  for (size_t i = 0; i < t; ++i) {
    int64_t v = fDigits[i];
    // Always k digits, so that a lower limb of 7 at k = 4 comes out as 0007.
    for (int32_t d = 0; d < k; ++d) {
      *--out = static_cast<char>('0' + v % 10);
      v /= 10;
    }
  }
  for (int64_t v = top; v > 0; v /= 10) *--out = static_cast<char>('0' + v % 10);
  if (!commas || D <= 3) return s;
  const char sep = ThousandsSeparator();
  std::string g;
  g.reserve(s.size() + (D - 1) / 3);
  if (lead != 0) g.push_back('-');
  for (size_t i = 0; i < D; ++i) {
    // Counts from the right end: with D = 5 the separator falls before i = 2, as in 51,234. The
    // test on i keeps one from leading when D is a multiple of 3.
    if (i != 0 && (D - i) % 3 == 0) g.push_back(sep);
    g.push_back(s[lead + i]);
  }
  return g;
}

bool TInteger::ConvertToInt64(int64_t& N) const {
  if (fDigits.empty() || Sign == 0) {
    N = 0;
    return true;
  }
  constexpr uint64_t kMax = 9223372036854775807ULL;
  const auto base = static_cast<uint64_t>(EffectiveBase(*this));
  uint64_t m = 0;
  for (size_t i = fDigits.size(); i-- > 0;) {
    // Horner's rule from the top limb. N is not written on failure, so the caller's value
    // survives.
    if (__builtin_mul_overflow(m, base, &m) ||
        __builtin_add_overflow(m, static_cast<uint64_t>(fDigits[i]), &m))
      return false;
  }
  if (m > kMax) return false;
  N = Sign < 0 ? -static_cast<int64_t>(m) : static_cast<int64_t>(m);
  return true;
}

namespace bigint_detail {
namespace {

// 2^bits by squaring (no pending messages run here, unlike Pow).
TInteger PowerOfTwo(int64_t bits) {
  TInteger result = TInteger::Create(1);
  TInteger square = TInteger::Create(2);
  for (int64_t e = bits; e > 0; e >>= 1) {
    if ((e & 1) != 0) result.Mult(square);
    // The last square would go unused and be the largest. For bits = 5 the result goes 1, 2, 32
    // while square goes 2, 4, 16.
    if (e > 1) square.Square();
  }
  return result;
}

}  // namespace
}  // namespace bigint_detail

bool TInteger::AssignHex(std::string_view HexStr) {
  Prepare(*this);
  // Only the leading run of hex digits is read: "12G4" gives 18, then 18 * 16 = 288 and false.
  size_t valid = 0;
  while (valid < HexStr.size() && HexValue(HexStr[valid]) >= 0) ++valid;
  Assign(ReadHexMagnitude(HexStr.substr(0, valid), Base));
  if (valid == HexStr.size()) return true;
  Mult(16);  // the offending character has been shifted in, as digit 0
  return false;
}

std::string TInteger::ConvertToHexString() const {
  if (fDigits.empty() || Sign == 0) return "0";
  TInteger magnitude = *this;
  magnitude.Base = EffectiveBase(*this);
  magnitude.Normalize();
  magnitude.AbsoluteValue();
  std::string out = Sign < 0 ? "-" : "";
  AppendHexMagnitude(magnitude, 0, out);
  return out;
}

int32_t TInteger::BitCount() const { return CountAsInt32(BitCount64(), "BitCount"); }

int64_t TInteger::BitCount64() const {
  if (fDigits.empty() || Sign <= 0) return 0;
  const int32_t base = EffectiveBase(*this);
  if (fDigits.size() > 64) {
    // Long values: the leading limbs give log2 to well within one bit, and
    // comparisons with a power of two settle it.
    const size_t top = fDigits.size();
    const size_t low = top - 4;
    long double lead = 0;
    for (size_t i = top; i-- > low;)
      lead = lead * static_cast<long double>(base) + static_cast<long double>(fDigits[i]);
    const long double lg =
        std::log2(lead) + static_cast<long double>(low) * std::log2(static_cast<long double>(base));
    // The estimate may miss by one either way. The two loops establish p = 2^k <= magnitude < 2p,
    // which makes the bit count exactly k + 1.
    auto k = static_cast<int64_t>(lg);
    TInteger magnitude = *this;
    magnitude.Base = base;
    TInteger p = PowerOfTwo(k);
    while (p.Compare(magnitude) > 0) {
      p.Divide(int64_t{2});
      --k;
    }
    for (;;) {
      TInteger twice = p;
      twice.Mult(int64_t{2});
      if (twice.Compare(magnitude) > 0) break;
      p = std::move(twice);
      ++k;
    }
    return k + 1;
  }
  const std::string hex = HexLeafDigits(fDigits.data(), fDigits.size(), static_cast<uint64_t>(base));
  // Each digit after the first is worth 4 bits: 300 is 12C, so 8 bits plus 1 for the leading 1
  // make 9. This relies on a non-empty string without leading zeros.
  int64_t bits = 4 * static_cast<int64_t>(hex.size() - 1);
  for (int v = HexValue(hex.front()); v > 0; v >>= 1) ++bits;
  return bits;
}

}  // namespace vorlane
