// A short program over four registers, run on TInteger and on GMP side by
// side. Each instruction is one public call (arithmetic, the division forms,
// ModPow, Gcd, InvMod, powers, roots, primality, conversions, operators),
// with registers as operands in any combination, so aliasing such as
// x.Add(x) and x.DivideRem(x, x) comes up as often as anything else. After
// every call all four registers are checked against GMP, together with the
// pool of temporaries, which must be idle again.
//
// Values run from one digit to a few thousand, of either sign, in random,
// all-nines, power-of-ten and power-of-two shapes, and some are written in a
// limb base other than the unit's. Results that would outgrow 20000 digits
// are skipped, and the quadratic calls are bounded by the product of their
// lengths, so that even an input of 48 such calls runs well within a second.
#include "FuzzBigInt.h"

#include <array>
#include <limits>
#include <stdexcept>

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

constexpr size_t kRegs = 4;
constexpr size_t kMaxDigits = 20000;
constexpr int kMaxLoadDigits = 3000;
constexpr int kMaxSteps = 48;

// GMP's estimate, one too large at times: good enough for the size limits.
size_t Digits(const mpz_class& v) { return v == 0 ? 1 : mpz_sizeinbase(v.get_mpz_t(), 10); }
int32_t ExactDigits(const mpz_class& v) {
  return v == 0 ? 0 : static_cast<int32_t>(mpz_class(abs(v)).get_str().size());
}

mpz_class MakeValue(Bytes& in) {
  const uint8_t shape = in.U8();
  if (shape % 8 < 3) return mpz_class(std::to_string(in.Int64()));
  const int digits = 1 + static_cast<int>(in.U16() % kMaxLoadDigits);
  const bool small = (shape & 0x80) != 0;  // most values stay short
  const int len = small ? 1 + digits % 40 : digits;
  mpz_class v;
  switch (shape % 8) {
    case 3: {  // random digits from a tiny generator seeded by the input
      uint64_t x = in.U64() | 1;
      std::string s;
      for (int i = 0; i < len; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        s.push_back(static_cast<char>('0' + x % 10));
      }
      v = mpz_class(s, 10);
      break;
    }
    case 4:  // all nines: every carry and borrow runs the whole length
      v = mpz_class(std::string(static_cast<size_t>(len), '9'), 10);
      break;
    case 5: {  // a power of ten plus or minus a little
      mpz_ui_pow_ui(v.get_mpz_t(), 10, static_cast<unsigned long>(len));
      v += static_cast<long>(static_cast<int8_t>(in.U8()));
      break;
    }
    case 6: {  // a power of two plus or minus a little
      mpz_ui_pow_ui(v.get_mpz_t(), 2, static_cast<unsigned long>(len * 10 / 3));
      v += static_cast<long>(static_cast<int8_t>(in.U8()));
      break;
    }
    default: {  // one limb pattern repeated, or runs of 99999 and 00000
      const uint32_t limb = in.U32() % 100000;
      std::string s;
      char buf[8];
      std::snprintf(buf, sizeof buf, "%05u", limb);
      for (int i = 0; i < len / 5 + 1; ++i) s += (i % 7 == 3 && (shape & 0x40)) ? "00000" : buf;
      v = mpz_class(s, 10);
      break;
    }
  }
  return (shape & 0x20) != 0 ? mpz_class(-v) : v;
}

// The two remainders that the Floor and Euclidean forms adjust to.
void FloorDivRem(const mpz_class& n, const mpz_class& d, mpz_class& q, mpz_class& r) {
  mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
}
void EuclidDivRem(const mpz_class& n, const mpz_class& d, mpz_class& q, mpz_class& r) {
  mpz_class ad = abs(d);
  mpz_fdiv_r(r.get_mpz_t(), n.get_mpz_t(), ad.get_mpz_t());
  q = (n - r) / d;
}

