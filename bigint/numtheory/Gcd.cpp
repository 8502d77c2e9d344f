// The gcd and the modular inverse of binary words: Lehmer's passes, on
// the leading words in blocks for longer pairs, and the half-gcd above its
// switch.
#include "binary/WordOps.h"
#include "numtheory/WordSized.h"
#include "numtheory/HalfGcd.h"
#include "tuning/Thresholds.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace vorlane::bigint_detail {

namespace {

// Working space of one gcd or inverse for the blocked passes below: grown
// by the first blocks of a call and reused by the later ones, so that a
// block allocates nothing.
struct TBlockScratch {
  TWords x, y;        // the leading words of the pair, reduced in place
  TWords m[4], n[4];  // M = (m0 m1; m2 m3) so far, and M Q for the pass being tried
  TWords t1, t2, diff, row, na, nb;
  bool negative = false;  // det M = -1
};

// (out0, out1) := (p u + q v, r u + s v) for magnitudes u, v and words
// p, q, r, s below 2^62 (two products and a carry fit in 128 bits).
void Combine(const TWords& u, const TWords& v, uint64_t p, uint64_t q, uint64_t r, uint64_t s, TWords& out0,
             TWords& out1) {
  const size_t n = std::max(u.size(), v.size()), common = std::min(u.size(), v.size());
  out0.resize(n + 1);
  out1.resize(n + 1);
  const uint64_t *pu = u.data(), *pv = v.data();
  uint64_t *o0 = out0.data(), *o1 = out1.data();
  u128 c0 = 0, c1 = 0;
  size_t i = 0;
  for (; i < common; ++i) {
    const uint64_t x = pu[i], y = pv[i];
    c0 += static_cast<u128>(p) * x;
    c1 += static_cast<u128>(r) * x;
    c0 += static_cast<u128>(q) * y;
    c1 += static_cast<u128>(s) * y;
    o0[i] = Lo(c0);
    o1[i] = Lo(c1);
    c0 >>= 64;
    c1 >>= 64;
  }
  // The longer one's top word or two.
  const bool uLonger = u.size() > v.size();
  const uint64_t* w = uLonger ? pu : pv;
  const uint64_t f0 = uLonger ? p : q, f1 = uLonger ? r : s;
  for (; i < n; ++i) {
    c0 += static_cast<u128>(f0) * w[i];
    c1 += static_cast<u128>(f1) * w[i];
    o0[i] = Lo(c0);
    o1[i] = Lo(c1);
    c0 >>= 64;
    c1 >>= 64;
  }
  o0[n] = Lo(c0);
  o1[n] = Lo(c1);
  Normalise(out0);
  Normalise(out1);
}

// out := x + y.
void AddWords(const TWords& x, const TWords& y, TWords& out) {
  const TWords& lo = x.size() < y.size() ? x : y;
  const TWords& hi = x.size() < y.size() ? y : x;
  out.assign(hi.size() + 1, 0);
  std::copy(hi.begin(), hi.end(), out.begin());
  uint64_t carry = lo.empty() ? 0 : AddN(out.data(), out.data(), lo.data(), lo.size());
  for (size_t i = lo.size(); carry != 0; ++i) carry = ++out[i] == 0 ? 1 : 0;
  Normalise(out);
}

// True when the matrix m = (m0 m1; m2 m3), with (x, y) = m^-1 of the
// leading words of a pair, is sure for the whole pair (HalfGcd.h).
bool SureForWhole(const TWords* m, const TWords& x, const TWords& y, TBlockScratch& s) {
  return SureForLongerPairs(m[0], m[1], m[2], m[3], x, y, s.diff, s.row);
}

// out := m * w[0..nw) (either may be zero).
void MulEntry(const TWords& m, const uint64_t* w, size_t nw, TWords& out) {
  while (nw > 0 && w[nw - 1] == 0) --nw;
  if (m.empty() || nw == 0) {
    out.clear();
    return;
  }
  out.resize(m.size() + nw);
  if (m.size() >= nw)
    MulWords(m.data(), m.size(), w, nw, out.data());
  else
    MulWords(w, nw, m.data(), m.size(), out.data());
  Normalise(out);
}

// out := high 2^(64 p) + plus - minus, known to be positive: one pass with
// a signed carry (plus and minus have at most p + high's words plus one).
void Join(const TWords& high, size_t p, const TWords& plus, const TWords& minus, TWords& out) {
  const size_t len = std::max({high.size() + p, plus.size(), minus.size()}) + 1;
  out.resize(len);
  const size_t np = plus.size(), nm = minus.size(), nh = high.size();
  const uint64_t *pp = plus.data(), *pm = minus.data(), *ph = high.data();
  uint64_t* o = out.data();
  i128 c = 0;
  const size_t both = std::min({np, nm, p});
  size_t i = 0;
  for (; i < both; ++i) {
    c += static_cast<i128>(pp[i]);
    c -= static_cast<i128>(pm[i]);
    o[i] = static_cast<uint64_t>(c);
    c >>= 64;
  }
  for (; i < len; ++i) {
    c += static_cast<i128>(i < np ? pp[i] : 0);
    c -= static_cast<i128>(i < nm ? pm[i] : 0);
    c += static_cast<i128>(i >= p && i - p < nh ? ph[i - p] : 0);
    o[i] = static_cast<uint64_t>(c);
    c >>= 64;
  }
  Normalise(out);
}

uint64_t Mag(int64_t c) { return c < 0 ? uint64_t{0} - static_cast<uint64_t>(c) : static_cast<uint64_t>(c); }

// One block of the gcd for a >= b: Lehmer's passes on the leading `block`
// words of a (and the same words of b), kept while the accumulated matrix
// M stays sure for the whole pair, then the whole pair reduced through M:
// the low words meet M's entries (about block / 2 words) in four products,
// where plain Lehmer would run each of the passes over all the words. On
// return s.m and s.negative hold M, (a; b) = M (a'; b'). False, with a and
// b untouched, when not one pass is sure.
bool ReduceBlock(TWords& a, TWords& b, size_t block, TBlockScratch& s) {
  const size_t n = a.size();
  const size_t k = std::min(n, block), p = n - k;
  if (b.size() <= p) return false;
  s.x.assign(a.begin() + static_cast<std::ptrdiff_t>(p), a.end());
  s.y.assign(b.begin() + static_cast<std::ptrdiff_t>(p), b.end());
  Normalise(s.y);
  s.m[0].assign(1, 1);
  s.m[1].clear();
  s.m[2].clear();
  s.m[3].assign(1, 1);
  s.negative = false;
  bool moved = false;
  while (!s.y.empty()) {
    int64_t A = 0, B = 0, C = 0, D = 0;
    size_t steps = 0;
    if (!LehmerMatrix(s.x, s.y, A, B, C, D, steps)) break;
    ApplyMatrix(s.x, s.y, A, B, C, D);
    // The pass's own steps are Q = (|D| |B|; |C| |A|); M Q as the candidate.
    Combine(s.m[0], s.m[1], Mag(D), Mag(C), Mag(B), Mag(A), s.n[0], s.n[1]);
    Combine(s.m[2], s.m[3], Mag(D), Mag(C), Mag(B), Mag(A), s.n[2], s.n[3]);
    if (!SureForWhole(s.n, s.x, s.y, s)) {
      // Back by the pass: (x; y) := Q (x; y) is exact.
      ApplyMagnitudes(s.x, s.y, Mag(D), Mag(B), Mag(C), Mag(A));
      break;
    }
    for (int i = 0; i < 4; ++i) s.m[i].swap(s.n[i]);
    if (steps % 2 == 1) s.negative = !s.negative;
    moved = true;
  }
  if (!moved) return false;
  // a' = x 2^(64p) + det (m3 la - m1 lb), b' = y 2^(64p) + det (m0 lb - m2 la).
  const size_t la = p, lb = std::min(p, b.size());
  MulEntry(s.m[3], a.data(), la, s.t1);
  MulEntry(s.m[1], b.data(), lb, s.t2);
  if (s.negative)
    Join(s.x, p, s.t2, s.t1, s.na);
  else
    Join(s.x, p, s.t1, s.t2, s.na);
  MulEntry(s.m[0], b.data(), lb, s.t1);
  MulEntry(s.m[2], a.data(), la, s.t2);
  if (s.negative)
    Join(s.y, p, s.t2, s.t1, s.nb);
  else
    Join(s.y, p, s.t1, s.t2, s.nb);
  a.swap(s.na);
  b.swap(s.nb);
  return true;
}

}  // namespace


