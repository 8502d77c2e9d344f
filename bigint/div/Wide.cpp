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

bool WideDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base, int64_t* q,
                int64_t* rem, WideDivideRows rows) {
  // The constants of a base, made again only when the base changes (their
  // dividers cost a 128-bit division each).
  struct Plan {
    int64_t base = 0;
    size_t g = 0;
    Coefficients k;
    TCoefficientPacking grouping;
  };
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

}  // namespace vorlane::bigint_detail
