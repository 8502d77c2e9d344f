// Division by a divisor of several limbs in pieces side by side, each
// lane's remainder a row of coefficients: the portable lanes and the
// division built on any profile's lanes (the bounds are in div/RowLanes.h).
#include "div/RowLanes.h"

#include "UBigIntsV4Internal.h"
#include "cpu/Kernels.h"
#include "div/DivEngine.h"
#include "limbs/Coefficients.h"
#include "limbs/LimbOps.h"
#include "limbs/Workspace.h"

#include "vorlane/Platform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorlane::bigint_detail {

namespace rowlanes {

int64_t SettleDigit(int64_t* q, size_t at, size_t len, int64_t C) {
  const int64_t delta = q[at] < 0 ? -1 : 1;
  q[at] -= delta * C;
  return PropagateLimbs(q + at + 1, len - at - 1, delta, C);
}

namespace {

// 1.5 * 2^52: added to and taken from a double below 2^51 in magnitude, it
// rounds it to the nearest integer without a rounding instruction (which
// plain x86-64 lacks).
constexpr double kMagic = 6755399441055744.0;

// A digit q with x - 1 <= q <= x (x - 1/2 to the nearest integer), as the
// bounds ask.
inline double DigitOf(double x) { return ((x - 0.5) + kMagic) - kMagic; }

// P scalar lanes, each step of every lane written as loops over the lanes
// that compilers take a vector at a time. Only exact integer products and
// sums touch the rows, so a multiply and an add do what the vector
// kernels' fused multiply-adds do. The digits of eight steps are kept and
// written, checked and turned into integers together.
template <size_t P, bool kQuotient>
void LanesT(const int64_t* u, int64_t* q, size_t L, const double* enter, double* leave,
            int64_t* spill, const Constants& k) {
  const size_t n = k.n;
  const double C = k.C, f = k.f, k2 = k.k2, k1 = k.k1, k0 = k.k0;
  const auto Ci = static_cast<int64_t>(C);
  double w[kMaxCoefficients];
  std::copy(k.w, k.w + n, w);
  double R[kMaxCoefficients][P];
  double x[P];
  for (size_t i = 0; i < n; ++i)
    for (size_t l = 0; l < P; ++l) R[i][l] = enter[i * P + l];
  for (size_t l = 0; l < P; ++l) x[l] = R[n - 1][l] * k2 + R[n - 2][l] * k1 + R[n - 3][l] * k0;
  constexpr size_t kBlock = 8;
  double digits[kBlock][P];
  for (size_t j = L; j > 0;) {
    const size_t steps = std::min(kBlock, j);
    j -= steps;
    for (size_t t = steps; t-- > 0;) {
      double s[P], d[P], T[P];
      for (size_t l = 0; l < P; ++l) s[l] = static_cast<double>(u[l * L + j + t]) * f;
      // The digit and the next estimate; the rows below it after.
      const double* low = n > 3 ? R[n - 4] : s;
      for (size_t l = 0; l < P; ++l) {
        d[l] = DigitOf(x[l]);
        T[l] = R[n - 1][l] * C + R[n - 2][l];
        x[l] = (T[l] * k2 + R[n - 3][l] * k1 + low[l] * k0) - d[l] * C;
      }
      for (size_t l = 0; l < P; ++l) R[n - 1][l] = T[l] - d[l] * w[n - 1];
      for (size_t i = n - 2; i > 0; --i)
        for (size_t l = 0; l < P; ++l) R[i][l] = R[i - 1][l] - d[l] * w[i];
      for (size_t l = 0; l < P; ++l) R[0][l] = s[l] - d[l] * w[0];
      if constexpr (kQuotient)
        for (size_t l = 0; l < P; ++l) digits[t][l] = d[l];
    }
    if constexpr (kQuotient) {
      for (size_t l = 0; l < P; ++l) {
        int64_t* piece = q + l * L;
        bool bad = false;
        for (size_t t = 0; t < steps; ++t) {
          const auto digit = static_cast<int64_t>(digits[t][l]);
          piece[j + t] = digit;
          // Unsigned, a negative digit compares above C - 1 as well.
          bad |= static_cast<uint64_t>(digit) >= static_cast<uint64_t>(Ci);
        }
        if (bad) [[unlikely]] {
          for (size_t t = steps; t-- > 0;)
            if (static_cast<uint64_t>(piece[j + t]) >= static_cast<uint64_t>(Ci))
              spill[l] += SettleDigit(piece, j + t, L, Ci);
        }
      }
    }
  }
  for (size_t i = 0; i < n; ++i)
    for (size_t l = 0; l < P; ++l) leave[i * P + l] = R[i][l];
}

}  // namespace

void LanesPortable(const int64_t* u, int64_t* q, size_t L, const double* enter, double* leave,
                   int64_t* spill, const Constants& k) {
  if (q == nullptr) return LanesT<kPortableLanes, false>(u, q, L, enter, leave, spill, k);
  LanesT<kPortableLanes, true>(u, q, L, enter, leave, spill, k);
}

void LanePortable(const int64_t* u, int64_t* q, size_t L, const double* enter, double* leave,
                  int64_t* spill, const Constants& k) {
  if (q == nullptr) return LanesT<1, false>(u, q, L, enter, leave, spill, k);
  LanesT<1, true>(u, q, L, enter, leave, spill, k);
}

}  // namespace rowlanes