TWords GcdWords(TWords a, TWords b) {
  Normalise(a);
  Normalise(b);
  TWords q, r;
  const TThresholds& limits = Tuning();
  const size_t halfGcdFrom = limits.halfGcdFromWords;
  TBlockScratch scratch;
  for (;;) {
    if (CompareWords(a.data(), a.size(), b.data(), b.size()) < 0) a.swap(b);
    if (b.empty()) return a;
    if (a.size() == 1) return TWords{words::Gcd64(a[0], b[0])};
    if (b.size() == 1) return TWords{words::Gcd64(b[0], RemWord(a.data(), a.size(), b[0]))};
    if (b.size() >= halfGcdFrom) {
      // About half of the words go in one call, by matrix products.
      TCofactorMatrix unused;
      TWords x, y;
      if (HalfGcd(a, b, false, false, unused, x, y)) {
        a.swap(x);
        b.swap(y);
      } else {
        DivRemWords(a, b, nullptr, r);
        a.swap(r);
      }
      continue;
    }
    if (b.size() >= limits.lehmerBlocksFromWords && ReduceBlock(a, b, limits.lehmerBlockWords, scratch)) continue;
    int64_t A = 0, B = 0, C = 0, D = 0;
    size_t steps = 0;
    if (LehmerMatrix(a, b, A, B, C, D, steps)) {
      ApplyMatrix(a, b, A, B, C, D);
    } else {
      // The leading bits decide nothing (a large quotient): one division.
      DivRemWords(a, b, nullptr, r);
      a.swap(r);
    }
  }
}

