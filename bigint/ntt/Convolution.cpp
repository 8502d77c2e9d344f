// Products by the transform: limbs packed into coefficients, the transform
// length and the pieces of an unbalanced product planned, the convolution
// taken and recombined, and the limbs unpacked.
#include "UBigIntsV4Internal.h"
#include "cpu/Kernels.h"
#include "limbs/Coefficients.h"
#include "limbs/LimbOps.h"
#include "limbs/Workspace.h"
#include "ntt/Ntt.h"
#include "tuning/Thresholds.h"

#include <algorithm>
#include <optional>

namespace vorlane::bigint_detail {

namespace ntt {
namespace {

// The transforms of one product: the vector kernel where the processor has
// it and the length fills its blocks, the portable one otherwise.
struct Kernel {
  void (*forward)(uint64_t*, size_t, const uint64_t*, uint64_t, uint64_t);
  void (*inverse)(uint64_t*, size_t, const uint64_t*, uint64_t, uint64_t);
  void (*pointwise)(uint64_t*, const uint64_t*, size_t, uint64_t, uint64_t, uint64_t);
};

Kernel ChooseKernel(size_t n) {
#if VORLANE_X86_64
  if (n >= 64 && Tuning().transformVector && Kernels().fusedMultiplyAdd52)
    return {ForwardVector, InverseVector, PointwiseVector};
#else
  (void)n;
#endif
  return {Forward, Inverse, Pointwise};
}

// How limbs pack into coefficients: C = base^g <= 10^18.
using Packing = TCoefficientPacking;

const Packing& MakePacking(int64_t base) {
  return PackingFor(static_cast<uint64_t>(base), 1000000000000000000ULL);
}

size_t Coefficients(size_t limbs, const Packing& k) { return (limbs + k.g - 1) / k.g; }

// out[0 .. n) := the coefficients of a[0 .. na) modulo p, zero above them.
void Pack(const int64_t* a, size_t na, const Packing& k, uint64_t* out, size_t n,
          const Divider& byP, uint64_t p) {
  const size_t per = k.g;
  const size_t full = na / per;
  // Coefficients of 10^16 and more exceed p and need reducing.
  const bool reduce = k.C > p;
  for (size_t i = 0; i < full; ++i) {
    const uint64_t v = k.Value(a + i * per, per);
    out[i] = reduce ? v - byP.Div(v) * p : v;
  }
  size_t used = full;
  if (full * per < na) {
    const uint64_t v = k.Value(a + full * per, na - full * per);
    out[used++] = v - byP.Div(v) * p;
  }
  std::fill(out + used, out + n, 0);
}

// r[0 .. n) := the limbs of the base-C digits acc[0 ..); returns 1 when the
// digits hold more than n limbs' worth (0 for every product, which fits its
// na + nb limbs), so that a caller can report it as the carry past the top.
int64_t Unpack(const uint64_t* acc, size_t accLen, const Packing& k, int64_t* r, size_t n) {
  k.SplitFirst(acc, accLen, r, n);
  // The part above limb n of the digit cut short, and every digit above it.
  const size_t whole = n / k.g;
  if (whole >= accLen) return 0;
  const size_t taken = n - whole * k.g;
  uint64_t rest = taken == 0 ? acc[whole] : k.by[taken].Div(acc[whole]);
  for (size_t i = whole + 1; i < accLen; ++i) rest |= acc[i];
  return rest != 0 ? 1 : 0;
}

size_t Log2(size_t n) {
  size_t l = 0;
  while ((size_t{1} << l) < n) ++l;
  return l;
}

// Transform length and piece length for coefficient counts ca >= cb: the
// longer operand is cut into pieces of L coefficients, each multiplied by
// the whole shorter one in a transform of length N >= L + cb - 1, with the
// shorter operand transformed once. A single piece is the balanced case.
struct Plan {
  size_t N = 0;
  size_t L = 0;
};

// Relative cost of recombining one output coefficient, in butterflies.
constexpr double kRecombineCost = 12.0;

Plan ChoosePlan(size_t ca, size_t cb, bool square) {
  Plan best;
  best.N = size_t{1} << Log2(ca + cb - 1);
  best.L = ca;
  // Cost in butterflies: three transforms for one piece; for several, one
  // for the shorter operand and two per piece; plus the recombination of
  // every output coefficient (pieces overlap by the shorter length). Two
  // pieces in a transform of half the length often beat one padded to
  // nearly twice the product.
  // (A square needs two transforms, not three.)
  double bestCost = (square ? 1.0 : 1.5) * static_cast<double>(best.N) * static_cast<double>(Log2(best.N)) +
                    kRecombineCost * static_cast<double>(ca + cb);
  if (Log2(best.N) > static_cast<size_t>(kMaxLog)) bestCost = 1e300;  // beyond the primes' roots
  for (size_t N = size_t{1} << Log2(cb + cb / 4 + 1); N < best.N; N *= 2) {
    const size_t L = N - cb + 1;
    const size_t pieces = (ca + L - 1) / L;
    const double lg = static_cast<double>(Log2(N));
    const double cost = 0.5 * static_cast<double>(N) * lg * (1.0 + 2.0 * static_cast<double>(pieces)) +
                        kRecombineCost * static_cast<double>(pieces * (L + cb - 1));
    if (cost < bestCost) {
      bestCost = cost;
      best.N = N;
      best.L = L;
    }
  }
  return best;
}

// acc (base C, accLen digits, zero) := a * b for packed lengths within
// the direct range.
void Convolve(const int64_t* a, size_t na, const int64_t* b, size_t nb, bool square,
              const Packing& k, uint64_t* acc, size_t accLen) {
  const Cache& cache = TheCache();
  const size_t ca = Coefficients(na, k), cb = Coefficients(nb, k);
  const Plan plan = ChoosePlan(ca, cb, square);
  const size_t N = plan.N;
  const Kernel kernel = ChooseKernel(N);
  // Root tables made for this call, when N is beyond the kept ones.
  std::optional<TWorkspace> tables;
  if (N > kCachedLong) tables.emplace(2 * N);
  // Three residue arrays for the product and the shorter operand's
  // transforms (one for a balanced product, three when it is reused).
  const bool pieces = plan.L < ca;
  if (pieces) square = false;  // each piece times the whole operand
  // Every word is written (packed and padded) before it is read.
  TWorkspace work(N * (pieces ? 6 : (square ? 3 : 4)));
  uint64_t* const w = work.words();
  uint64_t* res[3] = {w, w + N, w + 2 * N};
  uint64_t* bt[3] = {w + 3 * N, w + 3 * N, w + 3 * N};
  if (pieces) {
    bt[1] = w + 4 * N;
    bt[2] = w + 5 * N;
  }
  const size_t perPiece = plan.L * k.g;
  for (size_t off = 0; off < ca; off += plan.L) {
    const size_t len = std::min(plan.L, ca - off);
    const size_t limbOff = off * k.g;
    const size_t pieceLimbs = std::min(perPiece, na - limbOff);
    for (int q = 0; q < 3; ++q) {
      const Field& f = cache.fields[q];
      // A table made for this call is made once per prime and call.
      const Roots roots = RootsFor(q, N, tables ? tables->words() : nullptr);
      uint64_t* x = res[q];
      const Divider byP(f.p);
      Pack(a + limbOff, pieceLimbs, k, x, N, byP, f.p);
      kernel.forward(x, N, roots.fwd, f.p, f.pinv);
      uint64_t* y = x;
      if (!square) {
        y = bt[q];
        if (!pieces || off == 0) {
          Pack(b, nb, k, y, N, byP, f.p);
          kernel.forward(y, N, roots.fwd, f.p, f.pinv);
        }
      }
      // The products carry a factor 1/R; together with the 1/N of the
      // inverse transform it goes in one multiplication by R^2 / N.
      // (p - (p-1)/N) is 1/N mod p, since N divides p - 1.
      const uint64_t scale = ToMont(ToMont(f.p - (f.p - 1) / N, f), f);
      kernel.pointwise(x, y, N, scale, f.p, f.pinv);
      kernel.inverse(x, N, roots.inv, f.p, f.pinv);
    }
    const size_t outLen = std::min(len + cb - 1, N);
    AddConvolution(res, outLen, acc, accLen, off, k.C, kernel.forward != Forward);
  }
}

// r[0 .. na+nb) := a * b, normalised, for any lengths; returns the carry
// past the top limb (0 for every product: see Unpack).
int64_t ProductAcc(const int64_t* a, size_t na, const int64_t* b, size_t nb, const Packing& k,
                int64_t* r) {
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  const bool square = a == b && na == nb;
  if (Coefficients(nb, k) > kDirectCoefficients) {
    // a * b = a * b_lo + a * b_hi * base^h, each half within reach.
    const size_t h = nb / 2;
    const size_t hiLen = na + nb - h;
    TWorkspace hi(hiLen);
    int64_t spill = ProductAcc(a, na, b, h, k, r);
    std::fill(r + na + h, r + na + nb, 0);
    spill |= ProductAcc(a, na, b + h, nb - h, k, hi.limbs());
    // The sum is the product, so nothing carries out of its limbs.
    spill |= AddLimbsInPlace(r + h, hi.limbs(), hiLen, static_cast<int64_t>(k.B));
    return spill;
  }
  const size_t accLen = Coefficients(na, k) + Coefficients(nb, k) + 1;
  TWorkspace acc(accLen);
  std::fill(acc.words(), acc.words() + accLen, 0);
  Convolve(a, na, b, nb, square, k, acc.words(), accLen);
  return Unpack(acc.words(), accLen, k, r, na + nb);
}

}  // namespace
}  // namespace ntt

int64_t TransformMulLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, int64_t* r,
                          int64_t base) {
  return ntt::ProductAcc(a, na, b, nb, ntt::MakePacking(base), r);
}

int64_t TransformSquareLimbs(const int64_t* a, size_t n, int64_t* r, int64_t base) {
  return ntt::ProductAcc(a, n, a, n, ntt::MakePacking(base), r);
}

}  // namespace vorlane::bigint_detail