// value^e reduced by the truncating remainder: the sign of value^e, the
// magnitude |value|^e mod |m|; 1 for e = 0 whatever the modulus.
mpz_class TruncModPow(const mpz_class& v, const mpz_class& e, const mpz_class& m) {
  if (e == 0) return 1;
  mpz_class am = abs(m), av = abs(v), r;
  mpz_powm(r.get_mpz_t(), av.get_mpz_t(), e.get_mpz_t(), am.get_mpz_t());
  return (v < 0 && mpz_odd_p(e.get_mpz_t())) ? mpz_class(-r) : r;
}

mpz_class ExpectedInvMod(const mpz_class& v, const mpz_class& m) {
  if (v == 0 || m == 0) return 0;
  mpz_class am = abs(m), av = abs(v), r;
  if (am == 1 || mpz_invert(r.get_mpz_t(), av.get_mpz_t(), am.get_mpz_t()) == 0) return 0;
  return v < 0 ? mpz_class(-r) : r;
}

bool FitsInt64(const mpz_class& v) {
  static const mpz_class kMax(std::to_string(std::numeric_limits<int64_t>::max()));
  return abs(v) <= kMax;
}

struct Machine {
  std::array<TInteger, kRegs> reg;
  std::array<mpz_class, kRegs> mirror;
  std::string trace;
  // Estimated limb operations of the quadratic calls so far: one input may
  // spend a few tens of millions, whatever mix of calls it holds.
  double spent = 0;
  bool Afford(double cost) {
    if (spent + cost > 3e7) return false;
    spent += cost;
    return true;
  }

  void Check(const char* op) {
    ExpectPoolIdle(trace + op);
    for (size_t i = 0; i < kRegs; ++i) ExpectValue(reg[i], mirror[i], trace + op + " -> r" + std::to_string(i));
  }

  void Note(const char* op, size_t a, size_t b = 9, size_t c = 9) {
    static const bool echo = std::getenv("FUZZ_TRACE") != nullptr;  // replaying a finding
    if (echo)
      std::fprintf(stderr, "%s r%zu r%zu r%zu (digits %zu, %zu)\n", op, a, b, c, Digits(mirror[a]),
                   Digits(mirror[b < kRegs ? b : a]));
    trace += op;
    trace += " r" + std::to_string(a);
    if (b != 9) trace += ",r" + std::to_string(b);
    if (c != 9) trace += ",r" + std::to_string(c);
    trace += "; ";
  }

  void Load(size_t a, Bytes& in) {
    const uint8_t how = in.U8();
    const mpz_class v = MakeValue(in);
    reg[a] = (how % 4 == 0) ? InOtherBase(v, 1 + how / 4 % 6) : FromMpz(v);
    mirror[a] = v;
    trace += "load r" + std::to_string(a) + "=" + Cut(v.get_str()) + (how % 4 == 0 ? " (other base)" : "") + "; ";
  }

  void Step(Bytes& in);
};

