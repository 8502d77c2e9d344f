#include "DigitSum.h"

#include <algorithm>
#include <stdexcept>

#include <vorlane/UcomboV2.h>

namespace vorlane::examples {

namespace {

void CheckDigits(int digits) {
  if (digits < 1 || digits > kMaxDigits) {
    throw std::invalid_argument("the number of digits must lie in 1.." + std::to_string(kMaxDigits));
  }
}

// C(n, k) by the running product C(n-k+i, i) = C(n-k+i-1, i-1) (n-k+i) / i,
// which is a whole number at every step.
TInteger Binomial(int64_t n, int64_t k) {
  if (k < 0 || k > n) return TInteger(0);
  k = std::min(k, n - k);
  TInteger c(1);
  for (int64_t i = 1; i <= k; ++i) {
    c.Mult(n - k + i);
    c.Divide(i);
  }
  return c;
}

}  // namespace

TInteger CountDigitSum(int digits, int64_t sum) {
  CheckDigits(digits);
  const int64_t d = digits;
  if (sum < 0 || sum > 9 * d) return TInteger(0);
  // Nine minus each digit maps the sums S and 9D - S onto each other; the
  // smaller one needs fewer terms.
  sum = std::min(sum, 9 * d - sum);
  const int64_t r = d - 1;
  const int64_t lastTerm = std::min(d, sum / 10);
  // term(k) = C(D, k) C(m, D-1) with m = S - 10k + D - 1.
  TInteger term = Binomial(sum + r, r);
  TInteger total = term;
  for (int64_t k = 0; k < lastTerm; ++k) {
    const int64_t m = sum - 10 * k + r;
    // C(D, k+1) = C(D, k) (D-k)/(k+1), and ten steps of
    // C(m-1, r) = C(m, r) (m-r)/m. Multiply first, then one division: the
    // quotient is the next term, so it is exact. Every factor is positive
    // because m - 10 >= r while k + 1 <= S/10.
    TInteger up(d - k);
    TInteger down(k + 1);
    for (int64_t j = 0; j < 10; ++j) {
      up.Mult(m - j - r);
      down.Mult(m - j);
    }
    term.Mult(up);
    term.Divide(down);
    if (k % 2 == 0) {
      total.Subtract(term);
    } else {
      total.Add(term);
    }
  }
  return total;
}

TInteger CountDigitSumTable(int digits, int64_t sum) {
  CheckDigits(digits);
  if (sum < 0 || sum > 9 * static_cast<int64_t>(digits)) return TInteger(0);
  const auto s = static_cast<std::size_t>(sum);
  // ways[t]: strings of the places so far with digit sum t. A new place adds
  // 0..9, so the new row is a running sum of ten entries of the old one.
  std::vector<TInteger> ways(s + 1, TInteger(0));
  std::vector<TInteger> next(s + 1, TInteger(0));
  ways[0] = TInteger(1);
  for (int place = 0; place < digits; ++place) {
    TInteger window(0);
    for (std::size_t t = 0; t <= s; ++t) {
      window.Add(ways[t]);
      if (t >= 10) window.Subtract(ways[t - 10]);
      next[t] = window;
    }
    std::swap(ways, next);
  }
  return ways[s];
}

TInteger CountByDigitSets(int digits, int64_t sum) {
  CheckDigits(digits);
  if (sum < 0) return TInteger(0);
  if (sum == 0) return TInteger(1);
  TInteger total(0);
  // parts: the non-zero digits of the set, non-increasing.
  std::vector<int> parts;
  const auto place = [&]() {
    const auto k = static_cast<int64_t>(parts.size());
    if (k > digits) return;
    TInteger ways(1);
    for (int64_t i = 0; i < k; ++i) ways.Mult(digits - i);  // D!/(D-k)!
    for (std::size_t i = 0; i < parts.size();) {
      std::size_t j = i;
      while (j < parts.size() && parts[j] == parts[i]) ++j;
      TInteger repeats = TInteger::Create(static_cast<int64_t>(j - i));
      repeats.Factorial();
      ways.Divide(repeats);
      i = j;
    }
    total.Add(ways);
  };
  const auto walk = [&](auto&& self, int64_t left, int largest) -> void {
    if (left == 0) {
      place();
      return;
    }
    if (static_cast<int64_t>(parts.size()) >= digits) return;
    for (int p = std::min<int64_t>(largest, left); p >= 1; --p) {
      parts.push_back(p);
      self(self, left - p, p);
      parts.pop_back();
    }
  };
  walk(walk, sum, 9);
  return total;
}

std::vector<std::string> ListDigitSum(int digits, int sum) {
  if (digits < 1 || digits > 600 || sum < 0 || sum > 600) {
    throw std::invalid_argument("listing needs 1 <= D <= 600 and 0 <= S <= 600");
  }
  std::vector<std::string> numbers;
  if (sum > 9 * digits) return numbers;
  // Walk the smaller of S and 9D - S and turn each digit x into 9 - x for
  // the larger: near 9D almost every multiset would hold a ten.
  const bool complement = sum > 9 * digits - sum;
  const int walked = complement ? 9 * digits - sum : sum;
  std::string text(static_cast<std::size_t>(digits), '0');
  const auto take = [&]() {
    if (complement) {
      for (char& digit : text) digit = static_cast<char>('9' - (digit - '0'));
    }
    const std::size_t first = text.find_first_not_of('0');
    numbers.push_back(first == std::string::npos ? "0" : text.substr(first));
  };
  if (walked == 0) {
    take();
  } else {
    TComboSet places;
    places.SetupR(static_cast<uint16_t>(walked), static_cast<uint16_t>(digits), TCombotype::CombinationsWithrep);
    while (places.Getnext()) {
      std::fill(text.begin(), text.end(), '0');
      bool fits = true;
      for (int i = 1; i <= walked && fits; ++i) {
        char& digit = text[static_cast<std::size_t>(places.Selected[static_cast<std::size_t>(i)] - 1)];
        fits = digit != '9';
        ++digit;
      }
      if (fits) take();
    }
  }
  // Shorter numbers are smaller; equal lengths compare as text.
  std::sort(numbers.begin(), numbers.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return numbers;
}

TInteger ListingWalk(int digits, int sum) {
  if (sum < 0 || sum > 9 * digits) return TInteger(0);
  const int walked = std::min(sum, 9 * digits - sum);
  return Binomial(walked + digits - 1, walked);
}

}  // namespace vorlane::examples
