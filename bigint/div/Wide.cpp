// The schoolbook division's kernel on wide coefficients (the bounds and
// the digit loop are in div/WideDigits.h): packing limbs into coefficients
// and back, the divisor's forms for the rows, and the scalar rows' entry.
#include "cpu/Kernels.h"
#include "div/DivEngine.h"
#include "div/WideDigits.h"
#include "limbs/Coefficients.h"

#include "vorlane/Platform.h"

#include <algorithm>
#include <vector>

namespace vorlane::bigint_detail {

using namespace wide;

namespace wide {

bool DivideScalar(int64_t* R, size_t mc, const int64_t* W, const double* wd, const double* wdc,
                  size_t nc, int64_t* Q, Coefficients k) {
  return DivideCoefficientsT<ScalarRows>(R, mc, W, wd, wdc, nc, Q, k);
}

void LaneDigitsScalar(Lane* lanes, size_t count, size_t steps, const int64_t* W, const double* wd,
                      const double* wdc, size_t nc, const Coefficients& k, const QuickEstimate& e) {
  LaneDigitsT<ScalarRows>(lanes, count, steps, W, wd, wdc, nc, k, e);
}

}  // namespace wide

namespace {

// The divisor's forms for the rows, in buf: wd (the coefficients as
// doubles) and wdc (each over C), padded with zeros to blocks of eight,
// and for the short divisors that keep the window's top in registers wdv
// and wdcv, the same with their top kTopInRegisters entries zeroed (null
// otherwise).
struct DivisorRows {
  const double *wd, *wdc, *wdv = nullptr, *wdcv = nullptr;
  DivisorRows(const int64_t* w, size_t nc, double cd, std::vector<double>& buf) {
    const size_t padded = (nc + 7) / 8 * 8;
    const bool top = nc > kTopInRegisters && nc <= kQuickEstimate;
    buf.assign((top ? 4 : 2) * padded, 0.0);
    double* d = buf.data();
    double* dc = d + padded;
    for (size_t i = 0; i < nc; ++i) {
      d[i] = static_cast<double>(w[i]);
      dc[i] = d[i] / cd;
    }
    wd = d;
    wdc = dc;
    if (top) {
      double* dv = dc + padded;
      double* dcv = dv + padded;
      std::copy(d, d + (nc - kTopInRegisters), dv);
      std::copy(dc, dc + (nc - kTopInRegisters), dcv);
      wdv = dv;
      wdcv = dcv;
    }
  }
};

// The division with rows of the given kind, which callers have checked the
// processor runs (only x86-64 has the vector ones).
bool DivideRows(RowKind kind, int64_t* R, size_t mc, const int64_t* W, const DivisorRows& d,
                size_t nc, int64_t* Q, const Coefficients& k) {
#if VORLANE_X86_64
  if (kind == RowKind::kAvx512) return DivideVector(R, mc, W, d.wd, d.wdc, d.wdv, d.wdcv, nc, Q, k);
  if (kind == RowKind::kAvx2) return DivideAvx2(R, mc, W, d.wd, d.wdc, d.wdv, d.wdcv, nc, Q, k);
#else
  (void)kind;  // only the scalar rows exist here
#endif
  return DivideScalar(R, mc, W, d.wd, d.wdc, nc, Q, k);
}

// The rows a request runs, or false where they cannot run: the best ones
// are this process's profile's; a kind forced for tests and benchmarks runs
// wherever the processor has it.
bool RowsFor(WideDivideRows rows, RowKind& kind) {
  const TCpuFeatures& f = NativeFeatures();
  switch (rows) {
    case WideDivideRows::kBest:
      kind = Kernels().divideRows;
      return true;
    case WideDivideRows::kScalar:
      kind = RowKind::kScalar;
      return true;
    case WideDivideRows::kAvx2:
      kind = RowKind::kAvx2;
      return f.avx2 && f.fma;
    case WideDivideRows::kAvx512:
      kind = RowKind::kAvx512;
      return f.avx512f && f.avx512dq && f.fma;
  }
  return false;
}

}  // namespace

bool WideDivideRowsRun(WideDivideRows rows) {
  RowKind kind = RowKind::kScalar;
  return RowsFor(rows, kind);
}

namespace {

// The constants of a base, made again only when the base changes (their
// dividers cost a 128-bit division each).
struct Plan {
  int64_t base = 0;
  size_t g = 0;
  Coefficients k;
  TCoefficientPacking grouping;
};

const Plan& PlanFor(int64_t base) {
  thread_local Plan plan;
  if (plan.base != base) {
    const auto B = static_cast<uint64_t>(base);
    size_t g = 0;
    uint64_t C = 1;
    while (C <= 1000000000000000ULL / B) {
      C *= B;
      ++g;
    }
    plan.g = g;
    plan.k.C = static_cast<int64_t>(C);
    plan.k.cd = static_cast<double>(C);
    plan.k.byC = Divider(C);
    plan.k.biasC = kBias * plan.k.C;
    plan.grouping = TCoefficientPacking(B, 1000000000000000ULL);
    plan.base = base;
  }
  return plan;
}

}  // namespace

bool WideDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base, int64_t* q,
                int64_t* rem, WideDivideRows rows) {
  const Plan& plan = PlanFor(base);
  const size_t g = plan.g;
  const Coefficients& k = plan.k;
  const TCoefficientPacking& grouping = plan.grouping;
  const size_t mc = (m + g - 1) / g, nc = (n + g - 1) / g;
  if (nc < 3 || m < n) return false;
  RowKind kind = RowKind::kScalar;
  if (!RowsFor(rows, kind)) return false;
  const size_t qc = mc - nc + 1;
  thread_local std::vector<int64_t> rbuf, wbuf, qbuf;
  thread_local std::vector<double> dbuf;
  rbuf.assign(mc + 16, 0);
  wbuf.resize(nc);
  qbuf.resize(qc);
  grouping.Pack(u, m, rbuf.data());
  grouping.Pack(w, n, wbuf.data());
  const DivisorRows d(wbuf.data(), nc, k.cd, dbuf);
  const bool fits = DivideRows(kind, rbuf.data(), mc, wbuf.data(), d, nc, qbuf.data(), k);
  bool clean = fits;
  if (q != nullptr) clean = grouping.SplitInto(qbuf.data(), qc, q, m - n + 1) && clean;
  clean = grouping.SplitInto(rbuf.data(), nc, rem, n) && clean;
  // The buffers stay with the thread for the next short division; after a
  // long one (a long quotient under a short divisor) they are given back.
  constexpr size_t kKeep = size_t{1} << 16;
  if (rbuf.capacity() > kKeep || qbuf.capacity() > kKeep || dbuf.capacity() > kKeep) {
    std::vector<int64_t>().swap(rbuf);
    std::vector<int64_t>().swap(wbuf);
    std::vector<int64_t>().swap(qbuf);
    std::vector<double>().swap(dbuf);
  }
  if (!clean) ShowNotice("Difference Overflow");
  return true;
}

