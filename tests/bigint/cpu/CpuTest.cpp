// The one place that asks the processor: profiles from features, the caps
// of VORLANE_CPU, the kernels each profile chooses, and the whole run under
// a value the unit does not know.
#include "BigIntTestSupport.h"
#include "binary/WordRows.h"
#include "cpu/Cpu.h"
#include "cpu/Kernels.h"
#include "div/Rows.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace vorlane::testing {
namespace {

using namespace bigint_detail;

constexpr TCpuProfile kProfiles[] = {TCpuProfile::kPortable, TCpuProfile::kAvx2, TCpuProfile::kAvx512,
                                     TCpuProfile::kAvx512Ifma};

TCpuFeatures AllFeatures() {
  TCpuFeatures f;
  f.avx2 = f.fma = f.avx512f = f.avx512dq = f.avx512ifma = f.bmi2 = f.adx = true;
  return f;
}

TEST(CpuProfile, ProfilesFromFeatures) {
  TCpuFeatures f;
  EXPECT_EQ(ProfileOf(f), TCpuProfile::kPortable);
  f.bmi2 = f.adx = true;
  EXPECT_EQ(ProfileOf(f), TCpuProfile::kPortable) << "mulx and adx alone are no vector profile";
  f.avx2 = true;
  EXPECT_EQ(ProfileOf(f), TCpuProfile::kAvx2);
  f.avx512f = f.avx512dq = true;
  EXPECT_EQ(ProfileOf(f), TCpuProfile::kAvx2) << "the AVX-512 rows also need FMA";
  f.fma = true;
  EXPECT_EQ(ProfileOf(f), TCpuProfile::kAvx512);
  f.avx512ifma = true;
  EXPECT_EQ(ProfileOf(f), TCpuProfile::kAvx512Ifma);
  f.avx512dq = false;
  EXPECT_EQ(ProfileOf(f), TCpuProfile::kAvx2) << "IFMA without DQ is not used";
}

// A cap takes features away and never adds any: capped to each profile, a
// processor with everything has exactly that profile, and one with less
// keeps its own.
TEST(CpuProfile, CapsOnlyTakeFeaturesAway) {
  for (TCpuProfile cap : kProfiles) {
    EXPECT_EQ(ProfileOf(CapFeatures(AllFeatures(), cap)), cap) << ProfileName(cap);
    TCpuFeatures avx2Only;
    avx2Only.avx2 = avx2Only.fma = avx2Only.bmi2 = avx2Only.adx = true;
    EXPECT_EQ(ProfileOf(CapFeatures(avx2Only, cap)), std::min(cap, TCpuProfile::kAvx2)) << ProfileName(cap);
    EXPECT_EQ(ProfileOf(CapFeatures(TCpuFeatures{}, cap)), TCpuProfile::kPortable);
  }
  const TCpuFeatures portable = CapFeatures(AllFeatures(), TCpuProfile::kPortable);
  EXPECT_FALSE(portable.bmi2 || portable.adx) << "the portable profile runs no mulx rows";
  EXPECT_TRUE(CapFeatures(AllFeatures(), TCpuProfile::kAvx2).adx);
}

TEST(CpuProfile, RequestedProfiles) {
  struct Row {
    const char* text;
    TCpuProfile native;
    bool valid;
    TCpuProfile result;
  };
  using P = TCpuProfile;
  const Row rows[] = {
      {"", P::kAvx512Ifma, true, P::kAvx512Ifma},         {"native", P::kAvx2, true, P::kAvx2},
      {"portable", P::kAvx512Ifma, true, P::kPortable},   {"avx2", P::kAvx512Ifma, true, P::kAvx2},
      {"avx512", P::kAvx512Ifma, true, P::kAvx512},        {"avx512", P::kAvx2, true, P::kAvx2},
      {"avx2", P::kPortable, true, P::kPortable},         {"AVX2", P::kAvx512, false, P::kAvx512},
      {"avx512ifma", P::kAvx512Ifma, false, P::kAvx512Ifma}, {"sse", P::kAvx2, false, P::kAvx2},
  };
  for (const Row& r : rows) {
    TCpuProfile got = P::kPortable;
    EXPECT_EQ(RequestedProfile(r.text, r.native, got), r.valid) << '"' << r.text << '"';
    EXPECT_EQ(got, r.result) << '"' << r.text << "\" on " << ProfileName(r.native);
  }
}

// The profile this process runs is the native one capped by the variable,
// and the kernel table follows it.
TEST(CpuProfile, ThisProcessFollowsTheVariable) {
  const char* env = std::getenv("VORLANE_CPU");
  const TCpuProfile native = ProfileOf(NativeFeatures());
  TCpuProfile expected = native;
  RequestedProfile(env != nullptr ? env : "", native, expected);
  EXPECT_EQ(Cpu().profile, expected);
  EXPECT_EQ(ProfileOf(Cpu().features), expected);
  EXPECT_EQ(Kernels().profile, expected);
  EXPECT_EQ(Kernels().fusedMultiplyAdd52, expected == TCpuProfile::kAvx512Ifma);
  // The transform's kernel: the widest the profile has (AVX2's needs FMA).
  TTransformKernel transform = TTransformKernel::kPortable;
  if (expected >= TCpuProfile::kAvx2 && Cpu().features.fma) transform = TTransformKernel::kAvx2;
  if (expected == TCpuProfile::kAvx512Ifma) transform = TTransformKernel::kAvx512Ifma;
  EXPECT_EQ(Kernels().transform, transform);
  TDivideRows rows = TDivideRows::kScalar;
  if (transform == TTransformKernel::kAvx2) rows = TDivideRows::kAvx2;
  if (expected >= TCpuProfile::kAvx512) rows = TDivideRows::kAvx512;
  EXPECT_EQ(Kernels().divideRows, rows);
  EXPECT_EQ(Tuning().recursiveDivideFromLimbs, ThresholdsFor(expected).recursiveDivideFromLimbs);
}

// Every profile this processor can run chooses kernels that agree with the
// portable ones, called directly (rows of the limb products and divisions,
// word rows), on random operands and on the largest limbs.
TEST(CpuProfile, EveryProfilesKernelsAgreeWithThePortableOnes) {
  std::mt19937_64 rng(5150);
  const TCpuProfile native = ProfileOf(NativeFeatures());
  for (TCpuProfile p : kProfiles) {
    if (p > native) continue;
    const TKernels k = KernelsFor(p);
    EXPECT_EQ(k.profile, p);
    for (size_t na : {size_t{1}, size_t{3}, size_t{4}, size_t{9}, size_t{64}}) {
      for (size_t nb : {size_t{1}, size_t{5}, size_t{8}, size_t{255}, size_t{300}}) {
        for (int shape = 0; shape < 2; ++shape) {
          std::vector<int64_t> a(na), b(nb);
          for (auto& x : a) x = shape == 0 ? static_cast<int64_t>(rng() % 1000000) : 999999;
          for (auto& x : b) x = shape == 0 ? static_cast<int64_t>(rng() % 2000001) - 1000000 : -999999;
          std::vector<int64_t> want(na + nb + 3, 7), got = want;
          AccumulateSignedDefault(want.data(), a.data(), na, b.data(), nb);
          k.accumulateSigned(got.data(), a.data(), na, b.data(), nb);
          ASSERT_EQ(got, want) << ProfileName(p) << " accumulate " << na << "x" << nb;
          // The division rows: q times the divisor off a window, one digit
          // and two digits at a time.
          const size_t n = nb;
          std::vector<int64_t> r(n + 1), w(b);
          for (auto& x : r) x = static_cast<int64_t>(rng() % 10000000000);
          for (auto& x : w) x = x < 0 ? -x : x;
          const int64_t q = shape == 0 ? static_cast<int64_t>(rng() % 200000) - 100000 : 100001;
          std::vector<int64_t> r1 = r, r2 = r;
          SubMulRowDefault(r1.data(), w.data(), n, q);
          k.subMulRow(r2.data(), w.data(), n, q);
          ASSERT_EQ(r2, r1) << ProfileName(p) << " row " << n;
          r1 = r2 = r;
          SubMulRow2Default(r1.data(), w.data(), n, q, -q / 3);
          k.subMulRow2(r2.data(), w.data(), n, q, -q / 3);
          ASSERT_EQ(r2, r1) << ProfileName(p) << " double row " << n;
        }
      }
    }
    for (size_t n : {size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{5}, size_t{17}, size_t{64}}) {
      std::vector<uint64_t> a(n), r(n);
      for (auto& x : a) x = rng();
      for (auto& x : r) x = rng();
      const uint64_t m = rng() | (uint64_t{1} << 63);
      std::vector<uint64_t> r1 = r, r2 = r;
      ASSERT_EQ(k.addMul1(r2.data(), a.data(), n, m), AddMul1Plain(r1.data(), a.data(), n, m));
      ASSERT_EQ(r2, r1) << ProfileName(p) << " word row " << n;
      r1 = r2 = a;
      ASSERT_EQ(k.mulAdd1(r2.data(), r2.data(), n, m, ~uint64_t{0}),
                MulAdd1Plain(r1.data(), r1.data(), n, m, ~uint64_t{0}));
      ASSERT_EQ(r2, r1) << ProfileName(p) << " word multiply-add " << n;
    }
  }
}

// The word row with mulx but without adx, which no profile of a processor
// that has both runs: against the portable row on both sides of its turns of
// four words, on random words and on all ones (the largest carries).
TEST(CpuProfile, WordRowWithoutAdxAgreesWithThePortableOne) {
  if (!NativeFeatures().bmi2) GTEST_SKIP() << "no mulx here";
#if VORLANE_X86_64
  std::mt19937_64 rng(64);
  for (size_t n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 63, 64}) {
    for (int shape = 0; shape < 4; ++shape) {
      std::vector<uint64_t> a(n), r(n);
      for (auto& x : a) x = (shape & 1) != 0 ? ~uint64_t{0} : rng();
      for (auto& x : r) x = (shape & 2) != 0 ? ~uint64_t{0} : rng();
      const uint64_t m = shape == 3 ? ~uint64_t{0} : rng();
      std::vector<uint64_t> r1 = r, r2 = r;
      ASSERT_EQ(AddMul1Mulx(r2.data(), a.data(), n, m), AddMul1Plain(r1.data(), a.data(), n, m)) << n;
      ASSERT_EQ(r2, r1) << "word row without adx, " << n << " words, shape " << shape;
    }
  }
#endif
}

