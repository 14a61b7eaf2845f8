// Window objects and the window manager's bookkeeping: creation errors,
// closing (also of stale windows), the current window and running, names,
// finding windows, the display calls and their errors, and the attribute map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "px_kb.h"
#include "px_term.h"
#include "testing/window_fixture.h"

using namespace wt;
namespace md = px::memdisp;

namespace {

// A class whose sizes answer leaves one figure unset.
template <int Obj, int Cd, int Id> int broken_Class(void *cd, int msg, void *in, void *out) {
  // The template arguments choose which figures are filled in; the rest stay as the caller left
  // them. Other messages go on to win_Class, so broken_Class<1, 1, 1> works as a full class.
  if (msg == WMSG_SIZES) {
    auto *s = static_cast<wsizes_struct *>(out);
    if (Obj) s->objsize = sizeof(win_struct);
    if (Cd) s->cdsize = sizeof(wincd_struct);
    if (Id) s->id = 699;
    return 1;
  }
  return win_Class(cd, msg, in, out);
}

TEST_F(WindowTest, ClassesThatDoNotAnswerSizesEndTheProgram) {
  struct Case {
    class_fptr cls;
    int error;
  } cases[] = {
      {broken_Class<1, 0, 1>, 1020},
      {broken_Class<0, 1, 1>, 1021},
      {broken_Class<1, 1, 0>, 1022},
      {broken_Class<1, 1, 1>, 0},
  };
  for (const Case &c : cases) {
    // The error of the case before closed the display, so it is opened again when needed.
    if (!disp_IsOpen()) {
      ASSERT_EQ(1, disp_Init(mem_mode, nullptr));
    }
    opbox b{0, 4, 0, 2};
    // error_of gives 0 when no error is raised, which is what the last case, with all three
    // figures set, expects.
    int err = error_of([&] { win_Open(c.cls, &b, nullptr, wmgr_Unemployed()); });
    EXPECT_EQ(c.error, err);
    // A fatal error closes the display on its way out.
    EXPECT_EQ(c.error == 0, disp_IsOpen() != 0);
  }
}

TEST_F(WindowTest, OutOfMemoryMakesOpenFailCleanly) {
  // Each allocation of an open fails in turn (the object block, the live
  // registry's entry, the cursor image): null, and nothing left in the list.
  opbox b{0, 4, 0, 2};
  int failures = 0;
  // Runs until an open needs fewer than n allocations, so that the planned failure never strikes.
  // With three allocations, n = 1 to 3 fail and n = 4 succeeds; the bound of 50 stops an open that
  // never does.
  for (long n = 1;; ++n) {
    ASSERT_LT(n, 50);
    mem_FailNth(n);
    win_type w = win_Open(win_Class, &b, nullptr, wmgr_Unemployed());
    // Read before mem_FailOff, while the count still belongs to this open.
    const bool failed = mem_Attempts() >= n;
    mem_FailOff();
    if (!failed) {
      ASSERT_NE(nullptr, w);
      EXPECT_TRUE(win_IsValid(w));
      break;
    }
    EXPECT_EQ(nullptr, w) << "allocation " << n;
    // No other window was opened in this test, so an empty list shows that the failed one was not
    // left linked in.
    EXPECT_EQ(nullptr, wmgr_Unemployed()->next) << "allocation " << n;
    ++failures;
  }
  EXPECT_GE(failures, 2) << "the object block and its registry entry";
}

TEST(WindowStart, AStartThatRunsOutOfMemoryFailsWithTheMouseCursorBracketsPaired) {
  // Every allocation of the manager's start fails in turn: disp_Init fails,
  // the display is closed again, and the memory display finds every hide of
  // the mouse cursor matched by a show when it closes.
  int failures = 0;
  for (long n = 1; n < 20; ++n) {
    ::testing::internal::CaptureStderr();
    // Only the start runs with failing memory; the close below must have its allocations back.
    mem_FailNth(n);
    const int ok = disp_Init(mem_mode, bgwin_Class);
    mem_FailOff();
    // The pairing complaint is written when the display closes, so a successful start is closed
    // before the captured output is read.
    if (ok) disp_Close();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("do not pair up"), std::string::npos) << "allocation " << n << ": " << err;
    // A start that succeeds needed fewer than n allocations, so there is none left to fail.
    if (ok) break;
    ++failures;
    EXPECT_FALSE(disp_IsOpen());
  }
  EXPECT_GE(failures, 4) << "the two list heads, the screen and the background each need memory";
}

