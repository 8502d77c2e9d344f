// Helpers shared by the TComboSet tests: a window on the private fields and
// short text forms of sequences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vorlane/UcomboV2.h"

namespace vorlane {

struct TComboSetTestAccess {
  static int64_t Count(const TComboSet& c) { return c.NumberOfSubsets; }
  static TCombotype Kind(const TComboSet& c) { return c.Ctype; }
  static const ByteArray& Loops(const TComboSet& c) { return c.Loops; }
  static uint16_t N(const TComboSet& c) { return c.N; }
  static uint16_t R(const TComboSet& c) { return c.R; }
};

namespace combo_test {

using Seq = std::vector<int64_t>;
using Access = TComboSetTestAccess;

inline TCombotype Kind(int k) { return static_cast<TCombotype>(k); }

inline Seq Current(const TComboSet& c) {
  return Seq(c.Selected.begin() + 1, c.Selected.begin() + 1 + c.GetR());
}

// The values whose flag is set, in increasing order.
inline Seq Flags(const TComboSet& c) {
  Seq out;
  const ByteArray& loops = Access::Loops(c);
  for (size_t v = 0; v < loops.size(); ++v) {
    if (loops[v] != 0) out.push_back(static_cast<int64_t>(v));
  }
  return out;
}

// "12 13 14": each sequence's values run together, for single-digit walks.
inline std::string Joined(const std::vector<Seq>& seqs) {
  std::string out;
  for (const Seq& s : seqs) {
    if (!out.empty()) out += ' ';
    for (int64_t v : s) out += std::to_string(v);
  }
  return out;
}

// Every sequence that Getnext yields from the current state.
inline std::vector<Seq> Walk(TComboSet& c) {
  std::vector<Seq> out;
  while (c.Getnext()) out.push_back(Current(c));
  return out;
}

}  // namespace combo_test
}  // namespace vorlane
