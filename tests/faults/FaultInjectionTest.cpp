// The driver: every row of every unit's table, under each of the three
// faults, at every k until the call completes.
#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "FaultInjection.h"
#include "UBigIntsV4Internal.h"
#include "vorlane/Platform.h"

namespace vorlane::fault {
namespace {

enum class Fault { Allocation, PendingMessages, Notice };

unsigned BitOf(Fault f) {
  switch (f) {
    case Fault::Allocation:
      return kAllocations;
    case Fault::PendingMessages:
      return kPendingMessages;
    case Fault::Notice:
      return kNotices;
  }
  return 0;
}

// One fault, armed for the k-th event from now (k = 0 only counts the
// events); the hooks are put back when it goes.
class Injector {
 public:
  Injector(Fault fault, int64_t k) : fault_(fault), k_(k) {
    switch (fault) {
      case Fault::Allocation:
        FailAllocation(k);
        break;
      case Fault::PendingMessages:
        previousMessages_ = SetPendingMessagesHook([this] { Event(); });
        break;
      case Fault::Notice:
        previousNotice_ = SetNoticeHook([this](std::string_view) { Event(); });
        break;
    }
  }
  ~Injector() { Stop(); }
  Injector(const Injector&) = delete;
  Injector& operator=(const Injector&) = delete;

  void Stop() {
    if (stopped_) return;
    stopped_ = true;
    switch (fault_) {
      case Fault::Allocation:
        events_ = Allocations();
        fired_ = AllocationFailed();
        StopAllocationFaults();
        break;
      case Fault::PendingMessages:
        SetPendingMessagesHook(previousMessages_);
        break;
      case Fault::Notice:
        SetNoticeHook(previousNotice_);
        break;
    }
  }
  int64_t Events() const { return events_; }
  bool Fired() const { return fired_; }

 private:
  void Event() {
    if (++events_ == k_) {
      fired_ = true;
      throw HookFailure();
    }
  }
  Fault fault_;
  int64_t k_;
  int64_t events_ = 0;
  bool fired_ = false;
  bool stopped_ = false;
  PendingMessagesHook previousMessages_;
  NoticeHook previousNotice_;
};

// How a run under a fault ended.
struct Outcome {
  bool threwFault = false;     // the injected fault reached the caller
  std::string otherException;  // anything else that did
  int64_t events = 0;          // allocations or hook calls during the call
  bool fired = false;          // the armed one was reached
};

Outcome CallUnder(Subjects& s, Fault fault, int64_t k) {
  Outcome out;
  Injector injector(fault, k);
  try {
    s.Call();
  } catch (const std::bad_alloc& e) {
    if (fault == Fault::Allocation) {
      out.threwFault = true;
    } else {
      out.otherException = typeid(e).name();
    }
  } catch (const HookFailure&) {
    if (fault != Fault::Allocation) {
      out.threwFault = true;
    } else {
      out.otherException = "HookFailure";
    }
  } catch (const std::exception& e) {
    out.otherException = std::string(typeid(e).name()) + ": " + e.what();
  } catch (...) {
    out.otherException = "an exception of unknown type";
  }
  injector.Stop();
  out.events = injector.Events();
  out.fired = injector.Fired();
  return out;
}

// A long row is still far below this many faults; a row that never
// completes would otherwise loop for ever.
constexpr int64_t kMaxFaults = 200000;

void Exercise(const Operation& op, Fault fault) {
  const std::unique_ptr<Subjects> reference = op.make();
  const Outcome ref = CallUnder(*reference, fault, 0);
  ASSERT_EQ(ref.otherException, "") << "the reference run threw";
  const std::string refResult = reference->Result();
  const std::string refState = reference->State();
  if (op.answer) {
    EXPECT_EQ(refResult, op.answer()) << "the reference run's answer";
  }
  if (fault == Fault::Allocation && op.allocationsAsTheReference) {
    // Each k below fails one of the reference's allocations, if it has any.
  } else if ((op.reaches & BitOf(fault)) != 0) {
    EXPECT_GT(ref.events, 0) << "the row is meant to reach this fault";
  } else if (fault == Fault::Allocation) {
    EXPECT_EQ(ref.events, 0) << "the call allocates, which its unit says it does not";
  }

  for (int64_t k = 1; k <= kMaxFaults; ++k) {
    const std::unique_ptr<Subjects> s = op.make();
    const std::string before = s->State();
    const int32_t inUse = bigint_detail::ScratchInUse;
    const Outcome out = CallUnder(*s, fault, k);
    ASSERT_EQ(out.otherException, "") << "k = " << k;
    if (!out.fired) {
      // Past the last fault point: the call completes as the reference did.
      EXPECT_EQ(s->Result(), refResult) << "k = " << k;
      EXPECT_EQ(s->State(), refState) << "k = " << k;
      return;
    }
    EXPECT_EQ(bigint_detail::ScratchInUse, inUse) << "pool count after the fault at k = " << k;
    if (!out.threwFault) {
      // The unit absorbed the fault: its answer must still be right.
      EXPECT_EQ(s->Result(), refResult) << "absorbed fault at k = " << k;
      EXPECT_EQ(s->State(), refState) << "absorbed fault at k = " << k;
    } else {
      EXPECT_EQ(s->State(), op.guarantee == Guarantee::Unchanged ? before : refState)
          << "subjects after the fault at k = " << k;
      // The unit works on: the same call on the same subjects, without a
      // fault, gives the reference answer.
      s->Call();
      EXPECT_EQ(s->Result(), refResult) << "the call after the fault at k = " << k;
      EXPECT_EQ(s->State(), refState) << "the call after the fault at k = " << k;
      EXPECT_EQ(bigint_detail::ScratchInUse, inUse) << "pool count after the call again, k = " << k;
    }
    if (testing::Test::HasFailure()) return;  // one account of a broken row is enough
  }
  ADD_FAILURE() << "still failing after " << kMaxFaults << " faults";
}

class FaultInjection : public testing::TestWithParam<Operation> {
 protected:
  // Notices are counted by the injector or dropped, never printed.
  void SetUp() override {
    previous_ = SetNoticeHook([](std::string_view) {});
  }
  void TearDown() override { SetNoticeHook(previous_); }

 private:
  NoticeHook previous_;
};

TEST_P(FaultInjection, OutOfMemoryAtEveryAllocation) { Exercise(GetParam(), Fault::Allocation); }
TEST_P(FaultInjection, PendingMessagesHookThrowsAtEveryCall) { Exercise(GetParam(), Fault::PendingMessages); }
TEST_P(FaultInjection, NoticeHookThrowsAtEveryCall) { Exercise(GetParam(), Fault::Notice); }

}  // namespace

// Rows print as their names in the test output.
void PrintTo(const Operation& op, std::ostream* os) { *os << op.name; }

namespace {

std::string NameOf(const testing::TestParamInfo<Operation>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Primes, FaultInjection, testing::ValuesIn(PrimesOperations()), NameOf);
INSTANTIATE_TEST_SUITE_P(Combos, FaultInjection, testing::ValuesIn(ComboOperations()), NameOf);
INSTANTIATE_TEST_SUITE_P(Integers, FaultInjection, testing::ValuesIn(IntegerOperations()), NameOf);

}  // namespace
}  // namespace vorlane::fault
