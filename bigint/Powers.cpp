// Factorial, powers and integer roots.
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

// r^k compared with n, exactly, for small r >= 0 (saturates above 2^64).
int CompareSmallPower(uint64_t r, int64_t k, uint64_t n) {
  u128 p = 1;
  for (int64_t i = 0; i < k; ++i) {
    p *= r;
    if (p > n) return 1;
    if (r <= 1) break;
  }
  return p < n ? -1 : (p == n ? 0 : 1);
}

// Floor of the Root-th root of n >= 1. The extended-precision estimate is
// within one of the root (with a 53-bit mantissa it still is for every
// n < 2^63), and the exact corrections settle it either way.
uint64_t SmallRoot(uint64_t n, int64_t Root) {
  if (Root >= 64) return 1;
  auto r = static_cast<uint64_t>(std::pow(static_cast<long double>(n),
                                          1.0L / static_cast<long double>(Root)));
  while (r > 1 && CompareSmallPower(r, Root, n) > 0) --r;
  while (CompareSmallPower(r + 1, Root, n) <= 0) ++r;
  return r;
}

// Factorials below this are a direct product of their factors.
constexpr int64_t kDirectFactorial = 64;

// The product of words below 2^31: gathered into parts of a few limbs by
// multiplying in place, then multiplied pairwise, equal sizes with equal
// sizes, which is what the long products are good at.
TInteger ProductOfWords(const std::vector<int64_t>& words) {
  constexpr size_t kPartLimbs = 16;
  std::vector<TInteger> parts;
  TInteger part = TInteger::Create(1);
  for (int64_t w : words) {
    part.Mult(w);
    if (part.fDigits.size() >= kPartLimbs) {
      parts.push_back(std::move(part));
      part = TInteger::Create(1);
    }
  }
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
  }
  return std::move(parts[0]);
}

// The primes up to n in increasing order, by a sieve of the odd numbers.
// The scan that collects them runs down from n and lets pending messages
// run wherever a one-by-one product n (n-1) ... 2 would have: after the
// factor i, when i - 1 has all the bits of 0x4F set.
std::vector<int64_t> PrimesForFactorial(int64_t n) {
  std::vector<bool> composite(static_cast<size_t>(n / 2 + 1), false);  // k stands for 2k+1
  for (int64_t q = 3; q * q <= n; q += 2) {
    if (composite[static_cast<size_t>(q / 2)]) continue;
    for (int64_t j = q * q; j <= n; j += 2 * q) composite[static_cast<size_t>(j / 2)] = true;
  }
  std::vector<int64_t> primes;
  for (int64_t v = n; v >= 1; --v) {
    if (v <= n - 2 && (v & 0x4F) == 0x4F) ProcessPendingMessages();
    if (v == 2 || (v > 2 && (v & 1) == 1 && !composite[static_cast<size_t>(v / 2)]))
      primes.push_back(v);
  }
  std::reverse(primes.begin(), primes.end());
  return primes;
}

// m! / ((m/2)!)^2 from the primes up to m.
TInteger Swing(int64_t m, const std::vector<int64_t>& primes) {
  std::vector<int64_t> words;
  int64_t word = 1;
  for (int64_t p : primes) {
    if (p > m) break;
    int64_t e = 0;
    for (int64_t q = m / p; q > 0; q /= p) e += q & 1;
    for (; e > 0; --e) {
      if (word > 2147483647 / p) {
        words.push_back(word);
        word = 1;
      }
      word *= p;
    }
  }
  words.push_back(word);
  return ProductOfWords(words);
}

// x^k for a value and a small exponent, through Pow (which lets pending
// messages run at each squaring).
TInteger PowerOf(const TInteger& x, int64_t k) {
  TInteger p = x;
  p.Pow(k);
  return p;
}

