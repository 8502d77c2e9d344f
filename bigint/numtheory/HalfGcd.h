/// \file
/// The sub-quadratic half-gcd of the binary working form: from the leading
/// half of two magnitudes it finds a matrix of cofactors taking them about
/// half-way down Euclid's remainder sequence, recursively, with the matrix
/// products done by MulWords and Lehmer's step as the base case. GcdWords
/// and InvModWords use it above a size threshold. Unit-internal.
#pragma once

#include "binary/BinaryKernel.h"

#include <cstddef>

namespace vorlane::bigint_detail {

/// A matrix of nonnegative cofactors M = (m00 m01; m10 m11) with
/// determinant +1 or -1 (`negative`), relating a pair (a, b) to the reduced
/// pair (x, y) by (a; b) = M (x; y). The identity by default.
struct TCofactorMatrix {
  TWords m00{1}, m01, m10, m11{1};
  bool negative = false;
};

/// For a > b > 0 (trimmed): M and the reduced pair (x, y) = M^-1 (a, b),
/// x > y > 0, about half-way down from a in words. With \p leading the
/// matrix also holds for every pair whose leading words are a and b (that
/// is, for (a 2^(64p) + a', b 2^(64p) + b') with any a', b' < 2^(64p) the
/// same M gives a reduced pair x' > y' > 0); without it, only for (a, b)
/// itself, and the checks for longer pairs are skipped. With \p wantMatrix
/// false \p m is left without meaning (the plain gcd needs only the pair).
/// Returns false, with the identity and (x, y) = (a, b), when it finds no
/// sure step.
bool HalfGcd(const TWords& a, const TWords& b, bool leading, bool wantMatrix, TCofactorMatrix& m,
             TWords& x, TWords& y);

/// True when the matrix (m00 m01; m10 m11) (nonnegative, det +-1), with
/// (x, y) its inverse applied to the leading words of a pair, also reduces
/// every longer pair with those leading words to a pair in order: y >=
/// max(m00, m10) and x - y >= max(m00 + m01, m10 + m11) (the argument is at
/// the head of HalfGcd.cpp). \p diff and \p row are working space.
bool SureForLongerPairs(const TWords& m00, const TWords& m01, const TWords& m10, const TWords& m11,
                        const TWords& x, const TWords& y, TWords& diff, TWords& row);

/// Sizes in words of the smaller operand at which GcdWords (`gcd`) and
/// InvModWords (`inverse`) switch to the half-gcd, and below which the
/// half-gcd itself runs Lehmer's steps instead of recursing (`base`).
struct THalfGcdThresholds {
  size_t gcd;
  size_t inverse;
  size_t base;
  /// From `blockFrom` words of the smaller operand (below `gcd` and
  /// `inverse`), Lehmer's passes run on the leading `block` words and the
  /// rest of the pair follows by products with their accumulated matrix.
  size_t blockFrom = kLehmerBlockFrom;
  size_t block = kLehmerBlockWords;
  /// Measured (BM_GcdBlock, 10^4 digits, pinned, the rows interleaved,
  /// best of nine): without blocks 598-610 us, blocks of 48 words 587-593
  /// (their matrix entries, about 24 words, sit at the edge of the vector
  /// products), 64 words 512-519 (GMP 550-586 in that run); in later runs
  /// 80 and 96 words came within 4 % of 64 either way and 128 words 4-5 %
  /// slower (the passes over the leading words grow with the block), and
  /// switching at 96, 128 or 192 words made no measurable difference.
  static constexpr size_t kLehmerBlockFrom = 128;
  static constexpr size_t kLehmerBlockWords = 64;
};

/// The thresholds in force (the measured defaults unless changed).
THalfGcdThresholds HalfGcdThresholds();
/// Replaces them, so that tests can run the recursion on small operands;
/// not for use while another thread computes a gcd.
void SetHalfGcdThresholds(const THalfGcdThresholds& t);
/// The measured defaults.
THalfGcdThresholds DefaultHalfGcdThresholds();

}  // namespace vorlane::bigint_detail
