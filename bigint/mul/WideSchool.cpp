// Schoolbook products of mid-length operands on wide coefficients, for
// processors without the 52-bit multiply-adds: the column sums portable or
// with AVX2 and FMA (mul/WideSchool_avx2.cpp), the carries shared.
//
// Limbs are packed into coefficients of C = Base^g <= 10^15 < 2^50, as for
// the kernel with the multiply-adds, so that one product of two
// coefficients does the work of g^2 limb products (9 in base 10^5). Each
// product a b (below 2^100) is split as h C + l, with h an integer near
// a b / C taken from a double-precision product with b / C (rounded once
// beforehand): a and b are exact doubles, and the two roundings move a b / C
// (below C) by less than C 2^-52 < 1/4, so h is within 1.25 of it and |l| <
// 1.25 C. l = a b - h C is computed exactly: in 64-bit arithmetic that
// wraps in both products (portable), or as a fused multiply-add's exact
// difference (AVX2). Column k keeps the sums of its l and of its h apart:
// with at most 2^11 rows (the shorter operand's coefficients) the first stays
// below 2^11 1.25 C < 2^61.2 in magnitude and the second below 2^11 (C + 1) <
// 2^61, so column k's value is L[k] + H[k] C exactly.
//
// The carries: digit k of the product, D = L[k] + H[k-1] (below 2^62.2 in
// magnitude), is split on its own as q C + d (0 <= d < C, |q| < 2^12.3);
// then digit k is d + q_(k-1) + c with a carry c of -1, 0 or 1 from below,
// so only that small carry runs along the digits.
#include "UBigIntsV4Internal.h"
#include "cpu/Kernels.h"
#include "limbs/Coefficients.h"
#include "mul/LimbProducts.h"

#include <algorithm>
#include <vector>

namespace vorlane::bigint_detail {

namespace {

// L[i + j] += l and H[i + j] += h of a[i] b[j] for i < na, j < nb; bc[j] =
// b[j] / C. The truncating conversion makes h the floor of a b / C rounded
// twice, within (-1.25, 0.25] of it, so l lies in [-0.25 C, 1.25 C).
void ColumnsPortable(const int64_t* a, const double* ad, size_t na, const int64_t* b,
                     const double* bc, size_t nb, int64_t* L, int64_t* H, uint64_t C) {
  for (size_t i = 0; i < na; ++i) {
    const auto ai = static_cast<uint64_t>(a[i]);
    const double x = ad[i];
    int64_t* __restrict l = L + i;
    int64_t* __restrict h = H + i;
    for (size_t j = 0; j < nb; ++j) {
      const auto q = static_cast<int64_t>(x * bc[j]);
      l[j] += static_cast<int64_t>(ai * static_cast<uint64_t>(b[j]) - static_cast<uint64_t>(q) * C);
      h[j] += q;
    }
  }
}

// Signed floor division of |v| < 2^62.2 by C through a truncated double
// estimate, off by at most one before the correction.
inline int64_t FloorDivC(int64_t v, int64_t C, double invC, int64_t& rem) {
  auto q = static_cast<int64_t>(static_cast<double>(v) * invC);
  int64_t r = v - q * C;
  if (r < 0) {
    r += C;
    --q;
  } else if (r >= C) {
    r -= C;
    ++q;
  }
  rem = r;
  return q;
}

}  // namespace

bool WideSchoolMulNoIfma(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                         int64_t base, TWideColumns kind) {
  const TCoefficientPacking& k = PackingFor(static_cast<uint64_t>(base), kWideSchoolCoefficientLimit);
  const size_t g = k.g;
  const size_t ca = (na + g - 1) / g, cb = (nb + g - 1) / g;
  if (std::min(ca, cb) > kWideSchoolMaxRows) return false;
  // Rows from the shorter operand. A buffer kept for short products (the
  // common case, where allocating costs as much as multiplying), a fresh
  // one for long ones.
  const bool swap = ca > cb;
  const int64_t* x = swap ? b : a;
  const int64_t* y = swap ? a : b;
  const size_t nx = swap ? nb : na, ny = swap ? na : nb;
  const size_t rows = std::min(ca, cb), cols = std::max(ca, cb);
  // The vector kernel reads its columns' operand framed by zeros, and
  // writes whole blocks of four columns past the product.
  constexpr size_t kFrame = 16;
  const size_t outLen = rows + cols + kFrame;
  thread_local std::vector<int64_t> keptInts;
  thread_local std::vector<double> keptDoubles;
  std::vector<int64_t> freshInts;
  std::vector<double> freshDoubles;
  const bool keep = rows + cols <= (size_t{1} << 12);
  std::vector<int64_t>& ints = keep ? keptInts : freshInts;
  std::vector<double>& doubles = keep ? keptDoubles : freshDoubles;
  ints.assign(rows + cols + 2 * outLen, 0);
  doubles.assign(rows + 2 * (cols + 2 * kFrame), 0.0);
  int64_t* xc = ints.data();    // rows
  int64_t* yc = xc + rows;      // columns
  int64_t* L = yc + cols;
  int64_t* H = L + outLen;
  double* xd = doubles.data();  // rows as doubles
  double* yd = xd + rows + kFrame;            // columns as doubles, framed
  double* yq = yd + cols + 2 * kFrame;        // columns over C, framed
  k.Pack(x, nx, xc);
  k.Pack(y, ny, yc);
  const double Cd = static_cast<double>(k.C);
  for (size_t i = 0; i < rows; ++i) xd[i] = static_cast<double>(xc[i]);
  for (size_t j = 0; j < cols; ++j) {
    yd[j] = static_cast<double>(yc[j]);
    yq[j] = yd[j] / Cd;
  }
#if VORLANE_X86_64
  if (kind == TWideColumns::kAvx2)
    WideColumnsAvx2(xd, rows, yd, yq, cols, L, H, Cd);
  else
#else
  (void)kind;  // only the portable column sums exist here
#endif
    ColumnsPortable(xc, xd, rows, yc, yq, cols, L, H, k.C);
  const auto C = static_cast<int64_t>(k.C);
  const double invC = 1.0 / Cd;
  const size_t n = na + nb;
  size_t o = 0;
  int64_t carry = 0, qPrev = 0;
  for (size_t c = 0; c < ca + cb && o < n; ++c) {
    int64_t d = 0;
    const int64_t q = FloorDivC(L[c] + (c >= 1 ? H[c - 1] : 0), C, invC, d);
    int64_t t = d + qPrev + carry;
    carry = t < 0 ? -1 : (t >= C ? 1 : 0);
    t -= carry * C;
    qPrev = q;
    const size_t take = std::min(g, n - o);
    k.Split(static_cast<uint64_t>(t), r + o, take);
    o += take;
  }
  std::fill(r + o, r + n, 0);
  return true;
}

bool WideSchoolMul(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                   int64_t base) {
  const TWideColumns kind = Kernels().wideColumns;
  if (kind == TWideColumns::kAvx512Ifma) return WideSchoolMulIfma(a, na, b, nb, r, base);
  return WideSchoolMulNoIfma(a, na, b, nb, r, base, kind);
}

}  // namespace vorlane::bigint_detail
