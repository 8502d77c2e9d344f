// Values without limbs: moved from, never assigned, or given up with Free.
// Every public operation, with such a value as its target or as its
// argument, must do what it does with the value 0 (a Create(0)), read no
// limb that is not there (the sanitizers watch), and leave every value it
// touched normalised or still empty.
#include "BigIntTestSupport.h"

#include <functional>
#include <string>
#include <utility>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntEmptyValues : public BigIntTest {};

// The three ways a value ends up without limbs.
enum class Empty { kMovedFrom, kNeverAssigned, kFreed };

TInteger MakeEmpty(Empty kind) {
  TInteger v = FromMpz(mpz_class("-123456789012345678901234567890"));
  switch (kind) {
    case Empty::kMovedFrom: {
      TInteger taken = std::move(v);
      EXPECT_EQ(taken.GetSign(), -1);
      break;
    }
    case Empty::kNeverAssigned:
      v = TInteger();
      break;
    case Empty::kFreed:
      v.Free();
      break;
  }
  return v;
}

// What an operation left: the target's value (or "empty" when it still has
// no limbs), whatever it returned, and the argument afterwards.
std::string Show(const TInteger& v) {
  if (v.fDigits.empty()) return v.Sign == 0 ? "empty" : "EMPTY WITH SIGN " + std::to_string(v.Sign);
  // AssignZero, AssignOne and AssignSmall keep a base of 0 (never set);
  // such limbs are read in the unit base.
  TInteger copy = v;
  copy.Base = EffectiveBase(v);
  EXPECT_TRUE(IsNormalised(copy)) << v.Sign << " " << v.fDigits.size() << " " << v.Base;
  return copy.ConvertToDecimalString(false);
}

struct Operation {
  const char* name;
  // Applies the operation to self with arg as its TInteger argument and
  // returns what it answered ("" for nothing).
  std::function<std::string(TInteger& self, TInteger& arg)> run;
};

