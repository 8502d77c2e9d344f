// The working memory the long engines keep per thread: what a thread keeps
// after long operations, that later calls of the same lengths take nothing
// more, the bound, a throw in the middle, and the release at shut-down and
// at thread exit.
#include "BigIntTestSupport.h"
#include "limbs/Workspace.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace vorlane::testing {
namespace {

using bigint_detail::KeptWorkspaceWords;
using bigint_detail::kMaxKeptWorkspaceWords;
using bigint_detail::ReleaseWorkspaces;
using bigint_detail::TWorkspace;

// A long product, division and square root, checked against GMP.
void LongOperations(OperandMaker& maker) {
  const mpz_class x = maker.Make(30000, OperandMaker::kRandom, false);
  const mpz_class y = maker.Make(20000, OperandMaker::kRandom, false);
  TInteger p = FromMpz(x);
  p.FastMult(FromMpz(y));
  EXPECT_BIG_EQ(p, x * y);
  TInteger q = FromMpz(x * y + 12345), r;
  q.DivideRem(FromMpz(y), r);
  EXPECT_BIG_EQ(q, x);
  EXPECT_BIG_EQ(r, mpz_class(12345));
  TInteger s = FromMpz(x * y);
  s.Sqroot();
  EXPECT_BIG_EQ(s, mpz_class(sqrt(mpz_class(x * y))));
}

TEST(BigIntWorkspace, KeptAcrossCallsWithinTheBound) {
  // A thread of its own, so that nothing earlier is kept.
  std::thread([] {
    EXPECT_EQ(KeptWorkspaceWords(), 0u);
    OperandMaker maker(3);
    LongOperations(maker);
    const size_t kept = KeptWorkspaceWords();
    // The transform of a 1.5 * 10^5-digit product alone needs 2^16 words.
    EXPECT_GE(kept, size_t{1} << 16);
    EXPECT_LE(kept, kMaxKeptWorkspaceWords);
    // The same lengths again take only what is kept.
    LongOperations(maker);
    EXPECT_EQ(KeptWorkspaceWords(), kept);
    UBigIntsV4Shutdown();
    EXPECT_EQ(KeptWorkspaceWords(), 0u);
  }).join();
}

TEST(BigIntWorkspace, NestingThrowsBoundAndThreadExit) {
  std::thread([] {
    {
      TWorkspace small(1000);
      small.words()[999] = 1;
    }
    EXPECT_EQ(KeptWorkspaceWords(), 1000u);
    // Two leases at once: the second takes a chunk of its own, and the
    // next time both fit what is kept.
    for (int round = 0; round < 2; ++round) {
      TWorkspace a(1000), b(1000);
      EXPECT_NE(a.words(), b.words());
      EXPECT_EQ(KeptWorkspaceWords(), 2000u);
    }
    // A lease ended by a throw is free for the next one.
    try {
      TWorkspace lease(1000);
      throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    { TWorkspace again(1000); }
    EXPECT_EQ(KeptWorkspaceWords(), 2000u);
    // More than the bound: given back as soon as its lease ends (never
    // touched here, so it costs address space only).
    { TWorkspace huge(kMaxKeptWorkspaceWords + 1); }
    EXPECT_LE(KeptWorkspaceWords(), kMaxKeptWorkspaceWords);
    { TWorkspace small(1000); }
    ReleaseWorkspaces();
    EXPECT_EQ(KeptWorkspaceWords(), 0u);
    { TWorkspace small(1000); }
  }).join();
  // A new thread starts with nothing kept: the other's went with it (the
  // sanitizer runs would report a leak otherwise).
  std::thread([] { EXPECT_EQ(KeptWorkspaceWords(), 0u); }).join();
}

// Long leases take pages of their own, the longest whole huge pages where
// the kernel gives them: each written from end to end (a block shorter
// than it looks would fault), with a nested lease beside it, then the same
// sizes again take nothing more, and every block is given back.
TEST(BigIntWorkspace, LongLeasesWholeAndKept) {
  std::thread([] {
    const size_t sizes[] = {(size_t{1} << 15) - 1, size_t{1} << 15, (size_t{1} << 17) - 1, size_t{1} << 17,
                            (size_t{1} << 18) + 1, 3 * (size_t{1} << 18) - 5};
    for (int round = 0; round < 2; ++round) {
      const size_t keptBefore = KeptWorkspaceWords();
      for (const size_t n : sizes) {
        TWorkspace outer(n, 7);
        TWorkspace inner(n / 2 + 1);
        std::fill(inner.words(), inner.words() + n / 2 + 1, uint64_t{5});
        EXPECT_EQ(outer.limbs()[0], 7);
        EXPECT_EQ(outer.limbs()[n - 1], 7);
        EXPECT_EQ(inner.words()[n / 2], 5u);
        EXPECT_TRUE(inner.words() + n / 2 < outer.words() || inner.words() >= outer.words() + n);
      }
      EXPECT_LE(KeptWorkspaceWords(), kMaxKeptWorkspaceWords);
      if (round == 1) {
        EXPECT_EQ(KeptWorkspaceWords(), keptBefore);
      }
    }
    ReleaseWorkspaces();
    EXPECT_EQ(KeptWorkspaceWords(), 0u);
  }).join();
}

}  // namespace
}  // namespace vorlane::testing
