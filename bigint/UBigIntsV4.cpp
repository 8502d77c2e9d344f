/*
 * Supplies two empty functions; calling them, in any order, changes no state.
 */
#include "vorlane/UBigIntsV4.h"

namespace vorlane {

void UBigIntsV4Startup() {}
void UBigIntsV4Shutdown() {}

}  // namespace vorlane
