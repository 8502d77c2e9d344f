/// \file
/// The one place where the integer unit asks the processor what it has: the
/// features are read once, capped by the environment variable VORLANE_CPU,
/// and summed up as one of four profiles. Everything that depends on the
/// processor (the kernels in cpu/Kernels.h, the thresholds in tuning/)
/// follows the profile. Unit-internal.
#pragma once

#include <string_view>

// x86-64 code (intrinsics, target attributes, inline assembly, cpuid) is
// compiled only where this is set; everywhere else the portable kernels are
// all there is.
#if defined(__x86_64__) && defined(__GNUC__)
#define VORLANE_X86_64 1
#else
#define VORLANE_X86_64 0
#endif

// The instruction sets a function is compiled for; nothing off x86-64,
// where such functions are declared but never defined or called.
#if VORLANE_X86_64
#define VORLANE_TARGET(features) __attribute__((target(features)))
#else
#define VORLANE_TARGET(features)
#endif

namespace vorlane::bigint_detail {

/// The processor classes the kernels and thresholds are chosen for, each a
/// superset of the one before.
enum class TCpuProfile : int {
  kPortable = 0,    ///< plain C++ kernels only (the only profile off x86-64)
  kAvx2 = 1,        ///< 256-bit vector rows; mulx and adx rows where present
  kAvx512 = 2,      ///< also the division's 512-bit rows (AVX-512 F, DQ, FMA)
  kAvx512Ifma = 3,  ///< also the 52-bit multiply-adds (AVX-512 IFMA)
};

/// The instruction-set extensions the kernels use.
struct TCpuFeatures {
  bool avx2 = false;
  bool fma = false;
  bool avx512f = false;
  bool avx512dq = false;
  bool avx512ifma = false;
  bool bmi2 = false;  ///< mulx
  bool adx = false;   ///< adcx and adox
};

/// The profile a set of features supports.
TCpuProfile ProfileOf(const TCpuFeatures& f);

/// \p f without what \p cap lacks (a cap only takes features away).
TCpuFeatures CapFeatures(const TCpuFeatures& f, TCpuProfile cap);

/// The profile a VORLANE_CPU value leaves on a processor of profile \p native:
/// "portable", "avx2" and "avx512" at most their own, "native" (and an empty
/// value) \p native itself. False, with \p native, for any other text.
bool RequestedProfile(std::string_view text, TCpuProfile native, TCpuProfile& profile);

/// "portable", "avx2", "avx512" or "avx512ifma".
const char* ProfileName(TCpuProfile p);

/// What this processor has, read once (all false off x86-64).
const TCpuFeatures& NativeFeatures();

/// The processor as the unit uses it: the native features capped by
/// VORLANE_CPU, read once for the process. An unknown value keeps the native
/// profile and says so once on standard error.
struct TCpu {
  TCpuFeatures features;
  TCpuProfile profile = TCpuProfile::kPortable;
};
const TCpu& Cpu();

}  // namespace vorlane::bigint_detail
