/// \file
/// Unit UBigIntsV4: arbitrary-precision signed integers with decimal limbs.
#pragma once

namespace vorlane {

/// \name Unit start-up and shut-down
/// The program runs UBigIntsV4Startup before any window exists and
/// UBigIntsV4Shutdown after its message loop. A caller that runs neither
/// still finds the unit started on first use.
/// @{
void UBigIntsV4Startup();
void UBigIntsV4Shutdown();
/// @}

}  // namespace vorlane
