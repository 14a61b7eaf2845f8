// The fatal-error trap shared by the test programs: zor_Error raised while
// the trap is set becomes an exception carrying its class, number and extra,
// so that a test can check which error a call ends the program with.
#pragma once

#include "px_support.h"

namespace px::test {

// What zor_Error was called with. Deliberately not a std::exception: the
// library turns standard exceptions (memory running out in a std::
// container) into failure values at its C entry points and must let this one
// through to the test.
struct FatalError {
  int cls, number, extra;
};

inline void throwing_trap(int cls, int number, int extra) { throw FatalError{cls, number, extra}; }

// The error number a call ends the program with (its extra into *extra), 0
// when it returns.
template <class F> int error_of(F &&f, int *extra = nullptr) {
  try {
    f();
  } catch (const FatalError &e) {
    if (extra) *extra = e.extra;
    return e.number;
  }
  return 0;
}

// Sets the trap for its lifetime and puts back the one before.
class TrapScope {
public:
  TrapScope() : old_(zor_SetTrap(throwing_trap)) {}
  ~TrapScope() { zor_SetTrap(old_); }
  TrapScope(const TrapScope &) = delete;
  TrapScope &operator=(const TrapScope &) = delete;

private:
  zor_TrapFn old_;
};

} // namespace px::test
