// Random values: random primes, values of a given length and below a bound.
#include "UBigIntsV4Internal.h"

#include "vorlane/Platform.h"

#include <charconv>
#include <string>

namespace vorlane {

namespace {

// Random decimal digits below `limit` appended to `text`.
void AppendRandomDigits(std::string& text, int64_t count, int32_t limit) {
  for (int64_t i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + GeneralRandom(limit)));
}


}  // namespace

using namespace bigint_detail;

bool TInteger::AssignRandomPrime(int32_t BitLength, std::string_view seed,
                                 bool mustMatchBitLength) {
  Prepare(*this);
  AssignZero();
  GeneralRandomize();
  const std::string_view seedText = seed.substr(0, 7);
  int64_t seedValue = 7777777;
  {
    int64_t parsed = 0;
    const char* end = seedText.data() + seedText.size();
    const auto [ptr, ec] = std::from_chars(seedText.data(), end, parsed);
    if (ec == std::errc() && ptr == end && !seedText.empty()) seedValue = parsed;
  }
  const int64_t bits64 = BitLength;
  std::string exponentText = "9";
  AppendRandomDigits(exponentText, bits64 / 8 + 1, 9);
  Scratch E(0);
  E->Assign(std::string_view(exponentText));
  int64_t adj = 0;
  for (int tries = 0; tries < 20000; ++tries) {
    std::string modulusText = "9";
    AppendRandomDigits(modulusText, bits64 / 4 + adj + 1, 9);
    Scratch M(0);
    M->Assign(std::string_view(modulusText));
    const int32_t bound = seedValue > 2147483647 ? 2147483647 : static_cast<int32_t>(seedValue);
    Scratch p(GeneralRandom(bound));
    p->ModPow(*E, *M);
    if (!p->IsOdd()) p->Subtract(1);
    if (!p->IsProbablyPrime()) continue;
    const int64_t bits = mustMatchBitLength ? p->BitCount64() : BitLength;
    if (BitLength > bits) adj = static_cast<int32_t>((BitLength - bits) / 3);
    if (bits == BitLength) {
      Assign(std::string_view(p->ConvertToDecimalString(false)));
      return true;
    }
  }
  return false;
}

void TInteger::RandomOfSize(int32_t size) {
  Prepare(*this);
  std::string text;
  int32_t first = 0;
  do {
    first = GeneralRandom(10);
  } while (first == 0);
  text.push_back(static_cast<char>('0' + first));
  if (size > 1) AppendRandomDigits(text, size - 1, 10);
  Assign(std::string_view(text));
}

void TInteger::Random(const TInteger& maxint) {
  Prepare(*this);
  TInteger holder;
  Scratch bound(maxint);
  const TInteger& mx = InBase(*bound, Base, holder);
  if (mx.Compare(1) < 0) {
    AssignZero();
    return;
  }
  // Rejection over whole limbs: every limb uniform, the draw kept only when
  // it is below the bound, so every value below it is equally likely. The top
  // limb is drawn below the bound's top limb + 1 rather than below the base
  // (values with a larger top limb would all be rejected), and a draw known
  // to be too large is abandoned at the first limb that shows it.
  const size_t L = mx.fDigits.size();
  fDigits.assign(L, 0);
  Sign = 1;
  for (;;) {
    bool below = false, above = false;
    for (size_t i = L; i-- > 0;) {
      const int64_t range = i + 1 == L ? mx.fDigits[i] + 1 : Base;
      fDigits[i] = GeneralRandom(static_cast<int32_t>(range));
      if (!below) {
        if (fDigits[i] > mx.fDigits[i]) {
          above = true;
          break;
        }
        if (fDigits[i] < mx.fDigits[i]) below = true;
      }
    }
    if (!above && below) break;
  }
  Normalize();
}

}  // namespace vorlane
