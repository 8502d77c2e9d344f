// Modular powers, gcd, modular inverse, primality and random values.
#include "UBigIntsV4Internal.h"

#include "vorlane/Platform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace vorlane {
namespace bigint_detail {
namespace {

bool IsOneValue(const TInteger& v) {
  return v.Sign == 1 && v.fDigits.size() == 1 && v.fDigits[0] == 1;
}

// |v| mod d for a small d, without changing v.
uint64_t SmallRemainder(const TInteger& v, uint64_t d) {
  const Divider div(d);
  const auto base = static_cast<uint64_t>(EffectiveBase(v));
  uint64_t rem = 0;
  for (size_t i = v.fDigits.size(); i-- > 0;) {
    const uint64_t cur = rem * base + static_cast<uint64_t>(v.fDigits[i]);
    rem = cur - div.Div(cur) * d;
  }
  return rem;
}

// Trial divisors 11, 13, 17, 19, 23, 25, ...: every 6j - 1 and 6j + 1.
template <typename Visit>
bool TrialDivisors(uint64_t limit, bool inclusive, Visit visit) {
  uint64_t d = 11, step = 2;
  while (inclusive ? d <= limit : d < limit) {
    if (!visit(d)) return false;
    d += step;
    step = 6 - step;
  }
  return true;
}

// One Miller-Rabin round with base a for n - 1 = 2^s * d.
bool MillerRabinRound(const TInteger& n, const TInteger& nMinus1, const TInteger& d, int64_t s,
                      int64_t a, const ModReducer& reducer) {
  Scratch x(a);
  x->ModPow(d, n);
  for (int64_t i = 0; i < s; ++i) {
    Scratch y(*x);
    y->Square();
    reducer.Reduce(*y);
    if (IsOneValue(*y) && !IsOneValue(*x) && x->Compare(nMinus1) != 0) return false;
    x->Assign(*y);
  }
  return IsOneValue(*x);
}

// Random decimal digits below `limit` appended to `text`.
void AppendRandomDigits(std::string& text, int64_t count, int32_t limit) {
  for (int64_t i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + GeneralRandom(limit)));
}

// a := A*a + B*b and b := C*a + D*b over the limbs (cofactors below 2^31,
// so every limb product stays far inside 64 bits); both results are known
// not to be negative.
void ApplyCofactors(TDigits& a, TDigits& b, int64_t A, int64_t Bc, int64_t C, int64_t D,
                    int64_t base) {
  const size_t n = std::max(a.size(), b.size());
  a.resize(n, 0);
  b.resize(n, 0);
  const Divider div(static_cast<uint64_t>(base));
  auto floorDiv = [&](int64_t v) {
    return v >= 0 ? static_cast<int64_t>(div.Div(static_cast<uint64_t>(v)))
                  : -static_cast<int64_t>(div.Div(static_cast<uint64_t>(-(v + 1)))) - 1;
  };
  int64_t ca = 0, cb = 0;
  for (size_t i = 0; i < n; ++i) {
    const int64_t x = a[i], y = b[i];
    const int64_t ta = A * x + Bc * y + ca;
    const int64_t tb = C * x + D * y + cb;
    ca = floorDiv(ta);
    cb = floorDiv(tb);
    a[i] = ta - ca * base;
    b[i] = tb - cb * base;
  }
  while (a.size() > 1 && a.back() == 0) a.pop_back();
  while (b.size() > 1 && b.back() == 0) b.pop_back();
}

uint64_t GcdWords(uint64_t a, uint64_t b) {
  while (b != 0) {
    const uint64_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// gcd of two positive magnitudes by Lehmer's method: Euclid's steps are
// run on the leading limbs of both values at once, as long as the quotients
// are certain to be those of the full values, and then applied to the full
// values as one linear combination; a plain division step is taken when
// the leading limbs decide nothing.
void LehmerGcd(TInteger& a, TInteger& b) {
  const int64_t base = a.Base;
  // Leading limbs that fit below 10^18, so the sums below stay in range.
  size_t lead = 1;
  for (int64_t p = base; p <= 1000000000000000000 / base; p *= base) ++lead;
  for (;;) {
    if (MagnitudeCompare(a, b) < 0) std::swap(a, b);
    if (b.IsZero()) return;
    int64_t small = 0;
    if (b.ConvertToInt64(small)) {
      int64_t rem = 0;
      TInteger r = a;
      if (small < base) {
        DivideRemInt64(r, small, rem);
      } else {
        r.Modulo(b);
        r.ConvertToInt64(rem);
      }
      const auto g = GcdWords(static_cast<uint64_t>(small), static_cast<uint64_t>(rem));
      a.Assign(static_cast<int64_t>(g));
      return;
    }
    const size_t n = a.fDigits.size();
    int64_t A = 1, Bc = 0, C = 0, D = 1;
    if (b.fDigits.size() == n) {
      const size_t low = n > lead ? n - lead : 0;
      int64_t x = 0, y = 0;
      for (size_t i = n; i-- > low;) {
        x = x * base + a.fDigits[i];
        y = y * base + b.fDigits[i];
      }
      constexpr int64_t kLimit = int64_t{1} << 31;
      while (y + C != 0 && y + D != 0) {
        const int64_t q = (x + A) / (y + C);
        if (q != (x + Bc) / (y + D)) break;
        const int64_t nc = A - q * C, nd = Bc - q * D;
        if (nc >= kLimit || nc <= -kLimit || nd >= kLimit || nd <= -kLimit) break;
        A = C;
        C = nc;
        Bc = D;
        D = nd;
        const int64_t t = x - q * y;
        x = y;
        y = t;
      }
    }
    if (Bc == 0) {
      a.Modulo(b);  // the leading limbs decided nothing: one full step
    } else {
      ApplyCofactors(a.fDigits, b.fDigits, A, Bc, C, D, base);
      a.Sign = a.fDigits.size() == 1 && a.fDigits[0] == 0 ? 0 : 1;
      b.Sign = b.fDigits.size() == 1 && b.fDigits[0] == 0 ? 0 : 1;
    }
  }
}

}  // namespace
}  // namespace bigint_detail

using namespace bigint_detail;

void TInteger::ModPow(const TInteger& I2, const TInteger& m) {
  Prepare(*this);
  Scratch e(I2);
  Scratch mod(m);
  if (e->IsZero()) {
    AssignOne();
    return;
  }
  if (e->IsNegative() || mod->IsZero()) return;
  Scratch acc(1);
  // The divisor is prepared once for the two reductions of every bit.
  const ModReducer reducer(*mod);
  const bool sameBase = Base == mod->Base && acc->Base == mod->Base;
  auto reduce = [&](TInteger& v) {
    if (sameBase)
      reducer.Reduce(v);
    else
      v.Modulo(*mod);
  };
  if (IsOneValue(*e)) {
    reduce(*this);
    acc->Assign(*this);
  } else {
    do {
      if (e->IsOdd()) {
        acc->Mult(*this);
        reduce(*acc);
      }
      DivideBy2(*e);
      Square();
      reduce(*this);
    } while (!IsOneValue(*e));
    acc->Mult(*this);
    reduce(*acc);
  }
  Assign(*acc);
}

void TInteger::Gcd(const TInteger& I2) {
  Prepare(*this);
  Scratch g0(I2);
  Scratch g1(*this);
  if (MagnitudeCompare(*g1, *g0) > 0) std::swap(*g0, *g1);
  if (g1->IsZero() || g0->IsZero()) {
    AssignZero();
    return;
  }
  // Euclid's remainder sequence, with runs of its steps done on the leading
  // limbs (same result, far fewer passes over long values).
  g0->AbsoluteValue();
  g1->AbsoluteValue();
  LehmerGcd(*g0, *g1);
  Assign(*g0);
  AbsoluteValue();
}

void TInteger::Gcd(int64_t I2) {
  Scratch t(I2);
  Gcd(*t);
}

void TInteger::InvMod(const TInteger& I2) {
  Prepare(*this);
  Scratch modulus(I2);
  if (IsZero() || modulus->IsZero()) {
    AssignZero();
    return;
  }
  const int32_t s = Sign;
  modulus->AbsoluteValue();
  Scratch M(*modulus);
  Scratch a(*this);
  a->AbsoluteValue();
  a->Modulo(*M);
  Scratch q, r(1), x1(1), x2(0), t(0), qx(0);
  do {
    q->Assign(*M);
    q->DivideRem(*a, *r);
    if (!r->IsZero()) {
      M->Assign(*a);
      a->Assign(*r);
    }
    t->Assign(*x1);
    qx->Assign(*q);
    qx->Mult(*x1);
    x1->Assign(*x2);
    x1->Subtract(*qx);
    x2->Assign(*t);
  } while (!r->IsZero());
  if (!IsOneValue(*a)) {
    AssignZero();
    return;
  }
  if (s < 0) t->ChangeSign();
  if (t->IsNegative() && s > 0) t->Add(*modulus);
  if (t->IsPositive() && s < 0) t->Subtract(*modulus);
  Assign(*t);
}

bool TInteger::IsProbablyPrime() const {
  if (fDigits.empty() || Sign <= 0) return false;  // zero and negative values are not prime
  const int64_t last = fDigits[0] % 10;
  int64_t small = 0;
  const bool fits = ConvertToInt64(small);
  if (fits && small < 10) return last == 2 || last == 3 || last == 5 || last == 7;
  if (last != 1 && last != 3 && last != 7 && last != 9) return false;
  if (SmallRemainder(*this, 3) == 0 || SmallRemainder(*this, 7) == 0) return false;
  if (fits && small <= 120) return true;
  if (fits && small < 1000000) {
    const auto N = static_cast<uint64_t>(small);
    auto r = static_cast<uint64_t>(std::sqrt(static_cast<double>(N)));
    while (r * r > N) --r;
    while ((r + 1) * (r + 1) <= N) ++r;
    return TrialDivisors(r, true, [&](uint64_t d) { return N % d != 0; });
  }
  const int32_t base = EffectiveBase(*this);
  const uint64_t bound = base <= 10 ? 32 : (base <= 100 ? 100 : 200);
  if (!TrialDivisors(bound, false, [&](uint64_t d) { return SmallRemainder(*this, d) != 0; }))
    return false;
  Scratch n(*this);
  Scratch nMinus1(*this);
  nMinus1->Subtract(1);
  Scratch d(*nMinus1);
  int64_t s = 0;
  while (!d->IsOdd()) {
    DivideBy2(*d);
    ++s;
  }
  const ModReducer reducer(*n);
  for (int round = 0; round < 10; ++round) {
    int32_t a = 0;
    do {
      a = GeneralRandom(999999);
    } while (a < 2);
    if (!MillerRabinRound(*n, *nMinus1, *d, s, a, reducer)) return false;
  }
  return true;
}

void TInteger::Getnextprime() {
  Prepare(*this);
  if (Compare(2) <= 0) {
    Assign(3);
    return;
  }
  if (!IsOdd()) Subtract(1);
  do {
    Add(2);
  } while (!IsProbablyPrime());
}

bool TInteger::AssignRandomPrime(int32_t BitLength, std::string_view seed,
                                 bool mustMatchBitLength) {
  Prepare(*this);
  AssignZero();
  GeneralRandomize();
  const std::string_view seedText = seed.substr(0, 7);
  int64_t seedValue = 7777777;
  {
    int64_t parsed = 0;
    const char* end = seedText.data() + seedText.size();
    const auto [ptr, ec] = std::from_chars(seedText.data(), end, parsed);
    if (ec == std::errc() && ptr == end && !seedText.empty()) seedValue = parsed;
  }
  const int64_t bits64 = BitLength;
  std::string exponentText = "9";
  AppendRandomDigits(exponentText, bits64 / 8 + 1, 9);
  Scratch E(0);
  E->Assign(std::string_view(exponentText));
  int64_t adj = 0;
  for (int tries = 0; tries < 20000; ++tries) {
    std::string modulusText = "9";
    AppendRandomDigits(modulusText, bits64 / 4 + adj + 1, 9);
    Scratch M(0);
    M->Assign(std::string_view(modulusText));
    const int32_t bound = seedValue > 2147483647 ? 2147483647 : static_cast<int32_t>(seedValue);
    Scratch p(GeneralRandom(bound));
    p->ModPow(*E, *M);
    if (!p->IsOdd()) p->Subtract(1);
    if (!p->IsProbablyPrime()) continue;
    const int32_t bits = mustMatchBitLength ? p->BitCount() : BitLength;
    if (BitLength > bits) adj = (BitLength - bits) / 3;
    if (bits == BitLength) {
      Assign(std::string_view(p->ConvertToDecimalString(false)));
      return true;
    }
  }
  return false;
}

void TInteger::RandomOfSize(int32_t size) {
  Prepare(*this);
  std::string text;
  int32_t first = 0;
  do {
    first = GeneralRandom(10);
  } while (first == 0);
  text.push_back(static_cast<char>('0' + first));
  if (size > 1) AppendRandomDigits(text, size - 1, 10);
  Assign(std::string_view(text));
}

void TInteger::Random(const TInteger& maxint) {
  Prepare(*this);
  TInteger holder;
  Scratch bound(maxint);
  const TInteger& mx = InBase(*bound, Base, holder);
  if (mx.Compare(1) < 0) {
    AssignZero();
    return;
  }
  // Rejection over whole limbs: every limb uniform, the draw kept only when
  // it is below the bound, so every value below it is equally likely. The top
  // limb is drawn below the bound's top limb + 1 rather than below the base
  // (values with a larger top limb would all be rejected), and a draw known
  // to be too large is abandoned at the first limb that shows it.
  const size_t L = mx.fDigits.size();
  fDigits.assign(L, 0);
  Sign = 1;
  for (;;) {
    bool below = false, above = false;
    for (size_t i = L; i-- > 0;) {
      const int64_t range = i + 1 == L ? mx.fDigits[i] + 1 : Base;
      fDigits[i] = GeneralRandom(static_cast<int32_t>(range));
      if (!below) {
        if (fDigits[i] > mx.fDigits[i]) {
          above = true;
          break;
        }
        if (fDigits[i] < mx.fDigits[i]) below = true;
      }
    }
    if (!above && below) break;
  }
  Normalize();
}

}  // namespace vorlane
