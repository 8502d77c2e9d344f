// TInteger under faults. A product, a square and a root take their
// temporaries from the pool; a failure while one is taken must give it
// back. The values are checked against GMP.
#include <gmpxx.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FaultInjection.h"
#include "vorlane/Platform.h"
#include "vorlane/UBigIntsV4.h"

namespace vorlane::fault {
namespace {

struct Pair {
  TInteger x, y;
};

std::string Text(const TInteger& v) {
  TInteger copy = v;
  return copy.ConvertToDecimalString(false);
}

// The raw record, so that a half-written value shows.
std::string Raw(const TInteger& v) {
  std::string out = std::to_string(v.Sign) + "/" + std::to_string(v.Base) + ":";
  for (const int64_t limb : v.fDigits) out += std::to_string(limb) + ",";
  return out;
}

// A decimal text of n digits, starting with first, that runs through every
// digit (no run of zero or nine limbs).
std::string Digits(int n, char first) {
  std::string s(static_cast<size_t>(n), '0');
  for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<char>('0' + (first - '0' + i * 7) % 10);
  s[0] = first;
  return s;
}

Operation PairRow(std::string name, int xDigits, int yDigits, std::function<void(Pair&)> call,
                  std::function<std::string()> answer) {
  return Row<Pair>(
      std::move(name), kAllocations,
      [xDigits, yDigits] {
        Pair p;
        p.x.Assign(Digits(xDigits, '3'));
        p.y.Assign(Digits(yDigits, '8'));
        return p;
      },
      std::move(call), [](const Pair& p) { return Text(p.x); },
      [](const Pair& p) { return Raw(p.x) + " " + Raw(p.y); }, std::move(answer));
}

// Every public operation of TInteger, each on a short shape (40-digit
// operands: the one-pass kernels) and a long one (3000 digits: the wide
// products and divisions, the pieces, the root's and gcd's recursions),
// with the value as target and y as argument. A call that throws leaves y
// as it was and x as it was (State shows both raw); the answer is the
// reference run's, which the unit's own suites check against GMP.
// Subjects of a row whose call also answers something.
struct Answered {
  TInteger x, y, r;
  std::string answer;
};

struct Case {
  const char* name;
  int yDigits;  // the argument's length, as a share of x's in percent (0: 1 digit)
  // The call; r receives a second result (a remainder). Only short answers
  // are formatted here, so that the row's own text never meets the fault.
  std::function<std::string(TInteger& x, TInteger& y, TInteger& r)> call;
  std::function<void(TInteger& x)> setup = {};
};

const Case kCases[] = {
    {"Assign", 50, [](TInteger& x, TInteger& y, TInteger&) { x.Assign(y); return std::string(); }},
    {"AssignText", 50, [](TInteger& x, TInteger& y, TInteger&) { x.Assign(std::string_view(Text(y))); return std::string(); }},
    {"AssignHex", 50, [](TInteger& x, TInteger& y, TInteger&) { return std::to_string(x.AssignHex(Text(y))); }},
    {"Add", 50, [](TInteger& x, TInteger& y, TInteger&) { x.Add(y); return std::string(); }},
    {"AddInt64", 0, [](TInteger& x, TInteger&, TInteger&) { x.Add(int64_t{-987654321987}); return std::string(); }},
    {"Subtract", 100, [](TInteger& x, TInteger& y, TInteger&) { x.Subtract(y); return std::string(); }},
    {"SubtractInt64", 0, [](TInteger& x, TInteger&, TInteger&) { x.Subtract(INT64_MIN); return std::string(); }},
    {"MultInt64", 0, [](TInteger& x, TInteger&, TInteger&) { x.Mult(int64_t{-98765432109876}); return std::string(); }},
    {"FastMult", 80, [](TInteger& x, TInteger& y, TInteger&) { x.FastMult(y); return std::string(); }},
    {"FastSquare", 0, [](TInteger& x, TInteger&, TInteger&) { x.FastSquare(); return std::string(); }},
    {"Divide", 40, [](TInteger& x, TInteger& y, TInteger&) { x.Divide(y); return std::string(); }},
    {"DivideShort", 2, [](TInteger& x, TInteger& y, TInteger&) { x.Divide(y); return std::string(); }},
    {"DivideInt64", 0, [](TInteger& x, TInteger&, TInteger&) { x.Divide(int64_t{10000000007}); return std::string(); }},
    {"Modulo", 40, [](TInteger& x, TInteger& y, TInteger&) { x.Modulo(y); return std::string(); }},
    {"ModuloShort", 2, [](TInteger& x, TInteger& y, TInteger&) { x.Modulo(y); return std::string(); }},
    {"ModuloInt64", 0, [](TInteger& x, TInteger&, TInteger&) { x.Modulo(int64_t{10000000007}); return std::string(); }},
    {"DivideRem", 40, [](TInteger& x, TInteger& y, TInteger& r) { x.DivideRem(y, r); return std::string(); }},
    {"DivideRemFloor", 40,
     [](TInteger& x, TInteger& y, TInteger& r) { x.DivideRemFloor(y, r); return std::string(); },
     [](TInteger& x) { x.ChangeSign(); }},
    {"DivideRemEuclidean", 40,
     [](TInteger& x, TInteger& y, TInteger& r) { x.DivideRemEuclidean(y, r); return std::string(); },
     [](TInteger& x) { x.ChangeSign(); }},
    {"DivideRemIntoDivisor", 40, [](TInteger& x, TInteger&, TInteger& r) {
       x.DivideRem(r, r);
       return std::string();
     }, {}},
    {"Conversions", 0, [](TInteger& x, TInteger&, TInteger&) {
       int64_t n = 0;
       return x.ConvertToDecimalString(true) + " " + x.ConvertToHexString() + " " +
              std::to_string(x.ConvertToInt64(n)) + " " + std::to_string(x.DigitCount()) + " " +
              std::to_string(x.BitCount()) + " " + std::string(x);
     }},
    {"Pow", 0, [](TInteger& x, TInteger&, TInteger&) { x.Pow(5); return std::string(); }},
    {"Sqroot", 0, [](TInteger& x, TInteger&, TInteger&) { x.Sqroot(); return std::string(); }},
    {"ModPow", 50, [](TInteger& x, TInteger& y, TInteger&) { x.ModPow(TInteger(65537), y); return std::string(); }},
    {"Gcd", 60, [](TInteger& x, TInteger& y, TInteger&) { x.Gcd(y); return std::string(); }},
    {"GcdInt64", 0, [](TInteger& x, TInteger&, TInteger&) { x.Gcd(int64_t{6} * 1000000007); return std::string(); }},
    {"InvMod", 60, [](TInteger& x, TInteger& y, TInteger&) { x.InvMod(y); return std::string(); }},
    {"IsProbablyPrime", 0, [](TInteger& x, TInteger&, TInteger&) { return std::to_string(x.IsProbablyPrime()); },
     [](TInteger& x) { x.Add(x.IsOdd() ? 0 : 1); }},
    {"Random", 50, [](TInteger& x, TInteger& y, TInteger&) {
       SetGeneralRandomSeed(11);
       x.Random(y);
       return std::string();
     }},
    {"RandomOfSize", 0, [](TInteger& x, TInteger&, TInteger&) {
       SetGeneralRandomSeed(11);
       x.RandomOfSize(x.DigitCount());
       return std::string();
     }},
    {"OperatorPlus", 30, [](TInteger& x, TInteger& y, TInteger&) { x = x + y; return std::string(); }},
    {"OperatorMinus", 30, [](TInteger& x, TInteger& y, TInteger&) { x = y - x; return std::string(); }},
    {"OperatorTimes", 30, [](TInteger& x, TInteger& y, TInteger&) { x = x * y; return std::string(); }},
    {"OperatorDivide", 30, [](TInteger& x, TInteger& y, TInteger&) { x = x / y; return std::string(); }},
    {"OperatorModulo", 30, [](TInteger& x, TInteger& y, TInteger&) { x = x % y; return std::string(); }},
    {"OperatorNegate", 0, [](TInteger& x, TInteger&, TInteger&) { x = -x; return std::string(); }},
    {"CompoundTimes", 30, [](TInteger& x, TInteger& y, TInteger&) { x *= y; return std::string(); }},
    {"CompoundModulo", 30, [](TInteger& x, TInteger& y, TInteger&) { x %= y; return std::string(); }},
    {"Increment", 0, [](TInteger& x, TInteger&, TInteger& r) { r = x++; return std::string(); }},
    {"Decrement", 0, [](TInteger& x, TInteger&, TInteger&) { --x; return std::string(); }},
};

}  // namespace

std::vector<Operation> IntegerOperations() {
  std::vector<Operation> rows;
  for (const int digits : {40, 3000}) {
    const std::string size = std::to_string(digits);
    rows.push_back(PairRow(
        "Mult_" + size, digits, digits / 2 + 3, [](Pair& p) { p.x.Mult(p.y); },
        [digits] {
          return mpz_class(mpz_class(Digits(digits, '3')) * mpz_class(Digits(digits / 2 + 3, '8'))).get_str();
        }));
    rows.push_back(PairRow(
        "Square_" + size, digits, 1, [](Pair& p) { p.x.Square(); },
        [digits] {
          const mpz_class x(Digits(digits, '3'));
          return mpz_class(x * x).get_str();
        }));
    rows.push_back(PairRow(
        "NRoot3_" + size, digits, 1, [](Pair& p) { p.x.NRoot(3); },
        [digits] {
          mpz_class r;
          mpz_root(r.get_mpz_t(), mpz_class(Digits(digits, '3')).get_mpz_t(), 3);
          return r.get_str();
        }));
    for (const Case& c : kCases) {
      const int yDigits = c.yDigits == 0 ? 1 : std::max(2, digits * c.yDigits / 100);
      auto call = c.call;
      auto setup = c.setup;
      auto make = [digits, yDigits, setup] {
        Answered a;
        a.x.Assign(Digits(digits, '3'));
        a.y.Assign(Digits(yDigits, '8'));
        a.r.Assign(Digits(yDigits, '5'));
        if (setup) setup(a.x);
        return a;
      };
      Operation row = Row<Answered>(
          std::string(c.name) + "_" + size, kAllocations, make,
          [call](Answered& a) { a.answer = call(a.x, a.y, a.r); },
          [](const Answered& a) { return Text(a.x) + " " + Text(a.r) + " " + a.answer; },
          [](const Answered& a) { return Raw(a.x) + " " + Raw(a.y) + " " + Raw(a.r); });
      // Short divisions and copies into room already there allocate
      // nothing, the rest do: the reference run tells.
      row.allocationsAsTheReference = true;
      rows.push_back(std::move(row));
    }
  }
  // The factorial lets pending messages run while it works.
  rows.push_back(Row<Pair>(
      "Factorial_300", kAllocations | kPendingMessages,
      [] {
        Pair p;
        p.x.Assign(int64_t{300});
        return p;
      },
      [](Pair& p) { p.x.Factorial(); }, [](const Pair& p) { return Text(p.x); },
      [](const Pair& p) { return Raw(p.x) + " " + Raw(p.y); }, [] {
        mpz_class f;
        mpz_fac_ui(f.get_mpz_t(), 300);
        return f.get_str();
      }));
  return rows;
}

}  // namespace vorlane::fault
