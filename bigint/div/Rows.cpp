// The limb division's rows in portable C++.
#include "div/Rows.h"

namespace vorlane::bigint_detail {

// r[0 .. n) -= q * w[0 .. n), no carries; |q| and the limbs of w fit 32 bits.
void SubMulRowDefault(int64_t* __restrict r, const int64_t* __restrict w, size_t n, int64_t q) {
  for (size_t i = 0; i < n; ++i) r[i] -= q * w[i];
}

// Two quotient digits in one pass: r[0 .. n] -= lo * w + hi * w * B, no
// carries (limb i takes lo * w[i] + hi * w[i-1]). One load and store of each
// limb serves both digits, which halves the memory traffic of the rows.
void SubMulRow2Default(int64_t* __restrict r, const int64_t* __restrict w, size_t n, int64_t lo,
                       int64_t hi) {
  r[n] -= hi * w[n - 1];
  for (size_t i = n - 1; i >= 1; --i) r[i] -= lo * w[i] + hi * w[i - 1];
  r[0] -= lo * w[0];
}

}  // namespace vorlane::bigint_detail
