// Factorial, powers and roots.
#include "UBigIntsV4Internal.h"
#include "numtheory/WordSized.h"
#include "roots/Roots.h"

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
  // Values up to 2^63 - 1 take a floating-point root corrected exactly;
  // square roots up to 126 bits, one on words.
  if (u128 x = 0; words::Magnitude128(*this, x)) {
    if (x < (u128{1} << 63)) {
      Assign(static_cast<int64_t>(roots::SmallRoot(static_cast<uint64_t>(x), Root)));
      return;
    }
    if (Root == 2 && (x >> 126) == 0) {
      roots::WordSquareRoot(x, fDigits.size(), Base, *this);
      return;
    }
  }
  // The value is at least 2^63, so its square root is above 1.
  if (Root == 2) {
    roots::LargeSquareRoot(*this, *this);
    return;
  }
  // It is below 2^Root exactly when its root is
  // 1; decimal digits decide that without forming 2^Root unless the value
  // lies within one digit of it.
  const long double log2Upper = static_cast<long double>(DigitCount64()) * std::log2(10.0L);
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
  Assign(roots::LargeRoot(v, Root));
}

void TInteger::Sqroot() { NRoot(2); }

}  // namespace vorlane
