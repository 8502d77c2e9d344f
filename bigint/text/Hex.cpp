// Hexadecimal text of decimal-limb magnitudes. Values go through binary words
// and the binary kernel's conversions both ways (its splits are products, so
// the cost grows about as its products do); very long values are split at
// 16^(2^j), which the unit's own product turns into two halves.
#include "text/Hex.h"

#include "binary/BinaryKernel.h"
#include "limbs/Coefficients.h"
#include "tuning/Thresholds.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace vorlane::bigint_detail {

// The writer's and reader's crossovers are in tuning/ (hexWrite..., hexRead...):
// a split costs two long products (by 625^h and by 16^h), and the binary
// kernel's conversion of whole values, on word products, beats it up to
// millions of digits.

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The two digits of every byte, high one first.
struct HexPairs {
  char pair[256][2] = {};
  constexpr HexPairs() {
    for (int b = 0; b < 256; ++b) {
      pair[b][0] = kHexDigits[b >> 4];
      pair[b][1] = kHexDigits[b & 15];
    }
  }
};
constexpr HexPairs kHexPairs;

constexpr int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// The digit values by character, for the reader's inner loop: on random
// text the three range tests above mispredict on almost every digit.
struct HexTable {
  std::array<uint8_t, 256> value{};
  constexpr HexTable() {
    for (int c = 0; c < 256; ++c) {
      const int v = HexValue(static_cast<char>(c));
      value[static_cast<size_t>(c)] = static_cast<uint8_t>(v < 0 ? 0 : v);
    }
  }
};
constexpr HexTable kHexTable;

inline uint64_t DigitValue(char ch) { return kHexTable.value[static_cast<unsigned char>(ch)]; }

// ---- Powers of 16 and of 625 ----

// 16^(2^j) and 625^(2^j) for j = 0, 1, ... in each base 10^1 .. 10^6. Each
// thread keeps its own, so no lock is needed. Only powers up to
// kHexPowerCacheLimbs (2^18) limbs are kept; each power is the square of the
// one before, so a list holds at most twice that, 4 MB, and a thread at most
// 8 MB per base for the two lists.
struct PowerCache {
  std::array<std::vector<TInteger>, 7> sixteen;
  std::array<std::vector<TInteger>, 7> sixHundredTwentyFive;
};

PowerCache& Cache() {
  thread_local PowerCache cache;
  return cache;
}

std::vector<TInteger>& CachedPowers(uint64_t radix, int32_t base) {
  auto& byDigits = radix == 16 ? Cache().sixteen : Cache().sixHundredTwentyFive;
  return byDigits[static_cast<size_t>(DigitsOfBase(static_cast<uint64_t>(base)))];
}

TInteger Small(uint64_t value, int32_t base) {
  TInteger v;
  v.Base = base;
  v.Sign = 1;
  for (; value > 0; value /= static_cast<uint64_t>(base))
    v.fDigits.push_back(static_cast<int64_t>(value % static_cast<uint64_t>(base)));
  return v;
}

