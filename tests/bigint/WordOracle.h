// Binary words (least significant first) to and from GMP, for the tests of
// the binary working form.
#pragma once

#include "binary/BinaryKernel.h"

#include <gmpxx.h>

namespace vorlane::testing {

inline mpz_class FromWords(const bigint_detail::TWords& w) {
  mpz_class v;
  if (!w.empty()) mpz_import(v.get_mpz_t(), w.size(), -1, sizeof(uint64_t), 0, 0, w.data());
  return v;
}

inline bigint_detail::TWords ToWords(const mpz_class& v) {
  bigint_detail::TWords w((mpz_sizeinbase(v.get_mpz_t(), 2) + 63) / 64, 0);
  size_t count = 0;
  mpz_export(w.data(), &count, -1, sizeof(uint64_t), 0, 0, v.get_mpz_t());
  w.resize(count);
  return w;
}

}  // namespace vorlane::testing
