// The terminal display's open when memory runs out: each allocation of the
// open may fail, and then the open fails with the terminal as it was found
// (cooked mode, echo on), never half in raw mode, and a later open works.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>

#include "pty_terminal_testutil.h"
#include "px_guard.hpp"
#include "px_support.h"
#include "terminal_display.h"

using px::term::testing::PtyTerminal;

TEST(TermMemory, AnOpenThatRunsOutOfMemoryLeavesTheTerminalAsItWas) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  PtyTerminal pty(80, 25);
  ASSERT_TRUE(pty.ok());
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  ASSERT_TRUE(before.c_lflag & ICANON);
  int failures = 0;
  bool opened = false;
  for (long n = 1; n <= 400 && !opened; ++n) {
    dig_struct d{};
    mem_FailNth(n);
    // As the mode functions call it: what it throws is a failed open.
    const int ok =
        px::guard(0, [&] { return px::term::open_on(&d, PX_MODE_CO80, pty.slave, pty.slave); });
    mem_FailOff();
    if (ok) {
      opened = true;
      d.close(&d);
    } else {
      ++failures;
    }
    termios now{};
    ASSERT_EQ(tcgetattr(pty.slave, &now), 0);
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG), before.c_lflag & (ICANON | ECHO | ISIG))
        << "attempt " << n;
  }
  EXPECT_TRUE(opened);
  EXPECT_GT(failures, 0) << "the open allocates nothing: the loop tests nothing";
  dig_struct d{};
  ASSERT_EQ(px::term::open_on(&d, PX_MODE_CO80, pty.slave, pty.slave), 1);
  d.close(&d);
}
