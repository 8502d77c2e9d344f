// Square roots of values beyond 64 bits: the value scaled into the
// recursion's range, the recursion on limbs or on coefficients by length,
// and the root scaled back.
#include "div/DivEngine.h"
#include "limbs/LimbOps.h"
#include "limbs/Workspace.h"
#include "numtheory/WordSized.h"
#include "roots/Roots.h"
#include "roots/SqrtCommon.h"

#include <cmath>
#include <optional>

namespace vorlane::bigint_detail {

namespace roots {
namespace {

// floor(s / f) in place for 2 <= f < B, two limbs per division, which halves
// the chain of dependent divisions (rem B^2 + two limbs < B^3 <= 10^18).
void DivideBy(int64_t* s, size_t n, uint64_t f, uint64_t base, const Divider& byBase) {
  const Divider div(f);
  const uint64_t B2 = base * base;
  uint64_t rem = 0;
  size_t i = n;
  if (i % 2 != 0) {
    --i;
    const uint64_t cur = static_cast<uint64_t>(s[i]);
    const uint64_t qd = div.Div(cur);
    rem = cur - qd * f;
    s[i] = static_cast<int64_t>(qd);
  }
  for (; i >= 2; i -= 2) {
    const uint64_t cur =
        rem * B2 + static_cast<uint64_t>(s[i - 1]) * base + static_cast<uint64_t>(s[i - 2]);
    const uint64_t qd = div.Div(cur);
    rem = cur - qd * f;
    const uint64_t hiLimb = byBase.Div(qd);
    s[i - 1] = static_cast<int64_t>(hiLimb);
    s[i - 2] = static_cast<int64_t>(qd - hiLimb * base);
  }
}

// Marks the kept scratch of the square root as in use while a root runs on
// it, so that a root taken from a pending message in the middle of it works
// on a buffer of its own.
class ScratchClaim {
 public:
  ScratchClaim(bool& busy, bool claim) : busy_(busy), claimed_(claim && !busy) {
    if (claimed_) busy_ = true;
  }
  ~ScratchClaim() {
    if (claimed_) busy_ = false;
  }
  ScratchClaim(const ScratchClaim&) = delete;
  ScratchClaim& operator=(const ScratchClaim&) = delete;

