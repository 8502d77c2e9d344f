// The single-word rows in portable C++ (the chosen kernels replace them
// where the processor has mulx and adx), and their entries for the tests.
#include "binary/WordOps.h"

namespace vorlane::bigint_detail {

// r[0..n) := a[0..n) * b + r[0..n); returns the carry word. The loop's
// speed is that of the high products (one mul, or umulh, a word); unrolled,
// its bookkeeping stays off their way (8 % at 32 and 64 words).
uint64_t AddMul1Plain(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  uint64_t carry = 0;
#pragma GCC unroll 4
  for (size_t i = 0; i < n; ++i) {
    const u128 t = static_cast<u128>(a[i]) * b + r[i] + carry;
    r[i] = Lo(t);
    carry = Hi(t);
  }
  return carry;
}

// r[0..n) := a[0..n) * b + c; returns the carry word.
uint64_t MulAdd1Plain(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c) {
#pragma GCC unroll 4
  for (size_t i = 0; i < n; ++i) {
    const u128 t = static_cast<u128>(a[i]) * b + c;
    r[i] = Lo(t);
    c = Hi(t);
  }
  return c;
}

uint64_t AddMulWord(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  return AddMul1(r, a, n, b);
}

uint64_t AddMulWordPortable(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  return AddMul1Plain(r, a, n, b);
}

uint64_t MulAddWord(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c) {
  return MulAdd1(r, a, n, b, c);
}

uint64_t MulAddWordPortable(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c) {
  return MulAdd1Plain(r, a, n, b, c);
}

}  // namespace vorlane::bigint_detail