namespace {

using rowlanes::Constants;
using rowlanes::kMaxCoefficients;

constexpr size_t kMaxLanes = 32;

// Everything of one division outside the kernels: the coefficient base, the
// divisor as it is and scaled, and the small sums on remainders (at most
// 2 * kMaxCoefficients + 1 coefficients each) that the joins take.
class Division {
 public:
  Division(const int64_t* v, size_t n, uint64_t base)
      : packing_(PackingFor(base, rowlanes::kCoefficientLimit)) {
    C_ = static_cast<int64_t>(packing_.C);
    byC_ = Divider(packing_.C);
    nc_ = (n + packing_.g - 1) / packing_.g;
    packing_.Pack(v, n, v_.data());
    f_ = C_ / (v_[nc_ - 1] + 1);
    byF_ = Divider(static_cast<uint64_t>(f_));
    std::copy(v_.begin(), v_.begin() + static_cast<ptrdiff_t>(nc_), fv_.begin());
    Scale(fv_.data());
    k_.n = nc_;
    k_.C = static_cast<double>(C_);
    k_.f = static_cast<double>(f_);
    for (size_t i = 0; i < nc_; ++i) k_.w[i] = static_cast<double>(fv_[i]);
    const double Cd = k_.C;
    const double Wd = k_.w[nc_ - 1] * Cd + k_.w[nc_ - 2] + k_.w[nc_ - 3] / Cd;
    k_.k2 = Cd * Cd / Wd;
    k_.k1 = Cd / Wd;
    k_.k0 = 1.0 / Wd;
  }

  size_t Coefficients() const { return nc_; }
  int64_t C() const { return C_; }
  const TCoefficientPacking& Packing() const { return packing_; }
  const Constants& Kernel() const { return k_; }

  // A lane's lazy remainder (lazy[i * stride], the value f times a true
  // remainder plus f V, minus f V or neither) carried, moved into [0, f V)
  // and divided by f into r[0 .. nc); returns the multiple of V taken away
  // (-1, 0 or 1), which belongs to the lane's lowest digit.
  int64_t Settle(const double* lazy, size_t stride, int64_t* r) const {
    int64_t carry = 0;
    for (size_t i = 0; i < nc_; ++i) {
      // |t| < 2^53, so the quotient by C in doubles is off by at most one.
      const int64_t t = static_cast<int64_t>(lazy[i * stride]) + carry;
      int64_t c = static_cast<int64_t>(std::floor(static_cast<double>(t) / k_.C));
      int64_t low = t - c * C_;
      if (low < 0) {
        --c;
        low += C_;
      } else if (low >= C_) {
        ++c;
        low -= C_;
      }
      r[i] = low;
      carry = c;
    }
    int64_t multiple = 0;
    if (carry < 0) {
      carry += AddLimbsInPlace(r, fv_.data(), nc_, C_);
      multiple = -1;
    } else if (carry > 0 || CompareLimbs(r, fv_.data(), nc_) >= 0) {
      carry -= SubLimbsInPlace(r, fv_.data(), nc_, C_);
      multiple = 1;
    }
    if (carry != 0) ShowNotice("Difference Overflow");  // beyond the bounds: impossible
    // The remainder is a multiple of f.
    uint64_t rest = 0;
    for (size_t i = nc_; i-- > 0;) {
      const uint64_t t = rest * static_cast<uint64_t>(C_) + static_cast<uint64_t>(r[i]);
      const uint64_t digit = byF_.Div(t);
      rest = t - digit * static_cast<uint64_t>(f_);
      r[i] = static_cast<int64_t>(digit);
    }
    return multiple;
  }