bool InvModWords(const TWords& a0, const TWords& m, TWords& inverse) {
  // Euclid on (m, a) with the cofactors of a: r_i = t_i a (mod m), where the
  // t_i alternate in sign, so their magnitudes add up (|t_{i+1}| = |t_{i-1}|
  // + q |t_i|) and the sign follows the parity of the step count.
  TWords a = m, b = a0;
  TWords u, v{1};  // |t| of a and of b
  size_t parity = 1;  // index of b's entry in the remainder sequence
  TWords q, r, prod;
  const TThresholds& limits = Tuning();
  const size_t halfGcdFrom = limits.halfGcdInverseFromWords;
  TBlockScratch scratch;
  for (;;) {
    if (b.empty()) break;
    if (b.size() >= halfGcdFrom) {
      // (a; b) = M (x; y) takes the cofactors (|t| of a, |t| of b) =
      // (u, v) to (v m01 + u m11, v m00 + u m10), and each of M's steps
      // moves the sequence index by one (det M = (-1)^steps).
      TCofactorMatrix M;
      TWords x, y;
      if (HalfGcd(a, b, false, true, M, x, y)) {
        TWords nu, nv, t;
        auto mul = [](const TWords& p, const TWords& s, TWords& out) {
          out.clear();
          if (p.empty() || s.empty()) return;
          out.assign(p.size() + s.size(), 0);
          if (p.size() >= s.size())
            MulWords(p.data(), p.size(), s.data(), s.size(), out.data());
          else
            MulWords(s.data(), s.size(), p.data(), p.size(), out.data());
          Normalise(out);
        };
        auto add = [](TWords& acc, const TWords& w) {
          const size_t len = std::max(acc.size(), w.size()) + 1;
          TWords padded = w;
          padded.resize(len, 0);
          acc.resize(len, 0);
          AddN(acc.data(), acc.data(), padded.data(), len);
          Normalise(acc);
        };
        mul(v, M.m01, nu);
        mul(u, M.m11, t);
        add(nu, t);
        mul(v, M.m00, nv);
        mul(u, M.m10, t);
        add(nv, t);
        u.swap(nu);
        v.swap(nv);
        if (M.negative) ++parity;
        a.swap(x);
        b.swap(y);
        continue;
      }
    }
    if (b.size() >= limits.lehmerBlocksFromWords && ReduceBlock(a, b, limits.lehmerBlockWords, scratch)) {
      // As for the half-gcd's matrix: (u, v) := (v m1 + u m3, v m0 + u m2).
      TBlockScratch& s = scratch;
      MulEntry(s.m[1], v.data(), v.size(), s.t1);
      MulEntry(s.m[3], u.data(), u.size(), s.t2);
      AddWords(s.t1, s.t2, s.na);
      MulEntry(s.m[0], v.data(), v.size(), s.t1);
      MulEntry(s.m[2], u.data(), u.size(), s.t2);
      AddWords(s.t1, s.t2, s.nb);
      u.swap(s.na);
      v.swap(s.nb);
      if (s.negative) ++parity;
      continue;
    }
    if (a.size() >= 2 && b.size() >= 2) {
      int64_t A = 0, B = 0, C = 0, D = 0;
      size_t steps = 0;
      if (LehmerMatrix(a, b, A, B, C, D, steps)) {
        ApplyMatrix(a, b, A, B, C, D);
        auto mag = [](int64_t c) { return c < 0 ? uint64_t{0} - static_cast<uint64_t>(c) : static_cast<uint64_t>(c); };
        ApplyMagnitudes(u, v, mag(A), mag(B), mag(C), mag(D));
        parity += steps;
        continue;
      }
    }
    // One plain step: (a, b) := (b, a - q b), (u, v) := (v, u + q v).
    DivRemWords(a, b, &q, r);
    a.swap(b);
    b.swap(r);
    if (!q.empty() && !v.empty()) {
      prod.assign(q.size() + v.size(), 0);
      if (q.size() >= v.size())
        MulWords(q.data(), q.size(), v.data(), v.size(), prod.data());
      else
        MulWords(v.data(), v.size(), q.data(), q.size(), prod.data());
    } else {
      prod.clear();
    }
    const size_t len = std::max(prod.size(), u.size()) + 1;
    prod.resize(len, 0);
    u.resize(len, 0);
    AddN(u.data(), u.data(), prod.data(), len);
    Normalise(u);
    u.swap(v);
    ++parity;
  }
  // a is the gcd, u its cofactor magnitude, at sequence index parity - 1.
  if (!(a.size() == 1 && a[0] == 1)) return false;
  const bool positive = ((parity - 1) % 2) == 1;  // t_1 = 1 > 0, t_2 < 0, ...
  TWords mag = u;
  TWords red;
  // The last cofactor is at most m / 2 (m >= 2), so this only guards.
  if (CompareWords(mag.data(), mag.size(), m.data(), m.size()) >= 0) {
    DivRemWords(mag, m, nullptr, red);
    mag.swap(red);
  }
  if (positive || mag.empty()) {
    inverse = mag;
  } else {
    inverse.assign(m.size(), 0);
    TWords padded = mag;
    padded.resize(m.size(), 0);
    SubN(inverse.data(), m.data(), padded.data(), m.size());
    Normalise(inverse);
  }
  return true;
}

}  // namespace vorlane::bigint_detail
