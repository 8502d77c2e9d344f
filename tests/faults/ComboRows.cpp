// TComboSet under faults: every public method on a few shapes. The set-ups,
// the stepping rules and the 64-bit ranks allocate nothing; the exact counts,
// ranks, unranking and draws allocate (and those of the repetition
// permutations let pending messages run while they take a power); a set-up
// with R above 600 shows a notice. Answers from the documented walks and
// ranks of R = 2, N = 4, and from GMP for the exact counts.
#include <gmpxx.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ComboTestSupport.h"
#include "FaultInjection.h"
#include "vorlane/MathsLib.h"
#include "vorlane/UBigIntsV4.h"
#include "vorlane/UcomboV2.h"

namespace vorlane::fault {
namespace {

using T = TCombotype;
using Access = TComboSetTestAccess;

// Builds the table of TComboSet operations that the fault tests run. Each row goes through
// ComboRow, which supplies a closure that makes a fresh Combo, the call under test, a reader for
// its result, a text of the complete state and, where one exists, an independent answer. Calls
// leave their results in fields of the Combo, and the strings are made afterwards by the readers,
// so that formatting does not count as an allocation of the call. The reaches mask of a row states
// which kinds of fault its call can meet. ComboOperations collects the rows from set-ups to walks
// by rank.
std::string Text(const TInteger& x) {
  // The conversion runs on a copy, so the caller's value stays as it was whatever the call does to
  // its object.
  TInteger copy = x;
  return copy.ConvertToDecimalString(false);
}

// The nonzero entries of an array, as "index:value".
std::string Entries(const ByteArray& a) {
  // Zero entries are skipped to keep the text short, and the index is printed so that a value in a
  // different slot still gives a different text. Slot 0 is included.
  std::string out;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != 0) out += std::to_string(i) + ":" + std::to_string(a[i]) + " ";
  }
  return out;
}

// Every field, the private ones included.
std::string Describe(const TComboSet& c) {
  // This text stands for the state of the object when rows are compared, so a field added to
  // TComboSet has to be added here too or changes to it go unnoticed.
  return "N " + std::to_string(Access::N(c)) + " R " + std::to_string(Access::R(c)) + " kind " +
         std::to_string(static_cast<int>(Access::Kind(c))) + " count " + std::to_string(Access::Count(c)) +
         " Selected " + Entries(c.Selected) + "Loops " + Entries(Access::Loops(c)) + "RandomRank " +
         std::to_string(c.RandomRank) + " exact " + Text(c.RandomRankExact);
}

// Positions run from 1 to R; slot 0 is not part of the sequence. An object with R = 0 gives an
// empty string.
std::string Sequence(const TComboSet& c) {
  std::string out;
  for (int32_t i = 1; i <= c.GetR(); ++i) {
    if (i > 1) out += ',';
    out += std::to_string(c.Selected[static_cast<size_t>(i)]);
  }
  return out;
}

// The subject of a row: the set together with places for whatever the call produces. The plain
// fields and fixed arrays let a call that must not allocate store its answer; only exact may need
// the heap.
struct Combo {
  TComboSet set;
  int64_t value = 0;             // a rank, or a count
  bool ok = false;               // a Boolean result
  TInteger exact;                // an exact rank or count
  std::array<char, 512> walk{};  // the sequences a walk yielded
  size_t walkLength = 0;
  // CountingFunctions fills exactly these 20 slots through a bare pointer, so another count there
  // needs a larger array.
  std::array<int64_t, 20> numbers{};  // several counts
};

// The sequences that stepping with rule yields until it answers false,
// packed into the subjects' fixed buffer (a string would allocate).
void WalkWith(Combo& c, bool (TComboSet::*rule)()) {
  c.walkLength = 0;
  // The rule runs before the sequence is stored, because the set-up state lies one step before the
  // first sequence. The margin of 8 leaves room for R digits and a space with R up to 7. The
  // longest walk used here, 16 sequences of 2, takes 48 characters.
  while ((c.set.*rule)() && c.walkLength + 8 < c.walk.size()) {
    for (int32_t i = 1; i <= c.set.GetR(); ++i) {
      // One character per value, which is readable only for values up to 9; the walks here use N =
      // 4.
      c.walk[c.walkLength++] = static_cast<char>('0' + c.set.Selected[static_cast<size_t>(i)]);
    }
    c.walk[c.walkLength++] = ' ';
  }
}

