// Many threads at once: each on its own TInteger values, TPrimes and
// TComboSet, checked against independent oracles; the shared generators,
// SharedPrimes and the start on first use reached from many threads together.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <latch>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Oracles.h"
#include "UBigIntsV4Internal.h"
#include "vorlane/MathsLib.h"
#include "vorlane/Platform.h"
#include "vorlane/UBigIntsV4.h"
#include "vorlane/UcomboV2.h"

namespace vorlane {
namespace {

constexpr int kThreads = 8;

// Runs body(t) on kThreads threads released together; returns what each
// thread reported (empty when it found nothing wrong).
std::vector<std::string> OnThreads(const std::function<std::string(int)>& body, int threads = kThreads) {
  std::vector<std::string> reports(static_cast<size_t>(threads));
  std::latch go(threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      go.arrive_and_wait();
      reports[static_cast<size_t>(t)] = body(t);
    });
  }
  for (auto& th : pool) th.join();
  return reports;
}

void ExpectAllClean(const std::vector<std::string>& reports) {
  for (size_t t = 0; t < reports.size(); ++t) EXPECT_EQ(reports[t], "") << "thread " << t;
}

std::string RandomDigits(std::mt19937_64& rng, int digits) {
  std::string s(static_cast<size_t>(digits), '0');
  for (auto& c : s) c = static_cast<char>('0' + rng() % 10);
  s[0] = static_cast<char>('1' + rng() % 9);
  return s;
}

mpz_class Mpz(TInteger v) { return mpz_class(v.ConvertToDecimalString(false)); }

TInteger Big(const std::string& digits) {
  TInteger v = TInteger::Create(0);
  v.Assign(std::string_view(digits));
  return v;
}

// Every thread runs the unit's main operations on its own values and checks
// each result against GMP and its own pool count after each call. Products
// of about 2500 digits take the fast path; the pool of a new thread is
// empty until its first use and then holds 20 entries.
TEST(Threads, IntegerOperationsOnManyThreadsAgreeWithGmp) {
  ExpectAllClean(OnThreads([](int t) -> std::string {
    std::ostringstream bad;
    if (!bigint_detail::ScratchPool.empty()) bad << "pool before first use; ";
    std::mt19937_64 rng(1000 + static_cast<uint64_t>(t));
    const auto check = [&](const char* what, const TInteger& got, const mpz_class& want) {
      if (bigint_detail::ScratchInUse != 0) bad << what << ": " << bigint_detail::ScratchInUse << " in use; ";
      if (Mpz(got) != want) bad << what << " differs; ";
    };
    for (int round = 0; round < 4; ++round) {
      const std::string as = RandomDigits(rng, 2500 + static_cast<int>(rng() % 500));
      const std::string bs = RandomDigits(rng, 2000 + static_cast<int>(rng() % 500));
      const mpz_class a(as), b(bs);
      TInteger x = Big(as);
      if (round == 0 && bigint_detail::ScratchPool.size() != 20) bad << "first pool not 20; ";
      const TInteger y = Big(bs);

      TInteger p = x;
      p.FastMult(y);
      check("FastMult", p, a * b);
      TInteger m = x;
      m.Mult(y);
      check("Mult", m, a * b);

      TInteger q = p;
      q.Add(TInteger(static_cast<int64_t>(rng() >> 2)));
      mpz_class qq = Mpz(q);
      TInteger rem;
      q.DivideRem(y, rem);
      check("DivideRem quotient", q, qq / b);
      check("DivideRem remainder", rem, qq % b);

      TInteger s = x;
      s.Sqroot();
      check("Sqroot", s, sqrt(a));
      TInteger r5 = x;
      r5.NRoot(5);
      mpz_class root5;
      mpz_root(root5.get_mpz_t(), a.get_mpz_t(), 5);
      check("NRoot", r5, root5);

      const std::string ms = RandomDigits(rng, 120);
      const std::string es = RandomDigits(rng, 40);
      TInteger mp = Big(as.substr(0, 150));
      mp.ModPow(Big(es), Big(ms));
      mpz_class want;
      const mpz_class base150(as.substr(0, 150)), e(es), mod(ms);
      mpz_powm(want.get_mpz_t(), base150.get_mpz_t(), e.get_mpz_t(), mod.get_mpz_t());
      check("ModPow", mp, want);

      TInteger text = x;
      if (text.ConvertToDecimalString(false) != as) bad << "decimal text differs; ";
      std::string hex = a.get_str(16);
      std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::toupper(c); });
      if (x.ConvertToHexString() != hex) bad << "hex text differs; ";
      TInteger back = TInteger::Create(0);
      if (!back.AssignHex(hex)) bad << "AssignHex refused; ";
      check("AssignHex", back, a);

      const auto n = static_cast<int64_t>(200 + rng() % 300);
      TInteger f = n;
      f.Factorial();
      mpz_class fact;
      mpz_fac_ui(fact.get_mpz_t(), static_cast<unsigned long>(n));
      check("Factorial", f, fact);

      const auto e2 = static_cast<int64_t>(500 + rng() % 1000);
      const auto b2 = static_cast<int64_t>(2 + rng() % 1000);
      TInteger pw = b2;
      pw.Pow(e2);
      mpz_class power;
      mpz_ui_pow_ui(power.get_mpz_t(), static_cast<unsigned long>(b2), static_cast<unsigned long>(e2));
      check("Pow", pw, power);
    }
    return bad.str();
  }));
}

