// Border test helpers: a fixture that can reopen the display, attribute
// pictures with a legend, and a scrolling window class whose extent and view
// the tests set.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "../kb/kb_testutil.h"

namespace px::kbtest {

// Screen text between bars and the attributes with a legend: '.' 07,
// 'c' 1f, 'B' 4e, 's' 08 (shadows), 'w' 70; '?' any other.
inline std::string picture(int col, int row, int width, int height) {
  std::string out;
  for (int r = row; r < row + height; ++r) {
    out += "|" + memdisp::text(col, r, width, 1);
    out.pop_back(); // the row's line end
    out += "| ";
    for (int c = col; c < col + width; ++c) {
      switch (memdisp::attr_at(c, r)) {
      case 0x07:
        out += '.';
        break;
      case 0x1F:
        out += 'c';
        break;
      case 0x4E:
        out += 'B';
        break;
      case 0x08:
        out += 's';
        break;
      case 0x70:
        out += 'w';
        break;
      default:
        out += '?';
        break;
      }
    }
    out += '\n';
  }
  return out;
}

// A window whose content scrolls over an extent of rows x cols cells.
struct Scroller {
  int rows = 0, cols = 0;  // the extent
  int top = 0, left = 0;   // the view's offset into it
  std::vector<long> times; // virtual clock at every WMSG_SCROLLVIEW that moved
};

inline Scroller &scroller() {
  static Scroller s;
  return s;
}

inline int scroll_class(void *cd, int msg, void *in, void *out) {
  Scroller &s = scroller();
  auto w = cd ? static_cast<win_type>(wobj_OfClassData(cd)) : nullptr;
  const int R = w ? w->cbox.y1 - w->cbox.y0 : 0, C = w ? w->cbox.x1 - w->cbox.x0 : 0;
  switch (msg) {
  case WMSG_GETSIZE: {
    auto *g = static_cast<wgetsize_struct *>(out);
    g->win = w;
    g->x0 = static_cast<short>(-s.left);
    g->x1 = static_cast<short>(s.cols - s.left);
    g->y0 = static_cast<short>(-s.top);
    g->y1 = static_cast<short>(s.rows - s.top);
    return 1;
  }
  case WMSG_SCROLLVIEW: {
    auto *d = static_cast<opoint *>(in);
    const int top = std::clamp(s.top + d->y, 0, std::max(0, s.rows - R));
    const int left = std::clamp(s.left + d->x, 0, std::max(0, s.cols - C));
    if (top == s.top && left == s.left) return 1;
    s.top = top;
    s.left = left;
    s.times.push_back(memdisp::now());
    text_of(w) = "top " + std::to_string(s.top) + " left " + std::to_string(s.left);
    win_Paint(w, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
    bd_Send(w, BMSG_SCROLLED, nullptr, nullptr);
    return 1;
  }
  }
  return text_class(cd, msg, in, out);
}

class BorderTest : public DisplayTest {
protected:
  void SetUp() override {
    DisplayTest::SetUp();
    scroller() = Scroller{};
  }
  void reopen() {
    disp_Close();
    ASSERT_TRUE(disp_Init(def_ModeText, nullptr));
    memdisp::clear_input();
  }
  // A shown scrolling window with its content at the cells given.
  static win_type open_scroller(int left, int top, int width, int height, class_fptr border,
                                int rows, int cols, int view_top = 0, int view_left = 0) {
    scroller() = Scroller{rows, cols, view_top, view_left, {}};
    ocbox c{static_cast<short>(left), static_cast<short>(left + width - 1), static_cast<short>(top),
            static_cast<short>(top + height - 1)};
    win_type w = win_OpenChar(scroll_class, &c);
    text_of(w).clear();
    win_SetAttr(w, 0x1F);
    win_SetBorder(w, border);
    bd_SetAttr(w, 0x4E);
    win_Employ(w, wmgr_Employed());
    return w;
  }
};

} // namespace px::kbtest
