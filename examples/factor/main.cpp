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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vorlane/MathsLib.h>
#include <vorlane/UBigIntsV4.h>

#include "Arguments.h"

namespace {

constexpr const char* kUsage =
    "usage: vorlane_factor [N ...]\n"
    "  the prime factors of each whole number N (any length, 0 and up), or of\n"
    "  each word read from standard input when no N is given\n";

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

// False, with a message naming the word, for a word that is not a whole
// number from 0 up.
bool Factor(const std::string& word) {
  const std::optional<vorlane::TInteger> read = vorlane::examples::ReadWholeNumber(word);
  if (!read) {
    std::fprintf(stderr, "vorlane_factor: %s is not a whole number (digits 0-9 only)\n",
                 vorlane::examples::Quoted(word).c_str());
    return false;
  }
  vorlane::TInteger n = *read;
  if (n < 0) {
    std::fprintf(stderr, "vorlane_factor: %s is negative; only numbers from 0 up are factored\n",
                 vorlane::examples::Quoted(word).c_str());
    return false;
  }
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
  if (const int status = vorlane::examples::AnswerOptions(argc, argv, "vorlane_factor", kUsage); status >= 0) {
    return status;
  }
  bool allRead = true;
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) allRead = Factor(argv[i]) && allRead;
  } else {
    std::string word;
    while (std::cin >> word) allRead = Factor(word) && allRead;
  }
  return allRead ? 0 : 1;
}
