// Keeps C++ exceptions out of the C interface (library-internal: every layer
// includes it, and it is not installed with the C headers). The library's C entry points
// run C++ code whose std:: containers may throw (std::bad_alloc when memory
// runs out, std::length_error for a length past a container's limit); a C
// caller cannot catch those, so an entry point that may meet one runs its body
// through px::guard and answers its documented failure value instead.
//
// Only standard exceptions are caught. Anything else passes through, so that
// a test's fatal-error trap (which throws a type of its own out of zor_Error)
// still reaches the test.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace px {

// Runs body and answers its result, or fail when it throws a standard
// exception.
template <class R, class F> R guard(R fail, F &&body) {
  try {
    return std::forward<F>(body)();
  } catch (const std::exception &) {
    return fail;
  }
}

// The same for a body without a result: a failure is dropped, which leaves
// the operation undone (callers keep the body's state consistent up to any
// allocation it makes).
template <class F> void guard_void(F &&body) {
  try {
    std::forward<F>(body)();
  } catch (const std::exception &) {
  }
}

} // namespace px
