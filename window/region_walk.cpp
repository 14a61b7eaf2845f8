// The region walk: repaints a box of the display as seen from a start window
// downward. The box is split around every shown window that covers it and
// around that window's drop shadow; every piece is painted once, by the
// window on top there (under a shadow with the shadow message), or filled as
// bare background. The pieces live on the call stack, so painting allocates
// nothing.
#include <algorithm>

#include "wmgr_internal.h"

using namespace px::wm;

namespace {

struct Walk {
  win_type start, stop;
};

struct Piece {
  int msg;
  void *data;
  int smsg;
  void *sdata;
};

void paint_piece(win_type painter, const Piece &pc, const opbox &box) {
  State &s = st();
  if (opbox_Empty(&box)) return;
  bool painting = pc.msg == WMSG_PAINT || pc.msg == WMSG_SHADOWPAINT;
  if (painter) {
    opbox rel = box;
    opbox_Trans(&rel, -(painter->box.x0 + painter->cbox.x0), -(painter->box.y0 + painter->cbox.y0));
    ptd_struct p{painter, &rel, pc.data};
    count_piece();
    if (painting) {
      ++s.stats.paint_calls;
      s.stats.cells += static_cast<long>(opbox_Width(&box)) * opbox_Height(&box);
    }
    wobj_Send(painter, pc.msg, &p, nullptr);
  } else if (painting && s.screen) {
    int attr = pc.msg == WMSG_PAINT ? s.screen->attr : s.screen->shadow_attr;
    opbox b = box;
    ptd_struct p{nullptr, &b, nullptr};
    count_piece();
    s.stats.cells += static_cast<long>(opbox_Width(&box)) * opbox_Height(&box);
    s.dig.clear(&s.dig, &p, disp_PaintAttr(attr));
  }
}

void walk(const Walk &wk, win_type w, bool paint, const Piece &pc, const opbox &P);

void child(const Walk &wk, win_type next, bool paint, const Piece &pc, const opbox &P, int x0,
           int x1, int y0, int y1) {
  opbox c;
  opbox_Set(&c, x0, x1, y0, y1);
  if (!(opbox_Clip(&P, &c) & OPBOX_INSIDE)) return;
  walk(wk, next, paint, pc, c);
}

void walk(const Walk &wk, win_type w, bool paint, const Piece &pc, const opbox &P) {
  for (;; w = w->next) {
    if (w == wk.start) paint = true;
    if (!w) {
      if (paint) paint_piece(nullptr, pc, P);
      return;
    }
    if (w == wk.stop) return;
    if (!shown(w)) continue;
    opbox cov;
    if (!win_VisibleBox(w, 0, &cov)) continue;
    int g = 0, f = 0;
    if (pc.msg != pc.smsg) {
      g = std::min<int>(std::max<int>(w->shadow_w, 0), cov.x1 - cov.x0);
      f = std::min<int>(std::max<int>(w->shadow_h, 0), cov.y1 - cov.y0);
    }
    opbox right, below;
    opbox_Set(&right, cov.x1, cov.x1 + g, cov.y0 + f, cov.y1);
    opbox_Set(&below, cov.x0 + g, cov.x1 + g, cov.y1, cov.y1 + f);
    if (!opbox_Meets(&cov, &P) && !opbox_Meets(&right, &P) && !opbox_Meets(&below, &P)) continue;

    // w covers the piece: split it around w's box and shadow strips.
    Piece sh{pc.smsg, pc.sdata, pc.smsg, pc.sdata};
    win_type nx = w->next;
    child(wk, nx, paint, pc, P, P.x0, P.x1, P.y0, cov.y0);                   // above
    child(wk, nx, paint, pc, P, P.x0, cov.x0, cov.y0, cov.y1);               // left
    child(wk, nx, paint, pc, P, cov.x1, P.x1, cov.y0, cov.y0 + f);           // right, top part
    child(wk, nx, paint, sh, P, cov.x1, cov.x1 + g, cov.y0 + f, cov.y1);     // right shadow
    child(wk, nx, paint, pc, P, cov.x1 + g, P.x1, cov.y0 + f, cov.y1 + f);   // right of shadow
    child(wk, nx, paint, pc, P, P.x0, cov.x0 + g, cov.y1, cov.y1 + f);       // below, left part
    child(wk, nx, paint, sh, P, cov.x0 + g, cov.x1 + g, cov.y1, cov.y1 + f); // bottom shadow
    child(wk, nx, paint, pc, P, P.x0, P.x1, cov.y1 + f, P.y1);               // below all
    if (paint) {
      opbox mine = cov;
      if (opbox_Clip(&P, &mine) & OPBOX_INSIDE) paint_piece(w, pc, mine);
    }
    return;
  }
}

} // namespace

extern "C" {

int wmgr_PaintRegion(win_type start, win_type stop, const opbox *box, int msg, void *data, int smsg,
                     void *sdata) {
  State &s = st();
  if (!display_open()) zor_Error(0, WERR_PAINT_NODISPLAY, 0);
  if (!s.started || !s.employed) zor_Error(0, WERR_PAINT_NOMANAGER, 0);
  if (!box) return 1;
  opbox P = *box;
  opbox disp{0, static_cast<short>(s.screen->box.x1), 0, static_cast<short>(s.screen->box.y1)};
  if (!(opbox_Clip(&disp, &P) & OPBOX_INSIDE)) return 1;
  if (start == s.employed) start = s.employed->next;
  Walk wk{start, stop};
  Piece pc{msg, data, smsg, sdata};
  hide_mouse();
  ++s.walk_depth;
  walk(wk, s.employed->next, false, pc, P);
  --s.walk_depth;
  show_mouse();
  return 1;
}

} // extern "C"
