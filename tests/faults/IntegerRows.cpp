// TInteger under faults. A product, a square and a root take their
// temporaries from the pool; a failure while one is taken must give it
// back. The values are checked against GMP.
#include <gmpxx.h>

#include <string>
#include <vector>

#include "FaultInjection.h"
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
  }
  return rows;
}

}  // namespace vorlane::fault
