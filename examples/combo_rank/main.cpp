// vorlane_combo_rank: the k-th sequence of a kind, or the rank of a given
// one, with TComboSet's exact unranking and ranking, at any size.
//
//   $ vorlane_combo_rank Combinations 5 3 unrank 7
//   Combinations of 3 from 5, rank 7 of 10: 2 3 4
//   $ vorlane_combo_rank Permutations 4 4 rank 3 1 4 2
//   Permutations of 4 from 4, rank 14 of 24: 3 1 4 2
//
// KIND is one of TCombotype's names (Combinations, Permutations,
// CombinationsCoLex, PermutationsRepeat, CombinationsWithrep and their Down
// forms, ...). Ranks count from 1 in the kind's own order. Counts and ranks
// are TIntegers: 300 of 600 has a count of 180 digits.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <vorlane/UcomboV2.h>

#include "Arguments.h"

namespace {

using vorlane::TCombotype;
using vorlane::TInteger;
using vorlane::examples::Decimal;
using vorlane::examples::Quoted;

// One row of the command-line vocabulary: the word typed for KIND, the enumerator handed to
// SetupR, and the limits main checks N and R against.
struct KindName {
  std::string_view name;
  TCombotype kind;
  int64_t maxN;     // SetupR takes the plain combinations up to 65535 values
  bool repeats;     // values may repeat, so R may exceed N
};

// The maxN values must agree with what SetupR accepts for each kind. SetupR lowers a larger N
// without an error, so a limit set too high here would print a heading for one N above a sequence
// and count for another.
constexpr KindName kKinds[] = {
    {"Combinations", TCombotype::Combinations, 65535, false},
    {"CombinationsDown", TCombotype::CombinationsDown, 65535, false},
    {"CombinationsCoLex", TCombotype::CombinationsCoLex, 65535, false},
    {"CombinationsCoLexDown", TCombotype::CombinationsCoLexDown, 65535, false},
    {"Permutations", TCombotype::Permutations, 600, false},
    {"PermutationsDown", TCombotype::PermutationsDown, 600, false},
    {"PermutationsRepeat", TCombotype::PermutationsRepeat, 600, true},
    {"PermutationsWithRep", TCombotype::PermutationsWithRep, 600, true},
    {"PermutationsRepeatDown", TCombotype::PermutationsRepeatDown, 600, true},
    {"CombinationsWithrep", TCombotype::CombinationsWithrep, 600, true},
    {"CombinationsRepeat", TCombotype::CombinationsRepeat, 600, true},
    {"CombinationsRepeatDown", TCombotype::CombinationsRepeatDown, 600, true},
};
// Place refuses R above 600 for every kind and resets N and R to 0, so this bound also holds for
// the combinations whose N may reach 65535.
constexpr int64_t kMaxR = 600;

std::string Usage() {
  std::string text =
      "usage: vorlane_combo_rank KIND N R unrank K\n"
      "       vorlane_combo_rank KIND N R rank V1 ... VR\n"
      "  the sequence of rank K (from 1), or the rank of V1 ... VR, among the\n"
      "  sequences of R values from 1..N of KIND, in the kind's own order\n";
  // These two numbers must cover each maxN in kKinds; a kind with a third limit would still be
  // accepted but would be absent from the help.
  for (const int64_t maxN : {65535, 600}) {
    text += "  KIND, N up to " + std::to_string(maxN) + ":";
    for (const KindName& k : kKinds) {
      if (k.maxN == maxN) text.append(" ").append(k.name);
    }
    text += "\n";
  }
  return text + "  R from 1 to " + std::to_string(kMaxR) + ", at most N for the kinds without repetition\n";
}

// Only returns the status, so callers must write return Fail(...). Status 2 marks wrong arguments,
// while main's handler uses 1 for exceptions.
int Fail(const std::string& message) {
  std::fprintf(stderr, "vorlane_combo_rank: %s\n", message.c_str());
  return 2;
}

std::string Range(int64_t lo, int64_t hi) { return std::to_string(lo) + " to " + std::to_string(hi); }

// Expects the sequence in Selected[1..r], counted from 1. The kind is printed with an explicit
// length because a string_view need not end in a null character.
void Show(const vorlane::TComboSet& set, std::string_view kind, int64_t n, int64_t r, const TInteger& rank,
          const TInteger& count) {
  std::printf("%.*s of %lld from %lld, rank %s of %s:", static_cast<int>(kind.size()), kind.data(),
              static_cast<long long>(r), static_cast<long long>(n), Decimal(rank).c_str(),
              Decimal(count).c_str());
  for (int64_t i = 1; i <= r; ++i) std::printf(" %lld", static_cast<long long>(set.Selected[static_cast<std::size_t>(i)]));
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  // This comes before the argument count check, so a lone --help prints the usage to stdout with
  // status 0 instead of to stderr with 2.
  if (const int status = vorlane::examples::AnswerOptions(argc, argv, "vorlane_combo_rank", Usage()); status >= 0) {
    return status;
  }
  // Six words are the program, KIND, N, R, the action and at least one operand, so argv[5] exists
  // from here on.
  if (argc < 6) {
    std::fputs(Usage().c_str(), stderr);
    return 2;
  }
  const std::string_view kindName = argv[1];
  const KindName* kind = nullptr;
  for (const KindName& k : kKinds) {
    if (k.name == kindName) kind = &k;
  }
  if (kind == nullptr) return Fail("unknown kind " + Quoted(kindName) + "; --help lists the kinds");
  int64_t n = 0;
  int64_t r = 0;
  if (!vorlane::examples::ReadInRange(argv[2], 1, kind->maxN, n)) {
    return Fail("N must be a whole number from " + Range(1, kind->maxN) + " for " + std::string(kind->name) + ", not " +
                Quoted(argv[2]));
  }
  // R's bound depends on N, so N is read first. With N = 5, Combinations allows R up to 5 and
  // PermutationsRepeat up to 600; with N = 65535, Combinations stops at 600.
  const int64_t maxR = kind->repeats ? kMaxR : std::min(n, kMaxR);
  if (!vorlane::examples::ReadInRange(argv[3], 1, maxR, r)) {
    return Fail("R must be a whole number from " + Range(1, maxR) + " for " + std::string(kind->name) + " from " +
                std::to_string(n) + ", not " + Quoted(argv[3]));
  }
  const std::string_view action = argv[4];

  try {
    vorlane::TComboSet set;
    // The library clamps sizes silently; they were checked above, so what is
    // set up is what was asked for.
    set.SetupR(static_cast<uint16_t>(r), static_cast<uint16_t>(n), kind->kind);
    const TInteger count = set.GetCountExact();
    if (action == "unrank") {
      if (argc != 6) return Fail("unrank takes one rank K; " + Quoted(argv[6]) + " is one word too many");
      const std::optional<TInteger> rank = vorlane::examples::ReadWholeNumber(argv[5]);
      // The empty optional is tested before it is read. Signed words do parse, so a K of -3 is
      // turned away here by the lower bound.
      if (!rank || *rank < 1 || *rank > count) {
        return Fail("K must be a whole number from 1 to " + Decimal(count) + ", not " +
                    Quoted(argv[5]));
      }
      // Leaves the sequence in Selected for Show. For Combinations 5 3 the order runs 123, 124,
      // 125, 134, 135, 145, 234, so rank 7 gives 2 3 4.
      set.UnRankRExact(*rank);
      Show(set, kind->name, n, r, *rank, count);
    } else if (action == "rank") {
      // Five words precede the values: with R = 4, argc must be 9, and value i is argv[4 + i].
      if (argc != 5 + r) {
        return Fail("rank takes R = " + std::to_string(r) + " values, not " + std::to_string(argc - 5));
      }
      for (int64_t i = 1; i <= r; ++i) {
        const char* word = argv[4 + i];
        int64_t v = 0;
        if (!vorlane::examples::ReadInRange(word, 1, n, v)) {
          return Fail("value " + std::to_string(i) + " must be a whole number from " + Range(1, n) + ", not " +
                      Quoted(word));
        }
        // Replaces the start position SetupR left. Only the range of each value has been checked;
        // order and repeats are left to RankRExact.
        set.Selected[static_cast<std::size_t>(i)] = v;
      }
      const TInteger rank = set.RankRExact();
      // Ranks start at 1, which leaves 0 free to mean that the values form no sequence of this
      // kind.
      if (rank == 0) {
        std::string values;
        for (int64_t i = 1; i <= r; ++i) values.append(i > 1 ? " " : "").append(argv[4 + i]);
        return Fail(Quoted(values) + " is not a sequence of " + std::string(kind->name) + " of " + std::to_string(r) +
                    " from " + std::to_string(n));
      }
      Show(set, kind->name, n, r, rank, count);
    } else {
      return Fail("unknown action " + Quoted(action) + "; unrank K or rank V1 ... VR");
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlane_combo_rank: %s\n", error.what());
    return 1;
  }
  return 0;
}
