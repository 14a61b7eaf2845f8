// The plain frame borders: bd_1, bd_2, bd_plain, bd_box, bd_boxlight,
// bd_prompt, bd_bar, bd_123, bd_head, bd_xref and bd_null.
#include <algorithm>

#include "bd_internal.h"

namespace px::bd {

// Paints in layers: the frame first, then the title and prompt over its lines. Borders without a
// prompt pass a null pp, and prompt_row is then unused.
void paint_titled_box(void *cd, ptd_struct *p, int attr, PromptPart *pp, int prompt_row) {
  win_type w = window(cd);
  const Outer o = outer(w);
  box(p, kSingle, o.top, o.left, o.bottom, o.right, attr);
  const int C = cols(w);
  if (const char *t = common(cd)->title) {
    // A title longer than the content is cut to C, which puts it at column 0; a shorter one is
    // centred, so 7 characters in 20 columns start at column 6. The corners are never overwritten.
    const int width = std::min(static_cast<int>(std::strlen(t)), C);
    text(p, -1, (C - width) / 2, t, attr, width);
    if (pp) pp->shown_title = static_cast<short>(width);
  }
  // A prompt is written over the bottom line padded to the content width; an
  // empty one leaves the line as it is.
  if (pp && pp->prompt.text[0]) {
    text(p, prompt_row, 0, pp->prompt.text, attr, C);
    pp->shown_prompt = static_cast<short>(C);
  } else if (pp) {
    pp->shown_prompt = 0;
  }
}

// cd must belong to a bd_null, since it is cast to NullData; bd_SetAttr checks the tag before
// calling. The line is a window with its own attribute, so the border's colour has to be copied to
// it.
void null_attr_changed(void *cd) {
  auto *d = static_cast<NullData *>(cd);
  if (!d->line || !win_IsValid(d->line)) return;
  d->line->attr = object(cd)->attr;
  if (win_IsShown(d->line)) win_Paint(d->line, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
}

} // namespace px::bd

using namespace px::bd;

namespace {

ptd_struct *req(void *in) { return static_cast<ptd_struct *>(in); }

bool painting(int msg) { return msg == BMSG_PAINT || msg == BMSG_SHADOWPAINT; }

// Attaches through the base class and sets the margins.
int attach(void *cd, int msg, void *in, void *out, int top, int left, int bottom, int right) {
  // The base class must run first: it stores the window that window(cd) then returns. If it fails,
  // no margins are set.
  if (!bd_Class(cd, msg, in, out)) return 0;
  set_margins(window(cd), top, left, bottom, right);
  return 1;
}

// A title for a row of its own: one trailing newline dropped.
const char *head_title(const Common *c, char *buf, size_t size) {
  // The result is either buf or a constant empty string, so it is valid only as long as the
  // caller's buffer. The title is copied because the stored one must keep its newline; it is cut
  // to size - 1 characters.
  if (!c->title) return "";
  std::strncpy(buf, c->title, size - 1);
  buf[size - 1] = '\0';
  const size_t n = std::strlen(buf);
  if (n > 0 && buf[n - 1] == '\n') buf[n - 1] = '\0';
  return buf;
}

// The shared handler for borders that differ only in identity and line set. They reserve one cell
// on each side and keep no data beyond Common.
int frame(void *cd, int msg, void *in, void *out, int id, const char *set) {
  switch (msg) {
  case WMSG_SIZES:
    return sizes(out, sizeof(Common), id);
  case WMSG_ISA:
    return isa(in, id);
  case WMSG_INIT:
    return attach(cd, msg, in, out, 1, 1, 1, 1);
  case BMSG_PAINT:
  case BMSG_SHADOWPAINT: {
    const Outer o = outer(window(cd));
    box(req(in), set, o.top, o.left, o.bottom, o.right, paint_attr(cd, msg));
    return 1;
  }
  }
  return bd_Class(cd, msg, in, out);
}

// Shows bd_null's text line: directly above its window when that is shown,
// otherwise on top of the display, so that the prompt is always visible.
void show_line(NullData *d) {
  if (!d->line || !win_IsValid(d->line)) return;
  win_type w = d->c.win;
  // A shown window that has no prev also takes the second choice, the top.
  win_Employ(d->line, win_IsShown(w) && w->prev ? w->prev : wmgr_Employed());
}

// Remembers whether content lies beyond the top and bottom, so that a later scroll can tell which
// mark has changed.
void boxlight_state(void *cd) {
  auto *d = static_cast<BoxlightData *>(cd);
  const Extent e = extent(d->c.win);
  d->above = e.above;
  d->below = e.below;
}

} // namespace

extern "C" {

int bd_1(void *cd, int msg, void *in, void *out) { return frame(cd, msg, in, out, BID_1, kSingle); }

int bd_2(void *cd, int msg, void *in, void *out) { return frame(cd, msg, in, out, BID_2, kDouble); }

int bd_plain(void *cd, int msg, void *in, void *out) {
  return frame(cd, msg, in, out, BID_PLAIN, kStdSet);
}

int bd_box(void *cd, int msg, void *in, void *out) {
  // Only painting differs from the plain frame, to add the title; the other messages go to
  // frame().
  if (painting(msg) && cd) {
    paint_titled_box(cd, req(in), paint_attr(cd, msg), nullptr, 0);
    return 1;
  }
  return frame(cd, msg, in, out, BID_BOX, kSingle);
}

int bd_boxlight(void *cd, int msg, void *in, void *out) {
  switch (msg) {
  case WMSG_SIZES:
    return sizes(out, sizeof(BoxlightData), BID_BOXLIGHT);
  case WMSG_ISA:
    return isa(in, BID_BOXLIGHT);
  case WMSG_INIT:
    if (!attach(cd, msg, in, out, 1, 1, 1, 1)) return 0;
    // Needs the window stored by attach, and gives the first scroll a state to compare with.
    boxlight_state(cd);
    return 1;
  case BMSG_PAINT:
  case BMSG_SHADOWPAINT: {
    auto *d = static_cast<BoxlightData *>(cd);
    const int attr = paint_attr(cd, msg);
    paint_titled_box(cd, req(in), attr, nullptr, 0);
    const int R = rows(d->c.win), C = cols(d->c.win);
    // The marks sit on the right side of the frame, column C, at the first and last content rows.
    // With no content rows there is no place for them, and R - 1 would hit the top line.
    if (R > 0) {
      cell(req(in), 0, C, d->above ? 24 : 179, attr);
      cell(req(in), R - 1, C, d->below ? 25 : 179, attr);
    }
    return 1;
  }
  // Only refreshes the remembered state; nothing is repainted here.
  case BMSG_RESIZED:
    boxlight_state(cd);
    return 1;
  case BMSG_SCROLLED: {
    auto *d = static_cast<BoxlightData *>(cd);
    // The old state is saved before it is refreshed, so only a mark that really changed is
    // repainted, one cell each.
    const short above = d->above, below = d->below;
    boxlight_state(cd);
    const int R = rows(d->c.win), C = cols(d->c.win);
    if (above != d->above) repaint(d->c.win, 0, 0, C, C);
    if (below != d->below) repaint(d->c.win, R - 1, R - 1, C, C);
    return 1;
  }
  }
  return bd_Class(cd, msg, in, out);
}

int bd_prompt(void *cd, int msg, void *in, void *out) {
  switch (msg) {
  case WMSG_SIZES:
    return sizes(out, sizeof(PromptData), BID_PROMPT);
  case WMSG_ISA:
    return isa(in, BID_PROMPT);
  case WMSG_INIT:
    return attach(cd, msg, in, out, 1, 1, 1, 1);
  case BMSG_PAINT:
  case BMSG_SHADOWPAINT: {
    auto *d = static_cast<PromptData *>(cd);
    // Row rows(win) is the first one below the content, which is the frame's bottom line.
    paint_titled_box(cd, req(in), paint_attr(cd, msg), &d->p, rows(d->c.win));
    return 1;
  }
  case BMSG_PROMPT: {
    auto *d = static_cast<PromptData *>(cd);
    if (store_prompt(d->p.prompt, in)) {
      const int R = rows(d->c.win);
      // Only the part between the corners is repainted. That goes through BMSG_PAINT, which draws
      // the line again when the prompt has become empty.
      repaint(d->c.win, R, R, 0, cols(d->c.win) - 1);
    }
    return 1;
  }
  }
  return bd_Class(cd, msg, in, out);
}

int bd_bar(void *cd, int msg, void *in, void *out) {
  if (painting(msg) && cd) {
    win_type w = window(cd);
    const int attr = paint_attr(cd, msg);
    const Outer o = outer(w);
    box(req(in), kSingle, o.top, o.left, o.bottom, o.right, attr);
    const int R = rows(w), C = cols(w);
    Bar b{};
    // The track is the content rows, 0 to R - 1. A thumb whose end lies before its start means
    // there is nothing to scroll.
    compute_vbar(w, b, 0, R - 1);
    if (b.thumb_hi < b.thumb_lo) { // everything visible: the thumb covers the side
      b.thumb_lo = 0;
      b.thumb_hi = static_cast<short>(R - 1);
    }
    // Drawn after the box, since it replaces part of the right side. With 10 rows and everything
    // visible it runs from 0 to 9; with no rows the range is 0 to -1 and vline draws nothing.
    vline(req(in), "\xB1\xB1\xB1", C, b.thumb_lo, b.thumb_hi, attr);
    return 1;
  }
  return frame(cd, msg, in, out, BID_BAR, kSingle);
}

int bd_123(void *cd, int msg, void *in, void *out) {
  switch (msg) {
  case WMSG_SIZES:
    return sizes(out, sizeof(TextData), BID_123);
  case WMSG_ISA:
    return isa(in, BID_123);
  case WMSG_INIT:
    // Only a bottom margin of one row is reserved, for the prompt; there is no frame.
    return attach(cd, msg, in, out, 0, 0, 1, 0);
  case BMSG_PAINT:
  case BMSG_SHADOWPAINT: {
    auto *d = static_cast<TextData *>(cd);
    const Outer o = outer(d->c.win);
    // Outer columns are inclusive, hence the + 1 for the width.
    text(req(in), o.bottom, o.left, d->prompt.text, paint_attr(cd, msg), o.right - o.left + 1);
    return 1;
  }
  case BMSG_PROMPT: {
    auto *d = static_cast<TextData *>(cd);
    if (store_prompt(d->prompt, in)) {
      const Outer o = outer(d->c.win);
      repaint(d->c.win, o.bottom, o.bottom, o.left, o.right);
    }
    return 1;
  }
  }
  return bd_Class(cd, msg, in, out);
}

int bd_head(void *cd, int msg, void *in, void *out) {
  switch (msg) {
  case WMSG_SIZES:
    return sizes(out, sizeof(Common), BID_HEAD);
  case WMSG_ISA:
    return isa(in, BID_HEAD);
  case WMSG_INIT:
    // Two rows above the content: the title at row -2 and a rule at row -1. The painting below
    // relies on this margin.
    return attach(cd, msg, in, out, 2, 0, 0, 0);
  case BMSG_PAINT:
  case BMSG_SHADOWPAINT: {
    win_type w = window(cd);
    const int attr = paint_attr(cd, msg), C = cols(w);
    char buf[256];
    text(req(in), -2, 0, head_title(common(cd), buf, sizeof buf), attr, C);
    hline(req(in), "\xC4\xC4\xC4", -1, 0, C - 1, attr);
    return 1;
  }
  }
  return bd_Class(cd, msg, in, out);
}

int bd_xref(void *cd, int msg, void *in, void *out) {
  switch (msg) {
  case WMSG_SIZES:
    return sizes(out, sizeof(TextData), BID_XREF);
  case WMSG_ISA:
    return isa(in, BID_XREF);
  case WMSG_INIT:
    // Two rows above and two below: title at -2, rules at -1 and R, prompt at R + 1. Changing
    // these margins means changing the rows used in painting and in the prompt's repaint.
    return attach(cd, msg, in, out, 2, 0, 2, 0);
  case BMSG_PAINT:
  case BMSG_SHADOWPAINT: {
    auto *d = static_cast<TextData *>(cd);
    win_type w = d->c.win;
    const int attr = paint_attr(cd, msg), C = cols(w), R = rows(w);
    char buf[256];
    text(req(in), -2, 0, head_title(&d->c, buf, sizeof buf), attr, C);
    hline(req(in), "\xC4\xC4\xC4", -1, 0, C - 1, attr);
    hline(req(in), "\xC4\xC4\xC4", R, 0, C - 1, attr);
    text(req(in), R + 1, 0, d->prompt.text, attr, C);
    return 1;
  }
  case BMSG_PROMPT: {
    auto *d = static_cast<TextData *>(cd);
    if (store_prompt(d->prompt, in)) {
      const int R = rows(d->c.win);
      // The rule at row R doesn't depend on the prompt, so only the row below it is repainted.
      repaint(d->c.win, R + 1, R + 1, 0, cols(d->c.win) - 1);
    }
    return 1;
  }
  }
  return bd_Class(cd, msg, in, out);
}

// Reserves no margins and paints nothing itself: the prompt lives in a separate one-row window,
// which this border opens on attaching and closes with itself.
int bd_null(void *cd, int msg, void *in, void *out) {
  switch (msg) {
  case WMSG_SIZES:
    return sizes(out, sizeof(NullData), BID_NULL);
  case WMSG_ISA:
    return isa(in, BID_NULL);
  case WMSG_INIT: {
    if (!bd_Class(cd, msg, in, out)) return 0;
    auto *d = static_cast<NullData *>(cd);
    set_margins(d->c.win, 0, 0, 0, 0);
    const int cw = std::max(1, win_CellWidth(d->c.win)), ch = std::max(1, win_CellHeight(d->c.win));
    const int R = disp_Rows(), C = disp_Cols();
    // The last row of the display across its full width. With 25 rows of 16 units it spans 384 to
    // 400.
    opbox b{0, static_cast<short>(C * cw), static_cast<short>((R - 1) * ch),
            static_cast<short>(R * ch)};
    // Opened unemployed, so that its attribute and text are set before show_line puts it on the
    // display.
    d->line = win_Open(linewin_Class, &b, disp_DefaultFont(), wmgr_Unemployed());
    if (!d->line) {
      // The base class has already attached, so its close is run to undo that before the failure
      // is reported.
      bd_Class(cd, WMSG_CLOSE, nullptr, nullptr);
      return 0;
    }
    d->line->attr = object(cd)->attr;
    // Given only once: BMSG_PROMPT changes prompt.text in place and repaints without another call,
    // so the line window depends on this buffer, which must outlive it.
    linewin_SetText(d->line, d->prompt.text);
    show_line(d);
    return 1;
  }
  case WMSG_CLOSE: {
    auto *d = static_cast<NullData *>(cd);
    // The line window is closed before the base class lets go of the window. The live test covers
    // a line that was closed on its own earlier.
    if (d->line && wobj_IsLive(d->line)) wobj_Close(d->line);
    d->line = nullptr;
    return bd_Class(cd, msg, in, out);
  }
  case BMSG_PROMPT: {
    auto *d = static_cast<NullData *>(cd);
    // An unchanged prompt needs no work. Without a usable line window the text is still stored,
    // and the message counts as accepted.
    if (!store_prompt(d->prompt, in) || !d->line || !win_IsValid(d->line)) return 1;
    d->line->attr = object(cd)->attr;
    // A shown line is repainted where it is, keeping its place among the windows; a hidden one is
    // placed and shown again.
    if (win_IsShown(d->line))
      win_Paint(d->line, WMSG_PAINT, nullptr, WMSG_SHADOWPAINT, nullptr);
    else
      show_line(d);
    return 1;
  }
  }
  return bd_Class(cd, msg, in, out);
}

} // extern "C"
