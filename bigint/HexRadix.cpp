// Hexadecimal text of decimal-limb magnitudes. Short values go through a
// binary accumulator in one pass; long ones are split at 16^(2^j), which the
// unit's own division and product turn into two halves, so the cost follows
// those engines instead of growing with the square of the size.
#include "HexRadix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace vorlane::bigint_detail {

// Both thresholds were measured on the release build, one core, by sweeping
// them over values of 10^3 to 10^6 decimal digits (BM_HexOutLeaf and
// BM_HexInLeaf of bench_bigint_hex), against the Karatsuba product and the
// schoolbook long division.
//
// Writing: the leaf is a binary Horner pass, quadratic but with a small
// constant (10^5 digits 12.6 ms, 10^6 digits 1.94 s). Every split costs a long
// division by a power of 16, and with the long division quadratic too the
// split never paid: at 10^5 digits the best split took 19.6 ms, at 10^6
// digits 3.8 s. So the leaf covers everything measured (10^6 decimal digits
// are about 830,000 hex digits) and splitting starts just above. A
// sub-quadratic division moves this point far down (the reader below, which
// splits with the product, gains from 256 digits on); re-measure then.
size_t HexWriteLeafDigits = size_t{1} << 20;
// Reading: the leaf makes one pass over the limbs per 8 digits, the split
// one Karatsuba product. 128 and 256 digits were best and level at 10^4 to
// 10^6 digits (10^4: 271/268 us, 10^5: 11.8/11.7 ms, 10^6: 205/209 ms);
// 512 was 3-25% slower, 64 slower at 10^4 and 10^5.
size_t HexReadLeafDigits = 256;

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

int DigitsOfBase(uint64_t base) {
  int k = 0;
  for (uint64_t b = base; b > 1; b /= 10) ++k;
  return k;
}

// ---- Powers of 16 ----

// 16^(2^j) for j = 0, 1, ... in each base 10^1 .. 10^6. Each thread keeps its
// own, so no lock is needed; only powers up to kHexPowerCacheLimbs limbs are
// kept, which bounds a thread's cache to a few megabytes per base.
struct PowerCache {
  std::array<std::vector<TInteger>, 7> byDigits;
};

PowerCache& Cache() {
  thread_local PowerCache cache;
  return cache;
}

TInteger Sixteen(int32_t base) {
  TInteger v;
  v.Base = base;
  v.Sign = 1;
  if (base > 16) {
    v.fDigits = {16};
  } else {
    v.fDigits = {6, 1};  // base 10
  }
  return v;
}

// The powers one conversion needs, 16^(2^j) for j = 0 .. top: the cached ones
// by reference, the longer ones built here once and dropped with the table.
class PowerTable {
 public:
  PowerTable(int32_t base, int top) {
    auto& cached = Cache().byDigits[static_cast<size_t>(DigitsOfBase(static_cast<uint64_t>(base)))];
    if (cached.empty()) cached.push_back(Sixteen(base));
    while (static_cast<int>(cached.size()) <= top &&
           cached.back().fDigits.size() * 2 <= kHexPowerCacheLimbs) {
      TInteger next = cached.back();
      next.Square();
      cached.push_back(std::move(next));
    }
    for (int j = 0; j <= top; ++j) {
      if (j < static_cast<int>(cached.size())) {
        powers_.push_back(&cached[static_cast<size_t>(j)]);
      } else {
        auto next = std::make_unique<TInteger>(*powers_.back());
        next->Square();
        powers_.push_back(next.get());
        owned_.push_back(std::move(next));
      }
    }
  }
  const TInteger& operator[](int j) const { return *powers_[static_cast<size_t>(j)]; }

 private:
  std::vector<const TInteger*> powers_;
  std::vector<std::unique_ptr<TInteger>> owned_;
};

// ---- Leaves ----

// limbs[0 .. n) in binary 64-bit words, least significant first, by Horner's
// rule with several limbs per step (base^g <= 10^18, so a word times it plus
// the carry fits 128 bits).
std::vector<uint64_t> ToBinaryWords(const int64_t* limbs, size_t n, uint64_t base) {
  const int g = 18 / DigitsOfBase(base);
  uint64_t mult = 1;
  for (int i = 0; i < g; ++i) mult *= base;
  std::vector<uint64_t> w;
  w.reserve(n * static_cast<size_t>(DigitsOfBase(base)) * 10 / 192 + 2);
  size_t i = n;
  auto chunk = [&](size_t count) {
    uint64_t c = 0;
    for (size_t t = 0; t < count; ++t) c = c * base + static_cast<uint64_t>(limbs[--i]);
    return c;
  };
  const size_t first = n % static_cast<size_t>(g) == 0 ? static_cast<size_t>(g) : n % static_cast<size_t>(g);
  w.push_back(chunk(std::min(first, n)));
  while (i > 0) {
    u128 carry = chunk(static_cast<size_t>(g));
    for (auto& word : w) {
      const u128 t = static_cast<u128>(word) * mult + carry;
      word = static_cast<uint64_t>(t);
      carry = t >> 64;
    }
    if (carry != 0) w.push_back(static_cast<uint64_t>(carry));
  }
  while (w.size() > 1 && w.back() == 0) w.pop_back();
  return w;
}

