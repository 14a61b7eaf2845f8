// Test fixture for the input and border tests: the memory display opened
// through disp_Init, zor_Error turned into an exception, and windows with a
// mouse handler that logs every call.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "px_border.h"
#include "px_kb.h"
#include "px_memdisp.h"
#include "px_window.h"
#include "support/testing/fatal_trap.h"

namespace px::kbtest {

using Fatal = px::test::FatalError;

struct Call {
  win_type win;
  int code;
  int x, y, event, state;
  win_type rec_win;
};

inline std::vector<Call> &calls() {
  static std::vector<Call> v;
  return v;
}

// Key the logging handler answers with (per code), KEY_IGNORE by default;
// use_event: whether it marks the event used.
inline int &answer() {
  static int a = KEY_IGNORE;
  return a;
}
inline bool &use_event() {
  static bool u = false;
  return u;
}

inline int log_handler(win_type w, int code, mouse_struct *rec) {
  calls().push_back({w, code, rec->x, rec->y, rec->event, rec->state, rec->win});
  if (use_event()) rec->event = MOU_NOEVENT;
  return answer();
}

inline int &keys_ended() {
  static int n = 0;
  return n;
}

class DisplayTest : public ::testing::Test {
protected:
  void SetUp() override {
    memdisp::force(true);
    memdisp::set_on_keys_ended([] { ++keys_ended(); });
    zor_SetTrap(px::test::throwing_trap);
    ASSERT_TRUE(disp_Init(def_ModeText, nullptr));
    memdisp::clear_input();
    calls().clear();
    answer() = KEY_IGNORE;
    use_event() = false;
    keys_ended() = 0;
  }
  void TearDown() override {
    if (disp_IsOpen()) disp_Close();
    zor_SetTrap(nullptr);
    memdisp::set_on_keys_ended(nullptr);
    memdisp::force(false);
  }

  // A shown window of the base class with its content at the cells given.
  static win_type open_window(int left, int top, int width, int height, int attr = 0x07) {
    ocbox c{static_cast<short>(left), static_cast<short>(left + width - 1), static_cast<short>(top),
            static_cast<short>(top + height - 1)};
    win_type w = win_OpenChar(win_Class, &c);
    if (!w) return nullptr;
    win_SetAttr(w, attr);
    win_Employ(w, wmgr_Employed());
    return w;
  }
};

} // namespace px::kbtest

namespace px::kbtest {

// A window class for tests: fills its content with its attribute, writes the
// text kept for it on the first row, and lets the base class paint the border.
inline std::string &text_of(win_type w) {
  static std::vector<std::pair<win_type, std::string>> texts;
  for (auto &t : texts)
    if (t.first == w) return t.second;
  texts.emplace_back(w, std::string());
  return texts.back().second;
}

inline int text_class(void *cd, int msg, void *in, void *out) {
  const int r = bgwin_Class(cd, msg, in, out);
  if ((msg == WMSG_PAINT || msg == WMSG_SHADOWPAINT) && cd) {
    auto w = static_cast<win_type>(wobj_OfClassData(cd));
    auto *ptd = static_cast<ptd_struct *>(in);
    opbox b = *ptd->relboxp;
    if (opbox_ClipSize(w->cbox.x1 - w->cbox.x0, w->cbox.y1 - w->cbox.y0, &b) & OPBOX_INSIDE) {
      ptd_struct p{w, &b, nullptr};
      int rows = 0, cols = 0;
      win_GetSize(w, &rows, &cols);
      win_DrawText(&p, 0, 0, text_of(w).c_str(), w->attr, cols);
    }
  }
  return r;
}

// A shown text window (text_class) with its content at the cells given.
inline win_type open_text_window(int left, int top, int width, int height, int attr) {
  ocbox c{static_cast<short>(left), static_cast<short>(left + width - 1), static_cast<short>(top),
          static_cast<short>(top + height - 1)};
  win_type w = win_OpenChar(text_class, &c);
  if (!w) return nullptr;
  text_of(w).clear();
  win_SetAttr(w, attr);
  return w;
}

} // namespace px::kbtest
