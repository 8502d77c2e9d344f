// Products by the transform: limbs packed into coefficients, the transform
// length and the pieces of an unbalanced product planned, the convolution
// taken and recombined, and the limbs unpacked; and products wanted only
// modulo B^L - 1, taken as one cyclic convolution.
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
  // Coefficients of 10^16 and more exceed p and need reducing. Below that
  // only an operand whose limbs are not normalised gives one above p; it is
  // reduced too, since the vector kernels' products are exact only for
  // inputs below p, and so the product keeps the carry past its top that
  // FastMult reports.
  const bool reduce = k.C > p;
  for (size_t i = 0; i < full; ++i) {
    const uint64_t v = k.Value(a + i * per, per);
    out[i] = reduce || v >= p ? v - byP.Div(v) * p : v;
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
  double cost = 0;  // in butterflies, as below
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
  best.cost = bestCost;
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
  const TransformKernel kernel = ChooseKernel(N);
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
      const Roots roots = kernel.roots(q, N, tables ? tables->words() : nullptr);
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
    AddConvolution(res, outLen, acc, accLen, off, k.C, kernel.garner);
  }
}

// x := the cyclic convolution of length N of a and b (at most N
// coefficients each; b ignored for a square) modulo field f, residues
// below 2p; y (N words) holds b's transform.
void CyclicResidues(const int64_t* a, size_t na, const int64_t* b, size_t nb, bool square,
                    const Packing& k, size_t N, const TransformKernel& kernel, const Roots& roots,
                    const Field& f, uint64_t* x, uint64_t* y) {
  const Divider byP(f.p);
  Pack(a, na, k, x, N, byP, f.p);
  kernel.forward(x, N, roots.fwd, f.p, f.pinv);
  const uint64_t* yt = x;
  if (!square) {
    Pack(b, nb, k, y, N, byP, f.p);
    kernel.forward(y, N, roots.fwd, f.p, f.pinv);
    yt = y;
  }
  kernel.pointwise(x, yt, N, ToMont(ToMont(f.p - (f.p - 1) / N, f), f), f.p, f.pinv);
  kernel.inverse(x, N, roots.inv, f.p, f.pinv);
}

// A product a little longer than a power of two N, taken in N: the cyclic
// convolution of length N holds c[k] + c[k + N] at place k, and the E
// coefficients above N (E = ca + cb - 1 - N) come from the product of the
// operands' top parts alone, a[N - cb + 1 ..) times b[N - ca + 1 ..) (only
// those reach a place of N or more), whose top E places they are; taken off
// the low places, they leave the whole product. Where the product passes a
// power of two by a little, this costs the transform of length N and one of
// about 2E instead of one of 2N or pieces. The length N, or 0 where this
// does not beat \p plan; \p cost (when given) gets the cheaper one's cost.
size_t WrappedLength(size_t ca, size_t cb, bool square, const Plan& plan, double* cost = nullptr) {
  if (cost != nullptr) *cost = plan.cost;
  const size_t len = ca + cb - 1;
  if (len < 4 || !Tuning().transformWrapped) return 0;
  const size_t N = size_t{1} << (Log2(len + 1) - 1);  // the largest power of two below len
  if (N >= len || std::max(ca, cb) > N) return 0;
  const size_t E = len - N, M = size_t{1} << Log2(2 * E - 1);
  const double f = square ? 1.0 : 1.5;
  const double wrapped = f * (static_cast<double>(N) * static_cast<double>(Log2(N)) +
                              static_cast<double>(M) * static_cast<double>(Log2(M))) +
                         kRecombineCost * static_cast<double>(len + 1);
  if (wrapped >= plan.cost) return 0;
  if (cost != nullptr) *cost = wrapped;
  return N;
}

// acc (base C, accLen digits, zero) := a * b (ca >= cb coefficients) by the
// wrapped product of length N (see WrappedLength).
void ConvolveWrapped(const int64_t* a, size_t na, const int64_t* b, size_t nb, bool square,
                     const Packing& k, size_t N, uint64_t* acc, size_t accLen) {
  const Cache& cache = TheCache();
  const size_t ca = Coefficients(na, k), cb = Coefficients(nb, k);
  const size_t E = ca + cb - 1 - N, M = size_t{1} << Log2(2 * E - 1);
  const size_t aTop = (N - cb + 1) * k.g, bTop = (N - ca + 1) * k.g;  // limbs below the top parts
  const TransformKernel kernel = ChooseKernel(N), small = ChooseKernel(M);
  // Root tables made for this call, when a length is beyond the kept ones.
  std::optional<TWorkspace> tables, smallTables;
  if (N > kCachedLong) tables.emplace(2 * N);
  if (M > kCachedLong) smallTables.emplace(2 * M);
  // The residues of the whole product (N + E, rounded up to the vector
  // Garner's blocks of eight), the other operand's transform, and the top
  // parts' transforms.
  const size_t resLen = (N + E + 7) / 8 * 8;
  TWorkspace work(3 * resLen + N + 2 * M);
  uint64_t* const wk = work.words();
  uint64_t* res[3] = {wk, wk + resLen, wk + 2 * resLen};
  uint64_t* y = wk + 3 * resLen;
  uint64_t* sx = y + N;
  uint64_t* sy = sx + M;
  for (int q = 0; q < 3; ++q) {
    const Field& f = cache.fields[q];
    uint64_t* x = res[q];
    // The cyclic product of length N, and that of the top parts in a
    // transform of length M.
    CyclicResidues(a, na, b, nb, square, k, N, kernel,
                   kernel.roots(q, N, tables ? tables->words() : nullptr), f, x, y);
    CyclicResidues(a + aTop, na - aTop, b + bTop, nb - bTop, square, k, M, small,
                   small.roots(q, M, smallTables ? smallTables->words() : nullptr), f, sx, sy);
    // Places N .. N + E - 1 are the top part's top E; place i below E held
    // their sum with place i.
    const uint64_t p2 = 2 * f.p;
    for (size_t i = 0; i < E; ++i) {
      const uint64_t t = sx[E - 1 + i];  // below 2p, as every residue here
      const uint64_t d = x[i] + p2 - t;
      x[i] = d >= p2 ? d - p2 : d;
      x[N + i] = t;
    }
    std::fill(x + N + E, x + resLen, 0);
  }
  AddConvolution(res, N + E, acc, accLen, 0, k.C, kernel.garner);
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
  const size_t ca = Coefficients(na, k), cb = Coefficients(nb, k);
  if (const size_t N = WrappedLength(ca, cb, square, ChoosePlan(ca, cb, square)); N != 0)
    ConvolveWrapped(a, na, b, nb, square, k, N, acc.words(), accLen);
  else
    Convolve(a, na, b, nb, square, k, acc.words(), accLen);
  return Unpack(acc.words(), accLen, k, r, na + nb);
}