void Machine::Step(Bytes& in) {
  const uint8_t op = in.U8();
  const uint8_t regs = in.U8();
  const size_t a = regs % kRegs, b = (regs >> 2) % kRegs, c = (regs >> 4) % kRegs;
  TInteger& x = reg[a];
  const mpz_class X = mirror[a], Y = mirror[b], Z = mirror[c];
  // The work happens in the value's own base: ten times as many limbs in
  // base 10 as in base 10^5 hold the same digits, so the limits shrink there.
  const size_t dpl = static_cast<size_t>(std::max(1, x.GetBase() == 0 ? 5 : x.DigitsPerLimb()));
  const size_t cap = kMaxDigits * dpl / 5;
  const auto limbs = [dpl](const mpz_class& v) { return static_cast<double>(Digits(v) / dpl + 1); };
  // Asked only by the calls they limit, so that only those are charged.
  const auto longDivision = [&] { return limbs(X) * limbs(Y) > 2e6 || !Afford(limbs(X) * limbs(Y)); };
  const auto longEuclid = [&] {
    // About two steps per digit, each several full-length copies, products
    // and divisions of the running values.
    const double euclid = 10 * (std::max(limbs(X), limbs(Y)) + 50) * static_cast<double>(std::max(Digits(X), Digits(Y)));
    return euclid > 4e6 || !Afford(euclid);
  };
  switch (op % 40) {
    case 0:
      Load(a, in);
      break;
    case 1:
      Note("Add", a, b), x.Add(reg[b]), mirror[a] = X + Y;
      break;
    case 2:
      Note("Subtract", a, b), x.Subtract(reg[b]), mirror[a] = X - Y;
      break;
    case 3:
    case 4:
    case 5:
    case 6: {
      const bool square = op % 40 >= 5;
      const mpz_class& other = square ? X : Y;
      if (Digits(X) + Digits(other) > cap) return;
      switch (op % 40) {
        case 3: Note("Mult", a, b), x.Mult(reg[b]); break;
        case 4: Note("FastMult", a, b), x.FastMult(reg[b]); break;
        case 5: Note("Square", a), x.Square(); break;
        default: Note("FastSquare", a), x.FastSquare(); break;
      }
      mirror[a] = X * other;
      break;
    }
    case 7: {
      const int64_t k = in.Int64();
      Note(("Add " + std::to_string(k)).c_str(), a), x.Add(k), mirror[a] = X + mpz_class(std::to_string(k));
      break;
    }
    case 8: {
      const int64_t k = in.Int64();
      Note(("Subtract " + std::to_string(k)).c_str(), a), x.Subtract(k), mirror[a] = X - mpz_class(std::to_string(k));
      break;
    }
    case 9: {
      const int64_t k = in.Int64();
      if (Digits(X) + 20 > cap) return;
      Note(("Mult " + std::to_string(k)).c_str(), a), x.Mult(k), mirror[a] = X * mpz_class(std::to_string(k));
      break;
    }
    case 10: {
      Note("Compare", a, b);
      const int32_t got = x.Compare(reg[b]);
      FUZZ_CHECK(got == (cmp(X, Y) > 0) - (cmp(X, Y) < 0), trace + " gave " + std::to_string(got));
      break;
    }
    case 11: {
      const int64_t k = in.Int64();
      Note(("Compare " + std::to_string(k)).c_str(), a);
      const int32_t got = x.Compare(k);
      FUZZ_CHECK(got == (cmp(X, mpz_class(std::to_string(k))) > 0) - (cmp(X, mpz_class(std::to_string(k))) < 0), trace + " gave " + std::to_string(got));
      break;
    }
    case 12:  // a zero divisor leaves the value alone
      if (longDivision()) return;
      Note("Divide", a, b), x.Divide(reg[b]);
      if (Y != 0) mirror[a] = X / Y;  // mpz_class's / truncates
      break;
    case 13: {
      const int64_t k = in.Int64();
      Note(("Divide " + std::to_string(k)).c_str(), a), x.Divide(k);
      if (k != 0) mirror[a] = X / mpz_class(std::to_string(k));
      break;
    }
    case 14:  // the truncating remainder; 0 for a zero divisor
      if (longDivision()) return;
      Note("Modulo", a, b), x.Modulo(reg[b]);
      mirror[a] = Y != 0 ? mpz_class(X % Y) : mpz_class(0);
      break;
    case 15: {
      const int64_t k = in.Int64();
      Note(("Modulo " + std::to_string(k)).c_str(), a), x.Modulo(k);
      mirror[a] = k != 0 ? mpz_class(X % mpz_class(std::to_string(k))) : mpz_class(0);
      break;
    }
    case 16:
    case 17:
    case 18:
    case 19: {
      // The quotient lands in the value, then the remainder in remain, so a
      // remain that is the value itself ends holding the remainder, and one
      // that is the divisor ends holding it too. A zero divisor leaves the
      // value alone and sets remain to 0.
      if (longDivision()) return;
      mpz_class q = X, r = 0;
      switch (op % 40) {
        case 16: Note("DivideRem", a, b, c), x.DivideRem(reg[b], reg[c]); break;
        case 17: Note("DivideRemTrunc", a, b, c), x.DivideRemTrunc(reg[b], reg[c]); break;
        case 18: Note("DivideRemFloor", a, b, c), x.DivideRemFloor(reg[b], reg[c]); break;
        default: Note("DivideRemEuclidean", a, b, c), x.DivideRemEuclidean(reg[b], reg[c]); break;
      }
      if (Y != 0) {
        if (op % 40 <= 17) q = X / Y, r = X % Y;
        else if (op % 40 == 18) FloorDivRem(X, Y, q, r);
        else EuclidDivRem(X, Y, q, r);
      }
      mirror[a] = q;
      mirror[c] = r;
      break;
    }
    case 20: {
      // Bounded so that one call stays within milliseconds.
      // Every exponent bit costs a product and a reduction (the modulus's
      // length squared), a halving of the exponent (its length) and the
      // temporaries of each.
      const double n = limbs(Z);
      const double bits = Y > 0 ? static_cast<double>(mpz_sizeinbase(Y.get_mpz_t(), 2)) : 0;
      const double cost = 4 * bits * (n * n + limbs(Y) + 250);
      if (cost > 3e6 || (Y > 0 && longDivision()) || !Afford(cost)) return;
      Note("ModPow", a, b, c), x.ModPow(reg[b], reg[c]);
      if (Y >= 0 && (Y == 0 || Z != 0)) mirror[a] = TruncModPow(X, Y, Z);
      break;
    }
    case 21: {  // a zero operand gives 0
      if (longEuclid()) return;
      Note("Gcd", a, b), x.Gcd(reg[b]);
      mpz_class g = 0;
      if (X != 0 && Y != 0) g = gcd(X, Y);
      mirror[a] = g;
      break;
    }
    case 22: {
      const int64_t k = in.Int64();
      Note(("Gcd " + std::to_string(k)).c_str(), a), x.Gcd(k);
      const mpz_class K(std::to_string(k));
      mirror[a] = (X != 0 && k != 0) ? mpz_class(gcd(X, K)) : mpz_class(0);
      break;
    }
    case 23:
      if (longEuclid()) return;
      Note("InvMod", a, b), x.InvMod(reg[b]), mirror[a] = ExpectedInvMod(X, Y);
      break;
    case 24: {
      const auto e = static_cast<int64_t>(static_cast<int16_t>(in.U16()));
      if (e > 0 && X != 0 && abs(X) != 1 && Digits(X) * static_cast<size_t>(e) > cap) return;
      Note(("Pow " + std::to_string(e)).c_str(), a), x.Pow(e);
      mpz_class p = 0;
      if (e >= 0) mpz_pow_ui(p.get_mpz_t(), X.get_mpz_t(), static_cast<unsigned long>(e));
      mirror[a] = p;
      break;
    }
    case 25:
    case 26: {
      int64_t k = 2;
      if (op % 40 == 25) {
        const uint8_t kb = in.U8();
        k = kb < 200 ? static_cast<int64_t>(kb) - 3 : static_cast<int64_t>(in.U16() % 4096);
        if ((kb & 1) != 0 && kb >= 200) k = -k;
      }
      if (Digits(X) > cap / 4) return;
      if (op % 40 == 25) Note(("NRoot " + std::to_string(k)).c_str(), a), x.NRoot(k);
      else Note("Sqroot", a), x.Sqroot();
      mpz_class root = 0;
      if (k >= 2 && X > 0) mpz_root(root.get_mpz_t(), X.get_mpz_t(), static_cast<unsigned long>(k));
      mirror[a] = root;
      break;
    }
    case 27: {  // n! for 0 <= n <= 2147483646, otherwise unchanged
      const bool outside = X < 0 || X >= 2147483647;
      if (!outside && X > 1500) return;
      Note("Factorial", a), x.Factorial();
      if (!outside) {
        mpz_class f;
        mpz_fac_ui(f.get_mpz_t(), X.get_ui());
        mirror[a] = f;
      }
      break;
    }
    case 28: {
      // Exact below 1,000,000. Above, Miller-Rabin with random bases never
      // rejects a prime, and trial division below 200 always catches a
      // small factor; a rare strong pseudoprime may pass, so a composite
      // without small factors is not judged.
      if (Digits(X) > 200) return;
      Note("IsProbablyPrime", a);
      const bool got = x.IsProbablyPrime();
      const bool prime = X > 1 && mpz_probab_prime_p(X.get_mpz_t(), 40) != 0;
      if (X < 1000000 || prime) {
        FUZZ_CHECK(got == prime, trace + " gave " + std::to_string(got));
      } else {
        bool smallFactor = X <= 0;
        for (unsigned long d = 2; d < 200 && !smallFactor; ++d) smallFactor = mpz_divisible_ui_p(X.get_mpz_t(), d) != 0;
        if (smallFactor) FUZZ_CHECK(!got, trace + " accepted a value with a small factor");
      }
      break;
    }
    case 29: {
      if (Digits(X) > 60) return;
      Note("Getnextprime", a), x.Getnextprime();
      mpz_class p = 3;
      if (X >= 2) mpz_nextprime(p.get_mpz_t(), X.get_mpz_t());
      mirror[a] = p;
      break;
    }
    case 30: {
      Note("queries", a);
      int64_t n = 777;
      const bool fits = x.ConvertToInt64(n);
      FUZZ_CHECK(fits == FitsInt64(X), trace + " ConvertToInt64 range");
      FUZZ_CHECK(fits ? mpz_class(std::to_string(n)) == X : n == 777, trace + " ConvertToInt64 value");
      FUZZ_CHECK(x.DigitCount() == ExactDigits(X), trace + " DigitCount");
      FUZZ_CHECK(x.BitCount() == (X > 0 ? static_cast<int32_t>(mpz_sizeinbase(X.get_mpz_t(), 2)) : 0),
                 trace + " BitCount");
      FUZZ_CHECK(x.IsOdd() == (mpz_odd_p(X.get_mpz_t()) != 0), trace + " IsOdd");
      FUZZ_CHECK(x.GetSign() == sgn(X), trace + " GetSign");
      try {
        const auto v = static_cast<int64_t>(x);
        FUZZ_CHECK(fits && v == n, trace + " int64_t conversion of a value that does not fit");
      } catch (const std::range_error&) {
        FUZZ_CHECK(!fits, trace + " int64_t conversion threw for a value that fits");
      }
      break;
    }
    case 31: {
      // The operators give new values; / and % truncate like Divide and Modulo.
      const uint8_t which = in.U8() % 9;
      Note(("operators " + std::to_string(which)).c_str(), a, b, c);
      const TInteger& y = reg[b];
      switch (which) {
        case 0: reg[c] = x + y, mirror[c] = X + Y; break;
        case 1: reg[c] = x - y, mirror[c] = X - Y; break;
        case 2:
          if (Digits(X) + Digits(Y) > cap) return;
          reg[c] = x * y, mirror[c] = X * Y;
          break;
        case 3:
        case 4:
          if (longDivision()) return;
          if (which == 4) {
            reg[c] = x % y, mirror[c] = Y != 0 ? mpz_class(X % Y) : mpz_class(0);
            break;
          }
          reg[c] = x / y, mirror[c] = Y != 0 ? mpz_class(X / Y) : X; break;
        case 5: reg[c] = -x, mirror[c] = -X; break;
        case 6: reg[c] = x++, mirror[a] = X + 1, mirror[c] = X; break;
        case 7: reg[c] = --x, mirror[a] = X - 1, mirror[c] = X - 1; break;
        default:
          FUZZ_CHECK((x == y) == (X == Y) && ((x <=> y) < 0) == (X < Y), trace + " comparison operators");
          break;
      }
      break;
    }
    case 32: {
      // Copies across bases convert through decimal text.
      const uint8_t how = in.U8();
      if (how % 3 == 0) {
        Note("Assign(other base)", a, b);
        TInteger t = InOtherBase(0, 1 + how / 3 % 6);
        t.Assign(reg[b]);
        x = t;
      } else {
        Note("Assign", a, b), x.Assign(reg[b]);
      }
      mirror[a] = Y;
      break;
    }
    case 33:
      Note("ChangeSign", a), x.ChangeSign(), mirror[a] = -X;
      break;
    case 34:
      Note("AbsoluteValue", a), x.AbsoluteValue(), mirror[a] = abs(X);
      break;
    case 35: {
      const int64_t k = in.Int64();
      Note(("Assign " + std::to_string(k)).c_str(), a), x.Assign(k), mirror[a] = mpz_class(std::to_string(k));
      break;
    }
    case 36: {
      // A value that never had a base, or was freed, counts as zero.
      const uint8_t how = in.U8();
      TInteger t;
      if (how % 2 == 0) t = TInteger::Create(5), t.Free();
      Note(how % 2 == 0 ? "freed.Add/Mult" : "unassigned.Add/Mult", a, b);
      if (how & 2) t.Mult(reg[b]), mirror[a] = 0;
      else t.Add(reg[b]), mirror[a] = Y;
      x = t;
      break;
    }
    case 37: {
      // Uniform below the bound: in range and normalised.
      Note("Random", a, b), x.Random(reg[b]);
      const mpz_class got = ToMpz(x);
      FUZZ_CHECK(NotNormalised(x).empty() && got >= 0 && (Y < 1 ? got == 0 : got < Y), trace + " gave " + Cut(got.get_str()));
      mirror[a] = got;
      break;
    }
    case 38: {
      const auto n = static_cast<int32_t>(static_cast<int16_t>(in.U16())) % 3000;
      Note(("RandomOfSize " + std::to_string(n)).c_str(), a), x.RandomOfSize(n);
      const mpz_class got = ToMpz(x);
      FUZZ_CHECK(NotNormalised(x).empty() && got > 0 && ExactDigits(got) == std::max(n, 1), trace + " gave " + Cut(got.get_str()));
      mirror[a] = got;
      break;
    }
    default: {
      // Random draws again (AssignRandomPrime reseeds from the clock and a
      // failing search makes 20000 tries, so it stays with the unit tests).
      Note("Random", a, b), x.Random(reg[b]);
      const mpz_class got = ToMpz(x);
      FUZZ_CHECK(NotNormalised(x).empty() && got >= 0 && (Y < 1 ? got == 0 : got < Y), trace + " gave " + Cut(got.get_str()));
      mirror[a] = got;
      break;
    }
  }
  Check("");
}

}  // namespace

