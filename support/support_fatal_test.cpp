// zor_Error: message lines, exit status, the shutdown hook and the test trap.
#include "px_support.h"
#include "testing/fatal_trap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Runs zor_Error with standard output sent to standard error, where a death
// test can read it.
[[noreturn]] void raise_to_stderr(int cls, int number, int extra) {
  // Flush first, because text still in the stdout buffer would otherwise go out through the
  // redirected descriptor and land ahead of the message, where the patterns anchored with ^ would
  // no longer match.
  std::fflush(stdout);
  // EXPECT_EXIT matches its pattern against standard error only, so descriptor 1 is made to point
  // there.
  dup2(2, 1);
  zor_Error(cls, number, extra);
}

// The extra number shows up only in some messages: class 1 with number 77 names a function and
// appends 3, while class 1 with 54 ends after the number. Class 9 stands for a class the library
// does not know.
TEST(ZorErrorDeathTest, WritesItsLineAndExitsWithStatus2) {
  struct Case {
    int cls, number, extra;
    const char *line;
  } cases[] = {
      {0, 1002, 0, "^Quillon windowing layer: Error Number 1002\\.\n$"},
      {1, 77, 3, "^Panelix: Error Number 77 in menu_Printf\\(\\) 3\\.\n$"},
      {1, 54, 0, "^Panelix: Error Number 54\\.\n$"},
      {2, 5, 0, "^Tabulon: Error Number 5\\.\n$"},
      {9, -4, 1, "^zor_Error: Unknown Error Number -4\\.\n$"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.number);
    // The call runs in a child process, so its exit ends only that child and the loop goes on to
    // the next case.
    EXPECT_EXIT(raise_to_stderr(c.cls, c.number, c.extra), ::testing::ExitedWithCode(PX_EXIT_FATAL),
                c.line);
  }
}

void closing_hook() { std::fputs("display closed\n", stderr); }

// The single pattern covers both outputs from ^ to $, so it fails if the hook runs after the
// message, runs twice or does not run.
TEST(ZorErrorDeathTest, ClosesTheDisplayBeforeItWrites) {
  EXPECT_EXIT(
      {
        zor_SetShutdown(closing_hook);
        raise_to_stderr(0, 1004, 0);
      },
      ::testing::ExitedWithCode(2),
      "^display closed\nQuillon windowing layer: Error Number 1004\\.\n$");
}

// The nested zor_Error ends the process from inside the hook, so the outer error, 124 in the test
// below, never gets to print its line.
void failing_hook() {
  std::fputs("closing\n", stderr);
  zor_Error(0, 1003, 0); // an error raised while closing
}

TEST(ZorErrorDeathTest, AnErrorWhileClosingDoesNotCloseAgain) {
  EXPECT_EXIT(
      {
        zor_SetShutdown(failing_hook);
        raise_to_stderr(1, 124, 0);
      },
      ::testing::ExitedWithCode(2), "^closing\nQuillon windowing layer: Error Number 1003\\.\n$");
}

// Returns normally, unlike throwing_trap, so zor_Error gets control back and has to finish the
// exit itself.
void returning_trap(int, int, int) {}

TEST(ZorErrorDeathTest, ATrapThatReturnsStillEndsTheProgram) {
  EXPECT_EXIT(
      {
        zor_SetTrap(returning_trap);
        raise_to_stderr(1, 23, 0);
      },
      ::testing::ExitedWithCode(2), "^Panelix: Error Number 23\\.\n$");
}

using px::test::throwing_trap;
using Raised = px::test::FatalError;
int hook_calls = 0;
void counting_hook() { ++hook_calls; }
// The count goes up before the raise, since the trap throws out of zor_Error and nothing after
// that call would run.
void raising_hook() {
  ++hook_calls;
  zor_Error(0, 1003, 0);
}

TEST(ZorError, TrapMakesTheErrorObservableInProcess) {
  // Trap and hook outlive a single test, so the old values are kept here and put back at the end.
  zor_TrapFn old_trap = zor_SetTrap(throwing_trap);
  zor_ShutdownFn old_hook = zor_SetShutdown(counting_hook);
  hook_calls = 0;
  try {
    zor_Error(1, 77, 3);
    FAIL() << "zor_Error returned";
  } catch (const Raised &r) {
    EXPECT_EQ(r.cls, 1);
    EXPECT_EQ(r.number, 77);
    EXPECT_EQ(r.extra, 3);
  }
  EXPECT_EQ(hook_calls, 1);

  // An error from inside the hook skips the hook and reaches the trap; the
  // next error closes the display again.
  zor_SetShutdown(raising_hook);
  hook_calls = 0;
  // Each round must add exactly one call. A hook re-entered by its own error would push the count
  // past 2, and a guard left set after the exception would skip the hook in round two and leave it
  // at 1.
  for (int round = 0; round < 2; ++round) {
    try {
      zor_Error(1, 40, 0);
    } catch (const Raised &r) {
      EXPECT_EQ(r.number, 1003);
    }
  }
  EXPECT_EQ(hook_calls, 2);

  EXPECT_EQ(zor_SetShutdown(old_hook), raising_hook);
  EXPECT_EQ(zor_SetTrap(old_trap), throwing_trap);
}

TEST(ZorError, FormatFitsTheLineInTheBuffer) {
  char buf[100];
  int n = zor_FormatError(buf, sizeof buf, 1, 77, 3);
  EXPECT_STREQ(buf, "Panelix: Error Number 77 in menu_Printf() 3.");
  EXPECT_EQ(n, int(std::string(buf).size()));
  char small[10];
  // Ten bytes leave room for nine characters and the terminator, so the line is cut to "Quillon
  // w".
  zor_FormatError(small, sizeof small, 0, 1001, 0);
  EXPECT_STREQ(small, "Quillon w");
  EXPECT_NE(PX_EXIT_STARTUP, PX_EXIT_FATAL);
}

} // namespace
