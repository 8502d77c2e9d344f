#include "vorlane/Platform.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <locale>
#include <mutex>
#include <string>
#include <utility>

namespace vorlane {
namespace {

// Notices are rare, so every one may take a lock: a hook replaced on one
// thread while another shows a notice is then either the old or the new.
std::mutex& NoticeMutex() {
  static std::mutex mutex;
  return mutex;
}

NoticeHook& CurrentNoticeHook() {
  static NoticeHook hook;
  return hook;
}

PendingMessagesHook& CurrentPendingMessagesHook() {
  static PendingMessagesHook hook;
  return hook;
}

// PCG32 (XSH-RR output of a 64-bit LCG state): small, fast and fully
// specified, so a fixed seed gives the same draws with every standard library.
// Each draw is one compare-and-swap step of the state, so threads drawing at
// once never lose or repeat a state, and one thread sees the plain sequence.
struct GeneralGenerator {
  static constexpr uint64_t kMultiplier = 6364136223846793005ULL;
  static constexpr uint64_t kIncrement = 1442695040888963407ULL;
  std::atomic<uint64_t> state{0x853c49e6748fea9bULL};
  std::atomic<bool> seeded{false};
  std::mutex seeding;  // only for the first draw of a generator nobody seeded

  // From state 0: one step, add the seed, one more step.
  void Seed(uint64_t seed) {
    state.store((kIncrement + seed) * kMultiplier + kIncrement, std::memory_order_relaxed);
    seeded.store(true, std::memory_order_release);
  }

  uint32_t Next() {
    uint64_t old = state.load(std::memory_order_relaxed);
    while (!state.compare_exchange_weak(old, old * kMultiplier + kIncrement,
                                        std::memory_order_relaxed)) {
    }
    const auto xorshifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<uint32_t>(old >> 59U);
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
  }
};

GeneralGenerator& Generator() {
  static GeneralGenerator generator;
  return generator;
}

std::atomic<char>& FixedSeparator() {
  static std::atomic<char> separator{'\0'};
  return separator;
}

char LocaleSeparator() {
  try {
    const std::locale user("");
    const char sep = std::use_facet<std::numpunct<char>>(user).thousands_sep();
    // A locale whose separator needs more than one byte reports a
    // replacement or nothing in the narrow facet; both become a comma.
    if (sep != '\0' && static_cast<unsigned char>(sep) < 0x80) return sep;
  } catch (const std::runtime_error&) {
    // An environment naming a locale that is not installed.
  }
  return ',';
}

}  // namespace

void ShowNotice(std::string_view text) {
  NoticeHook hook;
  {
    const std::lock_guard lock(NoticeMutex());
    hook = CurrentNoticeHook();
  }
  // The hook runs outside the lock: it may block until the notice is
  // dismissed, and it may raise a notice of its own.
  if (hook) {
    hook(text);
    return;
  }
  // One write of the whole line under the stream's lock, so that notices
  // from threads writing at once never interleave.
  std::string line(text);
  line += '\n';
  flockfile(stderr);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  funlockfile(stderr);
}

NoticeHook SetNoticeHook(NoticeHook hook) {
  const std::lock_guard lock(NoticeMutex());
  return std::exchange(CurrentNoticeHook(), std::move(hook));
}

void ProcessPendingMessages() {
  if (const auto& hook = CurrentPendingMessagesHook()) hook();
}

PendingMessagesHook SetPendingMessagesHook(PendingMessagesHook hook) {
  return std::exchange(CurrentPendingMessagesHook(), std::move(hook));
}

int32_t GeneralRandom(int32_t n) {
  if (n <= 0) return 0;
  // Lemire's multiply-and-reject: exact uniformity without a division on the
  // common path.
  // A caller that never seeded still gets a different sequence on every run.
  if (!Generator().seeded.load(std::memory_order_acquire)) {
    // Threads making the very first draw together seed it once.
    const std::lock_guard lock(Generator().seeding);
    if (!Generator().seeded.load(std::memory_order_relaxed)) GeneralRandomize();
  }
  const auto bound = static_cast<uint32_t>(n);
  uint64_t product = uint64_t{Generator().Next()} * bound;
  auto low = static_cast<uint32_t>(product);
  if (low < bound) {
    const uint32_t threshold = (0U - bound) % bound;
    while (low < threshold) {
      product = uint64_t{Generator().Next()} * bound;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int32_t>(product >> 32U);
}

void GeneralRandomize() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
  Generator().Seed(static_cast<uint64_t>(ticks) ^ (static_cast<uint64_t>(wall) << 1U));
}

void SetGeneralRandomSeed(uint64_t seed) { Generator().Seed(seed); }

char ThousandsSeparator() {
  if (const char fixed = FixedSeparator().load(std::memory_order_relaxed); fixed != '\0')
    return fixed;
  static const char fromLocale = LocaleSeparator();
  return fromLocale;
}

void SetThousandsSeparator(char separator) {
  FixedSeparator().store(separator, std::memory_order_relaxed);
}

}  // namespace vorlane
