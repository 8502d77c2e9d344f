// The fast paths of short operands allocate nothing once the result's
// storage is long enough: this binary counts every call of the global
// operator new, so a path that falls back to a temporary or to a fresh
// limb array shows here as a count above zero.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "vorlane/UBigIntsV4.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace vorlane {
namespace {

std::string Digits(int n, int seed) {
  std::string s(static_cast<size_t>(n), '0');
  for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<char>('0' + (seed + 7 * i + i * i) % 10);
  s[0] = '9';
  return s;
}

TInteger Value(const std::string& s) {
  TInteger v = TInteger::Create(0);
  v.Assign(std::string_view(s));
  return v;
}

// Operands of a length and the values the results go into.
struct Work {
  TInteger a, b, u;
  TInteger c = TInteger::Create(0), q = TInteger::Create(0), r = TInteger::Create(0);
};

TEST(NoAllocation, ShortArithmeticIntoStorageThatSuffices) {
  struct Op {
    const char* name;
    void (*call)(Work&);
  };
  const Op ops[] = {
      {"Add", [](Work& w) { w.c.Assign(w.a); w.c.Add(w.b); }},
      {"Subtract", [](Work& w) { w.c.Assign(w.a); w.c.Subtract(w.b); }},
      {"Add(int64_t)", [](Work& w) { w.c.Assign(w.a); w.c.Add(int64_t{-987654321987}); }},
      {"Mult", [](Work& w) { w.c.Assign(w.a); w.c.Mult(w.b); }},
      {"Mult(int64_t)", [](Work& w) { w.c.Assign(w.a); w.c.Mult(int64_t{1234567890123}); }},
      {"Square", [](Work& w) { w.c.Assign(w.a); w.c.Square(); }},
      {"FastSquare", [](Work& w) { w.c.Assign(w.a); w.c.FastSquare(); }},
      {"Assign(int64_t)", [](Work& w) { w.c.Assign(int64_t{-9223372036854775807}); }},
      {"DivideRem", [](Work& w) { w.q.Assign(w.u); w.q.DivideRem(w.b, w.r); }},
      {"Divide", [](Work& w) { w.q.Assign(w.u); w.q.Divide(w.b); }},
      {"Modulo", [](Work& w) { w.q.Assign(w.u); w.q.Modulo(w.b); }},
  };
  for (int digits : {20, 100}) {
    Work w{Value(Digits(digits, 1)), Value(Digits(digits, 2)), Value(Digits(2 * digits, 3))};
    for (const Op& op : ops) {
      op.call(w);  // the first call may grow the storage
      const long before = allocations.load();
      for (int i = 0; i < 3; ++i) op.call(w);
      EXPECT_EQ(allocations.load() - before, 0) << op.name << " at " << digits << " digits";
    }
  }
}

// A result made by an operator is a new value: its storage is made once,
// and nothing is copied or grown after. The first call may make the
// thread's kept working memory of a product kernel (the schoolbook on
// coefficients keeps its buffers from call to call), so each count is of
// the second.
TEST(NoAllocation, OperatorsMakeTheirResultOnce) {
  for (int digits : {20, 100}) {
    const TInteger a = Value(Digits(digits, 4)), b = Value(Digits(digits, 5));
    const auto once = [](const char* name, int length, auto make) {
      { const TInteger first = make(); }
      const long before = allocations.load();
      {
        const TInteger r = make();
        EXPECT_FALSE(r.IsZero());
      }
      EXPECT_EQ(allocations.load() - before, 1) << name << " at " << length << " digits";
    };
    once("a + b", digits, [&] { return a + b; });
    once("a - b", digits, [&] { return a - b; });
    once("a * b", digits, [&] { return a * b; });
    once("-a", digits, [&] { return -a; });
  }
}

}  // namespace
}  // namespace vorlane