  // enter[i * stride] := f r[i], carried (f r < f V < C^nc).
  void Enter(const int64_t* r, double* enter, size_t stride) const {
    std::array<int64_t, kMaxCoefficients> s;
    std::copy(r, r + nc_, s.begin());
    Scale(s.data());
    for (size_t i = 0; i < nc_; ++i) enter[i * stride] = static_cast<double>(s[i]);
  }

  // One lane over x[0 .. len) from the remainder e (null: 0): the
  // remainder (e C^len + x) mod V into r, and its quotient (below C^len
  // when e < V) into q[0 .. len) when q is not null.
  void OneLane(const int64_t* e, const int64_t* x, size_t len, int64_t* q, int64_t* r) const {
    std::array<double, kMaxCoefficients> enter{}, leave;
    if (e != nullptr) Enter(e, enter.data(), 1);
    int64_t spill = 0;
    rowlanes::LanePortable(x, q, len, enter.data(), leave.data(), &spill, k_);
    const int64_t multiple = Settle(leave.data(), 1, r);
    if (q == nullptr || len == 0) return;
    // With the multiple the digits are the true quotient, below C^len, so
    // what the lane carried out of the top comes back out of it.
    q[0] += multiple;
    if (static_cast<uint64_t>(q[0]) >= static_cast<uint64_t>(C_))
      spill += rowlanes::SettleDigit(q, 0, len, C_);
    if (spill != 0) ShowNotice("Difference Overflow");  // beyond the bounds: impossible
  }

  // r := (a b + c) mod V, for a and b below V (nc coefficients each, b
  // perhaps fewer: nb) and c below V.
  void MulAddMod(const int64_t* a, const int64_t* b, size_t nb, const int64_t* c, int64_t* r) const {
    // Column sums of at most 40 products below 10^12 stay below 2^46.
    std::array<int64_t, 2 * kMaxCoefficients + 1> x{};
    for (size_t i = 0; i < nc_; ++i)
      for (size_t j = 0; j < nb; ++j) x[i + j] += a[i] * b[j];
    for (size_t i = 0; i < nc_; ++i) x[i] += c[i];
    const size_t len = nc_ + nb + 1;
    uint64_t carry = 0;
    for (size_t i = 0; i < len; ++i) {
      const uint64_t t = static_cast<uint64_t>(x[i]) + carry;
      carry = byC_.Div(t);
      x[i] = static_cast<int64_t>(t - carry * static_cast<uint64_t>(C_));
    }
    OneLane(nullptr, x.data(), len, nullptr, r);
  }

  // r := C^e mod V.
  void PowerOfC(size_t e, int64_t* r) const {
    std::fill(r, r + nc_, 0);
    r[0] = 1;
    const int64_t none = 0;
    for (int bit = 63 - __builtin_clzll(e); bit >= 0; --bit) {
      std::array<int64_t, kMaxCoefficients> s;
      std::copy(r, r + nc_, s.begin());
      MulAddMod(s.data(), s.data(), nc_, zero_.data(), r);
      if ((e >> bit) & 1) {
        std::copy(r, r + nc_, s.begin());
        OneLane(s.data(), &none, 1, nullptr, r);
      }
    }
  }

  // The remainder, nc coefficients, as n limbs.
  void RemainderLimbs(const int64_t* r, int64_t* rem, size_t n) const {
    std::array<int64_t, kMaxCoefficients * 6> limbs{};
    packing_.SplitFirst(r, nc_, limbs.data(), nc_ * packing_.g);
    std::copy(limbs.begin(), limbs.begin() + static_cast<ptrdiff_t>(n), rem);
  }

 private:
  // a[0 .. nc) := f a, carried (the product stays below C^nc).
  void Scale(int64_t* a) const {
    uint64_t carry = 0;
    for (size_t i = 0; i < nc_; ++i) {
      const uint64_t t = static_cast<uint64_t>(a[i]) * static_cast<uint64_t>(f_) + carry;
      carry = byC_.Div(t);
      a[i] = static_cast<int64_t>(t - carry * static_cast<uint64_t>(C_));
    }
  }

  const TCoefficientPacking packing_;
  int64_t C_ = 0, f_ = 1;
  Divider byC_, byF_;
  size_t nc_ = 0;
  std::array<int64_t, kMaxCoefficients + 1> v_{}, fv_{}, zero_{};
  Constants k_;
};

}  // namespace

