#include "UnitHooks.h"

#include <array>
#include <ranges>

#include "KeltoUtils.h"
#include "vorlane/MathsLib.h"
#include "vorlane/UBigIntsV4.h"
#include "vorlane/UcomboV2.h"

namespace vorlane {

namespace {

// UcomboV2 seeds its generator through MathsLib, so MathsLib starts first;
// the integer unit stands alone and goes first; KeltoUtils belongs to the
// program and starts last. Later units join this table at their place.
constexpr std::array<UnitHook, 4> kTable{{
    {"UBigIntsV4", &UBigIntsV4Startup, &UBigIntsV4Shutdown},
    {"MathsLib", &MathsLibStartup, &MathsLibShutdown},
    {"UcomboV2", &UcomboV2Startup, &UcomboV2Shutdown},
    {"KeltoUtils", &KeltoUtilsStartup, &KeltoUtilsShutdown},
}};

}  // namespace

constinit const std::span<const UnitHook> kUnitHooks{kTable};

void RunStartupHooks(std::span<const UnitHook> hooks) {
  for (const UnitHook& hook : hooks) hook.startup();
}

void RunShutdownHooks(std::span<const UnitHook> hooks) {
  for (const UnitHook& hook : std::views::reverse(hooks)) hook.shutdown();
}

}  // namespace vorlane
