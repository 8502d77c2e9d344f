// Word products: mulx rows, a schoolbook on 52-bit fields with vector
// multiply-adds, Karatsuba, and the decimal unit's transform for long ones.
#include "binary/WordOps.h"
#include "tuning/Paths.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace vorlane::bigint_detail {

namespace {

// r[0 .. na+nb) := a * b by the schoolbook of the path chosen (the rows, or
// the fields where that path was chosen and takes the lengths).
void MulSchool(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* r,
               TWordProduct path) {
  if (path == TWordProduct::kWideSchoolbook && MulWordsWide(a, na, b, nb, r)) return;
  r[na] = Mul1(r, a, na, b[0]);
  for (size_t j = 1; j < nb; ++j) r[na + j] = AddMul1(r + j, a, na, b[j]);
}

// r[0..2n) := a * b for two n-word operands, with scratch of 4n words.
void MulKaratsubaN(const uint64_t* a, const uint64_t* b, size_t n, uint64_t* r, uint64_t* scratch);

// The blocks of Karatsuba's levels, which a transform never takes (the
// product they belong to was below its switch).
void MulBalanced(const uint64_t* a, const uint64_t* b, size_t n, uint64_t* r, uint64_t* scratch) {
  const TWordProduct path = WordProductPath(n, n, false);
  if (path == TWordProduct::kRows || path == TWordProduct::kWideSchoolbook)
    MulSchool(a, n, b, n, r, path);
  else
    MulKaratsubaN(a, b, n, r, scratch);
}

// |x - y| over n words into r; returns true when x < y.
bool AbsDiff(const uint64_t* x, const uint64_t* y, size_t n, uint64_t* r) {
  size_t i = n;
  while (i > 0 && x[i - 1] == y[i - 1]) --i;
  if (i == 0) {
    std::fill(r, r + n, 0);
    return false;
  }
  if (x[i - 1] > y[i - 1]) {
    SubN(r, x, y, n);
    return false;
  }
  SubN(r, y, x, n);
  return true;
}

void MulKaratsubaN(const uint64_t* a, const uint64_t* b, size_t n, uint64_t* r, uint64_t* scratch) {
  // a = a0 + a1 X^l, b = b0 + b1 X^l with l >= h words in the high parts;
  // a0 b1 + a1 b0 = a0 b0 + a1 b1 - (a0 - a1)(b0 - b1).
  const size_t h = n / 2, l = n - h;
  uint64_t* da = scratch;             // l words
  uint64_t* db = da + l;              // l words
  uint64_t* ah = db + l;              // l words (a1, padded)
  uint64_t* bh = ah + l;              // l words
  uint64_t* mid = bh + l;             // 2l words
  uint64_t* high = mid + 2 * l;       // 2l words
  uint64_t* sum = high + 2 * l;       // 2l + 1 words
  uint64_t* next = sum + 2 * l + 1;   // deeper levels
  std::fill(ah, ah + l, 0);
  std::fill(bh, bh + l, 0);
  std::copy(a + l, a + n, ah);
  std::copy(b + l, b + n, bh);
  const bool negA = AbsDiff(a, ah, l, da);
  const bool negB = AbsDiff(b, bh, l, db);
  MulBalanced(a, b, l, r, next);  // a0 b0 in r[0 .. 2l)
  MulBalanced(ah, bh, l, high, next);
  std::copy(high, high + 2 * h, r + 2 * l);
  MulBalanced(da, db, l, mid, next);
  sum[2 * l] = AddN(sum, r, high, 2 * l);
  if (negA != negB)
    sum[2 * l] += AddN(sum, sum, mid, 2 * l);
  else
    sum[2 * l] -= SubN(sum, sum, mid, 2 * l);
  const size_t room = 2 * n - l;  // words of r from r + l up
  const size_t add = std::min(2 * l + 1, room);
  uint64_t carry = AddN(r + l, r + l, sum, add);
  for (size_t k = l + add; carry != 0 && k < 2 * n; ++k) {
    const u128 t = static_cast<u128>(r[k]) + carry;
    r[k] = Lo(t);
    carry = Hi(t);
  }
}

// r[0..2n) := a * a: the products below the diagonal once, doubled, then
// the squares of the words.
void SqrSchool(const uint64_t* a, size_t n, uint64_t* r) {
  if (WordProductPath(n, n, true) == TWordProduct::kWideSchoolbook && MulWordsWide(a, n, a, n, r))
    return;
  std::fill(r, r + 2 * n, 0);
  for (size_t i = 0; i + 1 < n; ++i) r[i + n] = AddMul1(r + 2 * i + 1, a + i + 1, n - i - 1, a[i]);
  uint64_t top = 0;
  for (size_t i = 0; i < 2 * n; ++i) {
    const uint64_t x = r[i];
    r[i] = (x << 1) | top;
    top = x >> 63;
  }
  uint64_t carry = 0;
  for (size_t i = 0; i < n; ++i) {
    const u128 sq = static_cast<u128>(a[i]) * a[i];
    u128 t = static_cast<u128>(r[2 * i]) + Lo(sq) + carry;
    r[2 * i] = Lo(t);
    t = static_cast<u128>(r[2 * i + 1]) + Hi(sq) + Hi(t);
    r[2 * i + 1] = Lo(t);
    carry = Hi(t);
  }
}

// Karatsuba's square: a0^2, a1^2 and (a0 - a1)^2, whose difference from
// the first two is the middle term 2 a0 a1.
void SqrKaratsubaN(const uint64_t* a, size_t n, uint64_t* r, uint64_t* scratch) {
  const size_t h = n / 2, l = n - h;
  uint64_t* da = scratch;            // l words
  uint64_t* ah = da + l;             // l words
  uint64_t* mid = ah + l;            // 2l words
  uint64_t* high = mid + 2 * l;      // 2l words
  uint64_t* sum = high + 2 * l;      // 2l + 1 words
  uint64_t* next = sum + 2 * l + 1;
  std::fill(ah, ah + l, 0);
  std::copy(a + l, a + n, ah);
  AbsDiff(a, ah, l, da);
  auto sqr = [next](const uint64_t* x, size_t len, uint64_t* out) {
    const TWordProduct path = WordProductPath(len, len, true);
    if (path == TWordProduct::kRows || path == TWordProduct::kWideSchoolbook)
      SqrSchool(x, len, out);
    else
      SqrKaratsubaN(x, len, out, next);
  };
  sqr(a, l, r);
  sqr(ah, l, high);
  std::copy(high, high + 2 * h, r + 2 * l);
  sqr(da, l, mid);
  sum[2 * l] = AddN(sum, r, high, 2 * l);
  sum[2 * l] -= SubN(sum, sum, mid, 2 * l);
  const size_t add = std::min(2 * l + 1, 2 * n - l);
  uint64_t carry = AddN(r + l, r + l, sum, add);
  for (size_t k = l + add; carry != 0 && k < 2 * n; ++k) {
    const u128 t = static_cast<u128>(r[k]) + carry;
    r[k] = Lo(t);
    carry = Hi(t);
  }
}

}  // namespace

