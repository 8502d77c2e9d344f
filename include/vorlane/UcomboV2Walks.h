/// \file
/// Exhaustive walks of TComboSet split by rank: a walk over any range of
/// ranks, the split of a walk into ranges, and one walk spread over threads.
/// Included by <vorlane/UcomboV2.h>; nothing here changes a TComboSet that a
/// caller owns, so an exception (std::bad_alloc, or whatever the visitor
/// throws) leaves nothing of the caller's half done.
///
/// Ranks make a walk easy to cut: UnRankR positions an object on any rank
/// and Getnext goes on from there, so the ranges of SplitRanks can be walked
/// on different threads, or by different processes, and together visit every
/// sequence exactly once.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "vorlane/UcomboV2.h"

namespace vorlane {

/// \name Parallel walks
/// @{

/// Ranks First..Last of one walk, counted from 1, both included. A range
/// with Last < First is empty.
struct TRankRange {
  int64_t First;  ///< First rank of the range (1-based).
  int64_t Last;   ///< Last rank of the range, included.
};

/// Splits ranks 1..\p count into min(\p parts, \p count) consecutive ranges
/// in ascending order whose sizes differ by at most one (the longer ones
/// first). A \p count of 0 gives no range. Any count up to INT64_MAX: the
/// last range then ends at INT64_MAX.
/// \throws std::invalid_argument for \p count < 0 or \p parts < 1;
/// std::length_error or std::bad_alloc when min(\p parts, \p count) ranges
/// do not fit in memory.
std::vector<TRankRange> SplitRanks(int64_t count, int64_t parts);

/// Number of sequences that WalkRanks and ParallelWalk visit for \p kind,
/// \p R and \p N after the set-up's clamping (values below 0 count as 0,
/// values above 65535 as 65535, then SetupR clamps): the exact count, which
/// is GetCount() of the set-up object wherever that count is exact. 0 for a
/// kind value above 11 and for sizes the set-up refuses (R above 600, which
/// also shows the set-up's notice).
/// \throws std::overflow_error when the count is 2^63 or more.
int64_t WalkCount(TCombotype kind, int64_t R, int64_t N);

/// Unit-internal helpers of the walk templates.
namespace walk_detail {

/// Sets \p set up with SetupR for \p kind and the clamped \p R and \p N, and
/// returns WalkCount for them.
int64_t SetUpWalk(TComboSet& set, TCombotype kind, int64_t R, int64_t N);

/// Does nothing for an empty range or one inside 1..\p count.
/// \throws std::out_of_range for a non-empty range that leaves 1..count.
void CheckRange(TRankRange range, int64_t count);

/// Positions \p set (set up, with a count of at least range.Last) on
/// range.First and steps through range.Last, calling \p visit(set) on each
/// sequence; asks \p stop every 1024 sequences and ends early when it says
/// so. Returns the number visited.
template <class Visit, class Stop>
int64_t WalkSetUp(TComboSet& set, TRankRange range, Visit& visit, const Stop& stop) {
  if (range.Last < range.First) return 0;
  if (!set.UnRankR(range.First)) return 0;  // cannot happen inside the count
  const TComboSet& view = set;
  int64_t left = range.Last - range.First + 1;
  int64_t visited = 0;
  // The inner loop is the plain walk: every step inside the range succeeds,
  // and the one step past its end only moves this object of our own.
  while (left > 0) {
    const int64_t chunk = left < 1024 ? left : 1024;
    for (int64_t i = 0; i < chunk; ++i) {
      visit(view);
      set.Getnext();
    }
    visited += chunk;
    left -= chunk;
    if (left > 0 && stop()) break;
  }
  return visited;
}

/// Ranges per thread in ParallelWalk: a worker that finishes early takes the
/// next range, so an uneven visitor costs at most about a range's time at
/// the end, 1/32 of a thread's share; each range costs one UnRankR.
inline constexpr int64_t kRangesPerThread = 32;

}  // namespace walk_detail

/// Walks ranks \p range.First..\p range.Last of kind \p kind for \p R values
/// from 1..\p N (clamped as WalkCount says) on an object of its own:
/// positions it on range.First with UnRankR, then steps with Getnext,
/// calling \p visit(const TComboSet&) once per sequence, in the kind's own
/// order (backwards for the Down kinds).
/// \returns the number of sequences visited (0 for an empty range).
/// \throws std::out_of_range for a non-empty range outside 1..WalkCount;
/// std::overflow_error as WalkCount; whatever \p visit throws.
template <class Visit>
int64_t WalkRanks(TCombotype kind, int64_t R, int64_t N, TRankRange range, Visit&& visit) {
  TComboSet set;
  walk_detail::CheckRange(range, walk_detail::SetUpWalk(set, kind, R, N));
  return walk_detail::WalkSetUp(set, range, visit, [] { return false; });
}

/// Walks ranks \p range of kind \p kind, \p R of \p N on up to \p threads
/// threads (the calling thread is one of them). The range is cut into more
/// pieces than threads, each walked with one object per worker, and
/// \p visit(const TComboSet&, int worker) is called once per sequence with
/// the worker's index in 0..threads-1, so that per-worker results need no
/// lock. Calls with different indices run at the same time; calls with one
/// index never overlap. The order of the calls is not fixed.
///
/// When \p visit throws, the other workers stop within 1024 sequences, every
/// thread is joined, and the first exception reaches the caller.
/// \returns the number of sequences visited: the size of the range.
/// \throws std::invalid_argument for \p threads < 1; std::out_of_range and
/// std::overflow_error as WalkRanks; std::system_error when no thread can be
/// started.
template <class Visit>
int64_t ParallelWalk(TCombotype kind, int64_t R, int64_t N, TRankRange range, int threads,
                     Visit&& visit) {
  if (threads < 1) throw std::invalid_argument("ParallelWalk: threads must be at least 1");
  TComboSet probe;
  walk_detail::CheckRange(range, walk_detail::SetUpWalk(probe, kind, R, N));
  if (range.Last < range.First) return 0;
  std::vector<TRankRange> pieces =
      SplitRanks(range.Last - range.First + 1, int64_t{threads} * walk_detail::kRangesPerThread);
  for (TRankRange& piece : pieces) {
    piece.First += range.First - 1;
    piece.Last += range.First - 1;
  }
  const int workers = static_cast<int>(std::min<size_t>(static_cast<size_t>(threads), pieces.size()));

  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::exception_ptr error;
  std::vector<int64_t> visited(static_cast<size_t>(workers), 0);
  const auto work = [&](int worker) {
    try {
      TComboSet set;
      walk_detail::SetUpWalk(set, kind, R, N);
      const auto stop = [&failed] { return failed.load(std::memory_order_relaxed); };
      const auto call = [&visit, worker](const TComboSet& s) { visit(s, worker); };
      int64_t mine = 0;
      while (!stop()) {
        const size_t i = next.fetch_add(1, std::memory_order_relaxed);
        if (i >= pieces.size()) break;
        mine += walk_detail::WalkSetUp(set, pieces[i], call, stop);
      }
      visited[static_cast<size_t>(worker)] = mine;
    } catch (...) {
      const std::lock_guard lock(errorMutex);
      if (!error) error = std::current_exception();
      failed.store(true, std::memory_order_relaxed);
    }
  };

  std::vector<std::thread> pool;
  pool.reserve(static_cast<size_t>(workers - 1));
  const auto joinAll = [&pool] {
    for (std::thread& t : pool) t.join();
  };
  try {
    for (int w = 1; w < workers; ++w) pool.emplace_back(work, w);
  } catch (...) {
    failed.store(true, std::memory_order_relaxed);
    joinAll();
    throw;
  }
  work(0);
  joinAll();
  if (error) std::rethrow_exception(error);
  int64_t total = 0;
  for (const int64_t n : visited) total += n;
  return total;
}

/// ParallelWalk over the whole walk, ranks 1..WalkCount(kind, R, N).
/// \returns the total visited, which equals GetCount() of an object set up
/// for the same kind and sizes (and the exact count where GetCount rounds).
template <class Visit>
int64_t ParallelWalk(TCombotype kind, int64_t R, int64_t N, int threads, Visit&& visit) {
  const TRankRange all{1, WalkCount(kind, R, N)};
  return ParallelWalk(kind, R, N, all, threads, std::forward<Visit>(visit));
}

/// @}

}  // namespace vorlane
