// The key reader, the mouse dispatch to window handlers and the mouse waits,
// on the memory display.
#include "kb_testutil.h"

using namespace px;
using namespace px::kbtest;

namespace {

class KbInput : public DisplayTest {};

// Feeds events given as {x, y, flags} for the mouse or {key}.
void feed(const std::vector<std::vector<int>> &events) {
  // The length alone tells the two apart: three numbers are a mouse event, anything else is read
  // as a key.
  for (const auto &e : events) {
    if (e.size() == 3)
      memdisp::feed_mouse(e[0], e[1], e[2]);
    else
      memdisp::feed_key(e[0]);
  }
}

// Keeps the order within one window but loses the order between windows; tests that need that
// index calls() directly.
std::vector<int> codes_of(win_type w) {
  std::vector<int> v;
  for (const Call &c : calls())
    if (c.win == w) v.push_back(c.code);
  return v;
}

TEST_F(KbInput, PendingWordsComeFirstInOrderThenDeviceKeys) {
  memdisp::feed_keys("d");
  // Set in reverse order to show that word 0 is read before word 1, whichever was stored first.
  // The device key was fed before both and still comes last.
  kb_SetPending(1, 0x4605);
  kb_SetPending(0, KEY_ENTER);
  EXPECT_EQ(kb_Read(), KEY_ENTER);
  EXPECT_EQ(kb_Read(), 0x4605);
  EXPECT_EQ(kb_Pending(0), KEY_IGNORE);
  EXPECT_EQ(kb_Pending(1), KEY_IGNORE);
  EXPECT_EQ(kb_Read(), 'd');
}

// A limit of 0 returns at once when nothing waits, while 50 must use up that much of the display's
// clock. A key that is found is parked in pending word 0, where the next kb_Read picks it up.
TEST_F(KbInput, ReadyKeepsTheKeyPendingAndTimesOutOnTheClock) {
  EXPECT_EQ(kb_Ready(0), 0);
  const long t0 = memdisp::now();
  EXPECT_EQ(kb_Ready(50), 0);
  EXPECT_GE(memdisp::now() - t0, 50);
  memdisp::feed_key(KEY_FN1);
  EXPECT_EQ(kb_Ready(0), 1);
  EXPECT_EQ(kb_Pending(0), KEY_FN1);
  EXPECT_EQ(kb_Read(), KEY_FN1);
}

// Type-ahead sits in the device and the two words in the reader's state, so both places have to be
// checked.
TEST_F(KbInput, FlushEmptiesPendingWordsAndTypeAhead) {
  memdisp::feed_keys("abc");
  kb_SetPending(0, 'x');
  kb_SetPending(1, 'y');
  kb_Flush();
  EXPECT_EQ(kb_Pending(0), KEY_IGNORE);
  EXPECT_EQ(kb_Pending(1), KEY_IGNORE);
  EXPECT_EQ(kb_Ready(0), 0);
}

TEST_F(KbInput, DispatchTellsWindowsTheMouseCameMovedAndLeft) {
  win_type a = open_window(10, 5, 10, 5);
  win_type b = open_window(30, 5, 10, 5);
  a->mouse = log_handler;
  b->mouse = log_handler;
  // Done before the mouse runs, so that codes 8 and 9 for the change of current window stay out of
  // the log.
  wmgr_SetCurrent(a, nullptr);
  ASSERT_EQ(hard_InitMouse(), 1);
  memdisp::feed_mouse(12, 6, MOU_MOVED); // into the current window a
  memdisp::feed_mouse(13, 6, MOU_MOVED); // further in a
  memdisp::feed_mouse(32, 7, MOU_MOVED); // leaves a, comes into b
  // kb_Read keeps looping while mouse events yield no key, so this key is what ends the read after
  // all three moves.
  memdisp::feed_keys("q");
  EXPECT_EQ(kb_Read(), 'q');
  // b did not use the event, so the current window was offered it (code 4).
  ASSERT_EQ(calls().size(), 5u);
  // The current window logs 5 on arrival, 6 on a move inside and 7 on leaving; a window that is
  // not current logs 1 on arrival.
  EXPECT_EQ(codes_of(a), (std::vector<int>{5, 6, 7, 4}));
  EXPECT_EQ(codes_of(b), (std::vector<int>{1}));
  // Handlers get positions relative to their window: 12 - 10 = 2 and 6 - 5 = 1.
  EXPECT_EQ(calls()[0].x, 2);
  EXPECT_EQ(calls()[0].y, 1);
  EXPECT_EQ(calls()[0].state, MOU_CURRENT);
  EXPECT_EQ(calls()[2].x, 22); // the leaving window sees the point in its own terms
  EXPECT_EQ(calls()[4].rec_win, b);
  EXPECT_EQ(b->fieldreq, -1);
  // The flag speaks of the last input only; reading the plain key q cleared it.
  EXPECT_FALSE(kb_InputFlags() & KBF_MOUSEIN);
}

TEST_F(KbInput, HandlerKeyIsReturnedAndUsedEventStopsCodeFour) {
  win_type a = open_window(10, 5, 10, 5);
  win_type b = open_window(30, 5, 10, 5);
  a->mouse = log_handler;
  b->mouse = log_handler;
  wmgr_SetCurrent(a, nullptr);
  hard_InitMouse();
  // The handler now marks the event as used and returns a key. That key ends the read, so no
  // closing key is fed, and the current window a is not offered the event.
  use_event() = true;
  answer() = 0x4609;
  memdisp::feed_mouse(31, 6, MOU_LHOLD);
  EXPECT_EQ(kb_Read(), 0x4609);
  EXPECT_TRUE(kb_InputFlags() & KBF_MOUSEIN);
  EXPECT_EQ(codes_of(b), (std::vector<int>{1}));
  EXPECT_TRUE(codes_of(a).empty());
}

TEST_F(KbInput, CaptureWindowGetsEventsOutsideItWithStateBitTwo) {
  win_type a = open_window(10, 5, 10, 5);
  win_type b = open_window(30, 5, 10, 5);
  a->mouse = log_handler;
  b->mouse = log_handler;
  wmgr_SetCurrent(a, nullptr);
  hard_InitMouse();
  mouse_SetCapture(a);
  memdisp::feed_mouse(35, 6, MOU_MOVED);
  memdisp::feed_keys("q");
  kb_Read();
  ASSERT_EQ(codes_of(a), (std::vector<int>{5}));
  EXPECT_TRUE(codes_of(b).empty());
  // The point is outside a but still given in its terms: 35 - 10 = 25.
  EXPECT_EQ(calls()[0].x, 25);
  EXPECT_EQ(calls()[0].state, MOU_OUTSIDE | MOU_CURRENT | MOU_OUTSIDEBOX);
  wobj_Close(a); // closing forgets the capture window
  EXPECT_EQ(mouse_Capture(), nullptr);
}

TEST_F(KbInput, ACaptureWindowGetsEventsOverAChildWhoseParentIsClosed) {
  win_type a = open_window(10, 5, 10, 5);
  win_type parent = open_window(30, 5, 10, 5);
  win_type kid = open_window(31, 6, 4, 2);
  a->mouse = log_handler;
  kid->mouse = log_handler;
  // Linked by hand, so that closing the parent later leaves the child open with a stale link.
  kid->parent = parent;
  wmgr_SetCurrent(a, nullptr);
  hard_InitMouse();
  mouse_SetCapture(parent);
  memdisp::feed_mouse(32, 6, MOU_MOVED); // inside the capture window's child
  memdisp::feed_keys("q");
  kb_Read();
  // While the parent holds the capture, an event over its child still goes to the child.
  EXPECT_EQ(codes_of(kid), (std::vector<int>{1}));
  wobj_Close(parent); // the child stays, its parent link now stale
  mouse_SetCapture(a);
  // Drops the calls of the first half, so the checks below see only the second event.
  calls().clear();
  memdisp::feed_mouse(33, 6, MOU_MOVED);
  memdisp::feed_keys("q");
  kb_Read();
  // The child does not lie inside the capture window: the capture window gets
  // the event, and the freed parent is never read on the way.
  ASSERT_FALSE(calls().empty());
  EXPECT_EQ(calls().back().win, a);
  EXPECT_EQ(calls().back().x, 23);
  EXPECT_EQ(calls().back().state & MOU_OUTSIDEBOX, MOU_OUTSIDEBOX);
  // Closing a child with a stale parent link raises error 1019. The lambda returns 0 when nothing
  // is thrown, so a missing error fails the check as well.
  EXPECT_EQ(1019, [&] {
    try {
      wobj_Close(kid);
    } catch (const Fatal &f) {
      return f.number;
    }
    return 0;
  }());
  // The close ended in an error, so the test releases the child's memory itself.
  mem_Free(WID_BASE, kid);
}

TEST_F(KbInput, BorderUsesEventsOverTheMarginsUnlessPassThrough) {
  win_type a = open_window(10, 5, 10, 5);
  a->mouse = log_handler;
  ASSERT_TRUE(win_SetBorder(a, bd_1));
  wmgr_SetCurrent(a, nullptr);
  hard_InitMouse();
  memdisp::feed_mouse(9, 7, MOU_MOVED); // the left side of the frame
  memdisp::feed_keys("q");
  kb_Read();
  EXPECT_TRUE(calls().empty()); // the border used the arrival
  // With this feature set the handler hears of the frame too. The mouse was already over the
  // frame, so the next event is a move (6); crossing into the content then counts as leaving (7)
  // and arriving (5).
  bd_SetFeatures(a, BD_PASSMOUSE);
  memdisp::feed_mouse(12, 4, MOU_MOVED); // the top of the frame: border to border
  memdisp::feed_mouse(12, 6, MOU_MOVED); // into the content
  memdisp::feed_keys("q");
  kb_Read();
  EXPECT_EQ(codes_of(a), (std::vector<int>{6, 7, 5}));
}

TEST_F(KbInput, StoredEventTellsWindowsWhatLiesUnderTheMouseAfterAChange) {
  win_type a = open_window(10, 5, 10, 5);
  a->mouse = log_handler;
  hard_InitMouse();
  memdisp::feed_mouse(12, 6, MOU_MOVED);
  memdisp::feed_keys("q");
  kb_Read();
  ASSERT_EQ(codes_of(a), (std::vector<int>{1}));
  // No mouse event follows. kb_Read replays the stored one before it reads the device, so a learns
  // that the mouse left (3) and b that it came (1), though the mouse stayed at 12, 6.
  win_type b = open_window(10, 5, 10, 5); // covers a: the mouse state needs a refresh
  b->mouse = log_handler;
  calls().clear();
  memdisp::feed_keys("r");
  EXPECT_EQ(kb_Read(), 'r');
  EXPECT_EQ(codes_of(a), (std::vector<int>{3}));
  EXPECT_EQ(codes_of(b), (std::vector<int>{1}));
}

TEST_F(KbInput, LeavingTheCurrentWindowCanAnswerWhenTheNewOneUsesTheEvent) {
  win_type a = open_window(10, 5, 10, 5);
  win_type b = open_window(30, 5, 10, 5);
  // Only leaving yields a key here. The new window uses the event without answering, so the key
  // from the window left behind must survive as the result of the read.
  a->mouse = [](win_type, int code, mouse_struct *) { return code == 7 ? 0x460B : KEY_IGNORE; };
  b->mouse = [](win_type, int, mouse_struct *rec) {
    rec->event = MOU_NOEVENT;
    return KEY_IGNORE;
  };
  wmgr_SetCurrent(a, nullptr);
  hard_InitMouse();
  memdisp::feed_mouse(12, 6, MOU_MOVED);
  memdisp::feed_mouse(32, 6, MOU_MOVED);
  EXPECT_EQ(kb_Read(), 0x460B);
}

TEST_F(KbInput, ChangingTheCurrentWindowTellsHandlersAndIsRefusedInsideThem) {
  win_type a = open_window(10, 5, 10, 5);
  win_type b = open_window(30, 5, 10, 5);
  a->mouse = log_handler;
  b->mouse = log_handler;
  wmgr_SetCurrent(a, nullptr);
  EXPECT_TRUE(calls().empty()) << "no mouse, no codes 8 and 9";
  // From here on a change of current window is announced: 9 to the old one, 8 to the new one.
  hard_InitMouse();
  wmgr_SetCurrent(b, nullptr);
  EXPECT_EQ(codes_of(a), (std::vector<int>{9}));
  EXPECT_EQ(codes_of(b), (std::vector<int>{8}));
  // Changing the current window from inside a handler must end in error 1017, even when the window
  // asked for is already current.
  b->mouse = [](win_type w, int, mouse_struct *) {
    wmgr_SetCurrent(w, nullptr);
    return KEY_IGNORE;
  };
  memdisp::feed_mouse(32, 6, MOU_MOVED);
  try {
    kb_Read();
    FAIL() << "no error";
  } catch (const Fatal &f) {
    EXPECT_EQ(f.number, 1017);
  }
}

TEST_F(KbInput, ReenteringTheKeyReaderFromAHandlerIsFatal) {
  win_type a = open_window(10, 5, 10, 5);
  // The outer kb_Read still holds its entry guard while the handler runs, so the inner call finds
  // the counter set and raises the error before it reads anything.
  a->mouse = [](win_type, int, mouse_struct *) { return kb_Read(); };
  hard_InitMouse();
  memdisp::feed_mouse(12, 6, MOU_MOVED);
  try {
    kb_Read();
    FAIL() << "no error";
  } catch (const Fatal &f) {
    EXPECT_EQ(f.number, 1023);
  }
  EXPECT_FALSE(disp_IsOpen()); // the error closed the display
}

TEST_F(KbInput, ReenteringAMouseWaitIsFatal) {
  // A read slot that waits again stands for a handler run from inside a wait.
  static win_type win = nullptr;
  // Static, because the read slot is a plain function pointer and the lambda put there cannot
  // capture locals.
  static int (*real)(dig_struct *, moupos_struct *) = nullptr;
  win = open_window(10, 5, 10, 5);
  hard_InitMouse();
  real = disp_Device()->read_input;
  disp_Device()->read_input = [](dig_struct *d, moupos_struct *e) {
    mouse_struct m{};
    mouse_WaitHeld(win, &m, 10);
    return real(d, e);
  };
  memdisp::feed_mouse(12, 6, MOU_LHOLD);
  mouse_struct m{};
  try {
    mouse_WaitHeld(win, &m, 10);
    FAIL() << "no error";
  } catch (const Fatal &f) {
    EXPECT_EQ(f.number, 1024);
  }
}

// mouse_WaitHeld: what ends the wait.
TEST_F(KbInput, WaitHeldEndsOnReleaseMoveKeyOrTime) {
  win_type a = open_window(10, 5, 10, 5);
  hard_InitMouse();
  struct Case {
    const char *what;
    std::vector<std::vector<int>> events; // {x, y, flags} or {key}
    // A time of -1 sets no limit; such a wait still ends when the input runs out.
    int time;
    int want;
  } cases[] = {
      {"held until the time runs out", {{12, 6, MOU_LHOLD}}, 30, MOU_TIMEOUT},
      {"released", {{12, 6, MOU_LHOLD}, {12, 6, 0}}, 30, MOU_HERE},
      {"moved beyond the threshold", {{12, 6, MOU_LHOLD}, {15, 6, MOU_LDRAG}}, 30, MOU_HERE},
      {"small move stays", {{12, 6, MOU_LHOLD}, {13, 6, MOU_LDRAG}}, 30, MOU_TIMEOUT},
      {"a key", {{12, 6, MOU_LHOLD}, {'k'}}, -1, 'k'},
      {"input ends while held, no limit", {{12, 6, MOU_LHOLD}}, -1, MOU_TIMEOUT},
  };
  for (const Case &c : cases) {
    // A wait may end before it has read all its events; leftovers would spill into the next case.
    memdisp::clear_input();
    feed(c.events);
    mouse_struct m{};
    const long t0 = memdisp::now();
    EXPECT_EQ(mouse_WaitHeld(a, &m, c.time), c.want) << c.what;
    // Only a case with a real limit can be checked against the clock.
    if (c.want == MOU_TIMEOUT && c.time > 0) {
      EXPECT_GE(memdisp::now() - t0, c.time) << c.what;
    }
  }
}

TEST_F(KbInput, WaitDoubleTellsSecondPressFromMoveAndTimeout) {
  win_type a = open_window(10, 5, 10, 5);
  hard_InitMouse();
  struct Case {
    const char *what;
    std::vector<std::vector<int>> events;
    int want;
  } cases[] = {
      {"release and second press", {{12, 6, 0}, {12, 6, MOU_LHOLD}}, MOU_DOUBLE},
      {"released, then nothing", {{12, 6, 0}}, MOU_HERE},
      {"still held, nothing more", {}, MOU_TIMEOUT},
      {"moved away", {{12, 6, 0}, {18, 6, MOU_MOVED}}, MOU_HERE},
      {"a key", {{KEY_ESC}}, KEY_ESC},
  };
  for (const Case &c : cases) {
    memdisp::clear_input();
    feed(c.events);
    // The press is given in window terms: 2, 1 in a window at 10, 5 is 12, 6 on the screen, where
    // the events are fed.
    mouse_struct m{2, 1, MOU_LHOLD, a, 0}; // the first press, at 12, 6
    const long t0 = memdisp::now();
    EXPECT_EQ(mouse_WaitDouble(a, &m), c.want) << c.what;
    // Whatever ends the wait, it may not outlast the double-click time.
    EXPECT_LE(memdisp::now() - t0, mouse_DoubleTime()) << c.what;
  }
}

TEST_F(KbInput, MouseStartStopPairsTheCursorCodes) {
  // Clears earlier counts, so the totals below come from this test alone.
  memdisp::reset_counters();
  ASSERT_EQ(hard_InitMouse(), 1);
  EXPECT_TRUE(kb_MouseRunning());
  EXPECT_EQ(hard_InitMouse(), 1); // already running: no second show
  mouse_Stop();
  mouse_Stop();
  EXPECT_FALSE(kb_MouseRunning());
  // Two starts and two stops must leave one show and one hide, or the cursor codes would no longer
  // pair up.
  const auto n = memdisp::mouse_cursor_counts();
  EXPECT_EQ(n.show18, 1);
  EXPECT_EQ(n.hide17, 1);
}

TEST_F(KbInput, NoMouseMeansNoDispatch) {
  memdisp::set_mouse_attached(false);
  EXPECT_EQ(hard_InitMouse(), 0);
  // The reader dispatches mouse events only while the mouse runs, so this check stands for no
  // dispatch.
  EXPECT_FALSE(kb_MouseRunning());
  memdisp::set_mouse_attached(true);
}

} // namespace
