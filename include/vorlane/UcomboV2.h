/// \file
/// Unit UcomboV2: combinations and permutations in twelve orders.
#pragma once

#include "vorlane/MathsLib.h"

namespace vorlane {

/// \name Unit start-up and shut-down
/// The program runs UcomboV2Startup before any window exists and
/// UcomboV2Shutdown after its message loop. A caller that runs neither
/// still finds the unit started on first use.
/// @{
void UcomboV2Startup();
void UcomboV2Shutdown();
/// @}

}  // namespace vorlane