bool RowLanesDivide(const int64_t* u, size_t m, const int64_t* v, size_t n, int64_t base, int64_t* q,
                    int64_t* rem) {
  const TKernels& kernels = Kernels();
  const size_t P = kernels.rowLanes;
  const auto B = static_cast<uint64_t>(base);
  const TCoefficientPacking& packing = PackingFor(B, rowlanes::kCoefficientLimit);
  const size_t g = packing.g;
  const size_t nc = (n + g - 1) / g, mc = (m + g - 1) / g;
  if (kernels.rowDivide == nullptr || P == 0 || P > kMaxLanes || nc < rowlanes::kMinCoefficients ||
      nc > kMaxCoefficients || m < n)
    return false;
  // Pieces of an odd number of eight-coefficient blocks: pieces 2^k blocks
  // apart would put every lane's loads in the same cache sets.
  size_t blocks = mc / (8 * P);
  if (blocks == 0) return false;
  if (blocks % 2 == 0) --blocks;
  const size_t L = 8 * blocks, pieced = P * L;
  const Division div(v, n, B);
  const Constants& k = div.Kernel();
  const int64_t C = div.C();

  // The dividend and the quotient as coefficients: the limbs themselves
  // where a coefficient is one limb.
  const bool packed = g > 1;
  TWorkspace uBuf(packed ? mc : 0), qBuf(packed && q != nullptr ? mc : 0);
  const int64_t* U = u;
  if (packed) {
    packing.Pack(u, m, uBuf.limbs());
    U = uBuf.limbs();
  }
  int64_t* Q = q == nullptr ? nullptr : (packed ? qBuf.limbs() : q);

  // The coefficients above the pieces, in one lane from nothing above them.
  using Row = std::array<int64_t, kMaxCoefficients>;
  std::array<Row, kMaxLanes + 1> entering;  // entering[p]: the remainder entering piece p
  div.OneLane(nullptr, U + pieced, mc - pieced, Q != nullptr ? Q + pieced : nullptr,
              entering[P - 1].data());

  // Every piece from nothing above it; then the remainders entering the
  // pieces from the top down, as a piece under the remainder e leaves
  // e C^L + (what it leaves alone) mod V.
  std::array<double, kMaxCoefficients * kMaxLanes> enter{}, leave;
  std::array<int64_t, kMaxLanes> spill{};
  kernels.rowDivide(U, nullptr, L, enter.data(), leave.data(), spill.data(), k);
  Row power, alone, last;
  div.PowerOfC(L, power.data());
  for (size_t p = P; p-- > 0;) {
    div.Settle(leave.data() + p, P, alone.data());
    int64_t* below = p > 0 ? entering[p - 1].data() : last.data();
    div.MulAddMod(entering[p].data(), power.data(), nc, alone.data(), below);
  }
  div.RemainderLimbs(last.data(), rem, n);
  if (q == nullptr) return true;

  // The digits, each piece under the remainder entering it. A lane's own
  // remainder is the true one entering the piece below, or V more or less:
  // the difference belongs to the piece's lowest digit. With it the digits
  // are the piece's true quotient, below C^L, so whatever the lane carried
  // out of the piece's top comes back out of it here.
  for (size_t p = 0; p < P; ++p) div.Enter(entering[p].data(), enter.data() + p, P);
  kernels.rowDivide(U, Q, L, enter.data(), leave.data(), spill.data(), k);
  bool clean = true;
  for (size_t p = 0; p < P; ++p) {
    Row r;
    const int64_t multiple = div.Settle(leave.data() + p, P, r.data());
    const int64_t* below = p > 0 ? entering[p - 1].data() : last.data();
    int64_t* piece = Q + p * L;
    piece[0] += multiple;
    const int64_t out = static_cast<uint64_t>(piece[0]) >= static_cast<uint64_t>(C)
                            ? rowlanes::SettleDigit(piece, 0, L, C)
                            : 0;
    clean = clean && out + spill[p] == 0 &&
            std::equal(r.begin(), r.begin() + static_cast<ptrdiff_t>(nc), below);
  }
  if (packed) clean = packing.SplitInto(Q, mc, q, m) && clean;
  // Beyond the bounds: impossible.
  if (!clean) ShowNotice("Difference Overflow");
  return true;
}

}  // namespace vorlane::bigint_detail