// FastMult, Factorial and Pow let pending messages run in the middle of their
// work; a handler that uses the unit then must get right answers and give
// back every temporary it took, while the outer call still holds its own.
void ReenterTheUnit() {
  const int32_t outer = bigint_detail::ScratchInUse;
  TInteger v = TInteger::Create(123456789012345678);
  v.Mult(v);
  v.Add(987654321);
  TInteger r = TInteger::Create(0);
  v.DivideRem(TInteger::Create(1000000007), r);
  static const mpz_class kQ = (mpz_class("123456789012345678") * mpz_class("123456789012345678") + 987654321) / 1000000007;
  static const mpz_class kR = (mpz_class("123456789012345678") * mpz_class("123456789012345678") + 987654321) % 1000000007;
  ExpectValue(v, kQ, "quotient inside a pending-messages handler");
  ExpectValue(r, kR, "remainder inside a pending-messages handler");
  if (bigint_detail::ScratchInUse != outer)
    Fail("handler gives back its temporaries", std::to_string(bigint_detail::ScratchInUse) + " after, " + std::to_string(outer) + " before");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StopOnNotices();
  static const bool hooked = [] {
    SetPendingMessagesHook(ReenterTheUnit);
    return true;
  }();
  (void)hooked;
  Bytes in(data, size);
  Machine m;
  for (size_t i = 0; i < kRegs; ++i) m.Load(i, in);
  m.Check("loads");
  for (int step = 0; step < kMaxSteps && !in.Empty(); ++step) m.Step(in);
  return 0;
}
