// End to end in a real terminal: this test program runs itself as a small
// demo (a framed window that takes typing and can be dragged by its frame)
// in a private tmux server, types into it and drags it with SGR mouse
// reports, and reads the screen back with capture-pane.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "../kb/kb_testutil.h"
#include "device/terminal/tmux_testutil.h"
#include "px_border.h"
#include "px_kb.h"
#include "px_window.h"

namespace {

using px::tmuxtest::hex;
using px::tmuxtest::run;
using px::tmuxtest::self_exe;
using px::tmuxtest::sgr;

// ---- The demo ---------------------------------------------------------------

int demo_main() {
  if (!disp_Init(def_ModeText, nullptr)) return 10;
  win_type w = px::kbtest::open_text_window(10, 4, 20, 3, 0x1F);
  win_SetBorder(w, bd_box);
  bd_SetTitle(w, "Demo");
  bd_SetFeatures(w, BD_MOVE);
  win_Employ(w, wmgr_Employed());
  win_type status = px::kbtest::open_text_window(0, 22, 40, 1, 0x70);
  win_Employ(status, wmgr_Employed());
  hard_InitMouse();
  px::kbtest::text_of(status) = "ready";
  win_Paint(status, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
  for (;;) {
    const int k = kb_Read();
    if (k == KEY_ESC || k == KEY_NONE) break;
    char b[48];
    opbox c;
    win_ContentBox(w, &c);
    std::snprintf(b, sizeof b, "key %04X at %d,%d", k, c.x0, c.y0);
    px::kbtest::text_of(status) = b;
    win_Paint(status, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
    if (kb_Ascii(k) >= ' ') {
      px::kbtest::text_of(w).push_back(static_cast<char>(kb_Ascii(k)));
      win_Paint(w, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
    }
  }
  disp_Close();
  return 0;
}

// Run as the demo from gtest's main, once every static object is built.
struct DemoEnvironment : ::testing::Environment {
  void SetUp() override {
    if (getenv("PX_BORDER_DEMO")) std::exit(demo_main());
  }
};
::testing::Environment *const g_demo = ::testing::AddGlobalTestEnvironment(new DemoEnvironment);

// ---- The test side ------------------------------------------------------------

// A private tmux server, killed when the test ends.
struct Tmux : px::tmuxtest::Server {
  Tmux() : Server("pxborder-test") {}
  // Polls until the pane's row starts with the text at the column given.
  bool shows(int r, int col, const std::string &text, int ms = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const std::string line = row(r);
      // Columns count characters; the frame's characters take 3 bytes each.
      size_t byte = 0;
      for (int i = 0; i < col && byte < line.size(); ++i) {
        const unsigned char c = line[byte];
        byte += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      }
      if (byte <= line.size() && line.compare(byte, text.size(), text) == 0) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
};

TEST(BorderTmux, TypingAndDraggingAFramedWindow) {
  if (run("command -v tmux").find("tmux") == std::string::npos) GTEST_SKIP() << "no tmux";
  Tmux t;
  const std::string exe = self_exe();
  ASSERT_FALSE(exe.empty());
  t.start("PX_BORDER_DEMO=1 " + exe);
  ASSERT_TRUE(t.shows(22, 0, "ready")) << t.capture();
  // The frame's top line is row 3 from column 9, the title centred in it.
  EXPECT_TRUE(t.shows(3, 9, "┌────────Demo────────┐")) << t.capture();

  t("send-keys -t t -l hello");
  EXPECT_TRUE(t.shows(4, 10, "hello")) << t.capture();

  // Over the top line, press, drag 10 columns right and 7 rows down, release.
  t("send-keys -t t -H " + hex(sgr(35, 12, 3)));
  t("send-keys -t t -H " + hex(sgr(0, 12, 3)));
  t("send-keys -t t -H " + hex(sgr(32, 17, 6)));
  t("send-keys -t t -H " + hex(sgr(32, 22, 10)));
  t("send-keys -t t -H " + hex(sgr(0, 22, 10, true)));
  EXPECT_TRUE(t.shows(10, 19, "┌────────Demo────────┐")) << t.capture();
  EXPECT_TRUE(t.shows(11, 20, "hello")) << t.capture();

  // Typing goes on in the moved window; the status line shows where it is.
  t("send-keys -t t -l !");
  EXPECT_TRUE(t.shows(11, 20, "hello!")) << t.capture();
  EXPECT_TRUE(t.shows(22, 0, "key 0221 at 20,11")) << t.capture();

  t("send-keys -t t Escape");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (t.running() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(t.running());
}

} // namespace