// The length N (a power of two) of a cyclic product of a by b (ca and cb
// coefficients) for a value needed modulo C^N - 1 with N g >= n limbs, or
// 0 where the whole product costs no more or N is beyond the direct range.
size_t CyclicLength(size_t ca, size_t cb, size_t n, const Packing& k) {
  if (!Tuning().transformCyclic) return 0;
  // 16 keeps every kernel's blocks and the fold below (three digits) whole.
  const size_t N = size_t{1} << Log2(std::max({Coefficients(n, k), ca, cb, size_t{16}}));
  if (Log2(N) > static_cast<size_t>(kMaxLog) || N > kDirectCoefficients) return 0;
  const double cyclic = 1.5 * static_cast<double>(N) * static_cast<double>(Log2(N)) +
                        kRecombineCost * static_cast<double>(N);
  double whole = 0;
  WrappedLength(ca, cb, false, ChoosePlan(ca, cb, false), &whole);
  return cyclic < whole ? N : 0;
}

// r[0 .. g N) := a * b modulo C^N - 1 (ca, cb <= N coefficients), the
// least residue. The cyclic convolution is the product modulo x^N - 1 with
// the same coefficient bound as the whole product (each place sums at most
// N products below C^2), so the primes take it exactly; carried in base C,
// what passes place N - 1 is the value's multiple of C^N, which is 1 here,
// so it folds back onto the lowest places.
void CyclicProduct(const int64_t* a, size_t na, const int64_t* b, size_t nb, size_t N,
                   const Packing& k, int64_t* r) {
  const Cache& cache = TheCache();
  const bool square = a == b && na == nb;
  const TransformKernel kernel = ChooseKernel(N);
  std::optional<TWorkspace> tables;
  if (N > kCachedLong) tables.emplace(2 * N);
  TWorkspace work(N * (square ? 3 : 4));
  uint64_t* const w = work.words();
  uint64_t* res[3] = {w, w + N, w + 2 * N};
  for (int q = 0; q < 3; ++q)
    CyclicResidues(a, na, b, nb, square, k, N, kernel,
                   kernel.roots(q, N, tables ? tables->words() : nullptr), cache.fields[q], res[q],
                   w + 3 * N);
  // The value is below N C^(N+1) < C^(N+3) (N < C^2): three digits above N.
  const size_t accLen = N + 3;
  TWorkspace accBuf(accLen);
  uint64_t* acc = accBuf.words();
  std::fill(acc, acc + accLen, 0);
  AddConvolution(res, N, acc, accLen, 0, k.C, kernel.garner);
  // Each fold adds digits below C into the lowest three, so the carry out of
  // a place is at most 1 and what passes the top again is at most 1; that
  // can happen once more only where every digit was C - 1 and has turned
  // 0, so the third fold at the latest ends it.
  while ((acc[N] | acc[N + 1] | acc[N + 2]) != 0) {
    const uint64_t top[3] = {acc[N], acc[N + 1], acc[N + 2]};
    acc[N] = acc[N + 1] = acc[N + 2] = 0;
    uint64_t carry = 0;
    for (size_t i = 0; i < N && (i < 3 || carry != 0); ++i) {
      const uint64_t v = acc[i] + (i < 3 ? top[i] : 0) + carry;
      carry = v >= k.C ? 1 : 0;
      acc[i] = v - carry * k.C;
    }
    acc[N] = carry;
  }
  const size_t L = N * k.g;
  k.SplitFirst(acc, N, r, L);
  // C^N - 1, every limb B - 1, is the residue 0.
  const auto top = static_cast<int64_t>(k.B) - 1;
  if (std::all_of(r, r + L, [top](int64_t l) { return l == top; })) std::fill(r, r + L, 0);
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

size_t TransformCyclicLimbs(size_t na, size_t nb, size_t n, int64_t base) {
  const ntt::Packing& k = ntt::MakePacking(base);
  return ntt::CyclicLength(ntt::Coefficients(na, k), ntt::Coefficients(nb, k), n, k) * k.g;
}

void TransformMulCyclicLimbs(const int64_t* a, size_t na, const int64_t* b, size_t nb, size_t L,
                             int64_t* r, int64_t base) {
  const ntt::Packing& k = ntt::MakePacking(base);
  ntt::CyclicProduct(a, na, b, nb, L / k.g, k, r);
}

}  // namespace vorlane::bigint_detail