// The powers radix^(2^j), j = 0 .. top, that one conversion needs: the cached
// ones by reference, the longer ones built here once and dropped with the
// table.
class PowerTable {
 public:
  PowerTable(uint64_t radix, int32_t base, int top) {
    auto& cached = CachedPowers(radix, base);
    if (cached.empty()) cached.push_back(Small(radix, base));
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

// The limbs in base `base` of the hexadecimal digits `hex`: the text goes
// into binary words, sixteen digits a word, and the binary kernel writes the
// words as limbs (short divisions for short values, halves joined by decimal
// products for long ones).
TDigits FromHexDigits(std::string_view hex, uint64_t base) {
  std::vector<uint64_t> w((hex.size() + 15) / 16, 0);
  size_t end = hex.size();
  for (size_t k = 0; k < w.size(); ++k) {
    const size_t begin = end >= 16 ? end - 16 : 0;
    uint64_t word = 0;
    for (size_t i = begin; i < end; ++i) word = (word << 4) | DigitValue(hex[i]);
    w[k] = word;
    end = begin;
  }
  TDigits limbs;
  WordsToLimbs(w.data(), w.size(), static_cast<int64_t>(base), limbs);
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

struct WritePowers {
  PowerTable sixteen;
  PowerTable fives;  // 625^(2^j), empty when the split divides
};

// q := floor(v / 16^h) and r := v - q * 16^h for h = 2^j. Since 16^h * 625^h
// = 10^(4h), the quotient is v * 625^h with its lowest 4h decimal digits cut
// off, which in decimal limbs is a limb shift and a short division by 10^t
// (t < digits per limb): one long product instead of a long division.
void SplitByProduct(const TInteger& v, int j, const WritePowers& powers, TInteger& q, TInteger& r) {
  q = v;
  q.Mult(powers.fives[j]);
  const auto k = static_cast<size_t>(DigitsOfBase(static_cast<uint64_t>(v.Base)));
  const size_t cut = size_t{4} << j;
  const size_t limbs = cut / k;
  if (limbs >= q.fDigits.size()) {
    q.fDigits.assign(1, 0);
  } else {
    q.fDigits.erase(q.fDigits.begin(), q.fDigits.begin() + static_cast<std::ptrdiff_t>(limbs));
  }
  if (const size_t t = cut % k; t > 0) {
    uint64_t tenPower = 1;
    for (size_t i = 0; i < t; ++i) tenPower *= 10;
    ShortDivide(q.fDigits, tenPower, static_cast<uint64_t>(v.Base));
  }
  q.Sign = 1;
  q.Normalize();
  TInteger back = q;
  back.Mult(powers.sixteen[j]);
  r = v;
  r.Subtract(back);
}

// An upper bound on the hexadecimal digits of v from its limb count
// (log2(10) < 3.3220).
size_t HexDigitsBound(const TInteger& v) {
  const double bits = static_cast<double>(v.fDigits.size()) *
                      DigitsOfBase(static_cast<uint64_t>(v.Base)) * 3.3220;
  return static_cast<size_t>(bits / 4) + 1;
}

// Writes v < 16^(2^(j+1)): the quotient by 16^(2^j) gives the upper digits
// and the remainder exactly 2^j lower ones.
void WriteHex(const TInteger& v, int j, size_t width, const WritePowers& powers, std::string& out) {
  if (v.Sign == 0 && width > 0) {
    out.append(width, '0');
    return;
  }
  if (j < 0 || (size_t{2} << j) <= Tuning().hexWriteLeafHexDigits) {
    AppendLeaf(v, width, out);
    return;
  }
  const size_t low = size_t{1} << j;
  if (MagnitudeCompare(v, powers.sixteen[j]) < 0) {  // no upper digits
    if (width > low) out.append(width - low, '0');
    WriteHex(v, j - 1, width == 0 ? 0 : std::min(width, low), powers, out);
    return;
  }
  // Just above 16^(2^j), a split there would peel off a short top with a
  // product as long as the whole; at 2^(j-1) the halves are near equal, and
  // the quotient is still below 16^(2^j).
  const int at = j >= 1 && HexDigitsBound(v) <= low + low / 2 ? j - 1 : j;
  const size_t cut = size_t{1} << at;
  TInteger q, r;
  if (Tuning().hexSplitByDivision) {
    q = v;
    q.DivideRem(powers.sixteen[at], r);
  } else {
    SplitByProduct(v, at, powers, q, r);
  }
  WriteHex(q, j - 1, width > cut ? width - cut : 0, powers, out);
  WriteHex(r, at - 1, cut, powers, out);
}

TInteger ReadHex(std::string_view hex, int32_t base, const PowerTable& powers) {
  if (hex.size() <= Tuning().hexReadLeafHexDigits) {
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
  TWords w;
  LimbsToWords(limbs, n, static_cast<int64_t>(base), w);
  if (w.empty()) return "0";
  uint64_t top = w.back();
  int topDigits = 1;
  while (topDigits < 16 && (top >> (4 * topDigits)) != 0) ++topDigits;
  std::string s(static_cast<size_t>(topDigits) + 16 * (w.size() - 1), '0');
  char* p = s.data() + s.size();
  // Whole words a byte (two digits) at a time.
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    uint64_t word = w[i];
    p -= 16;
    for (int b = 7; b >= 0; --b, word >>= 8) std::memcpy(p + 2 * b, kHexPairs.pair[word & 255U], 2);
  }
  for (int d = 0; d < topDigits; ++d, top >>= 4) *--p = kHexDigits[top & 15U];
  return s;
}

void AppendHexMagnitude(const TInteger& v, size_t width, std::string& out) {
  const size_t digits = HexDigitsBound(v);
  if (digits <= Tuning().hexWriteSplitFromHexDigits) {
    AppendLeaf(v, width, out);
    return;
  }
  int top = 0;
  while ((size_t{2} << top) < digits) ++top;
  const WritePowers powers{PowerTable(16, v.Base, top),
                           PowerTable(625, v.Base, Tuning().hexSplitByDivision ? -1 : top)};
  WriteHex(v, top, width, powers, out);
}

TInteger ReadHexMagnitude(std::string_view hex, int32_t base) {
  int top = 0;
  while ((size_t{2} << top) < hex.size()) ++top;
  return ReadHex(hex, base, PowerTable(16, base, hex.size() <= Tuning().hexReadLeafHexDigits ? -1 : top));
}

size_t CachedHexPowers(int32_t base) {
  return CachedPowers(16, base).size() + CachedPowers(625, base).size();
}

}  // namespace vorlane::bigint_detail
