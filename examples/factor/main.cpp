// vorlane_factor [N ...]: the prime factors of each whole number given as an
// argument, or read from standard input (separated by spaces or new lines)
// when there is none.
//
//   $ vorlane_factor 360 1000003 1000070001221
//   360 = 2^3 * 3^2 * 5
//   1000003 is prime
//   1000070001221 = 1000033 * 1000037
//
// Numbers up to 2^63 - 1 are factored completely with TPrimes. Longer ones
// lose their factors below 1000003 by division, then the cofactor is tested
// with TInteger::IsProbablyPrime, and factored completely if it has come
// down to 64 bits.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <vorlane/MathsLib.h>
#include <vorlane/UBigIntsV4.h>

namespace {

// Digits only: TInteger's own reader skips stray characters, which would
// turn a mistyped number into a different one.
bool IsWholeNumber(std::string_view text) {
  if (text.size() > 1 && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// "p^e * q * ..." from the canonical pairs of n >= 2.
std::string Canonical(int64_t n) {
  vorlane::TPrimes& primes = vorlane::SharedPrimes();
  primes.GetCanonicalFactors(n);
  std::string text;
  for (int i = 1; i <= primes.nbrcanonicalfactors; ++i) {
    const vorlane::TPoint64 pair = primes.CanonicalFactors[static_cast<std::size_t>(i)];
    if (pair.x == 1) continue;
    if (!text.empty()) text += " * ";
    text += std::to_string(pair.x);
    if (pair.y > 1) {
      text += '^';
      text += std::to_string(pair.y);
    }
  }
  return text;
}

void FactorSmall(const std::string& shown, int64_t n) {
  vorlane::TPrimes& primes = vorlane::SharedPrimes();
  if (n < 2) {
    std::printf("%s is neither prime nor composite\n", shown.c_str());
  } else if (primes.IsPrime(n)) {
    std::printf("%s is prime\n", shown.c_str());
  } else {
    std::printf("%s = %s\n", shown.c_str(), Canonical(n).c_str());
  }
}

void FactorLarge(const std::string& shown, vorlane::TInteger n) {
  vorlane::TPrimes& primes = vorlane::SharedPrimes();
  if (n.IsProbablyPrime()) {
    std::printf("%s is probably prime\n", shown.c_str());
    return;
  }
  std::string text;
  for (int k = 1; k <= primes.nbrprimes; ++k) {
    const int64_t p = primes.Prime[static_cast<std::size_t>(k)];
    int exponent = 0;
    for (;;) {
      vorlane::TInteger quotient = n;
      vorlane::TInteger rest;
      quotient.DivideRem(vorlane::TInteger(p), rest);
      if (!rest.IsZero()) break;
      n = quotient;
      ++exponent;
    }
    if (exponent == 0) continue;
    if (!text.empty()) text += " * ";
    text += std::to_string(p);
    if (exponent > 1) {
      text += '^';
      text += std::to_string(exponent);
    }
    int64_t small = 0;
    if (n.ConvertToInt64(small)) break;
  }
  int64_t small = 0;
  if (n.ConvertToInt64(small)) {
    if (small > 1) {
      if (!text.empty()) text += " * ";
      text += primes.IsPrime(small) ? std::to_string(small) : Canonical(small);
    }
  } else if (text.empty()) {
    std::printf("%s is composite, without factors below 1000003\n", shown.c_str());
    return;
  } else {
    text += " * (a ";
    text += std::to_string(n.DigitCount());
    text += n.IsProbablyPrime() ? "-digit probable prime)" : "-digit composite without factors below 1000003)";
  }
  std::printf("%s = %s\n", shown.c_str(), text.c_str());
}

// False, with a message, for text that is not a whole number.
bool Factor(const std::string& word) {
  if (!IsWholeNumber(word)) {
    std::fprintf(stderr, "vorlane_factor: \"%s\" is not a whole number (digits 0-9 only)\n", word.c_str());
    return false;
  }
  vorlane::TInteger n;
  n.Assign(std::string_view(word));
  const std::string shown = n.ConvertToDecimalString(false);
  int64_t small = 0;
  if (n.ConvertToInt64(small)) {
    FactorSmall(shown, small);
  } else {
    FactorLarge(shown, n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool allRead = true;
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) allRead = Factor(argv[i]) && allRead;
  } else {
    std::string word;
    while (std::cin >> word) allRead = Factor(word) && allRead;
  }
  return allRead ? 0 : 1;
}
