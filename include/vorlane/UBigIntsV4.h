/// \file
/// Unit UBigIntsV4: arbitrary-precision signed integers with decimal limbs.
#pragma once

namespace vorlane {}  // namespace vorlane
