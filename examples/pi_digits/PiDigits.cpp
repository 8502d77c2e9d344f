// Chudnovsky's series for 1/pi,
//
//   1/pi = 12 / 640320^(3/2) * sum over k >= 0 of
//          (-1)^k (6k)! (13591409 + 545140134 k) / ((3k)! (k!)^3 640320^(3k)),
//
// summed exactly by binary splitting: for the terms a .. b-1,
//
//   P(a, b) = p(a) ... p(b-1), p(k) = -(6k-5)(2k-1)(6k-1)    (p(0) = 1)
//   Q(a, b) = q(a) ... q(b-1), q(k) = k^3 640320^3 / 24       (q(0) = 1)
//   T(a, b) = sum of P(a, k+1) (13591409 + 545140134 k) Q(k+1, b),
//
// and for a < m < b, P = P(a,m) P(m,b), Q = Q(a,m) Q(m,b) and
// T = T(a,m) Q(m,b) + P(a,m) T(m,b). Then pi = 426880 sqrt(10005) Q / T
// over the whole series. Every value is a whole number, so the only
// rounding is in the square root and the last division.
#include "PiDigits.h"

#include <chrono>
#include <cmath>
#include <string_view>
#include <utility>

namespace vorlane::examples {

namespace {

constexpr int64_t kA = 13591409;
constexpr int64_t kB = 545140134;
// 640320^3 / 24.
constexpr int64_t kQFactor = 10939058860032000;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct TSplit {
  TInteger P, Q, T;
};

// P, Q and T of the terms a .. b-1 into s; P only when \p wantP (the last
// part of every level needs none, since nothing multiplies by it).
void Split(int64_t a, int64_t b, TSplit& s, bool wantP) {
  if (b - a == 1) {
    if (a == 0) {
      s.P = 1;
      s.Q = 1;
      s.T = kA;
      return;
    }
    // p(a) overflows 64 bits from a = 2.1 * 10^6, q(a) from a = 10, so
    // both are built factor by factor.
    s.P = -(6 * a - 5);
    s.P.Mult(2 * a - 1);
    s.P.Mult(6 * a - 1);
    s.Q = kQFactor;
    s.Q.Mult(a);
    s.Q.Mult(a);
    s.Q.Mult(a);
    s.T = kB;
    s.T.Mult(a);
    s.T.Add(kA);
    s.T.FastMult(s.P);
    return;
  }
  const int64_t m = a + (b - a) / 2;
  TSplit right;
  Split(a, m, s, true);
  Split(m, b, right, wantP);
  // T = T(a,m) Q(m,b) + P(a,m) T(m,b), then Q and P, each in place.
  s.T.FastMult(right.Q);
  right.T.FastMult(s.P);
  s.T.Add(right.T);
  s.Q.FastMult(right.Q);
  if (wantP) s.P.FastMult(right.P);
}

}  // namespace

int64_t ChudnovskyTerms(int64_t digits) {
  const double perTerm = std::log10(151931373056000.0);  // 640320^3 / 1728
  return static_cast<int64_t>(static_cast<double>(digits) / perTerm) + 2;
}

TInteger PiScaled(int64_t decimals, TPiTimes& times) {
  const int64_t digits = decimals + kPiGuardDigits;
  times.terms = ChudnovskyTerms(digits);

  auto start = Clock::now();
  TSplit whole;
  Split(0, times.terms, whole, false);
  whole.P = TInteger();
  times.series = SecondsSince(start);

  // sqrt(10005 * 10^(2 digits)) = sqrt(10005) * 10^digits; the power of ten
  // is written as text, which the decimal limbs take in one pass.
  start = Clock::now();
  std::string text = "10005";
  text.append(static_cast<size_t>(2 * digits), '0');
  TInteger pi;
  pi.Assign(std::string_view(text));
  text = std::string();
  pi.Sqroot();
  times.squareRoot = SecondsSince(start);

  start = Clock::now();
  pi.Mult(426880);
  pi.FastMult(whole.Q);
  whole.Q = TInteger();
  times.product = SecondsSince(start);

  start = Clock::now();
  pi.Divide(whole.T);
  times.division = SecondsSince(start);
  return pi;
}

std::string PiDigits(int64_t decimals, TPiTimes& times) {
  TInteger pi = PiScaled(decimals, times);
  const auto start = Clock::now();
  std::string digits = pi.ConvertToDecimalString(false);
  // The guard digits go: "3" and the decimals asked for stay.
  digits.resize(static_cast<size_t>(decimals + 1));
  times.text = SecondsSince(start);
  return digits;
}

}  // namespace vorlane::examples
