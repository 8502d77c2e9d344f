// The word Karatsuba's carry out of its middle term, on operands built to
// ripple it through the words above, against GMP. The Karatsuba entries
// are lowered to a few words so that every processor profile runs it.
#include "BigIntTestSupport.h"
#include "WordOracle.h"
#include "binary/BinaryKernel.h"

#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntWordCarries : public BigIntTest {};

// A level adds its middle term (2l + 1 words) at word l; the sum can carry
// out of those words and then runs through the words of the high product
// above. Words alternating between 2^64 - 1 and 2^64 - 2 make the high
// product's words all ones where the carry arrives, at every level, for
// the product and for the square; all ones and halves of zeros for
// comparison.
TEST_F(BigIntWordCarries, KaratsubaMiddleTermCarriesThroughTheHighWords) {
  TTuningOverride tuning;
  tuning->karatsubaFromWords = 8;
  tuning->karatsubaSquareFromWords = 8;
  tuning->wordTransformFromWords = SIZE_MAX;
  for (size_t n : {size_t{10}, size_t{16}, size_t{33}, size_t{64}}) {
    for (int shape = 0; shape < 3; ++shape) {
      TWords a(n);
      for (size_t i = 0; i < n; ++i)
        a[i] = shape == 0 ? (i % 2 != 0 ? ~uint64_t{0} : ~uint64_t{0} - 1)
                          : (shape == 1 ? ~uint64_t{0} : (i < n / 2 ? 0 : ~uint64_t{0}));
      const TWords b = a;  // equal values, but not the same array: the product's path
      TWords r(2 * n), sq(2 * n);
      MulWords(a.data(), n, b.data(), n, r.data());
      SqrWords(a.data(), n, sq.data());
      const mpz_class x = FromWords(a);
      EXPECT_EQ(FromWords(r), x * x) << n << " words, shape " << shape;
      EXPECT_EQ(FromWords(sq), x * x) << n << " words, shape " << shape << ", square";
    }
  }
}

}  // namespace
}  // namespace vorlane::testing