// The buffer has no terminating zero, so the length has to be passed along.
std::string WalkText(const Combo& c) { return std::string(c.walk.data(), c.walkLength); }

struct Shape {
  T kind;
  uint16_t r, n;
};

// Indexed by the numeric value of the kind, so the list must keep the order of the enumeration and
// cover it; an unknown kind would read past the end.
std::string Name(T kind) {
  static const char* const kNames[] = {
      "Combinations",           "Permutations",          "CombinationsDown",   "PermutationsDown",
      "CombinationsCoLex",      "CombinationsCoLexDown", "PermutationsRepeat", "PermutationsWithRep",
      "PermutationsRepeatDown", "CombinationsWithrep",   "CombinationsRepeat", "CombinationsRepeatDown"};
  return kNames[static_cast<int>(kind)];
}

// A row on an object set up for the shape (and moved on by prepare).
Operation ComboRow(std::string name, unsigned reaches, Shape shape, std::function<void(Combo&)> prepare,
                   std::function<void(Combo&)> call, std::function<std::string(const Combo&)> result,
                   std::function<std::string()> answer = {}) {
  // Row gets its closures in a fixed order: make the subject, call, read the result, describe the
  // state, give the answer.
  return Row<Combo>(
      std::move(name), reaches,
      [shape, prepare] {
        // Set-up and prepare belong to making the subject, so their work is kept apart from the
        // call being tested.
        Combo c;
        c.set.SetupR(shape.r, shape.n, shape.kind);
        // Rows without preparation pass {}, and calling an empty std::function would throw
        // std::bad_function_call.
        if (prepare) prepare(c);
        return c;
      },
      std::move(call), std::move(result),
      [](const Combo& c) {
        // Covers the outputs as well as the set, so a call that fails halfway shows up even where
        // the result text would not mention the field it changed.
        std::string out = Describe(c.set) + " value " + std::to_string(c.value) + " ok " +
                          std::to_string(c.ok) + " exact " + Text(c.exact) + " walk " + WalkText(c) +
                          " numbers";
        for (const int64_t v : c.numbers) {
          out += ' ';
          out += std::to_string(v);
        }
        return out;
      },
      std::move(answer));
}

std::string ValueOf(const Combo& c) { return std::to_string(c.value); }
// The Boolean comes first, so a successful unranking to 2,4 reads "1 2,4", the form the answers
// use.
std::string OkAndSequence(const Combo& c) { return std::to_string(c.ok) + " " + Sequence(c.set); }
std::string ExactOf(const Combo& c) { return Text(c.exact); }

// GMP: the true counts of the four families.
mpz_class Binomial(unsigned long n, unsigned long k) {
  mpz_class c;
  mpz_bin_uiui(c.get_mpz_t(), n, k);
  return c;
}
// Multiplies r factors downwards from n: Falling(4, 2) is 4 * 3 = 12. With r = 0 the product stays
// 1.
mpz_class Falling(unsigned long n, unsigned long r) {
  mpz_class c = 1;
  for (unsigned long i = 0; i < r; ++i) c *= n - i;
  return c;
}
mpz_class Power(unsigned long n, unsigned long r) {
  mpz_class c;
  mpz_ui_pow_ui(c.get_mpz_t(), n, r);
  return c;
}
// The oracle for the exact counts. It takes R and N as given, without the clamping of the set-ups,
// so it agrees with the set only for shapes that a set-up leaves unchanged. Multisets use C(N + R
// - 1, R): for R = 2, N = 4 that is C(5, 2) = 10. The default serves the four kinds of plain
// combinations.
mpz_class CountOf(const Shape& s) {
  switch (s.kind) {
    case T::Permutations:
    case T::PermutationsDown:
      return Falling(s.n, s.r);
    case T::PermutationsRepeat:
    case T::PermutationsWithRep:
    case T::PermutationsRepeatDown:
      return Power(s.n, s.r);
    case T::CombinationsWithrep:
    case T::CombinationsRepeat:
    case T::CombinationsRepeatDown:
      return Binomial(s.n + s.r - 1u, s.r);
    default:
      return Binomial(s.n, s.r);
  }
}

// Picks out the kinds whose count is a power, N^R; their exact methods also need the
// pending-messages flag.
bool IsRepPermutation(T kind) {
  return kind == T::PermutationsRepeat || kind == T::PermutationsWithRep || kind == T::PermutationsRepeatDown;
}

}  // namespace

