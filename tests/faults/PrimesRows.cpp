// TPrimes under faults: the table, its queries and the factoring queries on
// fresh objects (whose result lists still have to grow) and on used ones.
// The answers come from trial division and from the documented cases.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FaultInjection.h"
#include "vorlane/MathsLib.h"

namespace vorlane::fault {
namespace {

template <class T>
std::string List(const std::vector<T>& v, int32_t count) {
  std::string out;
  for (int32_t i = 1; i <= count && i < static_cast<int32_t>(v.size()); ++i) {
    if (!out.empty()) out += ' ';
    if constexpr (std::is_same_v<T, TPoint64>) {
      out += std::to_string(v[static_cast<size_t>(i)].x) + "^" + std::to_string(v[static_cast<size_t>(i)].y);
    } else {
      out += std::to_string(v[static_cast<size_t>(i)]);
    }
  }
  return out;
}

template <class T>
std::string Whole(const std::vector<T>& v) {
  return std::to_string(v.size()) + ":" + List(v, static_cast<int32_t>(v.size()) - 1) + ";";
}

// Every field; the table by its length and a checksum of its entries.
std::string Describe(const TPrimes& t) {
  uint64_t sum = 0;
  for (const int64_t p : t.Prime) sum = sum * 1000003 + static_cast<uint64_t>(p);
  return "table " + std::to_string(t.Prime.size()) + "/" + std::to_string(sum) + " counts " +
         std::to_string(t.nbrprimes) + " " + std::to_string(t.nbrfactors) + " " +
         std::to_string(t.nbrcanonicalfactors) + " " + std::to_string(t.nbrdivisors) + " Factors " +
         Whole(t.Factors) + " Canonical " + Whole(t.CanonicalFactors) + " Divisors " + Whole(t.Divisors);
}

// Trial division: the prime factors of n >= 2, ascending.
std::vector<int64_t> TrialFactors(int64_t n) {
  std::vector<int64_t> out;
  for (int64_t d = 2; d * d <= n; ++d) {
    while (n % d == 0) {
      out.push_back(d);
      n /= d;
    }
  }
  if (n > 1) out.push_back(n);
  return out;
}

std::string Joined(const std::vector<int64_t>& v) {
  std::string out;
  for (const int64_t x : v) {
    if (!out.empty()) out += ' ';
    out += std::to_string(x);
  }
  return out;
}

std::string CanonicalByTrial(int64_t n) {
  std::string out;
  const std::vector<int64_t> f = TrialFactors(n);
  for (size_t i = 0; i < f.size();) {
    size_t j = i;
    while (j < f.size() && f[j] == f[i]) ++j;
    if (!out.empty()) out += ' ';
    out += std::to_string(f[i]) + "^" + std::to_string(j - i);
    i = j;
  }
  return out;
}

std::string DivisorsByTrial(int64_t n) {
  std::vector<int64_t> d;
  for (int64_t i = 1; i <= n; ++i) {
    if (n % i == 0) d.push_back(i);
  }
  return Joined(d);
}

struct Query {
  TPrimes t;
  int64_t value = 0;
  std::string text;  // what a query with several answers found
};

// A row on a TPrimes made afresh (fresh) or after one query of each kind
// (used, so that the lists need not grow).
Operation QueryRow(std::string name, unsigned reaches, bool used, std::function<void(Query&)> call,
                   std::function<std::string(const Query&)> result, std::function<std::string()> answer) {
  return Row<Query>(
      std::move(name), reaches,
      [used] {
        Query q;
        if (used) {
          q.t.GetFactors(720720);
          q.t.GetDivisors(720720);
        }
        return q;
      },
      std::move(call), std::move(result), [](const Query& q) { return Describe(q.t); }, std::move(answer));
}

std::string Value(const Query& q) { return std::to_string(q.value); }

}  // namespace

std::vector<Operation> PrimesOperations() {
  std::vector<Operation> rows;
  // The constructor builds the whole table or nothing.
  rows.push_back(Row<std::optional<TPrimes>>(
      "Create", kAllocations, [] { return std::optional<TPrimes>(); },
      [](std::optional<TPrimes>& t) { t.emplace(); },
      [](const std::optional<TPrimes>& t) {
        return t ? std::to_string(t->nbrprimes) + " " + std::to_string(t->MaxPrimeInTable()) : "none";
      },
      [](const std::optional<TPrimes>& t) { return t ? Describe(*t) : "none"; },
      [] { return "78499 1000003"; }));
  // The shared object, built again after a shut-down.
  rows.push_back(Row<int64_t>(
      "SharedPrimesBuiltAgain", kAllocations,
      [] {
        MathsLibShutdown();
        return int64_t{0};
      },
      [](int64_t& v) { v = SharedPrimes().GetNthPrime(78499); },
      [](const int64_t& v) { return std::to_string(v); }, [](const int64_t&) { return ""; },
      [] { return "1000003"; }));

  // The table queries allocate nothing.
  rows.push_back(QueryRow(
      "TableQueries", kNothing, false,
      [](Query& q) {
        const TPrimes& t = q.t;
        q.text = std::to_string(t.IsPrime(1000003)) + std::to_string(t.IsPrime(1000006000009)) +
                 std::to_string(t.IsPrime(1000006000093)) + std::to_string(t.IsPrime(2305843009213693951));
        q.value = t.GetNextPrime(1000003) + t.GetPrevPrime(1000033) + t.GetNthPrime(78499) +
                  t.GetNthPrime(0) + t.MaxPrimeInTable() + t.GetNextPrime(9223372036854775783);
      },
      [](const Query& q) { return q.text + " " + std::to_string(q.value); },
      [] { return "1011 " + std::to_string(1000033 + 1000003 + 1000003 - 1 + 1000003 - 1); }));

  // The factoring queries, fresh and used; numbers with a cofactor beyond
  // the table, and many small factors.
  for (const bool used : {false, true}) {
    const std::string suffix = used ? "Used" : "Fresh";
    // Factors has room for 200 entries from the start, so GetFactors
    // allocates only where a caller shrank it.
    rows.push_back(QueryRow(
        "GetFactors" + suffix, kNothing, used, [](Query& q) { q.t.GetFactors(1000070001221); },
        [](const Query& q) { return List(q.t.Factors, q.t.nbrfactors); },
        [] { return Joined(TrialFactors(1000070001221)); }));
    rows.push_back(QueryRow(
        "GetCanonicalFactors" + suffix, used ? kNothing : kAllocations, used,
        [](Query& q) { q.t.GetCanonicalFactors(963761198400); },
        [](const Query& q) { return List(q.t.CanonicalFactors, q.t.nbrcanonicalfactors); },
        [] { return CanonicalByTrial(963761198400); }));
    rows.push_back(QueryRow(
        "Radical" + suffix, used ? kNothing : kAllocations, used, [](Query& q) { q.value = q.t.radical(72); },
        Value, [] { return "6"; }));
    rows.push_back(QueryRow(
        "Getnbrdivisors" + suffix, used ? kNothing : kAllocations, used,
        [](Query& q) { q.value = q.t.Getnbrdivisors(72); }, Value, [] { return "12"; }));
    // GetDivisors builds its list apart every time.
    rows.push_back(QueryRow(
        "GetDivisors" + suffix, kAllocations, used, [](Query& q) { q.t.GetDivisors(720720); },
        [](const Query& q) { return List(q.t.Divisors, q.t.nbrdivisors); },
        [] { return DivisorsByTrial(720720); }));
  }
  // A caller may shrink the lists; they grow again in steps of 200.
  rows.push_back(Row<Query>(
      "GetFactorsIntoAShrunkList", kAllocations,
      [] {
        Query q;
        q.t.Factors.resize(3);
        return q;
      },
      [](Query& q) { q.t.GetFactors(int64_t{1} << 62); },
      [](const Query& q) { return List(q.t.Factors, q.t.nbrfactors); },
      [](const Query& q) { return Describe(q.t); }, [] { return Joined(std::vector<int64_t>(62, 2)); }));
  rows.push_back(QueryRow(
      "GetDivisorsOfOne", kAllocations, false, [](Query& q) { q.t.GetDivisors(1); },
      [](const Query& q) { return List(q.t.Divisors, q.t.nbrdivisors); }, [] { return "1 1"; }));
  return rows;
}

}  // namespace vorlane::fault