TEST(WindowFatal, AWindowLayerErrorClosesTheDisplayBeforeTheProgramEnds) {
  std::string dump = ::testing::TempDir() + "window_fatal_dump.txt";
  // A file from an earlier run would pass for the output of this one.
  std::remove(dump.c_str());
  // The statement runs in a child process that ends with the fatal error, so the dump file is how
  // its last screen reaches this process.
  EXPECT_EXIT(
      {
        md::set_screen_file(dump);
        disp_Init(mem_mode, nullptr);
        win_type w = show_fill(0, 0, 3, 1, 'Z');
        wobj_Close(w);
        wobj_Close(w); // closed already: error 1018
      },
      ::testing::ExitedWithCode(PX_EXIT_FATAL), "");
  // The display's close wrote the screen as it was when the error struck.
  FILE *f = std::fopen(dump.c_str(), "r");
  ASSERT_NE(nullptr, f) << "disp_Close did not run";
  char line[200] = "";
  EXPECT_NE(nullptr, std::fgets(line, sizeof line, f));
  std::fclose(f);
  // The first close had already taken the Z off the screen, so row 0 is blank.
  EXPECT_EQ(std::string(80, ' ') + "\n", line);
}

TEST_F(WindowTest, ClosingTheCurrentWindowLeavesNoCurrentWindow) {
  win_type w = show_fill(1, 1, 3, 3, 'c');
  wmgr_SetCurrent(w, nullptr);
  EXPECT_EQ(w, wmgr_Current());
  wobj_Close(w);
  // The manager must drop its own pointer, or later calls would work on a freed window.
  EXPECT_EQ(nullptr, wmgr_Current());
  EXPECT_EQ(' ', md::char_at(1, 1)) << "closing a shown window unemploys it first";
}

TEST_F(WindowTest, StaleAndClosedWindowsEndTheProgramWith1018) {
  win_type kept = open_fill(1, 1, 2, 2, 'k');
  // Taken out of every list, so that closing the display does not destroy it.
  wmgr_Unemployed()->next = nullptr;
  kept->prev = nullptr;
  win_type closed = show_fill(3, 3, 2, 2, 'z');
  wobj_Close(closed);
  // Closed twice within one display session. The error also closes the display, which is why it is
  // opened again before each further case.
  EXPECT_EQ(1018, error_of([&] { wobj_Close(closed); }));
  ASSERT_EQ(1, disp_Init(mem_mode, nullptr));
  // Here the window's own memory was not freed, yet it belongs to an earlier session and is
  // refused all the same.
  EXPECT_EQ(1018, error_of([&] { wobj_Close(kept); }));
  release_refused(kept);
  ASSERT_EQ(1, disp_Init(mem_mode, nullptr));
  win_type destroyed = show_fill(3, 3, 2, 2, 'd');
  disp_Close();
  ASSERT_EQ(1, disp_Init(mem_mode, nullptr));
  // Closing the display destroyed this window, and a new display does not make the old pointer
  // valid again.
  EXPECT_EQ(1018, error_of([&] { win_Move(destroyed, 1, 1); }));
}

TEST_F(WindowTest, ClosingAChildOfAClosedParentIs1019) {
  win_type kid = open_fill(1, 1, 2, 2, 'k');
  win_type parent = open_fill(5, 1, 2, 2, 'p');
  // Set by hand, and closing the parent does not clear it. The child itself is still live, so the
  // error is 1019 and not 1018.
  kid->parent = parent;
  wobj_Close(parent);
  EXPECT_EQ(1019, error_of([&] { wobj_Close(kid); }));
  release_refused(kid);
}

