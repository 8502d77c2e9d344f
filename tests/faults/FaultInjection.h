// Faults injected into one call at a time: the k-th allocation of the call
// fails with std::bad_alloc (the test binary replaces the global operator
// new), or the k-th call of the pending-messages or notice hook throws.
//
// An operation is a row of a table: it makes its subjects afresh for every
// run, runs the call on them, and describes them as text. The driver runs
// each row once without a fault for the reference, then once for every k
// until the call completes with the fault never reached, and checks after
// each failure that the subjects are as the row's guarantee says, that the
// integer unit's pool count is back, and that the same call then gives the
// reference answer. A unit adds its operations as one more table.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::fault {

/// \name Allocation failures
/// Allocations are counted in every thread of the process.
/// @{

/// From now on, counts allocations and fails the \p k-th (k >= 1); k = 0
/// only counts.
void FailAllocation(int64_t k);
/// Stops counting and failing.
void StopAllocationFaults();
/// Allocations counted since FailAllocation.
int64_t Allocations();
/// Whether the armed allocation has been reached (and failed).
bool AllocationFailed();
/// @}

/// Thrown by a hook that was told to fail.
struct HookFailure : std::runtime_error {
  HookFailure() : std::runtime_error("injected hook failure") {}
};

/// What a row's call reaches, so that the driver can check that a row
/// exercises the faults it is meant to (and allocates nothing where its
/// unit says so).
enum Reaches : unsigned {
  kNothing = 0,
  kAllocations = 1,
  kPendingMessages = 2,
  kNotices = 4,
};

/// The state of the subjects after a call that threw.
enum class Guarantee {
  Unchanged,  ///< exactly as before the call
  AsAfter,    ///< as the reference call leaves them (the call's effect is
              ///< already complete when the fault can strike)
};

/// The subjects of one run: the objects a call is given and where its
/// results go. Only Call runs while a fault is armed; the texts are made
/// outside it, so that the test's own formatting never meets a fault.
class Subjects {
 public:
  virtual ~Subjects() = default;
  /// Makes the call once, keeping its results in the subjects.
  virtual void Call() = 0;
  /// The call's results, as text (compared with the row's answer).
  virtual std::string Result() const = 0;
  /// Every object the call was given, and its results, as text.
  virtual std::string State() const = 0;
};

struct Operation {
  std::string name;  ///< letters, digits and underscores (a test name)
  std::function<std::unique_ptr<Subjects>()> make;
  unsigned reaches = kAllocations;
  /// Whether the call allocates at all is left to the reference run (for
  /// rows over many shapes, where some allocate and some do not).
  bool allocationsAsTheReference = false;
  Guarantee guarantee = Guarantee::Unchanged;
  /// The right result, worked out independently of the unit; empty where
  /// the unit's own suites check it and the reference run stands for it.
  std::function<std::string()> answer;
};

/// A row on subjects of type S: \p make builds them, \p call makes the call,
/// \p result and \p state describe them.
template <class S>
Operation Row(std::string name, unsigned reaches, std::function<S()> make, std::function<void(S&)> call,
              std::function<std::string(const S&)> result, std::function<std::string(const S&)> state,
              std::function<std::string()> answer = {}, Guarantee guarantee = Guarantee::Unchanged) {
  struct Held : Subjects {
    S value;
    std::function<void(S&)> call;
    std::function<std::string(const S&)> result;
    std::function<std::string(const S&)> state;
    Held(S v, std::function<void(S&)> c, std::function<std::string(const S&)> r,
         std::function<std::string(const S&)> st)
        : value(std::move(v)), call(std::move(c)), result(std::move(r)), state(std::move(st)) {}
    void Call() override { call(value); }
    std::string Result() const override { return result(value); }
    std::string State() const override { return state(value); }
  };
  Operation op;
  op.name = std::move(name);
  op.reaches = reaches;
  op.guarantee = guarantee;
  op.answer = std::move(answer);
  op.make = [make = std::move(make), call = std::move(call), result = std::move(result),
             state = std::move(state)] {
    return std::unique_ptr<Subjects>(new Held(make(), call, result, state));
  };
  return op;
}

/// The tables, one per unit.
std::vector<Operation> PrimesOperations();
std::vector<Operation> ComboOperations();
std::vector<Operation> IntegerOperations();

}  // namespace vorlane::fault