// The whole program under an unknown VORLANE_CPU: this binary again, told
// to make a few products and print its profile. It runs the native
// profile and says so on standard error exactly once.
TEST(CpuProfile, AnUnknownValueKeepsTheNativeProfileAndSaysSoOnce) {
  if (std::getenv("VORLANE_CPU_TEST_CHILD") != nullptr) {
    for (int i = 0; i < 3; ++i) {
      TInteger x = FromMpz(mpz_class(std::string(3000, '7')));
      x.Mult(x);
      x.Divide(TInteger(12345678901234567));
    }
    std::printf("profile=%s\n", ProfileName(Cpu().profile));
    return;
  }
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
#ifdef VORLANE_TEST_EMULATOR
  const std::string runner = VORLANE_TEST_EMULATOR " ";
#else
  const std::string runner;
#endif
  const std::string command = "VORLANE_CPU=turbo VORLANE_CPU_TEST_CHILD=1 " + runner + "'" + self +
                              "' --gtest_filter=CpuProfile.AnUnknownValueKeepsTheNativeProfileAndSaysSoOnce 2>&1";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string out;
  std::array<char, 256> chunk{};
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), child) != nullptr) out += chunk.data();
  ASSERT_EQ(pclose(child), 0) << out;
  const std::string notice = "VORLANE_CPU=turbo is not one of portable, avx2, avx512, native";
  const size_t first = out.find(notice);
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find(notice, first + 1), std::string::npos) << "said more than once:\n" << out;
  EXPECT_NE(out.find(std::string("profile=") + ProfileName(ProfileOf(NativeFeatures()))), std::string::npos)
      << out;
}

}  // namespace
}  // namespace vorlane::testing
