// Test fixture for the window layer: the memory display opened through
// disp_Init, a trap that turns zor_Error into an exception, a simple window
// class that fills its content with one character and logs every paint
// request, and snapshot helpers that compare text and attribute grids with a
// readable expected picture (the window stack is printed on a mismatch).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "px_memdisp.h"
#include "px_window.h"
#include "support/testing/fatal_trap.h"

namespace wt {

using ZorError = px::test::FatalError;
using px::test::error_of;
using px::test::throwing_trap;

inline int mem_mode(dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }
inline int mem_mode43(dig_struct *d) { return px::memdisp::open(d, PX_MODE_EGA43); }

// One paint request a test window received, in its content coordinates.
struct Req {
  int msg;
  opbox box;
};

// A window that fills its content with `ch` (in its attribute, or its shadow
// attribute under a shadow) and logs what it is asked to paint. A scroll
// offset (content moved up by `top` rows) makes row r show the letter of
// content row r + top, so scrolls can be checked.
struct FillWin {
  win_struct w;
  char ch;
  int top;          // rows scrolled away (content row 0 shows line `top`)
  bool rows_differ; // each row shows ch + its line number
  std::vector<Req> *log;
};

inline int fillwin_Class(void *cd, int msg, void *in, void *out) {
  if (msg == WMSG_SIZES) {
    win_Class(cd, msg, in, out);
    static_cast<wsizes_struct *>(out)->objsize = sizeof(FillWin);
    static_cast<wsizes_struct *>(out)->id = 650;
    return 1;
  }
  if (!cd) return 0;
  auto *fw = reinterpret_cast<FillWin *>(wobj_OfClassData(cd));
  switch (msg) {
  case WMSG_INIT:
    fw->ch = '#';
    fw->top = 0;
    fw->rows_differ = false;
    fw->log = new std::vector<Req>();
    return win_Class(cd, msg, in, out);
  case WMSG_CLOSE: {
    int r = win_Class(cd, msg, in, out);
    delete fw->log;
    fw->log = nullptr;
    return r;
  }
  case WMSG_ISA:
    return (in && *static_cast<int *>(in) == 650) || win_Class(cd, msg, in, out);
  case WMSG_PAINT:
  case WMSG_SHADOWPAINT: {
    auto *ptd = static_cast<ptd_struct *>(in);
    fw->log->push_back(Req{msg, *ptd->relboxp});
    opbox b = *ptd->relboxp;
    win_type w = &fw->w;
    if (opbox_ClipSize(w->cbox.x1 - w->cbox.x0, w->cbox.y1 - w->cbox.y0, &b) & OPBOX_INSIDE) {
      ptd_struct p{w, &b, nullptr};
      int attr = msg == WMSG_PAINT ? w->attr : w->shadow_attr;
      dig_struct *d = disp_Device();
      for (int y = b.y0; y < b.y1; ++y) {
        char c = fw->rows_differ ? static_cast<char>(fw->ch + y + fw->top) : fw->ch;
        d->write_cells(d, &p, b.x0, y + 1, nullptr, static_cast<unsigned char>(c), attr,
                       b.x1 - b.x0);
      }
    }
    return win_Class(cd, msg, in, out);
  }
  case WMSG_SCROLL: {
    auto *ptd = static_cast<ptd_struct *>(in);
    // Remember the view only once per scroll (the first piece of it).
    return win_Class(cd, msg, ptd, out);
  }
  default:
    return win_Class(cd, msg, in, out);
  }
}

inline FillWin *fw(win_type w) { return reinterpret_cast<FillWin *>(w); }

// Opens a fill window (display units = cells) not yet shown.
inline win_type open_fill(int x, int y, int w, int h, char ch, int attr = 0x17, int shadow = 0,
                          int shadow_attr = 0x08) {
  opbox b{static_cast<short>(x), static_cast<short>(x + w), static_cast<short>(y),
          static_cast<short>(y + h)};
  win_type win = win_Open(fillwin_Class, &b, disp_DefaultFont(), wmgr_Unemployed());
  if (!win) return nullptr;
  fw(win)->ch = ch;
  win->attr = static_cast<unsigned char>(attr);
  win->shadow_attr = static_cast<unsigned char>(shadow_attr);
  win_SetShadow(win, shadow);
  return win;
}

inline win_type show_fill(int x, int y, int w, int h, char ch, int attr = 0x17, int shadow = 0,
                          int shadow_attr = 0x08) {
  win_type win = open_fill(x, y, w, h, ch, attr, shadow, shadow_attr);
  if (win) win_Show(win);
  return win;
}

inline std::string stack_dump() {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  wmgr_Dump(f);
  std::fclose(f);
  std::string s(buf, len);
  std::free(buf);
  return s;
}

inline std::string join(const std::vector<std::string> &rows) {
  std::string s;
  for (const auto &r : rows)
    s += r + "\n";
  return s;
}

// Compares a part of the screen with an expected picture (one string per row).
#define EXPECT_SCREEN(col, row, rows_text)                                                         \
  do {                                                                                             \
    std::vector<std::string> exp_ = rows_text;                                                     \
    int w_ = exp_.empty() ? 0 : static_cast<int>(exp_[0].size());                                  \
    EXPECT_EQ(wt::join(exp_), px::memdisp::text(col, row, w_, static_cast<int>(exp_.size())))      \
        << wt::stack_dump();                                                                       \
  } while (0)

#define EXPECT_ATTRS(col, row, rows_attrs)                                                         \
  do {                                                                                             \
    std::vector<std::string> exp_ = rows_attrs;                                                    \
    int w_ = exp_.empty() ? 0 : static_cast<int>(exp_[0].size()) / 2;                              \
    EXPECT_EQ(wt::join(exp_), px::memdisp::attrs(col, row, w_, static_cast<int>(exp_.size())))     \
        << wt::stack_dump();                                                                       \
  } while (0)

class WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    old_trap_ = zor_SetTrap(throwing_trap);
    ASSERT_EQ(1, disp_Init(mem_mode, nullptr));
    px::memdisp::reset_counters();
    wmgr_ResetStats();
  }
  void TearDown() override {
    disp_Close();
    zor_SetTrap(old_trap_);
  }
  zor_TrapFn old_trap_ = nullptr;
};

// Frees a fill window that the window layer refused to close (a test of a
// fatal error leaves it behind; a real program would have ended).
inline void release_refused(win_type w) {
  delete fw(w)->log;
  mem_Free(650, w);
}

} // namespace wt
