// The kept working memory of the long engines: per thread, a stack of
// leases over a list of chunks.
//
// The engines take their leases in nested scopes (a product inside a
// division inside a square root), so each chunk is a stack and holds them
// without gaps. A lease goes on top of the chunk with the least room that
// holds it, or into a new chunk at least as long as the chunks in use (the
// empty chunks, too short for it, freed first, so that they do not sit idle
// beside it): a first call of a new length adds a chunk or two, later calls
// of that length add none, and the pages a thread keeps are those its
// leases reached, already touched.
#include "limbs/Workspace.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vorlane::bigint_detail {

namespace {

uint64_t* Allocate(size_t words);
void Deallocate(uint64_t* p, size_t words);

struct Chunk {
  uint64_t* data = nullptr;
  size_t size = 0;
  size_t used = 0;  // the stack's top within the chunk
  size_t live = 0;  // words of leases not yet given back
};

struct Kept {
  std::vector<Chunk> chunks;
  size_t words = 0;     // the chunks' sizes
  size_t inUse = 0;     // words of leases not yet given back
  ~Kept() { FreeAll(); }
  void FreeAll() {
    for (auto& c : chunks) Deallocate(c.data, c.size);
    chunks.clear();
    words = 0;
  }
};

thread_local Kept kept;

// Chunks from 2^15 words (256 KiB) are mapped pages of their own rather
// than heap blocks: the digits of pi to 10^6 took 273 ms against 292 ms
// (medians of three, bench_bigint_pi, one core), a square root of 2*10^6
// digits 26.8 ms against 29.2 ms after its first call. (Pages made present
// at once with the mapping made no first call faster.)
constexpr size_t kMappedFromWords = size_t{1} << 15;

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// Chunks from 2^17 words (1 MiB) are whole 2 MiB pages, aligned to them
// and offered to the kernel as huge pages: a first touch then faults once
// per 2 MiB rather than once per 4 KB, and the transforms over them miss
// the address cache less. The first of eight square roots of 2*10^6
// digits in a fresh process took 1.05-1.07 times the later ones against
// 1.37-1.44 with small pages, and the digits of pi to 10^6 and 10^7 ran 2.5
// and 3 % faster (bench_division, bench_bigint_pi, one core). A huge page is
// whole once touched, so a chunk keeps up to 2 MiB more than its leases
// reached. Where the kernel gives none (huge pages off, or none free) the
// chunk takes small pages as before and the rounding costs address space
// only. (On the shared virtual machine measured, about one fresh process
// in five met huge pages its host had to supply anew, and its first call
// took 1.25 to 3.7 times the later ones; small pages never cost that much
// there.)
constexpr size_t kHugePageWords = (size_t{2} << 20) / sizeof(uint64_t);
constexpr size_t kHugeFromWords = kHugePageWords / 2;
#endif

// The words a chunk for \p words has: rounded up to whole huge pages where
// it takes them.
size_t ChunkWords(size_t words) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (words >= kHugeFromWords) return (words + kHugePageWords - 1) / kHugePageWords * kHugePageWords;
#endif
  return words;
}