TEST_F(WindowTest, AChildOutlivingItsParentIsNoLongerClippedByIt) {
  win_type parent = show_fill(0, 0, 6, 3, 'p');
  win_type kid = show_fill(4, 1, 4, 1, 'k');
  kid->parent = parent; // clipped to the parent's content: columns 4-5
  disp_Repaint();
  // The child spans columns 4-7 and the parent ends after column 5, so two of its four cells show.
  EXPECT_SCREEN(0, 0, (std::vector<std::string>{"pppppp  ", "ppppkk  ", "pppppp  "}));
  wobj_Close(parent);
  // Painting, finding and moving the child never read the freed parent.
  disp_Repaint();
  EXPECT_SCREEN(0, 0, (std::vector<std::string>{"        ", "    kkkk", "        "}));
  // Column 7 lay outside the parent's content, so the child is found there only because the
  // clipping is gone.
  EXPECT_EQ(kid, wmgr_WindowAt(7, 1));
  EXPECT_EQ(kid, wmgr_TopLevel(kid));
  EXPECT_EQ(kid, win_Root(kid));
  win_Move(kid, 3, 2);
  EXPECT_SCREEN(0, 0, (std::vector<std::string>{"        ", "        ", "   kkkk "}));
  // Closing still fails although the child painted and moved normally: its parent pointer is
  // ignored, not reset.
  EXPECT_EQ(1019, error_of([&] { wobj_Close(kid); }));
  release_refused(kid);
}

TEST_F(WindowTest, SetCurrentFocusesAndPlacesTheCursor) {
  win_type a = show_fill(10, 5, 6, 3, 'a');
  win_type b = show_fill(30, 10, 6, 3, 'b');
  win_SetCursor(a, 2, 2); // column 2, baseline 2: the cell on content row 1
  // The answer is the window that was current before: none here, and a in the next call.
  EXPECT_EQ(nullptr, wmgr_SetCurrent(a, nullptr));
  // Content column 2 and row 1 of a window at 10,5 come to column 12, row 6.
  EXPECT_EQ(12, md::cursor().col);
  EXPECT_EQ(6, md::cursor().row);
  EXPECT_EQ(5, md::cursor().type);
  win_SetCursor(b, 0, 1); // the top-left cell (a cursor at baseline 0 lies above the content)
  EXPECT_EQ(a, wmgr_SetCurrent(b, nullptr));
  EXPECT_EQ(30, md::cursor().col);
  EXPECT_EQ(10, md::cursor().row);
  win_HideCursor(b);
  EXPECT_FALSE(md::cursor().visible());
  // The hide and show calls answer 1 only when they change something.
  EXPECT_EQ(0, win_HideCursor(b)) << "already hidden";
  EXPECT_EQ(1, win_ShowCursor(b));
  EXPECT_TRUE(md::cursor().visible());
  // Moving the current window moves its cursor with it.
  win_Move(b, 40, 12);
  EXPECT_EQ(40, md::cursor().col);
  EXPECT_EQ(12, md::cursor().row);
}

TEST_F(WindowTest, ChangingTheCurrentWindowInsideTheMouseDispatchIs1017) {
  // Static because the mouse handler is a plain function pointer and its lambda cannot capture a
  // local.
  static win_type other;
  other = show_fill(40, 10, 5, 5, 'o');
  win_type w = show_fill(2, 2, 5, 5, 'm');
  w->mouse = [](win_type, int code, mouse_struct *) {
    if (code == 1 || code == 2) wmgr_SetCurrent(other, nullptr);
    return KEY_IGNORE;
  };
  ASSERT_EQ(1, hard_InitMouse());
  // The position 3,3 lies inside w, so the event reaches the handler that tries to change the
  // current window.
  md::feed_mouse(3, 3, MOU_LHOLD);
  md::feed_key(0x011B);
  EXPECT_EQ(1017, error_of([] { kb_Read(); }));
  EXPECT_FALSE(disp_IsOpen()) << "the fatal error closed the display";
}