 private:
  bool& busy_;
  bool claimed_;
};

// Whether a root of len limbs (even) goes through the recursion on
// coefficients: where the switch allows it, from a length with
// a level above the bottom and whose recursion on limbs has two levels
// above its root on binary words, and up to the lengths whose top division
// the recursion on limbs would hand to the recursive engine (there the
// division dominates and the recursion on limbs keeps it). One level on
// limbs over the binary root beat the coefficients (base 10^5, timed on
// one core, minima of 6 runs: 0.43-0.44 us against 0.50 at 125 and 135
// digits, 26 and 28 limbs), two did not (0.51 us against 0.38 at 150
// digits).
bool OnCoefficients(size_t len, size_t lenc, const SqrtContext& c) {
  if (!Tuning().coefficientSqrt || lenc <= kCoefBottom) return false;
  const size_t k = len / 4, h1 = (len - 2 * k) / 2;
  if (len - 2 * k <= c.wideLimbs) return false;
  return !IsRecursive(DivisionPath(h1, k + 1, c.base, TDivisionRule::kInside));
}

}  // namespace

// floor(sqrt(v)) for v >= 2^63 in base B, into out (same base). The value
// is scaled by f^2 (and, for an odd limb count, read with one more zero limb
// on top) so that it is at least B^len / 4; the root of the scaled value
// divided by f, floored, is the root of v. On coefficients, the scaled
// value also gets an even number 2p of zero limbs below it, to fill whole
// coefficients: its root is the root above times B^p plus less than B^p,
// so the root's low p limbs are dropped.
// Values of up to 126 bits take the root on words outright, with the
// pending-messages calls of the levels the recursion would have had.
void WordSquareRoot(u128 x, size_t limbs, int32_t base, TInteger& out) {
  const int64_t outerMessages = messagesLeft;
  messagesLeft = LevelsAbove4(limbs + limbs % 2);
  const uint64_t r = WordSqrt(x);
  while (messagesLeft > 0) LetMessagesRun();
  messagesLeft = outerMessages;
  out.Base = base;
  words::Assign128(out, r, 1);
}

void LargeSquareRoot(const TInteger& v, TInteger& out) {
  const int64_t base = v.Base;
  const auto ub = static_cast<uint64_t>(base);
  const size_t L = v.fDigits.size();
  const size_t len = L + L % 2, h = len / 2;
  const SqrtContext& context = ContextFor(base);
  if (u128 x = 0; words::Magnitude128(v, x) && (x >> 126) == 0) {
    WordSquareRoot(x, L, v.Base, out);
    return;
  }
  const size_t g = context.g;
  size_t lenc = (len + g - 1) / g;
  lenc += lenc % 2;
  const bool coefficients = OnCoefficients(len, lenc, context);
  // g lenc - len is even: lenc is even, and so is len.
  // On limbs, two zero limbs below a long value let its top level take
  // the quotient alone; the root's spare low limb is dropped.
  const bool spare = !coefficients && RootFromQuotientPays(len + 2, context);
  const size_t pad = coefficients ? g * lenc - len : (spare ? 2 : 0);
  const size_t hc = lenc / 2;
  // The padded, scaled value (pad + len + 1 limbs for the scaling's carry),
  // the root (h + 1 limbs, or hc + 1 coefficients after the value's lenc),
  // then the levels' scratch. A buffer is kept for short roots, where even
  // taking kept working memory costs a visible part of the call; long ones
  // take theirs from the thread's kept working memory.
  const size_t need = coefficients ? (pad + len + 1) + lenc + (hc + 1) + CoefWork(lenc)
                                   : (pad + len + 1) + (h + pad / 2 + 1) + SqrtWork(pad + len, context.wideLimbs);
  constexpr size_t kKeptLimbs = size_t{1} << 16;
  thread_local TDigits kept;
  thread_local bool keptBusy = false;
  const bool useKept = !keptBusy && need <= kKeptLimbs;
  std::optional<TWorkspace> own;
  if (!useKept) own.emplace(need);
  const ScratchClaim claim(keptBusy, useKept);
  if (useKept && kept.size() < need) kept.resize(need);
  int64_t* const buf = useKept ? kept.data() : own->limbs();
  // This root's pending-messages calls; a root taken from one of them puts
  // the count back when it returns.
  const int64_t outerMessages = messagesLeft;
  messagesLeft = LevelsAbove4(len);
  int64_t* a = buf + pad;
  std::fill(buf, a, 0);
  std::copy(v.fDigits.begin(), v.fDigits.end(), a);
  if (L % 2 != 0) a[len - 1] = 0;
  // Smallest f with 4 f^2 T >= B^2 for the top two limbs T; the scaled
  // value then stays below B^len, since f^2 (T + 1) <= B^2 for that f.
  const uint64_t T = static_cast<uint64_t>(a[len - 1]) * ub + static_cast<uint64_t>(a[len - 2]);
  const u128 B2 = static_cast<u128>(ub) * ub;
  uint64_t f = 1;
  if (4 * static_cast<u128>(T) < B2) {
    f = static_cast<uint64_t>(std::ceil(static_cast<long double>(ub) /
                                        (2 * std::sqrt(static_cast<long double>(T)))));
    // B / (2 sqrt T) is an integer or lies at least 1 / (2 B^2) (relative)
    // from one, far beyond the long double's error, so the ceiling is exact
    // and neither loop runs; they guard it.
    while (f > 1 && 4 * static_cast<u128>(f - 1) * (f - 1) * T >= B2) --f;
    while (4 * static_cast<u128>(f) * f * T < B2) ++f;
    ScaleLimbs(a, len, f, ub, context.byBase, a);
    ScaleLimbs(a, len, f, ub, context.byBase, a);
  }
  int64_t* s = nullptr;
  if (coefficients) {
    int64_t* ac = a + len + 1;
    int64_t* sc = ac + lenc;
    PackLimbs(buf, lenc, ac, context);
    CoefSqrtRem(ac, lenc, sc, nullptr, sc + hc + 1, context);
    // The root's g hc = pad / 2 + h limbs over the value's, no longer needed.
    UnpackCoefficients(sc, hc, buf, context);
    s = buf + pad / 2;
  } else {
    s = a + len + 1;
    SqrtRem(buf, pad + len, s, nullptr, s + h + pad / 2 + 1, context, spare);
    s += pad / 2;
  }
  while (messagesLeft > 0) LetMessagesRun();
  messagesLeft = outerMessages;
  if (f > 1) DivideBy(s, h, f, ub, context.byBase);
  out.Base = v.Base;
  out.fDigits.assign(s, s + h);
  out.Sign = 1;
  out.Normalize();
}


}  // namespace roots
}  // namespace vorlane::bigint_detail
