// TComboSet driven like a careless caller: any kind value (0..255), R and N
// from the edges (0, 1, 600, 601, huge), then set-ups, steps both ways,
// direction changes, ranks, unranks, random draws, validity checks and writes
// of arbitrary values into Selected at any index 0..601.
//
// Invariants: no sanitizer report; only the documented exceptions
// (std::overflow_error for counts beyond 63 bits) and the one documented
// notice; a set-up leaves Selected[0] = 0 and zeros above R; from a valid
// sequence a successful step leaves a valid sequence one rank further on;
// UnRankR(k) succeeds for every k up to the count and RankR() then gives k.
#include "FuzzSupport.h"
#include "vorlane/Platform.h"
#include "vorlane/UcomboV2.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

// GetCount() is exact below these: the binomial coefficients below 2^61, the
// power of the repetition permutations (through a logarithm) below 3^36.
constexpr int64_t kExactCounts = int64_t{1} << 61;
constexpr int64_t kExactPowers = 150094635296999121;

uint16_t Size(Bytes& in) {
  static constexpr uint16_t kEdges[] = {0, 1, 2, 3, 4, 5, 7, 10, 12, 20, 30, 64, 599, 600, 601, 602, 1000, 65535};
  const uint8_t how = in.U8();
  if (how % 3 == 0) return kEdges[in.U8() % (sizeof kEdges / sizeof kEdges[0])];
  if (how % 3 == 1) return static_cast<uint16_t>(in.U8() % 24);
  return in.U16();
}

struct Driver {
  TComboSet set;
  bool trusted = false;  // Selected holds a state the set-up or a step produced
  std::string trace;

  bool SetUp() const { return set.GetR() > 0; }

  // Whatever a caller wrote into Selected[0] or above R, a valid sequence in
  // Selected[1..R] must step, rank and unrank correctly.
  bool Covered() { return set.IsValidRSequence(); }

  // RankR, or -1 where the count does not fit (the documented overflow).
  int64_t Rank() {
    try {
      return set.RankR();
    } catch (const std::overflow_error&) {
      return -1;
    }
  }

  void CheckSetup() {
    FUZZ_CHECK(set.Selected[0] == 0, trace + " Selected[0] after set-up");
    if (!SetUp()) {
      FUZZ_CHECK(set.GetN() == 0 && set.GetCount() == 0, trace + " failed set-up leaves N = R = 0");
      trusted = false;
      return;
    }
    for (int i = set.GetR() + 1; i < 602; ++i) FUZZ_CHECK(set.Selected[i] == 0, trace + " entries above R");
    FUZZ_CHECK(set.GetR() <= 600 && set.GetN() >= 1, trace + " sizes");
    trusted = true;
  }

  // Replaying a finding: FUZZ_TRACE=1 prints the sequence around each step.
  void Dump(const char* when) const {
    static const bool echo = std::getenv("FUZZ_TRACE") != nullptr;
    if (!echo) return;
    std::fprintf(stderr, "%s kind %d R %d N %d:", when, static_cast<int>(set.GetCtype()), set.GetR(), set.GetN());
    for (int i = 0; i <= set.GetR() + 1 && i < 602; ++i) std::fprintf(stderr, " %lld", static_cast<long long>(set.Selected[i]));
    std::fprintf(stderr, "\n");
  }

  // One step in the kind's direction (or NextR / PrevR) from a known state.
  void CheckedStep(int how) {
    Dump("before");
    const bool fromValid = trusted && Covered();
    const int64_t before = fromValid ? Rank() : -1;
    bool moved = false;
    switch (how) {
      case 0: moved = set.Getnext(); break;
      case 1: moved = set.NextR(); break;
      default: moved = set.PrevR(); break;
    }
    Dump(moved ? "moved" : "stayed");
    if (!moved) {
      trusted = trusted && fromValid;
      return;
    }
    if (trusted) {
      FUZZ_CHECK(set.IsValidRSequence(), trace + " a successful step leaves a valid sequence");
      const int64_t after = Rank();
      // NextR and PrevR step the kind's own direction whenever they succeed.
      if (before > 0 && after > 0) FUZZ_CHECK(after == before + 1, trace + " rank " + std::to_string(before) +
                                                                      " -> " + std::to_string(after));
    }
  }

  void Run(Bytes& in);
};