// The limbs in base `base` of the hexadecimal digits `hex`, 8 digits (a
// multiplier of at most 2^32, so a limb times it plus the carry stays below
// 2^53) per pass.
TDigits FromHexDigits(std::string_view hex, uint64_t base) {
  const Divider div(base);
  TDigits limbs;
  limbs.reserve(hex.size() * 5 / (4 * static_cast<size_t>(DigitsOfBase(base))) + 2);
  size_t pos = 0;
  const size_t first = hex.size() % 8 == 0 ? 8 : hex.size() % 8;
  while (pos < hex.size()) {
    const size_t len = pos == 0 ? std::min(first, hex.size()) : 8;
    uint64_t carry = 0;
    for (size_t i = 0; i < len; ++i) carry = carry * 16 + static_cast<uint64_t>(HexValue(hex[pos + i]));
    pos += len;
    const uint64_t m = uint64_t{1} << (4 * len);
    for (auto& limb : limbs) {
      const uint64_t t = static_cast<uint64_t>(limb) * m + carry;
      carry = div.Div(t);
      limb = static_cast<int64_t>(t - carry * base);
    }
    while (carry != 0) {
      const uint64_t q = div.Div(carry);
      limbs.push_back(static_cast<int64_t>(carry - q * base));
      carry = q;
    }
  }
  if (limbs.empty()) limbs.push_back(0);
  return limbs;
}

void AppendLeaf(const TInteger& v, size_t width, std::string& out) {
  const std::string digits = HexLeafDigits(v.fDigits.data(), v.fDigits.size(), static_cast<uint64_t>(v.Base));
  if (width > 0) {
    const bool zero = digits == "0";
    const size_t len = zero ? 0 : digits.size();
    if (width > len) out.append(width - len, '0');
    if (!zero) out += digits;
  } else {
    out += digits;
  }
}

// ---- Divide and conquer ----

// Writes v < 16^(2^(j+1)): the quotient by 16^(2^j) gives the upper digits
// and the remainder exactly 2^j lower ones.
void WriteHex(const TInteger& v, int j, size_t width, const PowerTable& powers, std::string& out) {
  if (v.Sign == 0 && width > 0) {
    out.append(width, '0');
    return;
  }
  if (j < 0 || (size_t{2} << j) <= HexWriteLeafDigits) {
    AppendLeaf(v, width, out);
    return;
  }
  const size_t low = size_t{1} << j;
  const TInteger& p = powers[j];
  if (MagnitudeCompare(v, p) < 0) {  // no upper digits
    if (width > low) out.append(width - low, '0');
    WriteHex(v, j - 1, width == 0 ? 0 : std::min(width, low), powers, out);
    return;
  }
  TInteger q = v, r;
  q.DivideRem(p, r);
  WriteHex(q, j - 1, width > low ? width - low : 0, powers, out);
  WriteHex(r, j - 1, low, powers, out);
}

TInteger ReadHex(std::string_view hex, int32_t base, const PowerTable& powers) {
  if (hex.size() <= HexReadLeafDigits) {
    TInteger v;
    v.Base = base;
    v.fDigits = FromHexDigits(hex, static_cast<uint64_t>(base));
    v.Sign = 1;
    v.Normalize();
    return v;
  }
  // The low part takes the largest power-of-two length below the whole, so
  // that every split of every text uses a power from the same table.
  int j = 0;
  while ((size_t{2} << j) < hex.size()) ++j;
  const size_t low = size_t{1} << j;
  TInteger v = ReadHex(hex.substr(0, hex.size() - low), base, powers);
  if (v.Sign != 0) v.Mult(powers[j]);
  v.Add(ReadHex(hex.substr(hex.size() - low), base, powers));
  return v;
}

}  // namespace

std::string HexLeafDigits(const int64_t* limbs, size_t n, uint64_t base) {
  while (n > 1 && limbs[n - 1] == 0) --n;
  if (n == 0) return "0";
  const std::vector<uint64_t> w = ToBinaryWords(limbs, n, base);
  uint64_t top = w.back();
  int topDigits = 1;
  while (topDigits < 16 && (top >> (4 * topDigits)) != 0) ++topDigits;
  std::string s(static_cast<size_t>(topDigits) + 16 * (w.size() - 1), '0');
  char* p = s.data() + s.size();
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    uint64_t word = w[i];
    for (int d = 0; d < 16; ++d, word >>= 4) *--p = kHexDigits[word & 15U];
  }
  for (int d = 0; d < topDigits; ++d, top >>= 4) *--p = kHexDigits[top & 15U];
  return s;
}

void AppendHexMagnitude(const TInteger& v, size_t width, std::string& out) {
  // log2(10) < 3.3220, so this bounds the number of hexadecimal digits.
  const double bits = static_cast<double>(v.fDigits.size()) *
                      DigitsOfBase(static_cast<uint64_t>(v.Base)) * 3.3220;
  const auto digits = static_cast<size_t>(bits / 4) + 1;
  if (digits <= HexWriteLeafDigits) {
    AppendLeaf(v, width, out);
    return;
  }
  int top = 0;
  while ((size_t{2} << top) < digits) ++top;
  const PowerTable powers(v.Base, top);
  WriteHex(v, top, width, powers, out);
}

TInteger ReadHexMagnitude(std::string_view hex, int32_t base) {
  int top = 0;
  while ((size_t{2} << top) < hex.size()) ++top;
  if (hex.size() <= HexReadLeafDigits) return ReadHex(hex, base, PowerTable(base, -1));
  return ReadHex(hex, base, PowerTable(base, top));
}

size_t CachedHexPowers(int32_t base) {
  return Cache().byDigits[static_cast<size_t>(DigitsOfBase(static_cast<uint64_t>(base)))].size();
}

}  // namespace vorlane::bigint_detail