const Operation kOperations[] = {
    {"Assign(TInteger)", [](TInteger& s, TInteger& a) { s.Assign(a); return std::string(); }},
    {"Assign(int64_t)", [](TInteger& s, TInteger&) { s.Assign(int64_t{-42}); return std::string(); }},
    {"Assign(text)", [](TInteger& s, TInteger&) { s.Assign(std::string_view("1,234")); return std::string(); }},
    {"AssignZero", [](TInteger& s, TInteger&) { s.AssignZero(); return std::string(); }},
    {"AssignOne", [](TInteger& s, TInteger&) { s.AssignOne(); return std::string(); }},
    {"AssignSmall", [](TInteger& s, TInteger&) { s.AssignSmall(7); return std::string(); }},
    {"queries", [](TInteger& s, TInteger&) {
       return std::to_string(s.GetSign()) + std::to_string(s.IsZero()) + std::to_string(s.IsPositive()) +
              std::to_string(s.IsNegative()) + std::to_string(s.IsOdd()) + " " +
              std::to_string(s.DigitCount()) + " " + std::to_string(s.BitCount());
     }},
    {"ChangeSign", [](TInteger& s, TInteger&) { s.ChangeSign(); return std::string(); }},
    {"AbsoluteValue", [](TInteger& s, TInteger&) { s.AbsoluteValue(); return std::string(); }},
    {"Normalize", [](TInteger& s, TInteger&) { s.Normalize(); return std::string(); }},
    {"Add", [](TInteger& s, TInteger& a) { s.Add(a); return std::string(); }},
    {"Add(int64_t)", [](TInteger& s, TInteger&) { s.Add(int64_t{5}); return std::string(); }},
    {"Subtract", [](TInteger& s, TInteger& a) { s.Subtract(a); return std::string(); }},
    {"Subtract(int64_t)", [](TInteger& s, TInteger&) { s.Subtract(int64_t{5}); return std::string(); }},
    {"Compare", [](TInteger& s, TInteger& a) {
       return std::to_string(s.Compare(a)) + std::to_string(a.Compare(s)) + std::to_string(s.Compare(0));
     }},
    {"Mult", [](TInteger& s, TInteger& a) { s.Mult(a); return std::string(); }},
    {"Mult(int64_t)", [](TInteger& s, TInteger&) { s.Mult(int64_t{-3}); return std::string(); }},
    {"Square", [](TInteger& s, TInteger&) { s.Square(); return std::string(); }},
    {"FastMult", [](TInteger& s, TInteger& a) { s.FastMult(a); return std::string(); }},
    {"FastSquare", [](TInteger& s, TInteger&) { s.FastSquare(); return std::string(); }},
    {"Divide", [](TInteger& s, TInteger& a) { s.Divide(a); return std::string(); }},
    {"Divide(int64_t)", [](TInteger& s, TInteger&) { s.Divide(int64_t{7}); return std::string(); }},
    {"Modulo", [](TInteger& s, TInteger& a) { s.Modulo(a); return std::string(); }},
    {"Modulo(int64_t)", [](TInteger& s, TInteger&) { s.Modulo(int64_t{7}); return std::string(); }},
    {"DivideRem", [](TInteger& s, TInteger& a) {
       TInteger r;
       s.DivideRem(a, r);
       return Show(r);
     }},
    {"DivideRemFloor", [](TInteger& s, TInteger& a) {
       TInteger r = 99;
       s.DivideRemFloor(a, r);
       return Show(r);
     }},
    {"DivideRemEuclidean", [](TInteger& s, TInteger& a) {
       TInteger r = 99;
       s.DivideRemEuclidean(a, r);
       return Show(r);
     }},
    {"DivideRem into the argument", [](TInteger& s, TInteger& a) {
       s.DivideRem(TInteger(7), a);
       return std::string();
     }},
    {"ConvertToDecimalString", [](TInteger& s, TInteger&) {
       return s.ConvertToDecimalString(true) + " " + s.ConvertToHexString();
     }},
    {"ConvertToInt64", [](TInteger& s, TInteger&) {
       int64_t n = 5;
       const bool ok = s.ConvertToInt64(n);
       return std::to_string(ok) + " " + std::to_string(n) + " " + std::string(s);
     }},
    {"AssignHex", [](TInteger& s, TInteger&) { return std::to_string(s.AssignHex("fF")); }},
    {"Factorial", [](TInteger& s, TInteger&) { s.Factorial(); return std::string(); }},
    {"Pow", [](TInteger& s, TInteger&) { s.Pow(3); return std::string(); }},
    {"Pow 0", [](TInteger& s, TInteger&) { s.Pow(0); return std::string(); }},
    {"NRoot", [](TInteger& s, TInteger&) { s.NRoot(3); return std::string(); }},
    {"Sqroot", [](TInteger& s, TInteger&) { s.Sqroot(); return std::string(); }},
    {"ModPow base", [](TInteger& s, TInteger& a) { s.ModPow(TInteger(5), a); return std::string(); }},
    {"ModPow exponent", [](TInteger& s, TInteger& a) { s.ModPow(a, TInteger(13)); return std::string(); }},
    {"ModPow modulus", [](TInteger& s, TInteger& a) { s.ModPow(TInteger(3), a); return std::string(); }},
    {"Gcd", [](TInteger& s, TInteger& a) { s.Gcd(a); return std::string(); }},
    {"Gcd(int64_t)", [](TInteger& s, TInteger&) { s.Gcd(int64_t{12}); return std::string(); }},
    {"InvMod", [](TInteger& s, TInteger& a) { s.InvMod(a); return std::string(); }},
    {"InvMod by 7", [](TInteger& s, TInteger&) { s.InvMod(TInteger(7)); return std::string(); }},
    {"IsProbablyPrime", [](TInteger& s, TInteger&) { return std::to_string(s.IsProbablyPrime()); }},
    {"Getnextprime", [](TInteger& s, TInteger&) { s.Getnextprime(); return std::string(); }},
    {"AssignRandomPrime", [](TInteger& s, TInteger&) {
       // The search reseeds from the clock: only its kind of answer is fixed.
       const bool found = s.AssignRandomPrime(40, "12345", false);
       const bool prime = s.IsProbablyPrime();
       EXPECT_TRUE(IsNormalised(s));
       s.AssignZero();
       return std::to_string(found && prime);
     }},
    {"RandomOfSize", [](TInteger& s, TInteger&) {
       SetGeneralRandomSeed(5);
       s.RandomOfSize(30);
       return std::string();
     }},
    {"Random", [](TInteger& s, TInteger& a) {
       SetGeneralRandomSeed(5);
       s.Random(a);
       return std::string();
     }},
    {"Random below 1000", [](TInteger& s, TInteger&) {
       SetGeneralRandomSeed(5);
       s.Random(TInteger(1000));
       return std::string();
     }},
    {"operators", [](TInteger& s, TInteger& a) {
       TInteger sum = s + a, diff = s - a, prod = s * a, quot = s / a, rem = s % a, neg = -s;
       return Show(sum) + " " + Show(diff) + " " + Show(prod) + " " + Show(quot) + " " + Show(rem) +
              " " + Show(neg) + " " + std::to_string(s == a) + std::to_string(s < a) +
              std::to_string(s == 0) + std::to_string(a == 0);
     }},
    {"compound operators", [](TInteger& s, TInteger& a) {
       s += a;
       s -= a;
       s *= a;
       s /= a;
       s %= a;
       return std::string();
     }},
    {"increment", [](TInteger& s, TInteger&) {
       TInteger before = s++;
       ++s;
       return Show(before);
     }},
    {"decrement", [](TInteger& s, TInteger&) {
       TInteger before = s--;
       --s;
       return Show(before);
     }},
    {"move into", [](TInteger& s, TInteger& a) {
       s = std::move(a);
       return std::string();
     }},
};