TEST_F(WindowTest, GoRunsTheChainAndRestoresTheCurrentWindow) {
  // Static so that the captureless tracer can reach it, and cleared because it outlives a single
  // run of the test.
  static std::vector<std::string> trace;
  trace.clear();
  aux_fptr tracer = [](win_type w, int msg, void *, void *) {
    char c = reinterpret_cast<FillWin *>(w)->ch;
    if (msg == AUX_GOSTART) trace.push_back(std::string("start ") + c);
    if (msg == AUX_GOEND) trace.push_back(std::string("end ") + c);
    if (msg == AUX_RUN) {
      trace.push_back(std::string("run ") + c + (wmgr_Current() == w ? " current" : ""));
      // The two windows answer differently, so the result of win_Go tells whose answer it passes
      // on: 9, that of the last in the chain.
      return c == 'a' ? 7 : 9;
    }
    return 1;
  };
  win_type a = show_fill(0, 0, 3, 3, 'a');
  win_type b = show_fill(5, 0, 3, 3, 'b');
  win_type home = show_fill(10, 0, 3, 3, 'h');
  win_SetAux(a, tracer);
  win_SetAux(b, tracer);
  wmgr_SetCurrent(home, nullptr);
  // Running a goes on to b once a has ended. The link is used up by the run and is null
  // afterwards.
  a->gochain = b;
  EXPECT_EQ(9, win_Go(a));
  EXPECT_EQ((std::vector<std::string>{"start a", "run a current", "end a", "start b",
                                      "run b current", "end b"}),
            trace);
  // Both a and b were current during their own run, and the window current before win_Go is
  // current again.
  EXPECT_EQ(home, wmgr_Current());
  EXPECT_EQ(nullptr, a->gochain);
  EXPECT_EQ(-1, wmgr_Go(nullptr));
}

TEST_F(WindowTest, NamesFindWindowsAndCountTheirUses) {
  win_type a = open_fill(0, 0, 2, 2, 'a');
  win_type b = open_fill(0, 0, 2, 2, 'b');
  EXPECT_GE(win_SetName(a, "main"), 0);
  EXPECT_EQ(a, win_FindByName("main"));
  // The name now has a count of 2 and points at b, the latest window to be given it.
  win_SetName(b, "main");
  EXPECT_EQ(b, win_FindByName("main"));
  // Dropping a's use of the name keeps it pointing at b.
  win_ClearName(a);
  EXPECT_EQ(b, win_FindByName("main"));
  wobj_Close(b); // closing drops the name
  // Closing b dropped the last use, which deletes the entry itself.
  EXPECT_EQ(nullptr, win_FindByName("main"));
  EXPECT_EQ(nullptr, win_FindByName("other"));
}

TEST_F(WindowTest, WindowAtHonoursZOrderAndParentClipping) {
  win_type low = show_fill(0, 0, 20, 10, 'l');
  win_type high = show_fill(5, 2, 5, 5, 'h');
  win_type child = show_fill(8, 4, 10, 2, 'c');
  child->parent = high; // clipped to high's content: columns 8-9 only
  // All three windows cover 8,4, and the one shown last lies on top.
  EXPECT_EQ(child, wmgr_WindowAt(8, 4));
  // The child's box reaches column 17, but its parent ends after column 9, so the point falls
  // through to the window below.
  EXPECT_EQ(low, wmgr_WindowAt(12, 4));
  EXPECT_EQ(high, wmgr_WindowAt(6, 2));
  EXPECT_EQ(nullptr, wmgr_WindowAt(30, 20));
  EXPECT_EQ(high, wmgr_TopLevel(child));
  EXPECT_EQ(high, win_Root(child));
  EXPECT_EQ(low, wmgr_WindowUnder(high));
  // Taken off so that closing the windows cannot meet a child whose parent went first, which is
  // error 1019.
  child->parent = nullptr;
}

