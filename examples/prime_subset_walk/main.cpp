// How many R-subsets of {1..N} have a prime sum? One exhaustive walk of the
// combinations, split over the processes of an MPI job by rank ranges and
// over each process's cores by ParallelWalk, the counts joined by a
// reduction; rank 0 checks the answer against a dynamic-programming count.
//
//   mpirun -np 4 prime_subset_walk [R N [threads per process]]
//   prime_subset_walk --dp [R N]     (the dynamic-programming count alone)
//
// R and N default to 15 and 30 (155,117,520 subsets); the threads per
// process default to the cores the process may use.
#include <mpi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "vorlane/MathsLib.h"
#include "vorlane/UcomboV2.h"

namespace {

struct Args {
  bool dpOnly = false;
  int64_t r = 15;
  int64_t n = 30;
  int threads = 0;
};

bool ParseArgs(int argc, char** argv, Args& args) {
  int i = 1;
  if (i < argc && std::strcmp(argv[i], "--dp") == 0) {
    args.dpOnly = true;
    ++i;
  }
  const auto number = [&](int64_t& out) {
    char* end = nullptr;
    out = std::strtoll(argv[i], &end, 10);
    ++i;
    return *end == '\0';
  };
  if (i < argc && !number(args.r)) return false;
  if (i < argc && !number(args.n)) return false;
  int64_t threads = 0;
  if (i < argc && !number(threads)) return false;
  args.threads = static_cast<int>(threads);
  return i == argc && args.r >= 1 && args.n >= args.r && args.n <= 65535 && threads >= 0;
}

// sumCount[k][s]: k-subsets of {1..v} with sum s, for v = 1..n in turn.
int64_t DynamicProgrammingCount(int64_t r, int64_t n, const std::vector<char>& primeSum) {
  const auto maxSum = static_cast<int64_t>(primeSum.size()) - 1;
  std::vector<std::vector<int64_t>> ways(static_cast<size_t>(r + 1),
                                         std::vector<int64_t>(static_cast<size_t>(maxSum + 1), 0));
  ways[0][0] = 1;
  for (int64_t v = 1; v <= n; ++v) {
    for (int64_t k = std::min(r, v); k >= 1; --k) {
      auto& to = ways[static_cast<size_t>(k)];
      const auto& from = ways[static_cast<size_t>(k - 1)];
      for (int64_t s = maxSum; s >= v; --s) to[static_cast<size_t>(s)] += from[static_cast<size_t>(s - v)];
    }
  }
  int64_t total = 0;
  for (int64_t s = 0; s <= maxSum; ++s)
    if (primeSum[static_cast<size_t>(s)] != 0) total += ways[static_cast<size_t>(r)][static_cast<size_t>(s)];
  return total;
}

// primeSum[s] for every sum an R-subset of {1..N} can have.
std::vector<char> PrimeSums(int64_t r, int64_t n) {
  const int64_t maxSum = r * (2 * n - r + 1) / 2;
  vorlane::TPrimes primes;  // one table, read before any worker starts
  std::vector<char> primeSum(static_cast<size_t>(maxSum + 1));
  for (int64_t s = 0; s <= maxSum; ++s) primeSum[static_cast<size_t>(s)] = primes.IsPrime(s) ? 1 : 0;
  return primeSum;
}

// One counter per worker, each on its own cache line.
struct alignas(64) WorkerCount {
  int64_t primeSums = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, args)) {
    std::fprintf(stderr, "usage: prime_subset_walk [--dp] [R N [threads]]  (1 <= R <= N <= 65535)\n");
    return 2;
  }
  if (args.dpOnly) {
    std::printf("prime sums: %lld\n", static_cast<long long>(DynamicProgrammingCount(
                                          args.r, args.n, PrimeSums(args.r, args.n))));
    return 0;
  }

  MPI_Init(&argc, &argv);
  int rank = 0;
  int processes = 1;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &processes);
  int64_t counts[2] = {0, 0};  // prime sums, subsets visited
  int threads = args.threads > 0 ? args.threads : static_cast<int>(std::thread::hardware_concurrency());
  if (threads < 1) threads = 1;
  int failed = 0;
  std::vector<char> primeSum;
  int64_t total = 0;
  try {
    primeSum = PrimeSums(args.r, args.n);
    total = vorlane::WalkCount(vorlane::TCombotype::Combinations, args.r, args.n);
    // Every process computes the same split and walks its own range.
    const std::vector<vorlane::TRankRange> ranges = vorlane::SplitRanks(total, processes);
    if (rank < static_cast<int>(ranges.size())) {
      std::vector<WorkerCount> perWorker(static_cast<size_t>(threads));
      const int r = static_cast<int>(args.r);
      counts[1] = vorlane::ParallelWalk(
          vorlane::TCombotype::Combinations, args.r, args.n, ranges[static_cast<size_t>(rank)], threads,
          [&](const vorlane::TComboSet& set, int worker) {
            int64_t sum = 0;
            for (int i = 1; i <= r; ++i) sum += set.Selected[static_cast<size_t>(i)];
            perWorker[static_cast<size_t>(worker)].primeSums += primeSum[static_cast<size_t>(sum)];
          });
      for (const WorkerCount& w : perWorker) counts[0] += w.primeSums;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "prime_subset_walk (rank %d): %s\n", rank, e.what());
    failed = 1;
  }

  int64_t joined[2] = {0, 0};
  int anyFailed = 0;
  MPI_Reduce(counts, joined, 2, MPI_INT64_T, MPI_SUM, 0, MPI_COMM_WORLD);
  MPI_Reduce(&failed, &anyFailed, 1, MPI_INT, MPI_MAX, 0, MPI_COMM_WORLD);
  int status = anyFailed != 0 ? 1 : 0;
  if (rank == 0 && status == 0) {
    const int64_t expected = DynamicProgrammingCount(args.r, args.n, primeSum);
    std::printf("%lld-subsets of {1..%lld}: %lld walked by %d processes x %d threads\n",
                static_cast<long long>(args.r), static_cast<long long>(args.n),
                static_cast<long long>(joined[1]), processes, threads);
    std::printf("prime sums: %lld\n", static_cast<long long>(joined[0]));
    std::printf("dynamic programming: %lld\n", static_cast<long long>(expected));
    if (joined[0] != expected || joined[1] != total) {
      std::printf("MISMATCH\n");
      status = 1;
    }
  }
  MPI_Bcast(&status, 1, MPI_INT, 0, MPI_COMM_WORLD);
  MPI_Finalize();
  return status;
}
