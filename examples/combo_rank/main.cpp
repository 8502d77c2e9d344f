// vorlane_combo_rank: the k-th sequence of a kind, or the rank of a given
// one, with TComboSet's unranking and ranking.
//
//   $ vorlane_combo_rank Combinations 5 3 unrank 7
//   Combinations of 3 from 5, rank 7 of 10: 2 3 4
//   $ vorlane_combo_rank Permutations 4 4 rank 3 1 4 2
//   Permutations of 4 from 4, rank 14 of 24: 3 1 4 2
//
// KIND is one of TCombotype's names (Combinations, Permutations,
// CombinationsCoLex, PermutationsRepeat, CombinationsWithrep and their Down
// forms, ...). Ranks count from 1 in the kind's own order.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <vorlane/UcomboV2.h>

namespace {

using vorlane::TCombotype;

struct KindName {
  std::string_view name;
  TCombotype kind;
};

// Names are matched exactly, case included. Usage prints the same table, so a new row also appears
// in the help text.
constexpr KindName kKinds[] = {
    {"Combinations", TCombotype::Combinations},
    {"Permutations", TCombotype::Permutations},
    {"CombinationsDown", TCombotype::CombinationsDown},
    {"PermutationsDown", TCombotype::PermutationsDown},
    {"CombinationsCoLex", TCombotype::CombinationsCoLex},
    {"CombinationsCoLexDown", TCombotype::CombinationsCoLexDown},
    {"PermutationsRepeat", TCombotype::PermutationsRepeat},
    {"PermutationsWithRep", TCombotype::PermutationsWithRep},
    {"PermutationsRepeatDown", TCombotype::PermutationsRepeatDown},
    {"CombinationsWithrep", TCombotype::CombinationsWithrep},
    {"CombinationsRepeat", TCombotype::CombinationsRepeat},
    {"CombinationsRepeatDown", TCombotype::CombinationsRepeatDown},
};

// Succeeds only when the whole text is one number: the ptr == end test rejects "7x", and a value
// too large for 64 bits sets ec. Leading spaces and a plus sign fail too, because from_chars
// accepts neither.
bool ReadInt(std::string_view text, int64_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

int Usage() {
  std::fprintf(stderr,
               "usage: vorlane_combo_rank KIND N R unrank K\n"
               "       vorlane_combo_rank KIND N R rank V1 ... VR\n"
               "  KIND:");
  // The precision bounds the print, since a string_view does not promise a terminating zero.
  for (const KindName& k : kKinds) std::fprintf(stderr, " %.*s", static_cast<int>(k.name.size()), k.name.data());
  std::fprintf(stderr, "\n  values 1..N (N <= 600), R of them (R <= 600)\n");
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vorlane_combo_rank: %s\n", message.c_str());
  return 2;
}

void Show(const vorlane::TComboSet& set, std::string_view kind, int64_t n, int64_t r, int64_t rank, int64_t count) {
  std::printf("%.*s of %lld from %lld, rank %lld of %lld:", static_cast<int>(kind.size()), kind.data(),
              static_cast<long long>(r), static_cast<long long>(n), static_cast<long long>(rank),
              static_cast<long long>(count));
  // Sequences occupy Selected[1..R]; index 0 is not part of them.
  for (int64_t i = 1; i <= r; ++i) std::printf(" %lld", static_cast<long long>(set.Selected[static_cast<std::size_t>(i)]));
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  // The shortest valid call has six entries: program, KIND, N, R, action and one rank or value.
  if (argc < 6) return Usage();
  const std::string_view kindName = argv[1];
  const KindName* kind = nullptr;
  for (const KindName& k : kKinds) {
    if (k.name == kindName) kind = &k;
  }
  if (kind == nullptr) return Fail("unknown kind \"" + std::string(kindName) + "\"; run without arguments for the list");
  int64_t n = 0;
  int64_t r = 0;
  if (!ReadInt(argv[2], n) || n < 1 || n > 600) return Fail("N must be a whole number from 1 to 600");
  if (!ReadInt(argv[3], r) || r < 1 || r > 600) return Fail("R must be a whole number from 1 to 600");
  // Depends on the order of the enumerators: PermutationsRepeat and everything after it count as
  // repeating. A kind added on the wrong side of it would get the wrong R check below.
  const bool repeats = kind->kind >= TCombotype::PermutationsRepeat;
  if (!repeats && r > n) return Fail("R must not exceed N for a kind without repetition");
  const std::string_view action = argv[4];

  try {
    vorlane::TComboSet set;
    // The library clamps sizes silently; they were checked above, so what is
    // set up is what was asked for.
    set.SetupR(static_cast<uint16_t>(r), static_cast<uint16_t>(n), kind->kind);
    // SetupR turns an overflowing count into 0, but this direct call lets std::overflow_error out
    // to the handler below. PermutationsRepeat with N = 10 and R = 20 has 10^20 sequences, so it
    // ends here with exit code 1, whichever action was given.
    const int64_t count = vorlane::TComboSet::GetNumberSubsets(static_cast<uint16_t>(r), static_cast<uint16_t>(n), kind->kind);
    if (action == "unrank") {
      int64_t rank = 0;
      if (argc != 6 || !ReadInt(argv[5], rank)) return Usage();
      if (!set.UnRankR(rank)) {
        return Fail("rank " + std::string(argv[5]) + " is outside 1.." + std::to_string(count));
      }
      Show(set, kind->name, n, r, rank, count);
    } else if (action == "rank") {
      // The values sit in argv[5] to argv[4 + r], so R = 4 needs argc 9. Checking this first keeps
      // the loop within argv.
      if (argc != 5 + r) return Fail("rank needs exactly R = " + std::to_string(r) + " values");
      for (int64_t i = 1; i <= r; ++i) {
        int64_t v = 0;
        if (!ReadInt(argv[4 + i], v)) return Fail("\"" + std::string(argv[4 + i]) + "\" is not a whole number");
        // Overwrites the start state SetupR left, one position at a time. Range, order and
        // duplicates are not looked at until all R values are in place.
        set.Selected[static_cast<std::size_t>(i)] = v;
      }
      // The validity test has to come before RankR: besides rejecting bad input, it rebuilds the
      // permutation flags in Loops, which still describe the start state after the direct writes
      // to Selected. Ranks start at 1, which leaves 0 free to mean that there is no such sequence.
      const int64_t rank = set.IsValidRSequence() ? set.RankR() : 0;
      if (rank == 0) return Fail("the values are not a sequence of this kind for N and R");
      Show(set, kind->name, n, r, rank, count);
    } else {
      return Usage();
    }
  } catch (const std::exception& error) {
    // Counts of 2^63 or more cannot be ranked in 64 bits.
    std::fprintf(stderr, "vorlane_combo_rank: %s\n", error.what());
    // Exit code 1 is kept for exceptions from the library; bad arguments return 2 through Usage or
    // Fail.
    return 1;
  }
  return 0;
}
