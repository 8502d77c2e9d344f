#include "vorlane/Platform.h"

#include <chrono>
#include <cstdio>
#include <locale>
#include <utility>

namespace vorlane {
namespace {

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
struct GeneralGenerator {
  uint64_t state = 0x853c49e6748fea9bULL;
  bool seeded = false;

  void Seed(uint64_t seed) {
    seeded = true;
    state = 0;
    Next();
    state += seed;
    Next();
  }

  uint32_t Next() {
    const uint64_t old = state;
    state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<uint32_t>(old >> 59U);
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
  }
};

GeneralGenerator& Generator() {
  static GeneralGenerator generator;
  return generator;
}

char& FixedSeparator() {
  static char separator = '\0';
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
  if (const auto& hook = CurrentNoticeHook()) {
    hook(text);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

NoticeHook SetNoticeHook(NoticeHook hook) {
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
  if (!Generator().seeded) GeneralRandomize();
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
  if (FixedSeparator() != '\0') return FixedSeparator();
  static const char fromLocale = LocaleSeparator();
  return fromLocale;
}

void SetThousandsSeparator(char separator) { FixedSeparator() = separator; }

}  // namespace vorlane
