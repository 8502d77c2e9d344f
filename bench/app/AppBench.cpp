// Benchmarks of the two searches and of the clicks that run them.
//
// Peers: the exhaustive search done with std::to_string and a full digit scan
// (no early stop), and by integer arithmetic without any text; the level-set
// generation with a hash set for the duplicate test instead of scanning the
// list.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>
#include <unordered_set>
#include <vector>

#include "Searches.h"
#include "StringList.h"
#include "U_Vorlane.h"

namespace {

using vorlane::TStringList;

void BM_BuildNumberList(benchmark::State& state) {
  TStringList list;
  for (auto _ : state) {
    vorlane::BuildNumberList(list);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * (vorlane::kLastCandidate - vorlane::kFirstCandidate + 1));
}
BENCHMARK(BM_BuildNumberList);

void BM_Peer_ToStringFullScan(benchmark::State& state) {
  std::vector<std::string> found;
  for (auto _ : state) {
    found.clear();
    for (int n = vorlane::kFirstCandidate; n <= vorlane::kLastCandidate; ++n) {
      std::string s = std::to_string(n);
      int sum = 0;
      for (char c : s) sum += c - '0';
      if (sum == 3) found.push_back(std::move(s));
    }
    benchmark::DoNotOptimize(found.data());
  }
  state.SetItemsProcessed(state.iterations() * (vorlane::kLastCandidate - vorlane::kFirstCandidate + 1));
}
BENCHMARK(BM_Peer_ToStringFullScan);

void BM_Peer_ArithmeticDigitSum(benchmark::State& state) {
  std::vector<int> found;
  for (auto _ : state) {
    found.clear();
    for (int n = vorlane::kFirstCandidate; n <= vorlane::kLastCandidate; ++n) {
      int sum = 0;
      for (int m = n; m > 0 && sum <= 3; m /= 10) sum += m % 10;
      if (sum == 3) found.push_back(n);
    }
    benchmark::DoNotOptimize(found.data());
  }
  state.SetItemsProcessed(state.iterations() * (vorlane::kLastCandidate - vorlane::kFirstCandidate + 1));
}
BENCHMARK(BM_Peer_ArithmeticDigitSum);

void BM_GroupReportLines(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vorlane::GroupReportLines());
}
BENCHMARK(BM_GroupReportLines);

// The "111" group, the largest, grown by ExpandLevels.
void BM_ExpandLevels111(benchmark::State& state) {
  for (auto _ : state) {
    TStringList list;
    list.Add("111");
    vorlane::ExpandLevels(list, 0);
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_ExpandLevels111);

// The same growth with a hash set of the entries already made.
void BM_Peer_ExpandLevels111HashSet(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> list{"111"};
    std::unordered_set<std::string> seen{"111"};
    std::size_t start = 0;
    while (list.back().size() < vorlane::kLevelTextLimit) {
      const std::size_t end = list.size();
      for (std::size_t k = start; k < end; ++k) {
        const std::string entry = list[k];
        if (entry.front() == 'D') continue;
        for (std::size_t p = 0; p < entry.size(); ++p) {
          if (entry[p] == '0') continue;
          std::string grown = entry;
          grown.insert(p + 1, 1, '0');
          list.push_back(seen.insert(grown).second ? grown : std::string(vorlane::kDuplicateMark) + grown);
        }
      }
      start = end;
    }
    benchmark::DoNotOptimize(list.size());
  }
}
BENCHMARK(BM_Peer_ExpandLevels111HashSet);

// The whole clicks: search, and writing the lines into the results box.
void BM_GenerateAllBtnClick(benchmark::State& state) {
  vorlane::TForm1 form;
  for (auto _ : state) form.GenerateAllBtnClick();
}
BENCHMARK(BM_GenerateAllBtnClick)->Unit(benchmark::kMicrosecond);

void BM_AgorithmBtnClick(benchmark::State& state) {
  vorlane::TForm1 form;
  for (auto _ : state) form.AgorithmBtnClick();
}
BENCHMARK(BM_AgorithmBtnClick)->Unit(benchmark::kMicrosecond);

}  // namespace

// The click benchmarks need an application; the offscreen platform needs no
// display.
int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
