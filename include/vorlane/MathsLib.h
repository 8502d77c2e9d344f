/// \file
/// Unit MathsLib: the 64-bit pseudo-random generator (the prime table and
/// factoring queries join it here).
#pragma once

#include <cstdint>

namespace vorlane {

/// \name Unit start-up and shut-down
/// The program runs MathsLibStartup before any window exists and
/// MathsLibShutdown after its message loop. A caller that runs neither
/// still finds the unit started on first use.
/// @{
void MathsLibStartup();
void MathsLibShutdown();
/// @}

/// \name 64-bit pseudo-random generator
/// A linear congruential generator modulo 2^64 (multiplier
/// 6364136223846793005, increment 1), separate from the general generator of
/// Platform.h. The state is shared process-wide and meant for one thread.
/// @{

/// The generator state, read as an unsigned number; 0 until first seeded.
extern uint64_t RandSeed64;

/// Seeds the generator with the raw value of a high-resolution counter.
void Randomize64();

/// Advances the state once and returns state x 2^-64, exactly: 0 <= r < 1.
long double Random64();

/// Advances the state once and returns trunc(n x Random64()), which lies in
/// [0, n) for 1 <= n < 2^63, and 0 for n = 0.
/// \throws std::domain_error for n >= 2^63 (the product would not fit in a
/// signed 64-bit result); the state has then still advanced once.
int64_t RandomInt64(uint64_t n);
/// @}

}  // namespace vorlane
