// One check of every division form against GMP, shared by the suites of
// the public division and of its engines.
#pragma once

#include "BigIntTestSupport.h"

#include <string>

namespace vorlane::testing {

// x / y by DivideRem, DivideRemFloor, DivideRemEuclidean, Divide and
// Modulo against GMP's truncating, floor and Euclidean forms; the pool
// count must come back after each call.
inline void ExpectEveryDivisionForm(const mpz_class& x, const mpz_class& y, const std::string& what) {
  const int32_t inUse = bigint_detail::ScratchInUse;
  mpz_class tq, tr, fq, fr, er;
  mpz_tdiv_qr(tq.get_mpz_t(), tr.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
  mpz_fdiv_qr(fq.get_mpz_t(), fr.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
  mpz_mod(er.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
  const TInteger a = FromMpz(x), b = FromMpz(y);
  TInteger q = a, r;
  q.DivideRem(b, r);
  EXPECT_BIG_EQ(q, tq) << what;
  EXPECT_BIG_EQ(r, tr) << what;
  EXPECT_EQ(bigint_detail::ScratchInUse, inUse) << what;
  TInteger f = a, frem;
  f.DivideRemFloor(b, frem);
  EXPECT_BIG_EQ(f, fq) << what;
  EXPECT_BIG_EQ(frem, fr) << what;
  TInteger e = a, erem;
  e.DivideRemEuclidean(b, erem);
  EXPECT_BIG_EQ(e, mpz_class((x - er) / y)) << what;
  EXPECT_BIG_EQ(erem, er) << what;
  TInteger d = a, m = a;
  d.Divide(b);
  m.Modulo(b);
  EXPECT_BIG_EQ(d, tq) << what;
  EXPECT_BIG_EQ(m, tr) << what;
  EXPECT_EQ(bigint_detail::ScratchInUse, inUse) << what;
}

}  // namespace vorlane::testing
