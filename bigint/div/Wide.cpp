// The schoolbook division's kernel on wide coefficients (the bounds and
// the digit loop are in div/WideDigits.h): packing limbs into coefficients
// and back, the divisor's forms for the rows, and the scalar rows' entry.
#include "cpu/Kernels.h"
#include "div/DivEngine.h"
#include "div/WideDigits.h"

#include "vorlane/Platform.h"

#include <algorithm>
#include <vector>

namespace vorlane::bigint_detail {

using namespace wide;

namespace wide {

bool DivideScalar(int64_t* R, size_t mc, const int64_t* W, const double* wd, const double* wdc,
                  size_t nc, int64_t* Q, Coefficients k) {
  return DivideCoefficientsT<false>(R, mc, W, wd, wdc, nc, Q, k);
}

}  // namespace wide

namespace {

// Limbs to coefficients and back. Each limb of a coefficient is taken with
// its own power of the base (independent products and divisions rather
// than one chain per coefficient: these loops cost a fifth of a
// 2*10^3 / 10^3-digit division when chained).
struct Grouping {
  uint64_t B = 10;
  size_t g = 1;
  uint64_t pw[16] = {};
  Divider by[16];  // by[t] divides by B^t
  Grouping() = default;
  Grouping(uint64_t base, size_t group) : B(base), g(group) {
    pw[0] = 1;
    for (size_t t = 1; t <= g; ++t) {
      pw[t] = pw[t - 1] * B;
      by[t] = Divider(pw[t]);
    }
  }
  void Pack(const int64_t* s, size_t len, int64_t* out) const {
    const size_t full = len / g;
    for (size_t c = 0; c < full; ++c) {
      uint64_t v = 0;
      for (size_t t = 0; t < g; ++t) v += static_cast<uint64_t>(s[c * g + t]) * pw[t];
      out[c] = static_cast<int64_t>(v);
    }
    if (full * g < len) {
      uint64_t v = 0;
      for (size_t t = full * g; t < len; ++t) v += static_cast<uint64_t>(s[t]) * pw[t - full * g];
      out[full] = static_cast<int64_t>(v);
    }
  }
  // Coefficients (each in [0, C)) into len limbs; false if a limb above
  // them is nonzero.
  bool Split(const int64_t* coef, size_t count, int64_t* out, size_t len) const {
    const size_t full = std::min(count, len / g);
    for (size_t c = 0; c < full; ++c) {
      const auto v = static_cast<uint64_t>(coef[c]);
      uint64_t below = v;  // v div B^t, t = 0 first
      for (size_t t = 0; t < g; ++t) {
        const uint64_t above = t + 1 < g ? by[t + 1].Div(v) : 0;
        out[c * g + t] = static_cast<int64_t>(below - above * B);
        below = above;
      }
    }
    bool clean = true;
    for (size_t c = full; c < count; ++c) {
      auto v = static_cast<uint64_t>(coef[c]);
      for (size_t t = 0, o = c * g; t < g; ++t, ++o) {
        const uint64_t hi = by[1].Div(v);
        const auto limb = static_cast<int64_t>(v - hi * B);
        if (o < len)
          out[o] = limb;
        else
          clean = clean && limb == 0;
        v = hi;
      }
    }
    return clean;
  }
};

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

// The division with the AVX-512 rows, which callers have checked the
// processor runs (only x86-64 has them).
bool DivideVectorRows(int64_t* R, size_t mc, const int64_t* W, const DivisorRows& d, size_t nc,
                      int64_t* Q, const Coefficients& k) {
#if VORLANE_X86_64
  return DivideVector(R, mc, W, d.wd, d.wdc, d.wdv, d.wdcv, nc, Q, k);
#else
  (void)R, (void)mc, (void)W, (void)d, (void)nc, (void)Q, (void)k;
  return false;
#endif
}

}  // namespace

bool WideDivideRowsVectorised() { return Kernels().vectorDivideRows; }

bool WideDivide(const int64_t* u, size_t m, const int64_t* w, size_t n, int64_t base, int64_t* q,
                int64_t* rem, WideDivideRows rows) {
  // The constants of a base, made again only when the base changes (their
  // dividers cost a 128-bit division each).
  struct Plan {
    int64_t base = 0;
    size_t g = 0;
    Coefficients k;
    Grouping grouping;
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
    plan.grouping = Grouping(B, g);
    plan.base = base;
  }
  const size_t g = plan.g;
  const Coefficients& k = plan.k;
  const Grouping& grouping = plan.grouping;
  const size_t mc = (m + g - 1) / g, nc = (n + g - 1) / g;
  if (nc < 3 || m < n) return false;
  const bool vector = rows != WideDivideRows::kScalar;
  if (vector && !Kernels().vectorDivideRows) return false;
  const size_t qc = mc - nc + 1;
  thread_local std::vector<int64_t> rbuf, wbuf, qbuf;
  thread_local std::vector<double> dbuf;
  rbuf.assign(mc + 16, 0);
  wbuf.resize(nc);
  qbuf.resize(qc);
  grouping.Pack(u, m, rbuf.data());
  grouping.Pack(w, n, wbuf.data());
  const DivisorRows d(wbuf.data(), nc, k.cd, dbuf);
  const bool fits = vector ? DivideVectorRows(rbuf.data(), mc, wbuf.data(), d, nc, qbuf.data(), k)
                           : DivideScalar(rbuf.data(), mc, wbuf.data(), d.wd, d.wdc, nc, qbuf.data(), k);
  bool clean = fits;
  if (q != nullptr) clean = grouping.Split(qbuf.data(), qc, q, m - n + 1) && clean;
  clean = grouping.Split(rbuf.data(), nc, rem, n) && clean;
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
  if (nc < 3 || mc < nc || !Kernels().vectorDivideRows) return false;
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
  if (!DivideVectorRows(r, mc, w, d, nc, q, k)) ShowNotice("Difference Overflow");
  return true;
}

}  // namespace vorlane::bigint_detail
