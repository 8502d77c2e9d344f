// Decimal limbs into binary words: groups of limbs by multiply-add rows
// (with vector multiply-adds on 52-bit limbs where the processor has them),
// halves of long values joined by word products.
#include "binary/WordOps.h"
#include "tuning/Thresholds.h"

#include <utility>
#include <vector>

namespace vorlane::bigint_detail {

namespace {


// Limb arrays of up to Tuning().toWordsLeafWords groups (a group: the limbs
// of one word) are converted by one multiply-add per group, through the
// vector steps from toWordsVectorFromWords groups where the group's power is
// below 2^50 (base 10^5: 10^15); longer ones as halves joined by one product
// with a power of the base.

// Powers base^(group * 2^k) in words, built once per base and thread.
const TWords& GroupPower(int64_t base, size_t level) {
  thread_local std::vector<std::pair<int64_t, std::vector<TWords>>> cache;
  auto& powers = PowersFor(cache, base);
  if (powers.empty()) {
    uint64_t p = 0;
    size_t g = 0;
    LimbGroup(base, p, g);
    powers.push_back(TWords{p});
  }
  while (powers.size() <= level) {
    const TWords& last = powers.back();
    TWords sq(2 * last.size());
    SqrWords(last.data(), last.size(), sq.data());
    Normalise(sq);
    powers.push_back(std::move(sq));
  }
  return powers[level];
}

void LimbsToWordsRec(const int64_t* limbs, size_t count, int64_t base, uint64_t power, size_t group,
                     TWords& out) {
  const size_t groups = (count + group - 1) / group;
  if (groups <= Tuning().toWordsLeafWords) {
    if (groups >= Tuning().toWordsVectorFromWords && power < (uint64_t{1} << 50)) {
      thread_local TWords chunks;
      chunks.resize(groups);
      const auto b = static_cast<uint64_t>(base);
      size_t i = count, take = count % group == 0 ? group : count % group;
      for (size_t k = 0; k < groups; ++k) {
        uint64_t chunk = 0;
        for (size_t j = 0; j < take; ++j) chunk = chunk * b + static_cast<uint64_t>(limbs[i - 1 - j]);
        chunks[k] = chunk;
        i -= take;
        take = group;
      }
      if (HornerWide(chunks.data(), groups, power, out)) return;
    }
    // W := W * power + chunk for each group of limbs, from the top.
    out.assign(groups + 1, 0);
    size_t len = 0;
    const auto b = static_cast<uint64_t>(base);
    size_t i = count;
    size_t take = count % group == 0 ? group : count % group;
    while (i > 0) {
      uint64_t chunk = 0;
      for (size_t j = 0; j < take; ++j) chunk = chunk * b + static_cast<uint64_t>(limbs[i - 1 - j]);
      i -= take;
      take = group;
      if (len == 0) {
        out[0] = chunk;
        len = chunk != 0 ? 1 : 0;
        continue;
      }
      // The chunk goes in as the carry into the lowest word: W * power +
      // chunk < (W + 1) * power, so the carry out still fits a word.
      const uint64_t carry = MulAdd1(out.data(), out.data(), len, power, chunk);
      if (carry != 0) out[len++] = carry;
    }
    out.resize(len);
    return;
  }
  // Split at a power-of-two number of groups, so that the power comes from
  // the cache of repeated squares.
  size_t level = 0;
  while ((size_t{2} << level) < groups) ++level;
  const size_t lowGroups = size_t{1} << level;
  const size_t lowLimbs = lowGroups * group;
  TWords lo, hi;
  LimbsToWordsRec(limbs, lowLimbs, base, power, group, lo);
  LimbsToWordsRec(limbs + lowLimbs, count - lowLimbs, base, power, group, hi);
  out.clear();
  if (hi.empty()) {
    out = std::move(lo);
    return;
  }
  const TWords& p = GroupPower(base, level);
  out.assign(hi.size() + p.size() + 1, 0);
  if (hi.size() >= p.size())
    MulWords(hi.data(), hi.size(), p.data(), p.size(), out.data());
  else
    MulWords(p.data(), p.size(), hi.data(), hi.size(), out.data());
  if (!lo.empty()) {
    uint64_t carry = AddN(out.data(), out.data(), lo.data(), lo.size());
    for (size_t k = lo.size(); carry != 0; ++k) {
      const u128 t = static_cast<u128>(out[k]) + carry;
      out[k] = Lo(t);
      carry = Hi(t);
    }
  }
  Normalise(out);
}

}  // namespace

void LimbsToWords(const int64_t* limbs, size_t count, int64_t base, TWords& out) {
  while (count > 0 && limbs[count - 1] == 0) --count;
  out.clear();
  if (count == 0) return;
  uint64_t power = 0;
  size_t group = 0;
  LimbGroup(base, power, group);
  LimbsToWordsRec(limbs, count, base, power, group, out);
}

}  // namespace vorlane::bigint_detail