// The rows outlive this function, so their closures must capture by value. Capturing a loop
// variable or one of the local tables by reference would dangle once the vector is returned.
std::vector<Operation> ComboOperations() {
  std::vector<Operation> rows;
  const Shape small{T::Combinations, 2, 4};

  // ---- Set-ups ----
  rows.push_back(ComboRow(
      "SetupR", kNothing, small, {}, [](Combo& c) { c.set.SetupR(2, 1000, T::Permutations); },
      [](const Combo& c) { return Sequence(c.set) + " " + std::to_string(c.set.GetCount()); },
      [] { return "0,600 359400"; }));
  // This set-up already holds the first sequence, 4,3, instead of the state one step before it.
  // The count is 4 * 3 = 12.
  rows.push_back(ComboRow(
      "SetupRFirstLast", kNothing, small, {},
      [](Combo& c) { c.set.SetupRFirstLast(2, 4, T::PermutationsDown); },
      [](const Combo& c) { return Sequence(c.set) + " " + std::to_string(c.set.GetCount()); },
      [] { return "4,3 12"; }));
  // R = 5 and N = 3 give 3^5 = 243. The final 0 marks the state before the first sequence; the
  // first step raises it to 1.
  rows.push_back(ComboRow(
      "Setup", kNothing, small, {}, [](Combo& c) { c.set.Setup(5, 3, T::PermutationsRepeat); },
      [](const Combo& c) { return Sequence(c.set) + " " + std::to_string(c.set.GetCount()); },
      [] { return "1,1,1,1,0 243"; }));
  // R above 600: the notice comes once the object holds no sequence.
  for (const int which : {0, 1, 2}) {
    static const char* const kNames[] = {"SetupRAbove600", "SetupRFirstLastAbove600", "SetupAbove600"};
    Operation op = ComboRow(
        kNames[which], kNotices, Shape{T::Permutations, 3, 5}, {},
        [which](Combo& c) {
          // These kinds allow repetition, so an N below R does not cut R back, and 700 of 5 still
          // passes the limit of 600.
          if (which == 0) c.set.SetupR(601, 700, T::PermutationsRepeat);
          if (which == 1) c.set.SetupRFirstLast(700, 5, T::CombinationsRepeat);
          if (which == 2) c.set.Setup(601, 5, T::PermutationsRepeatDown);
        },
        [](const Combo& c) {
          // Getnext may change the set, and c is const, so the questions go to a copy. The four
          // zeros mean no N, no R, no count and no step to take.
          TComboSet copy = c.set;
          return std::to_string(copy.GetN()) + " " + std::to_string(copy.GetR()) + " " +
                 std::to_string(copy.GetCount()) + " " + std::to_string(copy.Getnext());
        },
        [] { return "0 0 0 0"; });
    // Since the object is emptied before the notice appears, a fault during the notice leaves the
    // finished state and not the one from before the call. That is why the row sets its own
    // guarantee.
    op.guarantee = Guarantee::AsAfter;
    rows.push_back(std::move(op));
  }

  // ---- Counting ----
  rows.push_back(ComboRow(
      "CountingFunctions", kNothing, small, {},
      [](Combo& c) {
        int64_t* out = c.numbers.data();
        // Runs one past the last kind on purpose: 12 is unknown and must count 0. The arguments
        // are R, then N.
        for (int k = 0; k <= 12; ++k) *out++ = TComboSet::GetNumberSubsets(2, 4, static_cast<T>(k));
        *out++ = TComboSet::Binomial(4, 3);
        *out++ = TComboSet::GetRCombo(4, 3);
        *out++ = TComboSet::GetRepRCombo(3, 5);
        *out++ = TComboSet::Factorial(20);
        *out++ = TComboSet::GetRPermute(2, 4);
        *out++ = TComboSet::GetRepRPermute(2, 4);
        *out++ = c.set.GetCount() * 1000 + c.set.GetN() * 100 + c.set.GetR() * 10 +
                 static_cast<int>(c.set.GetCtype());
      },
      [](const Combo& c) {
        std::string out;
        for (const int64_t v : c.numbers) out += std::to_string(v) + " ";
        return out;
      },
      [] {
        // The first 13 numbers belong to kinds 0 to 12. Then R = 4 of N = 3 gives 0 from Binomial
        // but 1 from GetRCombo, which cuts R to N. Next come C(7, 3) = 35, 20!, 4 * 3 and 4^2. The
        // last packs the set itself: 6 * 1000 + 4 * 100 + 2 * 10 + 0 = 6420.
        return std::string("6 12 6 12 6 6 16 16 16 10 10 10 0 0 1 35 2432902008176640000 12 16 6420 ");
      }));
  // A count past the range is an error; making its message is the one
  // allocation.
  rows.push_back(ComboRow(
      "CountPastTheRange", kAllocations, small, {},
      [](Combo& c) {
        // Only the overflow is expected and caught. A std::bad_alloc raised while the message is
        // being made passes through to whoever runs the row.
        try {
          TComboSet::GetRCombo(40, 200);
        } catch (const std::overflow_error&) {
          c.ok = true;
        }
      },
      [](const Combo& c) { return std::to_string(c.ok); }, [] { return "1"; }));

  // ---- Walks: every rule from the set-up state to its end ----
  struct Walk {
    const char* name;
    T kind;
    // Kept apart from kind, so a rule can also be tried on a kind it does not step.
    bool (TComboSet::*rule)();
    // The complete listing, including the space after the last sequence, as WalkWith writes it.
    const char* answer;
  };
  // The documented walks of R = 2, N = 4, each kind in its own order.
  const char* const kLex = "12 13 14 23 24 34 ";
  const char* const kLexDown = "34 24 23 14 13 12 ";
  // Colexicographic order compares the last positions first, so 23 comes before 14, the reverse of
  // their order in kLex.
  const char* const kCoLex = "12 13 23 14 24 34 ";
  // Each Down listing is its forward listing read backwards.
  const char* const kCoLexDown = "34 24 14 23 13 12 ";
  const char* const kPermutations = "12 13 14 21 23 24 31 32 34 41 42 43 ";
  const char* const kPermutationsDown = "43 42 41 34 32 31 24 23 21 14 13 12 ";
  const char* const kRepeat = "11 12 13 14 21 22 23 24 31 32 33 34 41 42 43 44 ";
  const char* const kRepeatDown = "44 43 42 41 34 33 32 31 24 23 22 21 14 13 12 11 ";
  const char* const kMultisets = "11 12 13 14 22 23 24 33 34 44 ";
  const char* const kMultisetsDown = "44 34 33 24 23 22 14 13 12 11 ";
  // The rows with an empty answer pair NextR with a Down kind and PrevR with a forward kind: a
  // rule for one direction must answer false at once on a kind that runs the other way.
  // PermutationsWithRep shares its listing with PermutationsRepeat.
  const Walk walks[] = {
      {"Getnext_Combinations", T::Combinations, &TComboSet::Getnext, kLex},
      {"Getnext_Permutations", T::Permutations, &TComboSet::Getnext, kPermutations},
      {"Getnext_CombinationsDown", T::CombinationsDown, &TComboSet::Getnext, kLexDown},
      {"Getnext_PermutationsDown", T::PermutationsDown, &TComboSet::Getnext, kPermutationsDown},
      {"Getnext_CombinationsCoLex", T::CombinationsCoLex, &TComboSet::Getnext, kCoLex},
      {"Getnext_CombinationsCoLexDown", T::CombinationsCoLexDown, &TComboSet::Getnext, kCoLexDown},
      {"Getnext_PermutationsRepeat", T::PermutationsRepeat, &TComboSet::Getnext, kRepeat},
      {"Getnext_PermutationsRepeatDown", T::PermutationsRepeatDown, &TComboSet::Getnext, kRepeatDown},
      {"Getnext_CombinationsWithrep", T::CombinationsWithrep, &TComboSet::Getnext, kMultisets},
      {"Getnext_CombinationsRepeatDown", T::CombinationsRepeatDown, &TComboSet::Getnext, kMultisetsDown},
      {"GetNextPrevR", T::PermutationsWithRep, &TComboSet::GetNextPrevR, kRepeat},
      {"NextR", T::CombinationsRepeat, &TComboSet::NextR, kMultisets},
      {"NextRDown", T::CombinationsDown, &TComboSet::NextR, ""},
      {"PrevR", T::PermutationsDown, &TComboSet::PrevR, kPermutationsDown},
      {"PrevRForward", T::Combinations, &TComboSet::PrevR, ""},
      {"NextLexRCombo", T::Combinations, &TComboSet::NextLexRCombo, kLex},
      {"NextCoLexRCombo", T::CombinationsCoLex, &TComboSet::NextCoLexRCombo, kCoLex},
      {"NextLexRepRCombo", T::CombinationsWithrep, &TComboSet::NextLexRepRCombo, kMultisets},
      {"NextLexRepRPermute", T::PermutationsRepeat, &TComboSet::NextLexRepRPermute, kRepeat},
      {"NextLexRPermute", T::Permutations, &TComboSet::NextLexRPermute, kPermutations},
      {"PrevLexRCombo", T::CombinationsDown, &TComboSet::PrevLexRCombo, kLexDown},
      {"PrevCoLexRCombo", T::CombinationsCoLexDown, &TComboSet::PrevCoLexRCombo, kCoLexDown},
      {"PrevLexRepRCombo", T::CombinationsRepeatDown, &TComboSet::PrevLexRepRCombo, kMultisetsDown},
      {"PrevLexRepRPermute", T::PermutationsRepeatDown, &TComboSet::PrevLexRepRPermute, kRepeatDown},
      {"PrevLexRPermute", T::PermutationsDown, &TComboSet::PrevLexRPermute, kPermutationsDown},
      {"GetNextCombo", T::Combinations, &TComboSet::GetNextCombo, kLex},
      {"GetNextPermute", T::Permutations, &TComboSet::GetNextPermute, kPermutations},
      {"GetNextComboWithRep", T::CombinationsRepeat, &TComboSet::GetNextComboWithRep, kMultisets},
      {"GetNextPermuteWithRep", T::PermutationsRepeat, &TComboSet::GetNextPermuteWithRep, kRepeat},
  };
  for (const Walk& w : walks) {
    // The rule and the answer are copied into the closures, because w and the table end with this
    // function.
    rows.push_back(ComboRow(
        w.name, kNothing, Shape{w.kind, 2, 4}, {}, [rule = w.rule](Combo& c) { WalkWith(c, rule); }, WalkText,
        [answer = std::string(w.answer)] { return answer; }));
  }
  // Four steps of Combinations, then the other way.
  rows.push_back(ComboRow(
      "ChangeRDirection", kNothing, small,
      [](Combo& c) {
        // Four steps pass 12, 13 and 14 and stop on 23.
        for (int i = 0; i < 4; ++i) c.set.Getnext();
      },
      [](Combo& c) {
        // After the turn the walk goes on from 23 without giving it again, so the remaining
        // sequences are 14, 13 and 12.
        c.ok = c.set.ChangeRDirection();
        WalkWith(c, &TComboSet::Getnext);
      },
      [](const Combo& c) { return std::to_string(c.ok) + " " + WalkText(c); }, [] { return "1 14 13 12 "; }));
  rows.push_back(ComboRow(
      "IsValidRSequence", kNothing, Shape{T::Permutations, 2, 4},
      [](Combo& c) {
        // Written straight into Selected, bypassing the stepping rules, so the check has to judge
        // values it did not produce.
        c.set.Selected[1] = 3;
        c.set.Selected[2] = 1;
      },
      [](Combo& c) { c.ok = c.set.IsValidRSequence(); },
      [](const Combo& c) { return std::to_string(c.ok) + " " + Entries(Access::Loops(c.set)); },
      [] { return "1 1:1 3:1 "; }));

  // ---- 64-bit ranks, unranking and draws: the documented ranks of R = 2,
  // N = 4 ----
  struct Ranked {
    // Ranks count from 1 in the kind's own order. A Down rank is therefore count + 1 minus the
    // forward one: 2,4 is fifth of six going up, so 6 + 1 - 5 = 2 going down, and 3,1 is seventh
    // of twelve, so 12 + 1 - 7 = 6.
    T kind;
    int64_t rank;
    const char* sequence;
  };
  const Ranked ranked[] = {{T::Combinations, 5, "2,4"},       {T::CombinationsDown, 2, "2,4"},
                           {T::CombinationsCoLex, 5, "2,4"},  {T::CombinationsCoLexDown, 2, "2,4"},
                           {T::Permutations, 7, "3,1"},       {T::PermutationsDown, 6, "3,1"},
                           {T::PermutationsRepeat, 9, "3,1"}, {T::PermutationsRepeatDown, 8, "3,1"},
                           {T::CombinationsRepeat, 6, "2,3"}, {T::CombinationsRepeatDown, 5, "2,3"}};
  using RankMethod = int64_t (TComboSet::*)();
  using UnrankMethod = bool (TComboSet::*)(int64_t);
  using RandomMethod = bool (TComboSet::*)(int64_t, int64_t);
  // Finds the family's own rank, unrank and random methods for a kind. Both directions of a family
  // share the same three methods, so these must take the direction from the set; the rows below
  // expect different ranks for the two.
  const auto familyMethods = [](T kind) {
    struct Methods {
      const char* family;
      RankMethod rank;
      UnrankMethod unrank;
      RandomMethod random;
    };
    switch (kind) {
      case T::Combinations:
      case T::CombinationsDown:
        return Methods{"LexRCombo", &TComboSet::RankLexRCombo, &TComboSet::UnRankLexRCombo,
                       &TComboSet::RandomLexRCombo};
      case T::CombinationsCoLex:
      case T::CombinationsCoLexDown:
        return Methods{"CoLexRCombo", &TComboSet::RankCoLexRCombo, &TComboSet::UnRankCoLexRCombo,
                       &TComboSet::RandomCoLexRCombo};
      case T::Permutations:
      case T::PermutationsDown:
        return Methods{"LexRPermute", &TComboSet::RankLexRPermute, &TComboSet::UnRankLexRPermute,
                       &TComboSet::RandomLexRPermute};
      case T::PermutationsRepeat:
      case T::PermutationsWithRep:
      case T::PermutationsRepeatDown:
        return Methods{"LexRepRPermute", &TComboSet::RankLexRepRPermute, &TComboSet::UnRankLexRepRPermute,
                       &TComboSet::RandomLexRepRPermute};
      // What remains here are the combinations with repetition.
      default:
        return Methods{"LexRepRCombo", &TComboSet::RankLexRepRCombo, &TComboSet::UnRankLexRepRCombo,
                       &TComboSet::RandomLexRepRCombo};
    }
  };
  // Six rows for each kind: rank, unrank and draw, once through the general method and once
  // through the family's own, with the same expected answer for both.
  for (const Ranked& r : ranked) {
    const auto m = familyMethods(r.kind);
    const std::string kind = Name(r.kind);
    const std::string seq = r.sequence;
    // Takes the characters at 0 and 2 of a text such as "2,4", so it serves only two values of one
    // digit each.
    const auto place = [seq](Combo& c) {
      c.set.Selected[1] = seq[0] - '0';
      c.set.Selected[2] = seq[2] - '0';
    };
    const std::string rank = std::to_string(r.rank);
    rows.push_back(ComboRow(
        "RankR_" + kind, kNothing, Shape{r.kind, 2, 4}, place, [](Combo& c) { c.value = c.set.RankR(); },
        ValueOf, [rank] { return rank; }));
    rows.push_back(ComboRow(
        std::string("Rank") + m.family + "_" + kind, kNothing, Shape{r.kind, 2, 4}, place,
        [method = m.rank](Combo& c) { c.value = (c.set.*method)(); }, ValueOf, [rank] { return rank; }));
    // Starts from the plain set-up without place, so the sequence found can only come from the
    // rank.
    rows.push_back(ComboRow(
        "UnRankR_" + kind, kNothing, Shape{r.kind, 2, 4}, {},
        [v = r.rank](Combo& c) { c.ok = c.set.UnRankR(v); }, OkAndSequence, [seq] { return "1 " + seq; }));
    rows.push_back(ComboRow(
        std::string("UnRank") + m.family + "_" + kind, kNothing, Shape{r.kind, 2, 4}, {},
        [method = m.unrank, v = r.rank](Combo& c) { c.ok = (c.set.*method)(v); }, OkAndSequence,
        [seq] { return "1 " + seq; }));
    // The draw replays from a fixed seed; its rank and sequence must agree.
    rows.push_back(ComboRow(
        "RandomR_" + kind, kNothing, Shape{r.kind, 2, 4}, {},
        [k = r.kind](Combo& c) {
          // The seed is set inside the call, so each run of the call makes the same draw.
          RandSeed64 = 20270103;
          c.ok = c.set.RandomR(2, 4, k);
          // Ranks the drawn sequence afresh, to be compared with the RandomRank that the draw
          // recorded.
          c.value = c.set.RankR();
        },
        [](const Combo& c) {
          return std::to_string(c.ok) + " " + std::to_string(c.value == c.set.RandomRank);
        },
        [] { return "1 1"; }));
    rows.push_back(ComboRow(
        std::string("Random") + m.family + "_" + kind, kNothing, Shape{r.kind, 2, 4}, {},
        [method = m.random](Combo& c) {
          RandSeed64 = 20270103;
          c.ok = (c.set.*method)(2, 4);
          c.value = c.set.RankR();
        },
        [](const Combo& c) {
          return std::to_string(c.ok) + " " + std::to_string(c.value == c.set.RandomRank);
        },
        [] { return "1 1"; }));
  }

  // ---- Exact counts, ranks, unranking and draws ----
  // Shapes within 64 bits (where the 64-bit methods are the oracle) and
  // beyond; 3 of 65535 makes the unranker jump across long walks.
  const Shape exactShapes[] = {{T::Combinations, 12, 30},        {T::CombinationsCoLexDown, 40, 100},
                               {T::CombinationsCoLex, 3, 65535}, {T::PermutationsDown, 30, 40},
                               {T::PermutationsWithRep, 5, 7},   {T::PermutationsRepeatDown, 30, 40},
                               {T::CombinationsRepeat, 20, 50},  {T::CombinationsRepeatDown, 6, 9}};
  // Four rows for each shape: count, rank, unrank and draw, labelled for example
  // "Combinations_12_of_30".
  for (const Shape& shape : exactShapes) {
    const std::string label =
        Name(shape.kind) + "_" + std::to_string(shape.r) + "_of_" + std::to_string(shape.n);
    // The power N^R lets pending messages run, so the kinds counted by it carry the extra flag.
    const unsigned reaches =
        kAllocations | (IsRepPermutation(shape.kind) ? static_cast<unsigned>(kPendingMessages) : 0U);
    const mpz_class count = CountOf(shape);
    // A rank about a third of the way in.
    const mpz_class third = count / 3 + 1;
    // The decimal text carries the rank from GMP to TInteger. For 5 of 7 with repetition the count
    // is 7^5 = 16807, and the rank is 5602 + 1 = 5603.
    const std::string thirdText = third.get_str();
    // Below 2^62 the count and the rank fit in int64_t, so std::stoll and the 64-bit unranker can
    // be used for the answer.
    const bool fits = count < (mpz_class(1) << 62);
    rows.push_back(ComboRow(
        "GetCountExact_" + label, reaches, shape, {}, [](Combo& c) { c.exact = c.set.GetCountExact(); },
        ExactOf, [count] { return count.get_str(); }));
    // Brings the set to the chosen rank while the subject is made, so the rank rows test a round
    // trip: ranking must give back the number that was unranked.
    const auto unrankThere = [thirdText](Combo& c) {
      TInteger rank;
      rank.Assign(thirdText);
      c.set.UnRankRExact(rank);
    };
    // A forward kind's rank needs no count, so no power either.
    const unsigned rankReaches =
        shape.kind == T::PermutationsWithRep ? reaches & ~static_cast<unsigned>(kPendingMessages) : reaches;
    rows.push_back(ComboRow(
        "RankRExact_" + label, rankReaches, shape, unrankThere,
        [](Combo& c) { c.exact = c.set.RankRExact(); }, ExactOf, [thirdText] { return thirdText; }));
    // The rank is parsed in the preparation, which leaves only the unranking itself inside the
    // call.
    rows.push_back(ComboRow(
        "UnRankRExact_" + label, reaches, shape, [thirdText](Combo& c) { c.exact.Assign(thirdText); },
        [](Combo& c) { c.ok = c.set.UnRankRExact(c.exact); }, OkAndSequence,
        fits ? std::function<std::string()>([shape, thirdText] {
          // The answer comes from the 64-bit method on a fresh set of the same shape. Larger
          // shapes pass an empty function, meaning that no independent answer is given.
          TComboSet plain;
          plain.SetupR(shape.r, shape.n, shape.kind);
          const bool ok = plain.UnRankR(std::stoll(thirdText));
          return std::to_string(ok) + " " + Sequence(plain);
        })
             : std::function<std::string()>()));
    rows.push_back(ComboRow(
        "RandomRExact_" + label, reaches, shape, {},
        [](Combo& c) {
          RandSeed64 = 20270103;
          // Takes no sizes: it draws for the shape the object was set up with.
          c.ok = c.set.RandomRExact();
        },
        [](const Combo& c) {
          // The rank worked out from the drawn sequence must equal the one the draw stored,
          // whatever its size.
          return std::to_string(c.ok) + " " +
                 std::to_string(c.set.RankRExact().Compare(c.set.RandomRankExact) == 0);
        },
        [] { return "1 1"; }));
  }

  // ---- The free exact counts ----
  rows.push_back(ComboRow(
      "GetRComboExact", kAllocations, small, {}, [](Combo& c) { c.exact = GetRComboExact(300, 600); },
      ExactOf, [] { return Binomial(600, 300).get_str(); }));
  // Multisets of 40 from 90 number C(90 + 40 - 1, 40) = C(129, 40).
  rows.push_back(ComboRow(
      "GetRepRComboExact", kAllocations, small, {}, [](Combo& c) { c.exact = GetRepRComboExact(40, 90); },
      ExactOf, [] { return Binomial(129, 40).get_str(); }));
  rows.push_back(ComboRow(
      "GetRPermuteExact", kAllocations, small, {}, [](Combo& c) { c.exact = GetRPermuteExact(60, 100); },
      ExactOf, [] { return Falling(100, 60).get_str(); }));
  // 600^200 is computed as a power, hence the pending-messages flag that the other free counts
  // lack.
  rows.push_back(ComboRow(
      "GetRepRPermuteExact", kAllocations | kPendingMessages, small, {},
      [](Combo& c) { c.exact = GetRepRPermuteExact(200, 600); }, ExactOf,
      [] { return Power(600, 200).get_str(); }));
  // Direction does not alter a count, so the Down kind is checked against the plain falling
  // product.
  rows.push_back(ComboRow(
      "GetNumberSubsetsExact", kAllocations, small, {},
      [](Combo& c) { c.exact = GetNumberSubsetsExact(30, 70, T::PermutationsDown); }, ExactOf,
      [] { return Falling(70, 30).get_str(); }));

  // ---- Walks by rank ----
  rows.push_back(ComboRow(
      "SplitRanks", kAllocations, small, {},
      [](Combo& c) {
        // INT64_MAX is divisible by 7, so the last range starts at 6 * 1317624576693539401 + 1.
        const std::vector<TRankRange> ranges = SplitRanks(INT64_MAX, 7);
        c.value = ranges.back().First;
      },
      ValueOf, [] { return "7905747460161236407"; }));
  // The order is R, then N. The count lies just below 2^63 and still has to be reached without
  // allocating.
  rows.push_back(ComboRow(
      "WalkCount", kNothing, small, {}, [](Combo& c) { c.value = WalkCount(T::Permutations, 7, 515); },
      ValueOf, [] { return Falling(515, 7).get_str(); }));
  // The visitors add the ranks' sequences up without allocating.
  const auto sum = [](const TComboSet& s) {
    // Reads the sequence as a decimal number, 6,5,4 becoming 654, which works because N is 6 in
    // the rows that use it.
    int64_t v = 0;
    for (int32_t i = 1; i <= s.GetR(); ++i) v = v * 10 + s.Selected[static_cast<size_t>(i)];
    return v;
  };
  rows.push_back(ComboRow(
      "WalkRanks", kNothing, small, {},
      [sum](Combo& c) {
        // The walk does not use c.set as its subject; RandomRank merely serves as a total that
        // needs no allocation. The value returned is the number of visits, 95 - 17 + 1 = 79.
        c.value = WalkRanks(T::PermutationsDown, 3, 6, TRankRange{17, 95},
                            [&](const TComboSet& s) { c.set.RandomRank += sum(s); });
      },
      [](const Combo& c) { return std::to_string(c.value) + " " + std::to_string(c.set.RandomRank); }));
  for (const int threads : {1, 3}) {
    rows.push_back(ComboRow(
        "ParallelWalk_" + std::to_string(threads), kAllocations, small, {},
        [sum, threads](Combo& c) {
          // One slot for each worker avoids a lock. There are three slots, so the thread counts in
          // the loop above must not exceed 3.
          std::array<int64_t, 3> perWorker{};
          c.value =
              ParallelWalk(T::PermutationsDown, 3, 6, TRankRange{17, 95}, threads,
                           [&](const TComboSet& s, int w) { perWorker[static_cast<size_t>(w)] += sum(s); });
          // Added up after ParallelWalk has returned, when no worker writes any more. A sum does
          // not depend on which worker took which ranks, so the result is the same from run to
          // run.
          c.set.RandomRank = perWorker[0] + perWorker[1] + perWorker[2];
        },
        [](const Combo& c) { return std::to_string(c.value) + " " + std::to_string(c.set.RandomRank); }));
  }
  return rows;
}

}  // namespace vorlane::fault
