/// \file
/// The number theory of values of one or two machine words, straight on the
/// words: the magnitude read from the limbs in one pass and written back
/// the same way, a value's remainder by a word without converting it,
/// binary gcd, the inverse by extended Euclid, modular powers by one-word
/// Montgomery products, and a strong-probable-prime round in them. The
/// public operations take these when their operands (or modulus) fit, and
/// the word engines of binary/ otherwise. Unit-internal.
#pragma once

#include "UBigIntsV4Internal.h"

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail::words {

/// |v| when it is below 2^128 (a value never assigned is 0); false otherwise.
bool Magnitude128(const TInteger& v, u128& m);
/// v := sign * m, written in v's own base (the unit base if it has none).
void Assign128(TInteger& v, u128 m, int32_t sign);
/// |v| mod d for a nonzero word d, over v's limbs.
uint64_t RemainderByWord(const TInteger& v, uint64_t d);

/// gcd of two words (gcd(x, 0) = x), by the binary method.
uint64_t Gcd64(uint64_t a, uint64_t b);
/// gcd of two values below 2^128: remainders until both fit a word.
u128 Gcd128(u128 a, u128 b);
/// The inverse of a modulo m (1 <= a < m < 2^64), or 0 when there is none.
uint64_t InvMod64(uint64_t a, uint64_t m);

/// Products modulo one odd word m in Montgomery form (x 2^64 mod m).
class Montgomery64 {
 public:
  explicit Montgomery64(uint64_t m);
  uint64_t Modulus() const { return m_; }
  uint64_t Mul(uint64_t a, uint64_t b) const {
    const u128 t = static_cast<u128>(a) * b;
    const uint64_t u = static_cast<uint64_t>(t) * inv_;
    const u128 s = static_cast<u128>(u) * m_;
    // t + s clears the low word, whose carry is 1 exactly when t's low
    // word is not 0 (then s's is its negation); (t + s) / 2^64 < 2m.
    const u128 r = (t >> 64) + (s >> 64) + (static_cast<uint64_t>(t) != 0 ? 1 : 0);
    return static_cast<uint64_t>(r >= m_ ? r - m_ : r);
  }
  uint64_t To(uint64_t x) const;    // x < m
  uint64_t From(uint64_t x) const { return Mul(x, 1); }
  uint64_t One() const { return one_; }

 private:
  uint64_t m_, inv_, r2_, one_;
};

/// b^e mod m for an odd m >= 3, b < m and e of ne words (e >= 1), by a
/// sliding window of Montgomery products.
uint64_t PowMod64(uint64_t b, const uint64_t* e, size_t ne, uint64_t m);

/// One strong-probable-prime round of the odd n = 2^s d + 1 > 2 with base a.
bool StrongRound64(const Montgomery64& mont, uint64_t d, int s, uint64_t a);

}  // namespace vorlane::bigint_detail::words
