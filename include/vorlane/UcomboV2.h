/// \file
/// Unit UcomboV2: combinations and permutations in twelve orders.
#pragma once

#include "vorlane/MathsLib.h"

namespace vorlane {}  // namespace vorlane