// The values the other side of each operation takes.
const char* const kPartners[] = {"0", "7", "-3", "100000", "123456789012345678901234567890"};

// An empty value where the zero would be gives the zero's results, as target
// and as argument, and leaves both sides normalised or empty; so does a
// moved-from value as the target of a move.
TEST_F(BigIntEmptyValues, EveryOperationTreatsThemAsZero) {
  for (Empty kind : {Empty::kMovedFrom, Empty::kNeverAssigned, Empty::kFreed}) {
    const TInteger empty = MakeEmpty(kind);
    EXPECT_TRUE(empty.IsZero());
    EXPECT_TRUE(empty == 0);
    EXPECT_EQ(empty.GetSign(), 0);
    for (const Operation& op : kOperations) {
      for (const char* partner : kPartners) {
        const std::string what = std::string(op.name) + " kind " +
                                 std::to_string(static_cast<int>(kind)) + " partner " + partner;
        auto outcome = [&](TInteger self, TInteger arg) {
          const std::string answer = op.run(self, arg);
          return answer + " | " + Show(self) + " | " + Show(arg);
        };
        const TInteger other = FromMpz(mpz_class(partner));
        // An empty target against a zero one, then an empty argument
        // against a zero one. Results may differ only where one side stays
        // empty and the other is the one limb 0.
        auto same = [](const std::string& a, const std::string& b) {
          auto zeroed = [](const std::string& s) {
            std::string out;
            for (size_t i = 0; i < s.size();) {
              if (s.compare(i, 5, "empty") == 0) {
                out += '0';
                i += 5;
              } else {
                out += s[i++];
              }
            }
            return out;
          };
          return zeroed(a) == zeroed(b);
        };
        const std::string asTarget = outcome(empty, other), zeroTarget = outcome(TInteger(0), other);
        EXPECT_TRUE(same(asTarget, zeroTarget)) << what << ": " << asTarget << " against " << zeroTarget;
        const std::string asArg = outcome(other, empty), zeroArg = outcome(other, TInteger(0));
        EXPECT_TRUE(same(asArg, zeroArg)) << what << ": " << asArg << " against " << zeroArg;
      }
    }
  }
  EXPECT_TRUE(recorder.notices.empty());
}

// Moves: the source is left empty and zero, moving into itself keeps the
// value, and a moved-from value can be assigned and used again.
TEST_F(BigIntEmptyValues, MovesLeaveTheSourceZero) {
  TInteger a = FromMpz(mpz_class("98765432109876543210"));
  TInteger b = std::move(a);
  EXPECT_BIG_EQ(b, mpz_class("98765432109876543210"));
  EXPECT_TRUE(a.fDigits.empty());
  EXPECT_TRUE(a.IsZero());
  EXPECT_EQ(a.Compare(0), 0);
  TInteger& alias = b;
  b = std::move(alias);
  EXPECT_BIG_EQ(b, mpz_class("98765432109876543210"));
  TInteger c;
  c = std::move(b);
  EXPECT_TRUE(b.IsZero());
  b.Assign(int64_t{12});
  b.Mult(c);
  EXPECT_BIG_EQ(b, mpz_class("98765432109876543210") * 12);
}

}  // namespace
}  // namespace vorlane::testing
