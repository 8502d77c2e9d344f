// Reads the processor's features once and caps them by VORLANE_CPU.
#include "cpu/Cpu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#if VORLANE_X86_64
#include <cpuid.h>
#endif

namespace vorlane::bigint_detail {

TCpuProfile ProfileOf(const TCpuFeatures& f) {
  if (!f.avx2) return TCpuProfile::kPortable;
  // Every kernel of the AVX-512 rows also uses the 256-bit fused
  // multiply-add forms, and every IFMA kernel the F and DQ forms.
  if (!(f.avx512f && f.avx512dq && f.fma)) return TCpuProfile::kAvx2;
  return f.avx512ifma ? TCpuProfile::kAvx512Ifma : TCpuProfile::kAvx512;
}

TCpuFeatures CapFeatures(const TCpuFeatures& f, TCpuProfile cap) {
  TCpuFeatures c = f;
  if (cap < TCpuProfile::kAvx512Ifma) c.avx512ifma = false;
  if (cap < TCpuProfile::kAvx512) c.avx512f = c.avx512dq = false;
  // The portable profile is what a processor without any of the extensions
  // runs: the word rows lose mulx and adx too.
  if (cap < TCpuProfile::kAvx2) c = TCpuFeatures{};
  return c;
}

bool RequestedProfile(std::string_view text, TCpuProfile native, TCpuProfile& profile) {
  profile = native;
  if (text.empty() || text == "native") return true;
  TCpuProfile cap;
  if (text == "portable")
    cap = TCpuProfile::kPortable;
  else if (text == "avx2")
    cap = TCpuProfile::kAvx2;
  else if (text == "avx512")
    cap = TCpuProfile::kAvx512;
  else
    return false;
  profile = std::min(native, cap);
  return true;
}

const char* ProfileName(TCpuProfile p) {
  switch (p) {
    case TCpuProfile::kPortable: return "portable";
    case TCpuProfile::kAvx2: return "avx2";
    case TCpuProfile::kAvx512: return "avx512";
    case TCpuProfile::kAvx512Ifma: return "avx512ifma";
  }
  return "portable";
}

namespace {

TCpuFeatures ReadFeatures() {
  TCpuFeatures f;
#if VORLANE_X86_64
  // The compiler's checks include the operating system's support for the
  // vector registers.
  __builtin_cpu_init();
  f.avx2 = __builtin_cpu_supports("avx2");
  f.fma = __builtin_cpu_supports("fma");
  f.avx512f = __builtin_cpu_supports("avx512f");
  f.avx512dq = __builtin_cpu_supports("avx512dq");
  f.avx512ifma = __builtin_cpu_supports("avx512ifma");
  // Leaf 7 itself for BMI2 (bit 8 of EBX) and ADX (bit 19), since not
  // every compiler's check knows "adx".
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid_max(0, nullptr) >= 7) {
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    f.bmi2 = ((ebx >> 8) & 1U) != 0;
    f.adx = ((ebx >> 19) & 1U) != 0;
  }
#endif
  return f;
}

TCpu ReadCpu() {
  TCpu cpu;
  const TCpuFeatures& native = NativeFeatures();
  const TCpuProfile nativeProfile = ProfileOf(native);
  const char* env = std::getenv("VORLANE_CPU");
  TCpuProfile profile = nativeProfile;
  if (env != nullptr && !RequestedProfile(env, nativeProfile, profile))
    std::fprintf(stderr,
                 "vorlane: VORLANE_CPU=%s is not one of portable, avx2, avx512, native; "
                 "the integer unit runs the native profile (%s)\n",
                 env, ProfileName(nativeProfile));
  cpu.features = CapFeatures(native, profile);
  cpu.profile = profile;
  return cpu;
}

}  // namespace

const TCpuFeatures& NativeFeatures() {
  static const TCpuFeatures features = ReadFeatures();
  return features;
}

// Built on first use (a build-once static, safe for threads), so that a
// product made during another unit's static initialisation finds it set.
const TCpu& Cpu() {
  static const TCpu cpu = ReadCpu();
  return cpu;
}

}  // namespace vorlane::bigint_detail
