// The transform kernel a product runs: the one of the process's profile
// (cpu/Kernels.h) where the length fills its blocks, the portable one
// otherwise.
#include "cpu/Kernels.h"
#include "ntt/Ntt.h"
#include "tuning/Thresholds.h"

namespace vorlane::bigint_detail::ntt {

TransformKernel ChooseKernel(size_t n) {
  const TTransformKernel kind =
      Tuning().transformVector ? Kernels().transform : TTransformKernel::kPortable;
  switch (kind) {
    case TTransformKernel::kAvx512Ifma:
#if VORLANE_X86_64
      if (n >= 64) return {RootsFor, ForwardVector, InverseVector, PointwiseVector, GarnerVector};
#endif
      break;
    case TTransformKernel::kAvx2:
#if VORLANE_X86_64
      if (n >= 16) return {RootsAvx2, ForwardAvx2, InverseAvx2, PointwiseAvx2, GarnerPortable};
#endif
      break;
    case TTransformKernel::kPortable:
      break;
  }
  (void)n;
  return {RootsPortable, Forward, Inverse, Pointwise, GarnerPortable};
}

}  // namespace vorlane::bigint_detail::ntt
