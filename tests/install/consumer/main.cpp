// An outside program that uses every installed unit through its public
// header; it exits non-zero when an answer is wrong.
#include <vorlane/MathsLib.h>
#include <vorlane/Platform.h>
#include <vorlane/UBigIntsV4.h>
#include <vorlane/UcomboV2.h>

#include <cstdio>

int main() {
  int failures = 0;
  // Counts a wrong answer and goes on, so one run reports each failing check.
  auto check = [&](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "consumer: %s\n", what);
      ++failures;
    }
  };

  // MathsLib
  vorlane::RandSeed64 = 0;
  // The expected value is 2^-64, a power of two that floating point holds exactly, so comparing
  // with == is sound.
  check(vorlane::Random64() == 1.0L / 18446744073709551616.0L, "Random64 from seed 0");
  check(vorlane::SharedPrimes().GetNthPrime(78499) == 1000003, "SharedPrimes built on first use");
  vorlane::SharedPrimes().GetFactors(1000070001221);
  check(vorlane::SharedPrimes().nbrfactors == 2 && vorlane::SharedPrimes().Factors[2] == 1000037,
        "GetFactors beyond the table");

  // UBigIntsV4
  {
    // 25! does not fit in 64 bits, so this needs the big integer. Dividing by 10^8 drops the
    // fraction .84 and leaves 155112100433309859; adding 1 gives the value compared below.
    vorlane::TInteger f = vorlane::TInteger::Create(25);
    f.Factorial();
    check(f.ConvertToDecimalString(false) == "15511210043330985984000000", "TInteger 25!");
    vorlane::TInteger q = f / vorlane::TInteger(100000000) + 1;
    check(q == 155112100433309860, "TInteger operators");
  }

  // UcomboV2
  vorlane::TComboSet combos;
  combos.SetupR(2, 4, vorlane::TCombotype::CombinationsDown);
  int walked = 0;
  while (combos.Getnext()) ++walked;
  // Choosing 2 from 4 gives 6 combinations. Rank and selection are read after the Getnext that
  // returned false, so the last combination must still be in place.
  check(walked == 6 && combos.RankR() == 6 && combos.Selected[1] == 1, "TComboSet walk of 2 from 4");
  check(vorlane::TComboSet::GetRCombo(30, 65) == 3009106305270645215, "GetRCombo(30, 65)");

  return failures == 0 ? 0 : 1;
}
