#include <atomic>
#include <memory>
#include <mutex>

#include "vorlane/MathsLib.h"

namespace vorlane {

namespace {
// Threads that reach SharedPrimes first at the same moment wait on the mutex
// while one of them builds the table; after that the pointer alone answers.
std::mutex gSharedMutex;
std::unique_ptr<TPrimes> gSharedPrimes;
std::atomic<TPrimes*> gSharedReady{nullptr};
}  // namespace

TPrimes& SharedPrimes() {
  if (TPrimes* ready = gSharedReady.load(std::memory_order_acquire)) return *ready;
  const std::lock_guard lock(gSharedMutex);
  if (!gSharedPrimes) {
    gSharedPrimes = std::make_unique<TPrimes>();
    gSharedReady.store(gSharedPrimes.get(), std::memory_order_release);
  }
  return *gSharedPrimes;
}

void MathsLibStartup() { SharedPrimes(); }

void MathsLibShutdown() {
  const std::lock_guard lock(gSharedMutex);
  gSharedReady.store(nullptr, std::memory_order_release);
  gSharedPrimes.reset();
}

}  // namespace vorlane
