// The half-gcd: Euclid's remainder sequence walked half-way down by a
// matrix found from the leading words alone, recursively.
//
// Every matrix here is a product of Euclid's steps (q 1; 1 0), so it is
// nonnegative with determinant +-1, and (a; b) = M (x; y). When such an M is
// found from leading words a, b of longer values A = a 2^k + a', B = b 2^k +
// b' (a', b' < 2^k), the longer values reduce to
//   X = 2^k x + e_x, |e_x| < 2^k max(m01, m11),
//   Y = 2^k y + e_y, |e_y| < 2^k max(m00, m10),
// and X - Y differs from 2^k (x - y) by less than 2^k times the larger row
// sum of M. So M is sure for the longer values (X > Y > 0, the same steps)
// when y >= max(m00, m10) and x - y >= max(m00 + m01, m10 + m11); as M grows
// about as fast as y shrinks, that holds until about half of a is gone.
#include "numtheory/HalfGcd.h"
#include "tuning/Thresholds.h"

#include <algorithm>
#include <utility>

namespace vorlane::bigint_detail {

namespace {

int Compare(const TWords& a, const TWords& b) { return CompareWords(a.data(), a.size(), b.data(), b.size()); }

// r[0..) += t[0..nt), carrying as far as needed (r has room for it).
void AddAt(uint64_t* r, const uint64_t* t, size_t nt) {
  uint64_t carry = 0;
  for (size_t i = 0; i < nt; ++i) {
    const u128 s = static_cast<u128>(r[i]) + t[i] + carry;
    r[i] = static_cast<uint64_t>(s);
    carry = static_cast<uint64_t>(s >> 64);
  }
  for (size_t i = nt; carry != 0; ++i) carry = ++r[i] == 0 ? 1 : 0;
}

// r := x y for word ranges (either may be empty or carry zero words on top).
// MulWords takes an unbalanced product in blocks of the shorter length and
// pads the last block to a full one; the matrix entries and the low words
// here are often one word longer than each other, which would double the
// work, so the longer operand goes in whole blocks and the rest as a
// product of its own with the rest as the shorter operand.
void Mul(const uint64_t* x, size_t nx, const uint64_t* y, size_t ny, TWords& r) {
  while (nx > 0 && x[nx - 1] == 0) --nx;
  while (ny > 0 && y[ny - 1] == 0) --ny;
  if (nx == 0 || ny == 0) {
    r.clear();
    return;
  }
  if (nx < ny) {
    std::swap(x, y);
    std::swap(nx, ny);
  }
  r.assign(nx + ny, 0);
  const size_t rest = nx % ny;
  if (nx == ny || rest == 0 || ny < 32) {
    MulWords(x, nx, y, ny, r.data());
    TrimWords(r);
    return;
  }
  thread_local TWords block;
  block.resize(2 * ny);
  const size_t whole = nx - rest;
  for (size_t i = 0; i < whole; i += ny) {
    MulWords(x + i, ny, y, ny, block.data());
    AddAt(r.data() + i, block.data(), 2 * ny);
  }
  MulWords(y, ny, x + whole, rest, block.data());
  AddAt(r.data() + whole, block.data(), ny + rest);
  TrimWords(r);
}

void Mul(const TWords& x, const TWords& y, TWords& r) { Mul(x.data(), x.size(), y.data(), y.size(), r); }

// r += x.
void Add(TWords& r, const TWords& x) {
  if (r.size() < x.size()) r.resize(x.size(), 0);
  uint64_t carry = 0;
  size_t i = 0;
  for (; i < x.size(); ++i) {
    const u128 s = static_cast<u128>(r[i]) + x[i] + carry;
    r[i] = static_cast<uint64_t>(s);
    carry = static_cast<uint64_t>(s >> 64);
  }
  for (; carry != 0 && i < r.size(); ++i) carry = ++r[i] == 0 ? 1 : 0;
  if (carry != 0) r.push_back(1);
}

// r -= x for r >= x; r comes out trimmed.
void Sub(TWords& r, const TWords& x) {
  uint64_t borrow = 0;
  size_t i = 0;
  for (; i < x.size(); ++i) {
    const uint64_t ri = r[i], xi = x[i];
    const uint64_t d = ri - xi;
    r[i] = d - borrow;
    borrow = (ri < xi || d < borrow) ? 1 : 0;
  }
  for (; borrow != 0 && i < r.size(); ++i) borrow = r[i]-- == 0 ? 1 : 0;
  TrimWords(r);
}

// True when the steps of m on the reduced pair (x, y) are sure for every
// longer pair with the same leading words (see the head of the file).
bool Sure(const TCofactorMatrix& m, const TWords& x, const TWords& y) {
  TWords diff, row;
  return SureForLongerPairs(m.m00, m.m01, m.m10, m.m11, x, y, diff, row);
}

// The magnitude of a Lehmer cofactor.
uint64_t Mag(int64_t c) { return c < 0 ? uint64_t{0} - static_cast<uint64_t>(c) : static_cast<uint64_t>(c); }

// (x; y) := M^-1 (x; y) for (x; y) = (hx 2^(64p) + lx, hy 2^(64p) + ly),
// where (hx, hy) = M^-1 of the leading words (already reduced) and lx, ly
// are the low p words of the longer pair: only the low words meet M.
void ReduceLonger(const TCofactorMatrix& m, const TWords& hx, const TWords& hy, const TWords& a,
                  const TWords& b, size_t p, TWords& x, TWords& y) {
  const size_t la = std::min(p, a.size()), lb = std::min(p, b.size());
  TWords t1, t2;
  auto join = [p](const TWords& high, const TWords& plus, const TWords& minus, TWords& out) {
    out.assign(std::max(high.size() + p, plus.size()) + 1, 0);
    std::copy(high.begin(), high.end(), out.begin() + static_cast<std::ptrdiff_t>(p));
    Add(out, plus);
    Sub(out, minus);  // the result is known to be positive
  };
  // x = hx 2^(64p) + det (m11 lx - m01 ly), y = hy 2^(64p) + det (m00 ly - m10 lx).
  Mul(m.m11.data(), m.m11.size(), a.data(), la, t1);
  Mul(m.m01.data(), m.m01.size(), b.data(), lb, t2);
  TWords nx;
  if (m.negative)
    join(hx, t2, t1, nx);
  else
    join(hx, t1, t2, nx);
  Mul(m.m00.data(), m.m00.size(), b.data(), lb, t1);
  Mul(m.m10.data(), m.m10.size(), a.data(), la, t2);
  TWords ny;
  if (m.negative)
    join(hy, t2, t1, ny);
  else
    join(hy, t1, t2, ny);
  x.swap(nx);
  y.swap(ny);
}

// r := m1 m2.
void MulMatrices(const TCofactorMatrix& m1, const TCofactorMatrix& m2, TCofactorMatrix& r) {
  TWords t;
  auto entry = [&t](const TWords& p, const TWords& q, const TWords& s, const TWords& u, TWords& out) {
    Mul(p, q, out);
    Mul(s, u, t);
    Add(out, t);
  };
  entry(m1.m00, m2.m00, m1.m01, m2.m10, r.m00);
  entry(m1.m00, m2.m01, m1.m01, m2.m11, r.m01);
  entry(m1.m10, m2.m00, m1.m11, m2.m10, r.m10);
  entry(m1.m10, m2.m01, m1.m11, m2.m11, r.m11);
  r.negative = m1.negative != m2.negative;
}

// One of Euclid's steps on (x, y), y > 0, with m extended by it: taken
// only when it keeps m sure for longer pairs (or when \p leading is off).
bool DivisionStep(TCofactorMatrix& m, TWords& x, TWords& y, bool leading) {
  TWords q, r;
  DivRemWords(x, y, &q, r);
  // The first column becomes q col0 + col1, the second the old first.
  TWords n00, n10;
  Mul(q, m.m00, n00);
  Add(n00, m.m01);
  Mul(q, m.m10, n10);
  Add(n10, m.m11);
  TCofactorMatrix next;
  next.m00 = std::move(n00);
  next.m10 = std::move(n10);
  next.m01 = m.m00;
  next.m11 = m.m10;
  next.negative = !m.negative;
  if (leading && !Sure(next, y, r)) return false;
  m = std::move(next);
  x.swap(y);
  y.swap(r);
  return true;
}

// Lehmer's steps on the whole pair, each pass sure for the pair itself,
// kept while the accumulated matrix stays sure for longer pairs; then
// single division steps while they stay sure too.
bool BaseCase(const TWords& a, const TWords& b, TCofactorMatrix& m, TWords& x, TWords& y) {
  m = TCofactorMatrix{};
  x = a;
  y = b;
  bool moved = false;
  TCofactorMatrix sm;
  while (!y.empty()) {
    int64_t A = 0, B = 0, C = 0, D = 0;
    size_t steps = 0;
    if (!LehmerMatrix(x, y, A, B, C, D, steps)) break;
    sm = m;
    ApplyMatrix(x, y, A, B, C, D);
    // The pass's own steps are Q = (|D| |B|; |C| |A|); M := M Q.
    ApplyMagnitudes(m.m00, m.m01, Mag(D), Mag(C), Mag(B), Mag(A));
    ApplyMagnitudes(m.m10, m.m11, Mag(D), Mag(C), Mag(B), Mag(A));
    if (steps % 2 == 1) m.negative = !m.negative;
    if (!Sure(m, x, y)) {
      // Back by the last pass: (x; y) := Q (x; y) is exact.
      ApplyMagnitudes(x, y, Mag(D), Mag(B), Mag(C), Mag(A));
      m = std::move(sm);
      break;
    }
    moved = true;
  }
  while (!y.empty() && DivisionStep(m, x, y, true)) moved = true;
  return moved;
}

bool Recurse(const TWords& a, const TWords& b, bool leading, bool wantMatrix, TCofactorMatrix& m, TWords& x,
             TWords& y) {
  const size_t n = a.size();
  if (b.empty() || Compare(a, b) <= 0) {
    m = TCofactorMatrix{};
    x = a;
    y = b;
    return false;
  }
  if (n < Tuning().halfGcdLeafWords || n < 4) return BaseCase(a, b, m, x, y);
  const bool keepMatrix = leading || wantMatrix;

  // The leading half reduced on its own: sure for (a, b).
  const size_t p = n / 2;
  TWords hx, hy;
  {
    const TWords a0(a.begin() + static_cast<std::ptrdiff_t>(p), a.end());
    TWords b0;
    if (b.size() > p) b0.assign(b.begin() + static_cast<std::ptrdiff_t>(p), b.end());
    TrimWords(b0);
    bool moved = Recurse(a0, b0, true, true, m, hx, hy);
    if (moved) {
      ReduceLonger(m, hx, hy, a, b, p, x, y);
    } else {
      m = TCofactorMatrix{};
      x = a;
      y = b;
    }
  }
  bool moved = !(m.m01.empty() && m.m10.empty());

  // One division step between the halves takes any large quotient that
  // the leading words could not decide.
  if (y.empty()) return moved;
  if (!DivisionStep(m, x, y, leading)) return moved;
  moved = true;

  // The second half: the leading words of the reduced pair from the word
  // where the cofactors found so far (about n - size(x) words) are matched
  // by what is left above, plus one word of margin, so that the product of
  // both matrices is still sure for longer pairs.
  const size_t n1 = x.size();
  for (size_t p2 = n - std::min(n, n1) + 1; !y.empty() && n1 > p2 + 2 && y.size() > p2; ++p2) {
    const TWords x0(x.begin() + static_cast<std::ptrdiff_t>(p2), x.end());
    TWords y0(y.begin() + static_cast<std::ptrdiff_t>(p2), y.end());
    TrimWords(y0);
    TCofactorMatrix m2;
    if (!Recurse(x0, y0, true, true, m2, hx, hy)) break;
    TWords nx, ny;
    ReduceLonger(m2, hx, hy, x, y, p2, nx, ny);
    if (!keepMatrix) {
      x.swap(nx);
      y.swap(ny);
      break;
    }
    TCofactorMatrix product;
    MulMatrices(m, m2, product);
    if (leading && !Sure(product, nx, ny)) continue;  // a word further up goes less far
    m = std::move(product);
    x.swap(nx);
    y.swap(ny);
    break;
  }
  return moved;
}

}  // namespace

bool SureForLongerPairs(const TWords& m00, const TWords& m01, const TWords& m10, const TWords& m11,
                        const TWords& x, const TWords& y, TWords& diff, TWords& row) {
  if (Compare(y, m00) < 0 || Compare(y, m10) < 0) return false;
  if (Compare(x, y) <= 0) return false;
  // Most calls settle from the top words: the row sums are below
  // 2^(64 rowWords), and x - y is at least 2^(64 k) when the top word k where
  // x and y differ differs by 2 or more.
  const size_t rowWords = std::max({m00.size(), m01.size(), m10.size(), m11.size()}) + 1;
  size_t k = x.size();
  while (k-- > 0) {
    const uint64_t yk = k < y.size() ? y[k] : 0;
    if (x[k] != yk) {
      if (x[k] - yk >= 2 && k >= rowWords) return true;
      break;
    }
  }
  diff = x;
  Sub(diff, y);
  row = m00;
  Add(row, m01);
  if (Compare(diff, row) < 0) return false;
  row = m10;
  Add(row, m11);
  return Compare(diff, row) >= 0;
}

bool HalfGcd(const TWords& a, const TWords& b, bool leading, bool wantMatrix, TCofactorMatrix& m, TWords& x,
             TWords& y) {
  return Recurse(a, b, leading, wantMatrix, m, x, y);
}

}  // namespace vorlane::bigint_detail