uint64_t* Allocate(size_t words) {
#if defined(__linux__)
  if (words >= kMappedFromWords) {
    const size_t bytes = words * sizeof(uint64_t);
#if defined(MADV_HUGEPAGE)
    if (words >= kHugeFromWords) {
      // A mapping one huge page longer, trimmed to the aligned part.
      constexpr size_t kAlign = kHugePageWords * sizeof(uint64_t);
      void* raw = mmap(nullptr, bytes + kAlign, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (raw == MAP_FAILED) throw std::bad_alloc();
      const auto start = reinterpret_cast<uintptr_t>(raw);
      const uintptr_t aligned = (start + kAlign - 1) & ~(uintptr_t{kAlign} - 1);
      if (aligned != start) munmap(raw, aligned - start);
      munmap(reinterpret_cast<void*>(aligned + bytes), start + kAlign - aligned);
      auto* p = reinterpret_cast<uint64_t*>(aligned);
      // Advice only: where it is refused the chunk takes small pages.
      (void)madvise(p, bytes, MADV_HUGEPAGE);
      return p;
    }
#endif
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<uint64_t*>(p);
  }
#endif
  return new uint64_t[words];
}

void Deallocate(uint64_t* p, size_t words) {
#if defined(__linux__)
  if (words >= kMappedFromWords) {
    munmap(p, words * sizeof(uint64_t));
    return;
  }
#else
  (void)words;
#endif
  delete[] p;
}

// Leases start on 64-byte lines.
size_t Rounded(size_t count) { return (std::max<size_t>(count, 1) + 7) / 8 * 8; }

// With no lease left, a thread over the bound frees its chunks, the
// longest first, until it is within it. Chunks are otherwise kept as they
// are: their pages are already touched, where one chunk in place of them
// would take its faults again on the next call.
void Settle() {
  if (kept.inUse != 0) return;
  while (kept.words > kMaxKeptWorkspaceWords && !kept.chunks.empty()) {
    auto longest = std::max_element(kept.chunks.begin(), kept.chunks.end(),
                                    [](const Chunk& a, const Chunk& b) { return a.size < b.size; });
    kept.words -= longest->size;
    Deallocate(longest->data, longest->size);
    kept.chunks.erase(longest);
  }
}

}  // namespace

TWorkspace::TWorkspace(size_t count) : data_(nullptr), size_(Rounded(count)) {
  // The chunk with the least room above its top that still holds the lease.
  size_t i = kept.chunks.size();
  for (size_t j = 0; j < kept.chunks.size(); ++j) {
    const size_t room = kept.chunks[j].size - kept.chunks[j].used;
    if (room >= size_ && (i == kept.chunks.size() || room < kept.chunks[i].size - kept.chunks[i].used)) i = j;
  }
  if (i == kept.chunks.size()) {
    // None does: the empty chunks, all too short for it, would only sit
    // beside the new one, so they go first.
    // The new chunk is at least as long as the chunks still in use, so that
    // a call that outgrows what is kept adds few chunks; its pages are
    // touched only as far as the leases reach.
    size_t inUseChunks = 0;
    for (const auto& c : kept.chunks)
      if (c.used != 0) inUseChunks += c.size;
    const size_t size = ChunkWords(std::max(size_, std::min(inUseChunks, kMaxKeptWorkspaceWords)));
    kept.chunks.reserve(kept.chunks.size() + 1);
    auto* data = Allocate(size);  // may throw before anything is kept
    std::erase_if(kept.chunks, [](const Chunk& c) {
      if (c.used != 0) return false;
      kept.words -= c.size;
      Deallocate(c.data, c.size);
      return true;
    });
    kept.chunks.push_back(Chunk{data, size, 0, 0});
    kept.words += size;
    i = kept.chunks.size() - 1;
  }
  Chunk& c = kept.chunks[i];
  data_ = c.data + c.used;
  c.used += size_;
  c.live += size_;
  kept.inUse += size_;
}

TWorkspace::TWorkspace(size_t count, int64_t fill) : TWorkspace(count) {
  std::fill(limbs(), limbs() + count, fill);
}

TWorkspace::~TWorkspace() {
  for (auto& c : kept.chunks) {
    if (data_ >= c.data && data_ < c.data + c.size) {
      c.live -= size_;
      if (data_ + size_ == c.data + c.used) c.used = static_cast<size_t>(data_ - c.data);
      if (c.live == 0) c.used = 0;
      break;
    }
  }
  kept.inUse -= size_;
  Settle();
}

void ReleaseWorkspaces() {
  if (kept.inUse != 0) return;
  kept.FreeAll();
}

size_t KeptWorkspaceWords() { return kept.words; }

}  // namespace vorlane::bigint_detail
