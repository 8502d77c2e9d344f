// The unit base, the pool of temporaries and the unit's start-up and
// shut-down.
#include "UBigIntsV4Internal.h"
#include "limbs/Workspace.h"

#include "vorlane/Platform.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>

namespace vorlane {
namespace bigint_detail {

int32_t LimbBase = 1000;
int32_t LimbDigits = 0;
thread_local std::vector<TInteger> ScratchPool;
thread_local int32_t ScratchInUse = 0;
thread_local bool FreeOnRelease = false;

namespace {

// The base is set once for the process, the first time any thread uses the
// unit; each thread then gets its own pool on its own first use. The mutex
// makes the process start happen once however many threads arrive together,
// and a shut-down can undo it so that a later use starts again.
std::mutex startMutex;
std::atomic<bool> started{false};
thread_local bool poolReady = false;
// The program's own start-up call has seeded the general generator.
bool seededAtStartup = false;
constexpr int32_t kPoolSize = 20;

// The pool of 20 zeros in the current unit base, for this thread.
void FillPool() {
  ScratchPool.assign(kPoolSize, TInteger{});
  for (auto& entry : ScratchPool) {
    entry.Base = LimbBase;
    entry.AssignZero();
  }
  ScratchInUse = 0;
  poolReady = true;
}

[[gnu::noinline]] void StartThisThread() {
  if (!started.load(std::memory_order_acquire)) {
    const std::lock_guard lock(startMutex);
    if (!started.load(std::memory_order_relaxed)) {
      SetLimbBase(100000);
      return;  // SetLimbBase built this thread's pool
    }
  }
  FillPool();
}

}  // namespace

// The first use may come after a caller seeded the general generator for a
// replayable run, so it sets up the base and the pool but does not reseed
// (an unseeded generator seeds itself from the clock on its first draw).
void EnsureStarted() {
  if (!poolReady) StartThisThread();
}

void SetLimbBase(int32_t Request) {
  int32_t base = 10;
  int32_t digits = 1;
  Request = std::clamp(Request, 10, 1000000);
  // Rounds at 11 x 10^k rather than at the powers themselves, so 109 gives
  // 100 and 110 gives 1000.
  while (Request > 10) {
    ++digits;
    Request /= 10;
    base *= 10;
  }
  LimbBase = base;
  LimbDigits = digits;
  if (ScratchInUse > 0)
    ShowNotice("Warning - Base value changed,\rall scratchpad variables have been released");
  FillPool();
  // A base the caller chose is not overridden by a later first use.
  started.store(true, std::memory_order_release);
}

namespace {

// The entry a take hands out; the pool grows by one when all are taken.
// The take raises the count only once its value exists: a take that throws
// (no memory for the copy) has taken nothing, and no release will follow.
void TakeEntry(TInteger& Dest) {
  EnsureStarted();
  if (ScratchInUse == static_cast<int32_t>(ScratchPool.size())) {
    TInteger entry;
    entry.Base = LimbBase;
    entry.AssignZero();
    ScratchPool.push_back(std::move(entry));
  }
  // A taken value is the caller's own copy; the entry only keeps the count.
  Dest.Base = LimbBase;
}

}  // namespace

void TakeScratchCopy(const TInteger& Source, TInteger& Dest) {
  TakeEntry(Dest);
  Dest.fDigits.clear();
  Dest.Sign = 0;
  Dest.Assign(Source);
  ++ScratchInUse;
}

void TakeScratchInt(TInteger& Dest, int64_t Value) {
  TakeEntry(Dest);
  Dest.Assign(Value);
  ++ScratchInUse;
}

void TakeScratchZero(TInteger& Dest) { TakeScratchInt(Dest, 0); }

void ReleaseScratch(TInteger& Value) {
  if (FreeOnRelease) {
    TDigits().swap(Value.fDigits);
    Value.Sign = 0;
    return;
  }
  if (ScratchInUse > 0) {
    --ScratchInUse;
    auto& entry = ScratchPool[static_cast<size_t>(ScratchInUse)];
    entry.fDigits.resize(1);
    entry.fDigits.shrink_to_fit();
  }
}

int32_t LimbCount(const TInteger& Value) { return static_cast<int32_t>(Value.fDigits.size()); }

void PrepareSlow(TInteger& v) {
  if (v.Base == 0) {
    EnsureStarted();
    v.Base = LimbBase;
  }
  if (v.fDigits.empty()) v.AssignZero();
}

const TInteger& InBaseSlow(const TInteger& v, int32_t base, TInteger& holder) {
  holder = TInteger{};
  holder.Base = base;
  holder.Assign(v);
  return holder;
}

}  // namespace bigint_detail

using namespace bigint_detail;

void UBigIntsV4Startup() {
  EnsureStarted();
  // The clock seeding belongs to the program's start-up, even when a use
  // before it started the unit; later calls change nothing.
  const std::lock_guard lock(startMutex);
  if (seededAtStartup) return;
  seededAtStartup = true;
  GeneralRandomize();
}

// Releases the calling thread's pool and kept working memory and lets the
// next use start the unit again; other threads must have stopped using it.
void UBigIntsV4Shutdown() {
  std::vector<TInteger>().swap(ScratchPool);
  ReleaseWorkspaces();
  ScratchInUse = 0;
  poolReady = false;
  const std::lock_guard lock(startMutex);
  started.store(false, std::memory_order_relaxed);
  seededAtStartup = false;
}

}  // namespace vorlane

namespace vorlane::bigint_detail {

int32_t CountAsInt32(int64_t count, const char* what) {
  if (count > INT32_MAX)
    throw std::range_error(std::string(what) + ": " + std::to_string(count) +
                           " does not fit int32_t; the 64-bit form gives it");
  return static_cast<int32_t>(count);
}

}  // namespace vorlane::bigint_detail