// Floor of the Root-th root of v > 2^63, v written in base B:
// the root of v with its low Root*s limbs dropped gives the top half of the
// root's limbs; (that root + 1) * B^s lies above the root, and Newton's
// iteration x' = ((Root-1) x + v div x^(Root-1)) div Root falls from there
// to the floor of the root, where it stops falling.
TInteger LargeRoot(const TInteger& v, int64_t Root) {
  const auto L = static_cast<int64_t>(v.fDigits.size());
  const int64_t s = L / (2 * Root);
  TInteger x;
  x.Base = v.Base;
  if (s == 0) {
    // The root is below B^2: estimate it from the leading limbs (in the
    // log domain, since B^L may exceed any floating type), then correct.
    const size_t top = v.fDigits.size();
    const size_t low = top > 4 ? top - 4 : 0;
    long double lead = 0;
    for (size_t i = top; i-- > low;)
      lead = lead * static_cast<long double>(v.Base) + static_cast<long double>(v.fDigits[i]);
    const long double lg =
        std::log(lead) + static_cast<long double>(low) * std::log(static_cast<long double>(v.Base));
    const long double est = std::exp(lg / static_cast<long double>(Root));
    x.Assign(static_cast<int64_t>(std::min(est, 1e12L)) + 2);
  } else {
    TInteger high;
    high.Base = v.Base;
    high.fDigits.assign(v.fDigits.begin() + static_cast<ptrdiff_t>(Root * s), v.fDigits.end());
    high.Sign = 1;
    high.Normalize();
    high.NRoot(Root);
    high.Add(1);
    // A root small enough for 64 bits comes back in the unit base; its limbs
    // are spliced below the value's own, so they must be in that base.
    TInteger top;
    top.Base = v.Base;
    top.Assign(high);
    x.fDigits.assign(static_cast<size_t>(s), 0);
    x.fDigits.insert(x.fDigits.end(), top.fDigits.begin(), top.fDigits.end());
    x.Sign = 1;
    x.Normalize();
  }
  // Make sure the start lies at or above the root.
  while (PowerOf(x, Root).Compare(v) <= 0) x.Mult(2);
  for (;;) {
    TInteger y = v;
    y.Divide(PowerOf(x, Root - 1));
    TInteger t = x;
    t.Mult(Root - 1);
    y.Add(t);
    y.Divide(Root);
    if (y.Compare(x) >= 0) return x;
    x = std::move(y);
  }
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
  // n! = ((n/2)!)^2 * swing(n), where the swing n! / ((n/2)!)^2 is the
  // product of the primes p <= n, each to the power sum_k (n div p^k) mod 2.
  // Unfolded, this is a chain of squarings of growing factorials, each times
  // one swing of far fewer digits: the long work is squares and unbalanced
  // products, which the transform does best, instead of the balanced tree of
  // all n factors. The primes come from one sieve; the scan that collects
  // them lets pending messages run at the same steps as a one-by-one product
  // of the factors would, and each squaring step lets them run once more.
  std::vector<int64_t> primes = PrimesForFactorial(n);
  std::vector<int64_t> steps;  // n, n/2, n/4, ... down to a small start
  for (int64_t m = n; m >= kDirectFactorial; m /= 2) steps.push_back(m);
  const int64_t start = steps.empty() ? n : steps.back() / 2;
  std::vector<int64_t> words;
  int64_t word = 1;
  for (int64_t i = 2; i <= start; ++i) {
    if (word > 2147483647 / i) {
      words.push_back(word);
      word = 1;
    }
    word *= i;
  }
  words.push_back(word);
  TInteger r = ProductOfWords(words);
  for (size_t s = steps.size(); s-- > 0;) {
    r.Square();
    r.Mult(Swing(steps[s], primes));
    ProcessPendingMessages();
  }
  Assign(r);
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
  // Left to right over the exponent's bits: every step squares the running
  // power and, for a set bit, multiplies it by the base, which for a base
  // below 2^31 is one linear pass. The squarings (and the pending-message
  // calls before each of them) are the same bit length minus one as from
  // the right, but the long products are all squares.
  int64_t small = 0;
  const bool smallBase = ConvertToInt64(small) && small <= 2147483647;
  Scratch a(*this);
  int top = 62;
  while (((exponent >> top) & 1) == 0) --top;
  for (int bit = top - 1; bit >= 0; --bit) {
    ProcessPendingMessages();
    a->Square();
    if (((exponent >> bit) & 1) != 0) {
      if (smallBase) {
        a->Mult(small);
      } else {
        a->Mult(*this);
      }
    }
  }
  Assign(*a);
  if (Sign != 0) Sign = sign;
}

void TInteger::NRoot(int64_t Root) {
  Prepare(*this);
  if (Root < 2 || Sign != 1) {
    AssignZero();
    return;
  }
  int64_t N = 0;
  if (ConvertToInt64(N)) {
    Assign(static_cast<int64_t>(SmallRoot(static_cast<uint64_t>(N), Root)));
    return;
  }
  // The value is at least 2^63. It is below 2^Root exactly when its root is
  // 1; decimal digits decide that without forming 2^Root unless the value
  // lies within one digit of it.
  const long double log2Upper = static_cast<long double>(DigitCount()) * std::log2(10.0L);
  const long double log2Lower = log2Upper - std::log2(10.0L);
  if (log2Upper <= static_cast<long double>(Root)) {
    AssignOne();
    return;
  }
  if (log2Lower < static_cast<long double>(Root) + 1) {
    TInteger two = TInteger::Create(2);
    two.Pow(Root);
    if (Compare(two) < 0) {
      AssignOne();
      return;
    }
  }
  const TInteger v = *this;
  Assign(LargeRoot(v, Root));
}

void TInteger::Sqroot() { NRoot(2); }

}  // namespace vorlane