// A use of the unit after its shut-down, reached by many threads together:
// the base is set once, and every thread gets a pool of its own.
TEST(Threads, StartOnFirstUseHappensOnceAndEachThreadGetsItsPool) {
  UBigIntsV4Shutdown();
  ExpectAllClean(OnThreads([](int t) -> std::string {
    std::ostringstream bad;
    const TInteger v = TInteger::Create(123456789 + t);
    if (bigint_detail::LimbBase != 100000 || v.Base != 100000) bad << "base " << v.Base << "; ";
    if (bigint_detail::ScratchPool.size() != 20 || bigint_detail::ScratchInUse != 0)
      bad << "pool " << bigint_detail::ScratchPool.size() << "; ";
    std::vector<TInteger> held(22);
    for (int i = 0; i < 22; ++i) bigint_detail::TakeScratchInt(held[static_cast<size_t>(i)], i + t);
    if (bigint_detail::ScratchInUse != 22 || bigint_detail::ScratchPool.size() != 22)
      bad << "after 22 takes " << bigint_detail::ScratchInUse << "; ";
    for (int i = 21; i >= 0; --i) bigint_detail::ReleaseScratch(held[static_cast<size_t>(i)]);
    if (bigint_detail::ScratchInUse != 0 || bigint_detail::ScratchPool.size() != 22)
      bad << "after releases " << bigint_detail::ScratchInUse << "; ";
    return bad.str();
  }));
  EXPECT_EQ(bigint_detail::LimbBase, 100000);
}

TEST(Threads, SharedPrimesReachedFirstByManyThreadsIsBuiltOnce) {
  MathsLibShutdown();
  std::vector<const TPrimes*> seen(kThreads);
  ExpectAllClean(OnThreads([&](int t) -> std::string {
    TPrimes& p = SharedPrimes();
    seen[static_cast<size_t>(t)] = &p;
    return p.nbrprimes == 78499 && p.Prime[78499] == 1000003 ? "" : "table incomplete";
  }));
  for (const TPrimes* p : seen) EXPECT_EQ(p, &SharedPrimes());
}

// Each thread builds its own TPrimes and checks primality and factoring on
// its own stretch of numbers against a plain sieve and trial division.
TEST(Threads, EachThreadsOwnPrimesAgreeWithTrialDivision) {
  const std::vector<int64_t> small = test::PrimesUpTo(1100000);
  ExpectAllClean(OnThreads([&](int t) -> std::string {
    std::ostringstream bad;
    TPrimes primes;
    const int64_t lo = 1000000000000 + int64_t{t} * 100000;
    const int64_t hi = lo + 2000;
    const std::vector<bool> isPrime = test::SegmentSieve(lo, hi, small);
    for (int64_t n = lo; n < hi; ++n) {
      if (primes.IsPrime(n) != isPrime[static_cast<size_t>(n - lo)]) bad << "IsPrime " << n << "; ";
      if (n % 7 != 0) continue;
      primes.GetFactors(n);
      std::vector<int64_t> got(primes.Factors.begin() + 1, primes.Factors.begin() + 1 + primes.nbrfactors);
      if (!got.empty() && got.back() == 1) got.pop_back();  // the cofactor left
      if (got != test::TrialFactors(n, small)) bad << "GetFactors " << n << "; ";
    }
    return bad.str();
  }));
}