TEST_F(WindowTest, DisplaySizeAndErrorsWhenClosed) {
  EXPECT_EQ(25, disp_Rows());
  EXPECT_EQ(80, disp_Cols());
  ASSERT_EQ(0, disp_Init(mem_mode, nullptr)) << "already open";
  // From here on the display is closed, and each call in the table has to end in its own error
  // number.
  disp_Close();
  struct Case {
    const char *what;
    // Plain function pointers suffice because none of the lambdas captures anything.
    void (*call)();
    int error;
  } cases[] = {
      {"device record", [] { mem_Free(120, disp_FontBlock()); }, 1001},
      {"start", [] { wmgr_Start(nullptr); }, 1002},
      {"stop", [] { wmgr_Stop(); }, 1003},
      {"rows", [] { disp_Rows(); }, 1009},
      {"cols", [] { disp_Cols(); }, 1010},
      {"fill", [] { disp_Fill(7); }, 1011},
      {"repaint", [] { disp_Repaint(); }, 1012},
      {"open",
       [] {
         win_OpenChar(win_Class, std::vector<ocbox>{{0, 1, 0, 1}}.data());
       },
       1004},
      {"paint",
       [] {
         opbox b{0, 1, 0, 1};
         wmgr_PaintRegion(nullptr, nullptr, &b, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
       },
       1005},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.error, error_of(c.call)) << c.what;
  // The last error left no display open, so one with another height can be started.
  ASSERT_EQ(1, disp_Init(mem_mode43, nullptr));
  EXPECT_EQ(43, disp_Rows());
  // The font block is the caller's copy: the default font record first.
  short *font = disp_FontBlock();
  ASSERT_NE(nullptr, font);
  EXPECT_EQ(0, font[0]);
  EXPECT_EQ(disp_DefaultFont()->width, font[1]);
  EXPECT_EQ(disp_DefaultFont()->height, font[2]);
  mem_Free(120, font);
}

TEST_F(WindowTest, ReinitSwitchesModesAndRepaints) {
  win_type w = show_fill(2, 2, 4, 2, 'r');
  ASSERT_EQ(1, disp_Reinit(mem_mode43));
  EXPECT_EQ(43, disp_Rows());
  // The screen object itself has to grow with the mode, not just the figure disp_Rows gives.
  EXPECT_EQ(43, wmgr_Screen()->box.y1);
  EXPECT_EQ('r', md::char_at(2, 2));
  EXPECT_TRUE(win_IsValid(w));
  // A mode that refuses leaves the display working in the old mode.
  EXPECT_EQ(0, disp_Reinit([](dig_struct *) { return 0; }));
  EXPECT_TRUE(disp_IsOpen());
  EXPECT_EQ(43, disp_Rows());
  EXPECT_EQ('r', md::char_at(2, 2));
}

// The memory display with the resize hook code answered as the terminal
// display answers it: the device keeps the hook the window layer hands it.
pxterm_ResizeFn g_device_hook = nullptr;
// The memory display's own handler, which gets every code but the hook's.
int (*g_memory_hard)(dig_struct *, int, void *, void *) = nullptr;
// A null in is refused and changes nothing, so taking the hook away means passing a pointer to a
// null hook. The old hook is handed out before the new one replaces it.
int resizable_hard_control(dig_struct *d, int code, void *in, void *out) {
  if (code != HCTL_RESIZE_HOOK) return g_memory_hard(d, code, in, out);
  if (!in) return 0;
  if (out) *static_cast<pxterm_ResizeFn *>(out) = g_device_hook;
  g_device_hook = *static_cast<pxterm_ResizeFn *>(in);
  return 1;
}
int resizable_mode(dig_struct *d) {
  if (!mem_mode(d)) return 0;
  // Saved before it is replaced; the other way round the handler would forward to itself without
  // end. Each open sets d->hard_control afresh through mem_mode.
  g_memory_hard = d->hard_control;
  d->hard_control = resizable_hard_control;
  return 1;
}

TEST_F(WindowTest, ResizeHookGoesThroughTheDeviceAndRecordingSurvivesIt) {
  EXPECT_EQ(nullptr, pxterm_SetResizeHook(nullptr))
      << "a display that keeps its size is handed no terminal hook";
  disp_Close();
  ASSERT_EQ(1, disp_Init(resizable_mode, nullptr));
  pxterm_ResizeFn hook = g_device_hook;
  ASSERT_NE(nullptr, hook) << "disp_Init hands the device its resize hook";
  show_fill(2, 2, 4, 2, 'r');
  FILE *rec = std::tmpfile();
  kb_Record(rec, KB_RECORD, 1);
  auto recorder = disp_Device()->read_input;
  // Overwrites the whole screen behind the windows' backs, so the r and the 07 found after the
  // hook must come from a full repaint.
  disp_Fill(0x70);
  // Called as the device would on a resize. The size is unchanged, but the display is reopened all
  // the same, which is what could lose the recorder and the hook.
  hook(80, 25);
  EXPECT_EQ('r', md::char_at(2, 2)) << "repainted after the reopen";
  EXPECT_EQ(0x07, md::attr_at(0, 0));
  EXPECT_EQ(recorder, disp_Device()->read_input) << "the recorder still stands in";
  kb_Record(rec, KB_RECOFF, 0);
  std::fclose(rec);
  EXPECT_EQ(hook, g_device_hook) << "the reopened device still holds the hook";
  disp_Close();
  EXPECT_EQ(nullptr, g_device_hook) << "disp_Close takes the hook back";
}

TEST_F(WindowTest, MonochromeMapAndAttributeCalls) {
  struct Case {
    int attr, mono;
  } cases[] = {
      {0x07, 0x07}, {0x1e, 0x0f}, {0x70, 0x70}, {0x71, 0x70}, {0x44, 0x00},
      {0xf1, 0xf0}, {0x9f, 0x8f}, {0x17, 0x07}, {0x3b, 0x00}, {0x60, 0x70},
  };
  disp_MonoColors(1);
  for (const Case &c : cases)
    EXPECT_EQ(c.mono, disp_CursorAttr(c.attr)) << std::hex << c.attr;
  // With the map off each attribute comes back as it went in.
  disp_MonoColors(0);
  for (const Case &c : cases)
    EXPECT_EQ(c.attr, disp_CursorAttr(c.attr));
  // Colour 0x12 becomes foreground 0e on background 04. The cursor attribute holds the background
  // in the high digit, 4e, and the paint attribute has the digits the other way round, e4.
  disp_SetColor(0x12, 0x0e, 0x04);
  EXPECT_EQ(0x4e, disp_CursorAttr(0x12));
  EXPECT_EQ(0xe4, disp_PaintAttr(0x12));
}

TEST_F(WindowTest, BackgroundClassFillsTheDisplay) {
  // The display has to be opened anew because the background class is given to disp_Init.
  disp_Close();
  ASSERT_EQ(
      1, disp_Init([](dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }, bgwin_Class));
  win_type bg = wmgr_Background();
  ASSERT_NE(nullptr, bg);
  EXPECT_EQ(bg, wmgr_Bottom());
  bg->attr = 0x1b;
  // Setting the attribute alone changes nothing on the screen; the repaint makes the far corner
  // show it.
  disp_Repaint();
  EXPECT_EQ(0x1b, md::attr_at(79, 24));
  win_type w = show_fill(1, 1, 2, 2, 'x');
  win_Unemploy(w);
  // The cell the window gave up is filled from the background and not with a default attribute.
  EXPECT_EQ(0x1b, md::attr_at(1, 1));
  wobj_Close(bg);
  EXPECT_EQ(nullptr, wmgr_Background());
}

TEST_F(WindowTest, DumpListsTheStack) {
  win_type a = show_fill(1, 2, 3, 4, 'a', 0x1e, 1);
  win_SetName(a, "alpha");
  wmgr_SetCurrent(a, nullptr);
  // A second window that is opened but not shown, so that the dump has a not-shown entry as well.
  open_fill(0, 0, 1, 1, 'h');
  std::string d = stack_dump();
  // The box is given as corner pairs with exclusive ends: 1 + 3 = 4 and 2 + 4 = 6.
  EXPECT_NE(std::string::npos, d.find("class 650 \"alpha\" box (1,2)-(4,6)")) << d;
  EXPECT_NE(std::string::npos, d.find("shadow 1x1 attr 1e")) << d;
  EXPECT_NE(std::string::npos, d.find("CURRENT")) << d;
  EXPECT_NE(std::string::npos, d.find("not-shown")) << d;
}

} // namespace
