// Operands of up to a few hundred thousand digits, each built from a short
// description (pieces of one repeated limb, runs of 99999 and of zeros, and
// random blocks), through the product, division, root and conversion engines
// at every length class they have, against GMP. Only the public calls are
// used, so whichever engines the unit carries get exercised.
//
// Each operation has a size budget that keeps one input within about a second
// in the instrumented build; the quadratic ones (division, Gcd, roots, hex)
// are bounded by the product of their lengths.
#include "FuzzBigInt.h"

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

constexpr size_t kMaxDigits = 300000;        // one operand
constexpr size_t kMaxProductDigits = 400000;  // both factors of a product together
constexpr double kQuadraticBudget = 4e8;     // limb pairs of one division (quasi-linear now)
constexpr size_t kMaxRootDigits = 200000;
constexpr size_t kMaxHexDigits = 100000;
constexpr size_t kMaxGcdDigits = 20000;

mpz_class Describe(Bytes& in, size_t maxDigits) {
  const uint8_t head = in.U8();
  const int pieces = 1 + head % 6;
  std::string s;
  uint64_t x = in.U32() | 1u;
  for (int p = 0; p < pieces; ++p) {
    const uint8_t kind = in.U8();
    // Lengths spread over every scale: a few digits up to the maximum.
    const uint16_t raw = in.U16();
    const size_t scale = size_t{1} << (raw >> 12);  // 1 .. 32768
    size_t len = 1 + (raw & 0xfff) % 64 * scale / 4 + (raw & 0x3f);
    len = std::min(len, maxDigits - std::min(maxDigits, s.size()));
    switch (kind % 4) {
      case 0: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%05u", static_cast<unsigned>(in.U32() % 100000));
        for (size_t i = 0; i < len; ++i) s.push_back(buf[i % 5]);
        break;
      }
      case 1:
        s.append(len, '9');
        break;
      case 2:
        s.append(len, '0');
        break;
      default:
        for (size_t i = 0; i < len; ++i) {
          x ^= x << 13, x ^= x >> 7, x ^= x << 17;
          s.push_back(static_cast<char>('0' + x % 10));
        }
        break;
    }
  }
  if (s.empty()) s = "0";
  mpz_class v(s, 10);
  // A small adjustment lands on the other side of a limb or power boundary.
  v += static_cast<long>(static_cast<int8_t>(in.U8()) / 16);
  return (head & 0x80) != 0 ? mpz_class(-v) : v;
}

