// Decimal and hexadecimal text, conversion to int64_t and the bit count.
#include "UBigIntsV4Internal.h"

#include "vorlane/Platform.h"

#include <algorithm>
#include <cmath>

namespace vorlane {
namespace bigint_detail {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Returns -1 for any character that is not a hex digit. AssignHex uses that to find where its
// valid prefix ends, and BitCount uses the value to size a leading digit.
int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// Hexadecimal digits of a magnitude, least significant first, peeled off
// seven at a time (2^28 fits the short division of any base).
std::string HexDigitsReversed(TDigits limbs, uint64_t base) {
  constexpr uint64_t kChunk = uint64_t{1} << 28;
  std::string out;
  auto top_is_zero = [&] {
    while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();
    return limbs.size() == 1 && limbs[0] == 0;
  };
  while (!top_is_zero()) {
    uint64_t rem = ShortDivide(limbs, kChunk, base);
    for (int i = 0; i < 7; ++i) {
      out.push_back(kHexDigits[rem & 15U]);
      rem >>= 4;
    }
  }
  while (out.size() > 1 && out.back() == '0') out.pop_back();
  if (out.empty()) out.push_back('0');
  return out;
}

}  // namespace
}  // namespace bigint_detail

using namespace bigint_detail;

// Digits are collected from the right, so limbs come out lowest first: with k = 4, "1234567" gives
// 4567, then 123. Characters other than digits and '-' are skipped, so grouped text is accepted,
// and a '-' at any position makes the number negative.
void TInteger::Assign(std::string_view I2) {
  Prepare(*this);
  const int32_t k = DigitsPerLimb();
  // Sized from the whole text, skipped characters included. It can therefore leave zero limbs at
  // the top, which are left for Normalize.
  fDigits.assign(I2.size() / static_cast<size_t>(k) + 1, 0);
  Sign = 1;
  int64_t a = 0, p = 1;
  int32_t filled = 0;
  size_t i = 0;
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

// Normalizes the object itself before reading it, which is why the method is not const.
std::string TInteger::ConvertToDecimalString(bool commas) {
  Prepare(*this);
  Normalize();
  if (Sign == 0) return "0";
  const int32_t k = DigitsPerLimb();
  const size_t t = fDigits.size() - 1;
  int64_t top = fDigits[t];
  int32_t topDigits = 0;
  for (int64_t v = top; v > 0; v /= 10) ++topDigits;
  // Only the top limb has a variable width. Limbs 4567 and 123 with k = 4 give 3 + 1 * 4 = 7
  // digits.
  const size_t D = static_cast<size_t>(topDigits) + t * static_cast<size_t>(k);
  const size_t lead = Sign < 0 ? 1 : 0;
  std::string s(D + lead, '0');
  if (lead != 0) s[0] = '-';
  // Fill from the right: full k-digit groups for the lower limbs.
  char* out = s.data() + s.size();
  for (size_t i = 0; i < t; ++i) {
    int64_t v = fDigits[i];
    // Runs k times even once v reaches 0, because a lower limb must keep its leading zeros: 5 is
    // written as 0005 when k = 4.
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
    // Groups are counted from the right end: with D = 7 a separator goes in before i = 1 and i =
    // 4, as in 1,234,567.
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
    const auto limb = static_cast<uint64_t>(fDigits[i]);
    // Tests m * base + limb <= kMax in rearranged form, so the check itself cannot overflow. On
    // failure N keeps its old value.
    if (m > (kMax - limb) / base) return false;
    m = m * base + limb;
  }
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
    // The last squaring is skipped because its result, the largest of all, would never be used.
    // For bits = 5 the result goes 2, then 32.
    if (e > 1) square.Square();
  }
  return result;
}

// The value of a run of hexadecimal digits. Short runs go seven digits
// (28 bits, the in-place multiplier range) per step; long ones split in
// halves, hi * 16^len(lo) + lo, so a long text costs a few long products
// rather than a pass over the whole value per seven digits.
TInteger HexRunValue(std::string_view hex) {
  constexpr size_t kShortRun = 448;
  if (hex.size() > kShortRun) {
    const size_t mid = hex.size() / 2;
    TInteger hi = HexRunValue(hex.substr(0, mid));
    hi.Mult(PowerOfTwo(4 * static_cast<int64_t>(hex.size() - mid)));
    hi.Add(HexRunValue(hex.substr(mid)));
    return hi;
  }
  TInteger v = TInteger::Create(0);
  for (size_t pos = 0; pos < hex.size();) {
    const size_t len = std::min<size_t>(7, hex.size() - pos);
    int64_t chunk = 0;
    for (size_t i = 0; i < len; ++i) chunk = chunk * 16 + HexValue(hex[pos + i]);
    v.Mult(int64_t{1} << (4 * len));
    v.Add(chunk);
    pos += len;
  }
  return v;
}

}  // namespace
}  // namespace bigint_detail

bool TInteger::AssignHex(std::string_view HexStr) {
  Prepare(*this);
  size_t valid = 0;
  while (valid < HexStr.size() && HexValue(HexStr[valid]) >= 0) ++valid;
  Assign(HexRunValue(HexStr.substr(0, valid)));
  if (valid == HexStr.size()) return true;
  Mult(16);  // the offending character has been shifted in, as digit 0
  return false;
}

namespace bigint_detail {
namespace {

// Appends the hexadecimal digits of v >= 0, exactly `width` of them with
// leading zeros (width > 0), or without leading zeros (width 0). Long values
// split at a power of 16 near the middle, so that a long value costs a few
// long divisions rather than a pass over the whole value per seven digits.
void AppendHex(const TInteger& v, size_t width, std::string& out) {
  constexpr size_t kShortLimbs = 64;
  if (v.fDigits.size() <= kShortLimbs) {
    std::string digits = HexDigitsReversed(v.fDigits, static_cast<uint64_t>(v.Base));
    if (width > 0) {
      if (digits == "0") digits.clear();
      digits.resize(width, '0');
    }
    out.append(digits.rbegin(), digits.rend());
    return;
  }
  const auto half = static_cast<size_t>(v.BitCount() / 8);  // half the hex digits
  TInteger hi = v, lo;
  hi.DivideRem(PowerOfTwo(4 * static_cast<int64_t>(half)), lo);
  AppendHex(hi, width > half ? width - half : 0, out);
  AppendHex(lo, half, out);
}

}  // namespace
}  // namespace bigint_detail

std::string TInteger::ConvertToHexString() const {
  if (fDigits.empty() || Sign == 0) return "0";
  TInteger magnitude = *this;
  magnitude.Base = EffectiveBase(*this);
  magnitude.Normalize();
  magnitude.AbsoluteValue();
  std::string out = Sign < 0 ? "-" : "";
  AppendHex(magnitude, 0, out);
  return out;
}

int32_t TInteger::BitCount() const {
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
    return static_cast<int32_t>(k + 1);
  }
  const std::string hex = HexDigitsReversed(fDigits, static_cast<uint64_t>(base));
  int32_t bits = 4 * static_cast<int32_t>(hex.size() - 1);
  for (int v = HexValue(hex.back()); v > 0; v >>= 1) ++bits;
  return bits;
}

}  // namespace vorlane
