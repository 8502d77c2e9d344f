// The replaced global allocation functions: every form of operator new and
// delete, on malloc and free, with a counter that can fail one allocation.
// Under AddressSanitizer these replace the sanitizer's own operator new;
// it still sees every block through malloc and free, so leaks and misuse
// are still reported (only new/delete mismatches are not).
#include "FaultInjection.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace vorlane::fault {
namespace {

std::atomic<bool> gCounting{false};
std::atomic<int64_t> gCount{0};
std::atomic<int64_t> gFailAt{0};
std::atomic<bool> gFailed{false};

// True when this allocation is the one to fail.
bool Fails() {
  if (!gCounting.load(std::memory_order_relaxed)) return false;
  const int64_t i = gCount.fetch_add(1, std::memory_order_relaxed) + 1;
  if (i != gFailAt.load(std::memory_order_relaxed)) return false;
  gFailed.store(true, std::memory_order_relaxed);
  return true;
}

void* Allocate(std::size_t size, std::size_t alignment) {
  if (size == 0) size = 1;
  void* p = nullptr;
  if (alignment <= alignof(std::max_align_t)) {
    p = std::malloc(size);
  } else {
    // aligned_alloc wants a size that is a multiple of the alignment.
    p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  }
  return p;
}

void* New(std::size_t size, std::size_t alignment) {
  if (Fails()) throw std::bad_alloc();
  void* p = Allocate(size, alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* NewNothrow(std::size_t size, std::size_t alignment) noexcept {
  if (Fails()) return nullptr;
  return Allocate(size, alignment);
}

}  // namespace

void FailAllocation(int64_t k) {
  gCounting.store(false);
  gCount.store(0);
  gFailed.store(false);
  gFailAt.store(k);
  gCounting.store(true);
}

void StopAllocationFaults() {
  gCounting.store(false);
  gFailAt.store(0);
}

int64_t Allocations() { return gCount.load(); }
bool AllocationFailed() { return gFailed.load(); }

}  // namespace vorlane::fault

using vorlane::fault::New;
using vorlane::fault::NewNothrow;

// NOLINTBEGIN(misc-new-delete-overloads)
void* operator new(std::size_t size) { return New(size, 0); }
void* operator new[](std::size_t size) { return New(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return New(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return New(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return NewNothrow(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return NewNothrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return NewNothrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return NewNothrow(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
// NOLINTEND(misc-new-delete-overloads)
