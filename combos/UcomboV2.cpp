#include "vorlane/UcomboV2.h"

namespace vorlane {

void UcomboV2Startup() {}
void UcomboV2Shutdown() {}

}  // namespace vorlane
