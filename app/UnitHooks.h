/// \file
/// The units' start-up and shut-down hooks in the order the program runs
/// them: each unit after the units it depends on.
#pragma once

#include <span>

namespace vorlane {

struct UnitHook {
  const char* name;
  void (*startup)();
  void (*shutdown)();
};

/// UBigIntsV4, MathsLib, UcomboV2, KeltoUtils.
extern const std::span<const UnitHook> kUnitHooks;

/// Runs every start-up hook of \p hooks, first to last.
void RunStartupHooks(std::span<const UnitHook> hooks);

/// Runs every shut-down hook of \p hooks, last to first.
void RunShutdownHooks(std::span<const UnitHook> hooks);

}  // namespace vorlane
