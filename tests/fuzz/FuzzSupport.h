// Shared pieces of the fuzz targets: a reader that turns the fuzzer's bytes
// into choices, a check that stops the run with a message, and conversions
// between TInteger and GMP.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace vorlane::fuzz {

// Hands out the input's bytes as small decisions. Past the end every read
// gives zeros, so a short input still makes a complete (short) run.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : p_(data), n_(size) {}

  bool Empty() const { return n_ == 0; }
  size_t Left() const { return n_; }

  uint8_t U8() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
  }
  uint16_t U16() { return static_cast<uint16_t>(U8() | (U8() << 8)); }
  uint32_t U32() { return static_cast<uint32_t>(U16()) | (static_cast<uint32_t>(U16()) << 16); }
  uint64_t U64() { return static_cast<uint64_t>(U32()) | (static_cast<uint64_t>(U32()) << 32); }
  bool Bit() { return (U8() & 1) != 0; }

  // An int64_t biased to the places where carries and signs change: small
  // values, limb-base edges, 2^31 and 2^63 and their neighbours, or any
  // 64-bit pattern.
  int64_t Int64() {
    static constexpr int64_t kEdges[] = {0,
                                         1,
                                         -1,
                                         2,
                                         -2,
                                         9,
                                         10,
                                         99999,
                                         100000,
                                         100001,
                                         -99999,
                                         -100000,
                                         999999,
                                         1000000,
                                         2147483647,
                                         2147483648,
                                         -2147483648,
                                         -2147483649,
                                         4294967296,
                                         9999999999,
                                         10000000000,
                                         999999999999999999,
                                         1000000000000000000,
                                         INT64_MAX,
                                         INT64_MAX - 1,
                                         INT64_MIN,
                                         INT64_MIN + 1};
    const uint8_t how = U8();
    switch (how % 4) {
      case 0:
        return kEdges[U8() % (sizeof kEdges / sizeof kEdges[0])];
      case 1:
        return static_cast<int8_t>(U8());
      case 2:
        return static_cast<int32_t>(U32());
      default:
        return static_cast<int64_t>(U64());
    }
  }

  // Up to max bytes as text.
  std::string_view Text(size_t max) {
    const size_t len = std::min<size_t>(max, n_);
    std::string_view s(reinterpret_cast<const char*>(p_), len);
    p_ += len;
    n_ -= len;
    return s;
  }

 private:
  const uint8_t* p_;
  size_t n_;
};

[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "\nfuzz check failed: %s\n%s\n", what, detail.substr(0, 4000).c_str());
  std::fflush(stderr);
  std::abort();
}

inline std::string Cut(const std::string& s) {
  return s.size() > 200 ? s.substr(0, 100) + "...(" + std::to_string(s.size()) + " chars)..." +
                              s.substr(s.size() - 100)
                        : s;
}

}  // namespace vorlane::fuzz

// Stops the run with the condition's text and a detail string.
#define FUZZ_CHECK(cond, detail)                                  \
  do {                                                            \
    if (!(cond)) ::vorlane::fuzz::Fail(#cond, std::string(detail)); \
  } while (0)