// ---- Word arithmetic ----

void TrimWords(TWords& w) { Normalise(w); }

int CompareWords(const uint64_t* a, size_t na, const uint64_t* b, size_t nb) {
  while (na > 0 && a[na - 1] == 0) --na;
  while (nb > 0 && b[nb - 1] == 0) --nb;
  if (na != nb) return na < nb ? -1 : 1;
  for (size_t i = na; i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

void MulWords(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* r) {
  const TWordProduct path = WordProductPath(na, nb, false);
  if (path == TWordProduct::kTransform) {
    MulWordsTransform(a, na, b, nb, r);
    return;
  }
  if (path != TWordProduct::kKaratsuba) {
    MulSchool(a, na, b, nb, r, path);
    return;
  }
  // Balanced blocks of nb words from a, each by Karatsuba; a shorter last
  // block is multiplied as it stands (b the longer operand) rather than
  // padded to nb words.
  std::vector<uint64_t> scratch(20 * nb + 256), block(2 * nb);
  std::fill(r, r + na + nb, 0);
  for (size_t i = 0; i < na; i += nb) {
    const size_t len = std::min(nb, na - i);
    if (len < nb)
      MulWords(b, nb, a + i, len, block.data());
    else
      MulBalanced(a + i, b, nb, block.data(), scratch.data());
    const size_t add = std::min(2 * nb, na + nb - i);
    uint64_t carry = AddN(r + i, r + i, block.data(), add);
    // Never carries: the words above are still zero and the product so far
    // fits the words added to.
    for (size_t k = i + add; carry != 0 && k < na + nb; ++k) {
      const u128 t = static_cast<u128>(r[k]) + carry;
      r[k] = Lo(t);
      carry = Hi(t);
    }
  }
}

void SqrWords(const uint64_t* a, size_t n, uint64_t* r) {
  const TWordProduct path = WordProductPath(n, n, true);
  if (path == TWordProduct::kTransform) {
    MulWordsTransform(a, n, a, n, r);
    return;
  }
  if (path == TWordProduct::kKaratsuba) {
    std::vector<uint64_t> scratch(20 * n + 256);
    SqrKaratsubaN(a, n, r, scratch.data());
    return;
  }
  SqrSchool(a, n, r);
}

size_t BitLength(const TWords& w) {
  if (w.empty()) return 0;
  return w.size() * 64 - static_cast<size_t>(std::countl_zero(w.back()));
}

}  // namespace vorlane::bigint_detail
