// Operands shared by the TInteger benchmarks: the same digits for ours and
// for every peer, made before timing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "vorlane/UBigIntsV4.h"

namespace vorlane::bench {

/// n decimal digits with a nonzero leading digit, from a fixed seed.
inline std::string Digits(size_t n, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::string s;
  s.push_back(static_cast<char>('1' + rng() % 9));
  while (s.size() < n) s.push_back(static_cast<char>('0' + rng() % 10));
  return s;
}

/// n decimal digits, the first nonzero, from a 64-bit linear congruential
/// generator that the Python peers (numtheory_python.py) repeat, so that
/// CPython runs the very same operands.
inline std::string LcgDigits(size_t n, uint64_t seed) {
  uint64_t x = seed;
  auto next = [&x] {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    return (x >> 33) % 10;
  };
  std::string s;
  uint64_t d = 0;
  do {
    d = next();
  } while (d == 0);
  s.push_back(static_cast<char>('0' + d));
  while (s.size() < n) s.push_back(static_cast<char>('0' + next()));
  return s;
}

/// The value of decimal text as a TInteger in the unit base.
inline TInteger Ours(const std::string& s) {
  TInteger v = TInteger::Create(0);
  v.Assign(std::string_view(s));
  return v;
}

}  // namespace vorlane::bench