bool WideDivideCoefficients(int64_t* r, size_t mc, const int64_t* w, size_t nc, int64_t C,
                            int64_t* q) {
  RowKind kind = RowKind::kScalar;
  if (nc < 3 || mc < nc || !RowsFor(WideDivideRows::kBest, kind)) return false;
  // The constants of C, made again only when C changes (the divider costs a
  // 128-bit division).
  thread_local Coefficients k;
  if (k.C != C) {
    k.C = C;
    k.cd = static_cast<double>(C);
    k.byC = Divider(static_cast<uint64_t>(C));
    k.biasC = kBias * C;
  }
  thread_local std::vector<double> dbuf;
  const DivisorRows d(w, nc, k.cd, dbuf);
  if (!DivideRows(kind, r, mc, w, d, nc, q, k)) ShowNotice("Difference Overflow");
  return true;
}


namespace {

// Pieces side by side. A single division on a short divisor leaves the
// processor idle for most of each digit's chain; with pieces the digits
// cost their throughput instead. Measured on 2*10^6 digits by 12 limbs
// (engine alone, best of seven, pinned): the remainder alone 2.0 ms in one
// piece, 1.30, 1.16 and 1.04 ms in 2, 4 and 8, 1.01-1.02 in 12 and 16;
// with the quotient, whose lower pieces run twice, 2.60 ms in one piece,
// 2.63, 2.13 and 2.22 in 2, 4 and 8.
constexpr size_t kRemainderLanes = 8;
constexpr size_t kQuotientLanes = 4;

// Coefficient c of a limb array u[0 .. m) shifted up by S zero limbs.
inline int64_t ShiftedCoefficient(const int64_t* u, size_t m, size_t S, size_t c,
                                  const TCoefficientPacking& gr) {
  const size_t g = gr.g;
  const size_t first = c * g;  // of the shifted limbs
  uint64_t v = 0;
  if (first >= S && first + g <= m + S) {
    const int64_t* s = u + (first - S);
    for (size_t t = 0; t < g; ++t) v += static_cast<uint64_t>(s[t]) * gr.pw[t];
  } else {
    for (size_t t = 0; t < g; ++t) {
      const size_t i = first + t;
      if (i >= S && i - S < m) v += static_cast<uint64_t>(u[i - S]) * gr.pw[t];
    }
  }
  return static_cast<int64_t>(v);
}

// The side-by-side digits with rows of the given kind, which callers have
// checked the processor runs (only x86-64 has the vector ones).
void LaneDigits(RowKind kind, Lane* lanes, size_t count, size_t steps, const int64_t* W,
                const double* wd, const double* wdc, size_t nc, const Coefficients& k,
                const QuickEstimate& e) {
#if VORLANE_X86_64
  if (kind == RowKind::kAvx512) return LaneDigitsVector(lanes, count, steps, W, wd, wdc, nc, k, e);
  if (kind == RowKind::kAvx2) return LaneDigitsAvx2(lanes, count, steps, W, wd, wdc, nc, k, e);
#else
  (void)kind;  // only the scalar rows exist here
#endif
  LaneDigitsScalar(lanes, count, steps, W, wd, wdc, nc, k, e);
}

// out := (a * b + c) mod W, each of nc coefficients below W, through T
// (3 nc + 18 entries) and Q (nc + 2) as working room.
void MulAddMod(const int64_t* a, const int64_t* b, const int64_t* c, const int64_t* W,
               const double* wd, const double* wdc, size_t nc, const Coefficients& k,
               const QuickEstimate& e, RowKind kind, int64_t* T, int64_t* Q, int64_t* out) {
  const size_t mc = 2 * nc;
  std::fill(T, T + mc + 17, 0);
  const auto C = static_cast<u128>(k.C);
  u128 carry = 0;
  for (size_t col = 0; col < mc; ++col) {
    u128 v = carry + (col < nc ? static_cast<u128>(c[col]) : 0);
    const size_t lo = col >= nc ? col - nc + 1 : 0;
    for (size_t i = lo; i <= col && i < nc; ++i)
      v += static_cast<u128>(a[i]) * static_cast<u128>(b[col - i]);
    T[col] = static_cast<int64_t>(v % C);
    carry = v / C;
  }
  // a b + c < W^2 + W <= W C^nc, so it fits 2 nc coefficients.
  Lane lane{T, Q, nc + 1};
  LaneDigits(kind, &lane, 1, nc + 1, W, wd, wdc, nc, k, e);
  SettleCoefficients(T, W, nc, Q, nc + 1, k, false);
  std::copy(T, T + nc, out);
}

}  // namespace

