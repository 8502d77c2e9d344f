// Long word products through the decimal unit's transform, on 19-bit
// fields of the words.
#include "binary/WordOps.h"

#include <algorithm>
#include <vector>

namespace vorlane::bigint_detail {

namespace {

// Long word products go through the decimal unit's transform product, which
// takes limbs of any base: in base 2^19 it packs three limbs into each
// coefficient (57 of the 60 bits a decimal coefficient carries), and the
// limbs are plain bit fields of the words, so the way in and out is linear.
constexpr int kFieldBits = 19;
constexpr uint64_t kFieldMask = (uint64_t{1} << kFieldBits) - 1;

void WordsToFields(const uint64_t* a, size_t n, std::vector<int64_t>& out) {
  out.resize((n * 64 + kFieldBits - 1) / kFieldBits);
  for (size_t i = 0; i < out.size(); ++i) {
    const size_t bit = i * kFieldBits, w = bit / 64, off = bit % 64;
    uint64_t v = a[w] >> off;
    if (off > 64 - kFieldBits && w + 1 < n) v |= a[w + 1] << (64 - off);
    out[i] = static_cast<int64_t>(v & kFieldMask);
  }
}

// r[0 .. nr) := the fields f[0 .. m) (each below 2^19) put together.
void FieldsToWords(const int64_t* f, size_t m, uint64_t* r, size_t nr) {
  std::fill(r, r + nr, 0);
  for (size_t i = 0; i < m; ++i) {
    const auto v = static_cast<uint64_t>(f[i]);
    if (v == 0) continue;
    const size_t bit = i * kFieldBits, w = bit / 64, off = bit % 64;
    // A nonzero field starts below bit 64 nr (the value fits r); its part
    // above the top word, if it has one, is zero.
    r[w] |= v << off;
    if (off > 64 - kFieldBits && w + 1 < nr) r[w + 1] |= v >> (64 - off);
  }
}

}  // namespace

void MulWordsTransform(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* r) {
  // Field arrays kept for the thread up to 2^16 words of operands (about 2
  // MB for the three); longer products use their own for the call.
  thread_local std::vector<int64_t> keptA, keptB, keptR;
  std::vector<int64_t> ownA, ownB, ownR;
  const bool keep = na + nb <= (size_t{1} << 16);
  std::vector<int64_t>& fa = keep ? keptA : ownA;
  std::vector<int64_t>& fb = keep ? keptB : ownB;
  std::vector<int64_t>& fr = keep ? keptR : ownR;
  WordsToFields(a, na, fa);
  const bool square = a == b && na == nb;
  if (!square) WordsToFields(b, nb, fb);
  fr.resize(fa.size() + (square ? fa.size() : fb.size()));
  if (square)
    TransformSquareLimbs(fa.data(), fa.size(), fr.data(), int64_t{1} << kFieldBits);
  else
    TransformMulLimbs(fa.data(), fa.size(), fb.data(), fb.size(), fr.data(), int64_t{1} << kFieldBits);
  // The product is below 2^(64 (na + nb)), so the fields above those words
  // are zero.
  size_t m = fr.size();
  while (m > 0 && fr[m - 1] == 0) --m;
  FieldsToWords(fr.data(), m, r, na + nb);
}

}  // namespace vorlane::bigint_detail
