/// \file
/// Working memory of the long engines (the transform's residues, digits and
/// long root tables, the divisions' partial values, the square root's
/// levels), kept per thread across calls, so that a run of long operations
/// touches fresh pages only on its first call of each size: on Linux every
/// block above a few hundred kilobytes comes fresh from the kernel and its
/// first write costs a page fault per 4 KB. Unit-internal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlane::bigint_detail {

/// A block of at least \p count 64-bit words of the calling thread's kept
/// working memory, held for the object's lifetime; its contents are left
/// from earlier use (not zeroed). Leases are meant to end in the reverse
/// order of their start (nested scopes); one that ends out of order is
/// reclaimed once its chunk has no lease left. A lease that cannot be
/// allocated throws std::bad_alloc with nothing kept or changed.
class TWorkspace {
 public:
  explicit TWorkspace(size_t count);
  /// The same, with the first \p count words set to \p fill.
  TWorkspace(size_t count, int64_t fill);
  ~TWorkspace();
  TWorkspace(const TWorkspace&) = delete;
  TWorkspace& operator=(const TWorkspace&) = delete;
  uint64_t* words() { return data_; }
  // Signed and unsigned forms of one type may alias each other.
  int64_t* limbs() { return reinterpret_cast<int64_t*>(data_); }

 private:
  uint64_t* data_;
  size_t size_;
};

/// The most a thread keeps once its leases are given back: 2^24 words (128
/// MiB), about the working memory of a product of two 3 * 10^7-digit
/// values. A thread over it then frees chunks, the longest first, until it
/// is within it.
inline constexpr size_t kMaxKeptWorkspaceWords = size_t{1} << 24;

/// Frees the calling thread's kept memory when none of it is in use. A
/// thread's memory is freed when it exits; UBigIntsV4Shutdown calls this for
/// its thread.
void ReleaseWorkspaces();

/// Words the calling thread keeps, in use or not.
size_t KeptWorkspaceWords();

}  // namespace vorlane::bigint_detail
