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

}  // namespace vorlane::bigint_detail