void Driver::Run(Bytes& in) {
  const uint8_t op = in.U8();
  trace += std::to_string(op % 16) + " ";
  switch (op % 16) {
    case 0:
    case 1:
    case 2: {
      const uint16_t r = Size(in), n = Size(in);
      const auto kind = static_cast<TCombotype>(in.U8());
      trace += "(" + std::to_string(r) + "," + std::to_string(n) + "," + std::to_string(static_cast<int>(kind)) + ") ";
      if (op % 16 == 0) set.SetupR(r, n, kind);
      else if (op % 16 == 1) set.SetupRFirstLast(r, n, kind);
      else set.Setup(r, n, kind);
      CheckSetup();
      break;
    }
    case 3: {
      const int steps = 1 + in.U8() % 64;
      for (int i = 0; i < steps; ++i) CheckedStep(0);
      break;
    }
    case 4:
      CheckedStep(1);
      break;
    case 5:
      CheckedStep(2);
      break;
    case 6: {
      // A valid sequence is kept; anything else is set up afresh, except on
      // an object that holds no sequence at all (N = R = 0).
      const bool wasValid = set.IsValidRSequence();
      const bool changed = set.ChangeRDirection();
      if (changed && wasValid) FUZZ_CHECK(set.IsValidRSequence(), trace + " direction change keeps the sequence");
      if (changed && !wasValid && SetUp()) CheckSetup();
      trusted = changed && SetUp();
      break;
    }
    case 7: {
      // The rank reads Selected[1..R] only: a copy with everything around
      // the sequence cleared ranks the same.
      const int64_t rank = Rank();
      if (rank > 0) {
        Driver clean{set, true, {}};
        clean.set.Selected[0] = 0;
        for (int i = set.GetR() + 1; i < 602; ++i) clean.set.Selected[i] = 0;
        FUZZ_CHECK(clean.Rank() == rank, trace + " rank depends on entries outside 1..R");
      }
      break;
    }
    case 8: {
      const int64_t count = set.GetCount();
      int64_t k = 0;
      switch (in.U8() % 6) {
        case 0: k = 1; break;
        case 1: k = count; break;
        case 2: k = count + 1; break;
        case 3: k = count > 0 ? 1 + static_cast<int64_t>(in.U64() % static_cast<uint64_t>(count)) : 1; break;
        case 4: k = -static_cast<int64_t>(in.U8()); break;
        default: k = static_cast<int64_t>(in.U64()); break;
      }
      bool ok = false;
      try {
        ok = set.UnRankR(k);
      } catch (const std::overflow_error&) {
        trusted = false;
        break;
      }
      const auto kind = static_cast<uint8_t>(set.GetCtype());
      const int64_t exact = kind >= 6 && kind <= 8 ? kExactPowers : kExactCounts;
      if (SetUp() && kind < 12 && count > 0 && count < exact && k >= 1 && k <= count)
        FUZZ_CHECK(ok, trace + " UnRankR(" + std::to_string(k) + ") of " + std::to_string(count));
      if (ok) {
        FUZZ_CHECK(set.IsValidRSequence(), trace + " UnRankR gives a valid sequence");
        FUZZ_CHECK(Rank() == k, trace + " RankR after UnRankR(" + std::to_string(k) + ")");
        trusted = true;
      } else {
        trusted = false;
      }
      break;
    }
    case 9: {
      // Usually the object's own sizes; sometimes others.
      int64_t r = set.GetR(), n = set.GetN();
      if (in.U8() % 4 == 0) r = static_cast<int16_t>(in.U16()), n = static_cast<int16_t>(in.U16());
      const auto kind = in.Bit() ? set.GetCtype() : static_cast<TCombotype>(in.U8());
      bool ok = false;
      try {
        ok = set.RandomR(r, n, kind);
      } catch (const std::overflow_error&) {
        trusted = false;
        break;
      } catch (const std::domain_error&) {
        // The repetition-permutation count is a power through a logarithm,
        // which has no value for a base below 1.
        const auto k = static_cast<uint8_t>(kind);
        FUZZ_CHECK(n <= 0 && k >= 6 && k <= 8, trace + " domain error from RandomR");
        trusted = false;
        break;
      }
      if (ok && r == set.GetR() && n == set.GetN() && kind == set.GetCtype()) {
        FUZZ_CHECK(set.IsValidRSequence(), trace + " a random draw gives a valid sequence");
        const int64_t rank = Rank();
        if (rank > 0) FUZZ_CHECK(rank == set.RandomRank, trace + " rank of the drawn sequence");
        trusted = true;
      } else {
        trusted = false;
      }
      break;
    }
    case 10:
      trusted = Covered();
      break;
    case 11:
    case 12: {
      // Writes anywhere in the array, with values inside and far outside the
      // stepping rules' range.
      // Often a sentinel (0 or R+1) or an end of the sequence.
      const uint16_t where = in.U16();
      const size_t r = static_cast<size_t>(set.GetR());
      const size_t ends[] = {0, 1, r, r + 1, 601};
      const size_t index = where % 4 == 0 ? ends[(where >> 2) % 5] % 602 : (where >> 2) % 602;
      const int64_t value = op % 16 == 11 ? static_cast<int64_t>(in.U8() % 8) - 1 + set.GetN() / 2 * (in.U8() % 3)
                                          : static_cast<int64_t>(in.U64());
      set.Selected[index] = value;
      trusted = false;
      trace += "[" + std::to_string(index) + "]=" + std::to_string(value) + " ";
      break;
    }
    case 13: {
      // The individual rules on whatever the object holds.
      trusted = false;
      try {
        switch (in.U8() % 15) {
          case 0: (void)set.NextLexRCombo(); break;
          case 1: (void)set.NextCoLexRCombo(); break;
          case 2: (void)set.NextLexRepRCombo(); break;
          case 3: (void)set.NextLexRepRPermute(); break;
          case 4: (void)set.NextLexRPermute(); break;
          case 5: (void)set.PrevLexRCombo(); break;
          case 6: (void)set.PrevCoLexRCombo(); break;
          case 7: (void)set.PrevLexRepRCombo(); break;
          case 8: (void)set.PrevLexRepRPermute(); break;
          case 9: (void)set.PrevLexRPermute(); break;
          case 10: (void)set.RankLexRCombo(), (void)set.RankCoLexRCombo(); break;
          case 11: (void)set.RankLexRepRCombo(), (void)set.RankLexRPermute(), (void)set.RankLexRepRPermute(); break;
          case 12: (void)set.UnRankLexRCombo(static_cast<int64_t>(in.U64())); break;
          case 13: (void)set.UnRankCoLexRCombo(in.U16()), (void)set.UnRankLexRepRCombo(in.U16()); break;
          default: (void)set.UnRankLexRPermute(in.U16()), (void)set.UnRankLexRepRPermute(in.U32()); break;
        }
      } catch (const std::overflow_error&) {
      }
      break;
    }
    case 14: {
      // Counting functions on any arguments.
      const auto r = static_cast<int32_t>(static_cast<int16_t>(in.U16()));
      const auto n = static_cast<int32_t>(static_cast<int16_t>(in.U16()));
      try {
        switch (in.U8() % 7) {
          case 0: (void)TComboSet::GetNumberSubsets(static_cast<uint16_t>(r), static_cast<uint16_t>(n), static_cast<TCombotype>(in.U8())); break;
          case 1: (void)TComboSet::Binomial(r, n); break;
          case 2: (void)TComboSet::GetRCombo(r, n); break;
          case 3: (void)TComboSet::GetRepRCombo(r, n); break;
          case 4: (void)TComboSet::Factorial(n); break;
          case 5: (void)TComboSet::GetRPermute(r, n); break;
          default: (void)TComboSet::GetRepRPermute(r, n); break;
        }
      } catch (const std::overflow_error&) {
      } catch (const std::domain_error&) {
        // Only the power of the repetition permutations refuses a base below 1.
        FUZZ_CHECK(n <= 0 || static_cast<uint16_t>(n) == 0, trace + " domain error for a positive base");
      }
      break;
    }
    default: {
      // Stepping from a state that was written by the caller must stay inside
      // the arrays; nothing else is promised there.
      const int steps = 1 + in.U8() % 16;
      for (int i = 0; i < steps; ++i) (void)set.Getnext();
      trusted = false;
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool hooked = [] {
    SetNoticeHook([](std::string_view text) {
      FUZZ_CHECK(text == "Values for N, R, and selected type exceed max values", std::string(text));
    });
    SetGeneralRandomSeed(1);
    return true;
  }();
  (void)hooked;
  Bytes in(data, size);
  Driver d;
  for (int i = 0; i < 40 && !in.Empty(); ++i) {
    try {
      d.Run(in);
    } catch (const std::exception& e) {
      Fail("only the documented exceptions", d.trace + ": " + e.what());
    }
  }
  return 0;
}