// The quotient's qc digits fall into P pieces of L digits (the top one
// a few more). A piece's digits depend on the pieces above it only through
// the remainder they leave, and the map from that remainder r to the one it
// leaves itself is r C^L + (its own part), reduced: so one side-by-side run
// finds the top piece for good, the remainder of every other piece with
// nothing above it, and C^L mod W (a piece of zeros under a 1); the
// remainders entering the pieces then follow by a product and a reduction
// each, and a second run finds the lower pieces' digits from them. Without
// a quotient, the first run covers every piece and the remainder is all.
//
// The divisor and dividend are shifted up by S zero limbs so that the
// divisor fills whole coefficients, at least three: its top coefficient is
// then at least B^(g-1) >= 2^11 and the quick estimate applies.
bool InterleavedDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base,
                       int64_t* q, int64_t* rem) {
  const Plan& plan = PlanFor(base);
  const size_t g = plan.g;
  const Coefficients& k = plan.k;
  const TCoefficientPacking& grouping = plan.grouping;
  size_t S = (g - n % g) % g;
  while ((n + S) / g < 3) S += g;
  const size_t nc = (n + S) / g;
  if (nc > kQuickEstimate || m < n) return false;
  const size_t mc = (m + S + g - 1) / g;
  const size_t qc = mc - nc + 1;
  const bool quotient = q != nullptr;
  const size_t P = quotient ? kQuotientLanes : kRemainderLanes;
  const size_t L = qc / P;
  if (L < 2 * nc) return false;
  const size_t topLen = qc - (P - 1) * L;
  const RowKind kind = Kernels().divideRows;

  thread_local std::vector<int64_t> wbuf, dbuf, lanebuf, qbuf, work;
  thread_local std::vector<double> rowsbuf;
  wbuf.resize(nc);
  for (size_t c = 0; c < nc; ++c) wbuf[c] = ShiftedCoefficient(w, n, S, c, grouping);
  const int64_t* W = wbuf.data();
  const DivisorRows rows(W, nc, k.cd, rowsbuf);
  const QuickEstimate e(W, nc, k);
  auto run = [&](Lane* lanes, size_t count, size_t steps) {
    LaneDigits(kind, lanes, count, steps, W, rows.wd, rows.wdc, nc, k, e);
  };

  // The dividend's coefficients, piece by piece, with room above each
  // piece for the remainder that enters it (the top piece holds its own).
  // Lanes run at the same offset in their pieces, so pieces a multiple of
  // 4 KB apart would meet in the same cache sets (and the same 4 KB
  // aliasing of loads behind stores): each piece starts 72 places (nine
  // cache lines) further round the 4 KB than the one below.
  const size_t gap = nc + 17;
  const size_t stride = (L + gap + 511) / 512 * 512 + 72;
  dbuf.assign((P - 1) * stride + topLen + gap, 0);
  int64_t* D = dbuf.data();
  auto pieceAt = [&](size_t p) { return D + p * stride; };
  for (size_t p = 0; p < P; ++p) {
    const size_t first = p * L, count = p + 1 < P ? L : mc - first;
    int64_t* out = pieceAt(p);
    for (size_t c = 0; c < count; ++c) out[c] = ShiftedCoefficient(u, m, S, first + c, grouping);
  }
  qbuf.resize(quotient ? qc : 0);
  // Digits of lanes whose quotient is not wanted.
  work.assign(std::max(L, topLen) + 6 * nc + 40, 0);
  int64_t* spareQ = work.data();
  int64_t* T = spareQ + std::max(L, topLen) + 1;
  int64_t* TQ = T + 3 * nc + 18;

  // First run: the top piece; the other pieces from nothing above them
  // (in copies when their digits are needed later, in place otherwise);
  // and C^L mod W.
  const size_t copies = quotient && P >= 2 ? P - 2 : 0;
  lanebuf.assign((copies + 1) * stride, 0);
  std::vector<Lane> lanes;
  lanes.reserve(P + 1);
  lanes.push_back(Lane{pieceAt(P - 1), quotient ? qbuf.data() + (P - 1) * L : spareQ, topLen});
  for (size_t p = quotient ? 1 : 0; p + 1 < P; ++p) {
    int64_t* R = pieceAt(p);
    if (quotient) {
      R = lanebuf.data() + (p - 1) * stride;
      std::copy(pieceAt(p), pieceAt(p) + L, R);
    }
    lanes.push_back(Lane{R, spareQ, L});
  }
  int64_t* powerLane = lanebuf.data() + copies * stride;
  powerLane[L] = 1;
  if (P > 1) lanes.push_back(Lane{powerLane, spareQ, L});
  run(lanes.data(), 1, topLen - L);
  run(lanes.data(), lanes.size(), L);
  bool clean = SettleCoefficients(lanes[0].R, W, nc, lanes[0].Q, topLen, k, quotient);
  for (size_t i = 1; i < lanes.size(); ++i)
    clean = SettleCoefficients(lanes[i].R, W, nc, spareQ, L, k, false) && clean;
  const int64_t* power = powerLane;

  // The remainders entering the pieces, from the top down. Lane 0 is the
  // top piece; lane p + 1 holds piece p when the first run had every
  // piece, lane p when it had the copies of pieces 1 .. P - 2.
  auto ownRemainder = [&](size_t p) { return lanes[quotient ? p : p + 1].R; };
  std::vector<int64_t> entering(nc);
  std::copy(lanes[0].R, lanes[0].R + nc, entering.begin());
  if (!quotient) {
    for (size_t p = P - 1; p-- > 0;)
      MulAddMod(entering.data(), power, ownRemainder(p), W, rows.wd, rows.wdc, nc, k, e, kind,
                T, TQ, entering.data());
  } else {
    // Second run: each lower piece under the remainder entering it.
    std::vector<Lane> lower(P - 1);
    for (size_t p = P - 1; p-- > 0;) {
      int64_t* R = pieceAt(p);
      std::copy(entering.begin(), entering.end(), R + L);
      lower[p] = Lane{R, qbuf.data() + p * L, L};
      if (p > 0)
        MulAddMod(entering.data(), power, ownRemainder(p), W, rows.wd, rows.wdc, nc, k, e,
                  kind, T, TQ, entering.data());
    }
    run(lower.data(), P - 1, L);
    for (size_t p = 0; p + 1 < P; ++p)
      clean = SettleCoefficients(lower[p].R, W, nc, lower[p].Q, L, k, true) && clean;
    std::copy(pieceAt(0), pieceAt(0) + nc, entering.begin());
    clean = grouping.SplitInto(qbuf.data(), qc, q, m - n + 1) && clean;
  }
  // The remainder in limbs, shifted back down by S.
  std::vector<int64_t> limbs(nc * g + g);
  grouping.SplitInto(entering.data(), nc, limbs.data(), nc * g);
  for (size_t i = 0; i < S; ++i) clean = clean && limbs[i] == 0;
  for (size_t i = n + S; i < nc * g; ++i) clean = clean && limbs[i] == 0;
  std::copy(limbs.begin() + static_cast<ptrdiff_t>(S),
            limbs.begin() + static_cast<ptrdiff_t>(S + n), rem);
  // The buffers stay with the thread up to 2^18 entries each (dividends of
  // about 4*10^6 digits in base 10^5): fresh pages for them cost more than
  // the division itself (2*10^6 digits by 12 limbs, quotient and remainder:
  // 5.7 ms with the buffers given back after every call, 2.2 ms kept).
  constexpr size_t kKeep = size_t{1} << 18;
  if (dbuf.capacity() > kKeep || qbuf.capacity() > kKeep || lanebuf.capacity() > kKeep) {
    std::vector<int64_t>().swap(dbuf);
    std::vector<int64_t>().swap(qbuf);
    std::vector<int64_t>().swap(lanebuf);
    std::vector<int64_t>().swap(work);
  }
  if (!clean) ShowNotice("Difference Overflow");
  return true;
}

}  // namespace vorlane::bigint_detail
