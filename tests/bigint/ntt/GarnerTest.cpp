// Garner's recombination of the transform's three residues, on residues
// built so that each of its conditional reductions counts, against the
// mixed-radix digits GMP gives; the portable form on every profile, the
// vector form where the processor has it.
#include "BigIntTestSupport.h"
#include "cpu/Kernels.h"
#include "ntt/Ntt.h"

#include <iterator>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

class BigIntGarner : public BigIntTest {};

// Garner's digits of a coefficient X = r0 + p0 v1 + p0 p1 t from its
// residues. The first residue r0 < p0 is reduced modulo p1 and p2 (both
// smaller) before it is subtracted, and v1 < p1 modulo p2: those
// reductions count only when the residue lies between the two primes and
// the residue it is subtracted from is below the difference. Each triple
// makes one of them count (the first three r0 in [p1, p0) over small r1
// and r2, the last v1 in [p2, p1) over a first estimate of t of 0); each
// runs as given and with every residue raised by its prime (the inputs
// may lie anywhere below 2p). Portable and, where the processor has it,
// the vector form, eight coefficients at a time.
TEST_F(BigIntGarner, ReductionsModuloTheSmallerPrimes) {
  const mpz_class p[3] = {mpz_class(static_cast<unsigned long>(ntt::kPrimes[0])),
                          mpz_class(static_cast<unsigned long>(ntt::kPrimes[1])),
                          mpz_class(static_cast<unsigned long>(ntt::kPrimes[2]))};
  const uint64_t triples[][3] = {
      {ntt::kPrimes[0] - 1, 0, 12345},
      {ntt::kPrimes[0] - 1, 3, 0},
      {ntt::kPrimes[1] + 5, 1, 2},
      {12345, 1125792532672570, 12345},
  };
  auto invert = [](const mpz_class& a, const mpz_class& m) {
    mpz_class r;
    mpz_invert(r.get_mpz_t(), a.get_mpz_t(), m.get_mpz_t());
    return r;
  };
  const size_t len = 2 * std::size(triples);
  std::vector<uint64_t> res[3];
  std::vector<mpz_class> expected[3];
  for (size_t raise = 0; raise < 2; ++raise) {
    for (const auto& tr : triples) {
      // X from its residues, then its mixed-radix digits.
      const mpz_class r0(static_cast<unsigned long>(tr[0])), r1(static_cast<unsigned long>(tr[1])),
          r2(static_cast<unsigned long>(tr[2]));
      mpz_class v1 = (r1 - r0) * invert(p[0], p[1]) % p[1];
      if (v1 < 0) v1 += p[1];
      const mpz_class low = r0 + p[0] * v1;
      mpz_class t = (r2 - low) * invert(p[0] * p[1], p[2]) % p[2];
      if (t < 0) t += p[2];
      for (int k = 0; k < 3; ++k) res[k].push_back(tr[k] + (raise != 0 ? ntt::kPrimes[k] : 0));
      expected[0].push_back(r0);
      expected[1].push_back(v1);
      expected[2].push_back(t);
    }
  }
  for (auto& r : res) r.resize((len + 7) / 8 * 8, 0);
  auto check = [&](void (*garner)(uint64_t* const[3], size_t, const ntt::Crt&), const char* what) {
    std::vector<uint64_t> work[3] = {res[0], res[1], res[2]};
    uint64_t* const arrays[3] = {work[0].data(), work[1].data(), work[2].data()};
    garner(arrays, len, ntt::TheCrt());
    for (size_t i = 0; i < len; ++i)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(mpz_class(static_cast<unsigned long>(work[k][i])), expected[k][i])
            << what << " coefficient " << i << " digit " << k;
  };
  check(ntt::GarnerPortable, "portable");
#if VORLANE_X86_64  // the vector step exists only where its instructions do
  if (Kernels().fusedMultiplyAdd52) check(ntt::GarnerVector, "vector");
#endif
}

}  // namespace
}  // namespace vorlane::testing
