// The table of the kernels each profile runs, built once for the process.
#include "cpu/Kernels.h"

#include "UBigIntsV4Internal.h"
#include "binary/BinaryKernel.h"
#include "binary/WordRows.h"
#include "div/RowLanes.h"
#include "div/Rows.h"
#include "div/WordDivisor.h"
#include "limbs/AddSub.h"
#include "mul/LimbProducts.h"

namespace vorlane::bigint_detail {

// Fills a kernel table from the bottom up: every entry first gets its portable form, then each
// higher profile overwrites the entries it has something faster for. Later assignments win, so the
// blocks must stay in ascending order of profile. The word rows follow the capped feature bits,
// the other entries the profile, joined by the FMA bit for the AVX2 forms.
TKernels KernelsFor(TCpuProfile profile) {
  TKernels k;
  k.profile = profile;
  k.addMul1 = AddMul1Plain;
  k.mulAdd1 = MulAdd1Plain;
  k.addLimbs = AddLimbsPlain;
  k.subLimbs = SubLimbsPlain;
  k.accumulateSigned = AccumulateSignedDefault;
  k.shortMul = ShortMulLimbs;
  k.subMulRow = SubMulRowDefault;
  k.subMulRow2 = SubMulRow2Default;
  k.wordDivide = word::LanesPortable;
  k.wordDivisorLanes = word::kPortableLanes;
  k.rowDivide = rowlanes::LanesPortable;
  k.rowLanes = rowlanes::kPortableLanes;
#if VORLANE_X86_64
  const TCpuFeatures f = CapFeatures(NativeFeatures(), profile);
  // BMI2 and ADX are tested apart because no profile implies them: with mulx but no adcx and adox,
  // addMul1 gets the Mulx row.
  if (f.bmi2) {
    k.addMul1 = f.adx ? AddMul1Adx : AddMul1Mulx;
    k.mulAdd1 = MulAdd1Mulx;
  }
  if (profile >= TCpuProfile::kAvx2) {
    k.accumulateSigned = AccumulateSignedAvx2;
    k.subMulRow = SubMulRowAvx2;
    k.subMulRow2 = SubMulRow2Avx2;
    if (f.fma) {
      k.transform = TTransformKernel::kAvx2;
      k.wideColumns = TWideColumns::kAvx2;
      k.divideRows = TDivideRows::kAvx2;
    }
  }
  if (profile >= TCpuProfile::kAvx512) {
    k.addLimbs = AddLimbsAvx512;
    k.subLimbs = SubLimbsAvx512;
    k.shortMul = ShortMulAvx512;
    k.divideRows = TDivideRows::kAvx512;
  }
  // The AVX2 lanes need the fused multiply-adds, which the profile does
  // not promise.
  if (profile >= TCpuProfile::kAvx2 && f.fma) {
    k.wordDivide = word::LanesAvx2;
    k.wordDivisorLanes = word::kAvx2Lanes;
    k.rowDivide = rowlanes::LanesAvx2;
    k.rowLanes = rowlanes::kAvx2Lanes;
  }
  // Replaces the AVX2 lanes set just above; each function must change together with its lane
  // count.
  if (profile >= TCpuProfile::kAvx512) {
    k.wordDivide = word::LanesAvx512;
    k.wordDivisorLanes = word::kAvx512Lanes;
    k.rowDivide = rowlanes::LanesAvx512;
    k.rowLanes = rowlanes::kAvx512Lanes;
  }
  // Plain kAvx512 thus keeps the AVX2 transform and wide columns.
  k.fusedMultiplyAdd52 = profile >= TCpuProfile::kAvx512Ifma;
  if (k.fusedMultiplyAdd52) {
    k.transform = TTransformKernel::kAvx512Ifma;
    k.wideColumns = TWideColumns::kAvx512Ifma;
  }
#endif
  return k;
}

// False under VORLANE_CPU=avx512 even where the processor has IFMA.
bool WideWordsAvailable() { return Kernels().fusedMultiplyAdd52; }

}  // namespace vorlane::bigint_detail