size_t Digits(const mpz_class& v) { return v == 0 ? 1 : mpz_sizeinbase(v.get_mpz_t(), 10); }
double Limbs(const mpz_class& v) { return static_cast<double>(Digits(v)) / 5 + 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StopOnNotices();
  Bytes in(data, size);
  const uint8_t op = in.U8();
  const mpz_class A = Describe(in, kMaxDigits);
  const mpz_class B = Describe(in, kMaxDigits);
  TInteger a = FromMpz(A);
  TInteger b = FromMpz(B);
  ExpectValue(a, A, "operand a");
  ExpectValue(b, B, "operand b");
  const std::string what = "op " + std::to_string(op % 12) + " on " + std::to_string(Digits(A)) + " and " +
                           std::to_string(Digits(B)) + " digits";

  switch (op % 12) {
    case 0:
    case 1:
      if (Digits(A) + Digits(B) > kMaxProductDigits) return 0;
      if (op % 12 == 0) a.Mult(b);
      else a.FastMult(b);
      ExpectValue(a, A * B, what);
      break;
    case 2:
    case 3:
      if (2 * Digits(A) > kMaxProductDigits) return 0;
      if (op % 12 == 2) a.Square();
      else a.FastSquare();
      ExpectValue(a, A * A, what);
      break;
    case 4:
    case 5: {
      // Quotient length times divisor length bounds the schoolbook cost.
      const double q = Digits(A) > Digits(B) ? Limbs(A) - Limbs(B) + 1 : 1;
      if (q * Limbs(B) > kQuadraticBudget || B == 0) return 0;
      TInteger r = TInteger::Create(0);
      if (op % 12 == 4) a.DivideRem(b, r);
      else a.DivideRemFloor(b, r);
      mpz_class Q, R;
      if (op % 12 == 4) mpz_tdiv_qr(Q.get_mpz_t(), R.get_mpz_t(), A.get_mpz_t(), B.get_mpz_t());
      else mpz_fdiv_qr(Q.get_mpz_t(), R.get_mpz_t(), A.get_mpz_t(), B.get_mpz_t());
      ExpectValue(a, Q, what + " quotient");
      ExpectValue(r, R, what + " remainder");
      break;
    }
    case 6: {
      // A product divided back by one factor must leave the other exactly.
      if (Digits(A) + Digits(B) > kMaxProductDigits || B == 0) return 0;
      if (Limbs(A) * Limbs(B) > kQuadraticBudget) return 0;
      a.Mult(b);
      const int64_t nudge = static_cast<int64_t>(in.U8()) - 128;
      a.Add(nudge);
      const mpz_class N = A * B + nudge;
      ExpectValue(a, N, what + " product");
      mpz_class Q, R;
      a.DivideRem(b, b);  // the remainder replaces the divisor
      mpz_tdiv_qr(Q.get_mpz_t(), R.get_mpz_t(), N.get_mpz_t(), B.get_mpz_t());
      ExpectValue(a, Q, what + " quotient of a product");
      ExpectValue(b, R, what + " remainder of a product");
      break;
    }
    case 7: {
      if (Digits(A) > kMaxRootDigits) return 0;
      const uint8_t kb = in.U8();
      const int64_t k = (kb & 1) != 0 ? 2 : 2 + kb / 2 % 40;
      if (k == 2) a.Sqroot();
      else a.NRoot(k);
      mpz_class root = 0;
      if (A > 0) mpz_root(root.get_mpz_t(), A.get_mpz_t(), static_cast<unsigned long>(k));
      ExpectValue(a, root, what + " root " + std::to_string(k));
      break;
    }
    case 8: {
      const std::string text = a.ConvertToDecimalString(false);
      FUZZ_CHECK(text == A.get_str(), what + " decimal writer");
      TInteger back = TInteger::Create(1);
      back.Assign(std::string_view(text));
      ExpectValue(back, A, what + " decimal read back");
      break;
    }
    case 9: {
      if (Digits(A) > kMaxHexDigits) return 0;
      const std::string hex = a.ConvertToHexString();
      std::string expected = mpz_class(abs(A)).get_str(16);
      for (char& c : expected) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
      if (A < 0) expected = "-" + expected;
      FUZZ_CHECK(hex == expected, what + " hex writer");
      TInteger back = TInteger::Create(1);
      FUZZ_CHECK(back.AssignHex(std::string_view(hex).substr(A < 0 ? 1 : 0)), what + " hex reader");
      ExpectValue(back, abs(A), what + " hex read back");
      break;
    }
    case 10: {
      if (Digits(A) > kMaxGcdDigits || Digits(B) > kMaxGcdDigits) return 0;
      a.Gcd(b);
      ExpectValue(a, (A == 0 || B == 0) ? mpz_class(0) : mpz_class(gcd(A, B)), what + " Gcd");
      break;
    }
    default: {
      const auto e = static_cast<unsigned long>(in.U8() % 64);
      if (Digits(A) * e > kMaxDigits) return 0;
      a.Pow(static_cast<int64_t>(e));
      mpz_class p;
      mpz_pow_ui(p.get_mpz_t(), A.get_mpz_t(), e);
      ExpectValue(a, p, what + " Pow " + std::to_string(e));
      break;
    }
  }
  ExpectPoolIdle(what);
  return 0;
}
