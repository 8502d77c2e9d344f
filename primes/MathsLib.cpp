#include <memory>

#include "vorlane/MathsLib.h"

namespace vorlane {

namespace {
std::unique_ptr<TPrimes> gSharedPrimes;
}  // namespace

TPrimes& SharedPrimes() {
  if (!gSharedPrimes) gSharedPrimes = std::make_unique<TPrimes>();
  return *gSharedPrimes;
}

void MathsLibStartup() { SharedPrimes(); }

void MathsLibShutdown() { gSharedPrimes.reset(); }

}  // namespace vorlane
