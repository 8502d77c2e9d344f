#include "vorlane/MathsLib.h"

namespace vorlane {

void MathsLibStartup() {}
void MathsLibShutdown() {}

}  // namespace vorlane