// Each thread walks its own TComboSet of one kind: every sequence's rank
// is its place in the walk, and unranking it gives the sequence back.
TEST(Threads, EachThreadsOwnComboSetWalksRanksAndUnranks) {
  ExpectAllClean(OnThreads([](int t) -> std::string {
    std::ostringstream bad;
    const auto kind = static_cast<TCombotype>(t % 12);
    const int64_t expected = WalkCount(kind, 4, 8);
    TComboSet set;
    TComboSet probe;
    set.SetupR(4, 8, kind);
    probe.SetupR(4, 8, kind);
    int64_t rank = 0;
    while (set.Getnext()) {
      ++rank;
      if (set.RankR() != rank) bad << "rank " << rank << "; ";
      if (!probe.UnRankR(rank) ||
          !std::equal(probe.Selected.begin() + 1, probe.Selected.begin() + 5, set.Selected.begin() + 1))
        bad << "unrank " << rank << "; ";
    }
    if (rank != expected) bad << "walked " << rank << " of " << expected << "; ";
    return bad.str();
  }));
}

// Threads drawing at once take exactly the states of one sequence between
// them: the states they saw are the first T x K of the single-thread
// sequence, none lost and none twice.
TEST(Threads, SixtyFourBitGeneratorStatesAreSharedOutExactly) {
  constexpr int kDraws = 5000;
  const uint64_t seed = 0x243F6A8885A308D3ULL;
  RandSeed64 = seed;
  std::vector<std::vector<uint64_t>> states(kThreads);
  ExpectAllClean(OnThreads([&](int t) -> std::string {
    auto& mine = states[static_cast<size_t>(t)];
    mine.reserve(kDraws);
    for (int i = 0; i < kDraws; ++i) {
      // Random64 is the new state times 2^-64, exactly.
      const long double r = Random64();
      mine.push_back(static_cast<uint64_t>(std::ldexp(r, 64)));
    }
    return "";
  }));
  std::vector<uint64_t> all;
  for (const auto& s : states) all.insert(all.end(), s.begin(), s.end());
  std::vector<uint64_t> expected;
  uint64_t x = seed;
  for (int i = 0; i < kThreads * kDraws; ++i) expected.push_back(x = x * 6364136223846793005ULL + 1);
  EXPECT_EQ(RandSeed64, x);
  std::sort(all.begin(), all.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);
}

// The same for the general generator, seen through its draws: with a bound
// of 2^30 no draw is rejected, so each draw is one state, and the multiset
// of draws from all threads is the single thread's first T x K.
TEST(Threads, GeneralGeneratorDrawsAreSharedOutExactly) {
  constexpr int kDraws = 5000;
  constexpr int32_t kBound = 1 << 30;
  SetGeneralRandomSeed(77);
  std::vector<int32_t> expected;
  for (int i = 0; i < kThreads * kDraws; ++i) expected.push_back(GeneralRandom(kBound));
  SetGeneralRandomSeed(77);
  std::vector<std::vector<int32_t>> draws(kThreads);
  ExpectAllClean(OnThreads([&](int t) -> std::string {
    for (int i = 0; i < kDraws; ++i) draws[static_cast<size_t>(t)].push_back(GeneralRandom(kBound));
    return "";
  }));
  std::vector<int32_t> all;
  for (const auto& d : draws) all.insert(all.end(), d.begin(), d.end());
  std::sort(all.begin(), all.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);
  const int32_t next = GeneralRandom(kBound);
  SetGeneralRandomSeed(77);
  for (int i = 0; i < kThreads * kDraws; ++i) GeneralRandom(kBound);
  EXPECT_EQ(GeneralRandom(kBound), next);  // the state has advanced exactly T x K
}

// The default notice hook: lines written by many threads at once come out
// whole, one notice per line.
TEST(Threads, DefaultNoticesFromManyThreadsAreWholeLines) {
  const NoticeHook previous = SetNoticeHook({});
  std::vector<std::string> texts;
  for (int t = 0; t < kThreads; ++t) texts.push_back("notice " + std::to_string(t) + " " + std::string(300, static_cast<char>('a' + t)));
  ::testing::internal::CaptureStderr();
  OnThreads([&](int t) -> std::string {
    for (int i = 0; i < 50; ++i) ShowNotice(texts[static_cast<size_t>(t)]);
    return "";
  });
  const std::string out = ::testing::internal::GetCapturedStderr();
  SetNoticeHook(previous);
  std::istringstream lines(out);
  std::string line;
  int count = 0;
  const std::set<std::string> known(texts.begin(), texts.end());
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_TRUE(known.count(line) == 1) << line.substr(0, 40);
  }
  EXPECT_EQ(count, kThreads * 50);
}

}  // namespace
}  // namespace vorlane
