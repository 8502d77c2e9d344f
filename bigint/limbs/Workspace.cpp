// The kept working memory of the long engines, one list of blocks per
// thread.
#include "limbs/Workspace.h"

#include <algorithm>
#include <utility>
#include <vector>


namespace vorlane::bigint_detail {

namespace {

uint64_t* Allocate(size_t words);
void Deallocate(uint64_t* p, size_t words);

// A kept block; moved, never copied, and freed with its own size.
struct Block {
  uint64_t* data = nullptr;
  size_t size = 0;
  bool busy = false;
  Block() = default;
  Block(uint64_t* d, size_t n) : data(d), size(n) {}
  Block(Block&& o) noexcept : data(std::exchange(o.data, nullptr)), size(o.size), busy(o.busy) {}
  Block& operator=(Block&& o) noexcept {
    if (this != &o) {
      if (data != nullptr) Deallocate(data, size);
      data = std::exchange(o.data, nullptr);
      size = o.size;
      busy = o.busy;
    }
    return *this;
  }
  ~Block() {
    if (data != nullptr) Deallocate(data, size);
  }
};

struct Kept {
  std::vector<Block> blocks;
  size_t words = 0;
};

thread_local Kept kept;

// Sizes rounded up to an eighth of their power of two, so that calls of
// nearly the same length share a block, for at most 12.5 % more memory.
size_t RoundedSize(size_t count) {
  size_t p = 8;
  while (p < count) p *= 2;
  const size_t step = p / 8;
  return (count + step - 1) / step * step;
}

// Frees free blocks, the largest first, while the thread keeps more than
// the bound.
void Trim() {
  while (kept.words > kMaxKeptWorkspaceWords) {
    auto largest = kept.blocks.end();
    for (auto it = kept.blocks.begin(); it != kept.blocks.end(); ++it)
      if (!it->busy && (largest == kept.blocks.end() || it->size > largest->size)) largest = it;
    if (largest == kept.blocks.end()) return;
    kept.words -= largest->size;
    kept.blocks.erase(largest);
  }
}

uint64_t* Allocate(size_t words) { return new uint64_t[words]; }

void Deallocate(uint64_t* p, size_t) { delete[] p; }

}  // namespace

TWorkspace::TWorkspace(size_t count) : data_(nullptr) {
  Block* best = nullptr;
  for (auto& b : kept.blocks)
    if (!b.busy && b.size >= count && (best == nullptr || b.size < best->size)) best = &b;
  if (best == nullptr) {
    const size_t size = RoundedSize(std::max<size_t>(count, 1));
    kept.blocks.reserve(kept.blocks.size() + 1);  // may throw before anything is kept
    kept.blocks.emplace_back(Allocate(size), size);
    kept.words += size;
    best = &kept.blocks.back();
  }
  best->busy = true;
  data_ = best->data;
}

TWorkspace::TWorkspace(size_t count, int64_t fill) : TWorkspace(count) {
  std::fill(limbs(), limbs() + count, fill);
}

TWorkspace::~TWorkspace() {
  for (auto& b : kept.blocks) {
    if (b.data == data_) {
      b.busy = false;
      break;
    }
  }
  Trim();
}

void ReleaseWorkspaces() {
  std::erase_if(kept.blocks, [](const Block& b) { return !b.busy; });
  kept.words = 0;
  for (const auto& b : kept.blocks) kept.words += b.size;
}

size_t KeptWorkspaceWords() { return kept.words; }

}  // namespace vorlane::bigint_detail
