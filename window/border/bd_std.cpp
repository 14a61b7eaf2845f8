// The standard border (bd_std) and its prompt-less form (bd_title): a box of
// single lines on the top and left and double lines on the right and bottom,
// a column with the more-above and more-below triangles left of the content,
// a word-wrapped title above a separator, and (bd_std) a prompt row below.
#include "bd_internal.h"

using namespace px::bd;

namespace {

constexpr char kSep[] = "\xC3\xC4\xB6"; // 195 196 182
constexpr char kBar[] = "\xB3\xB3\xB3";
constexpr char kBlank[] = "   ";

// The members shared by both classes, wherever they sit in the class data.
struct View {
  Common *c;
  short *above, *below, *tlines;
  Prompt *prompt; // NULL for bd_title
  int bottom;     // bottom margin
};

View view_std(void *cd) {
  auto *d = static_cast<StdData *>(cd);
  return View{&d->c, &d->above, &d->below, &d->tlines, &d->prompt, 3};
}

View view_title(void *cd) {
  auto *d = static_cast<TitleData *>(cd);
  return View{&d->c, &d->above, &d->below, &d->tlines, nullptr, 1};
}

void margins(const View &v) {
  const int top = *v.tlines > 0 ? *v.tlines + 1 : 1;
  set_margins(v.c->win, top, 3, v.bottom, 1);
}

void scroll_state(const View &v) {
  const Extent e = extent(v.c->win);
  *v.above = e.above;
  *v.below = e.below;
}

// Keeps the title word-wrapped to the content width plus one.
int set_title(const View &v, const char *t) {
  if (v.c->title) mem_Free(v.c->title_tag, v.c->title);
  v.c->title = nullptr;
  *v.tlines = 0;
  int ok = 1;
  if (t) {
    int lines = 0;
    char *wrapped = txt_WordWrap(t, &lines, cols(v.c->win) + 1);
    if (wrapped) {
      v.c->title = wrapped;
      v.c->title_tag = TAG_WRAP;
      *v.tlines = static_cast<short>(lines + 1);
    } else {
      ok = 0;
    }
  }
  margins(v);
  return ok;
}

void paint(const View &v, ptd_struct *p, int attr) {
  win_type w = v.c->win;
  const int R = rows(w), C = cols(w);
  const Outer o = outer(w);
  box(p, kStdSet, o.top, o.left, o.bottom, o.right, attr);
  vline(p, kBar, -1, 0, R - 1, attr);
  vline(p, kBlank, -2, 0, R - 1, attr);
  if (R > 0) {
    cell(p, 0, -2, *v.above ? 30 : ' ', attr);
    cell(p, R - 1, -2, *v.below ? 31 : ' ', attr);
  }
  if (v.c->title && *v.tlines > 0) {
    hline(p, kSep, -1, -3, C, attr);
    const int lines = *v.tlines - 1;
    const char *s = v.c->title;
    for (int i = 0; i < lines; ++i) {
      const char *nl = std::strchr(s, '\n');
      const int len = nl ? static_cast<int>(nl - s) : static_cast<int>(std::strlen(s));
      char line[256];
      const int n = len < 255 ? len : 255;
      std::memcpy(line, s, n);
      line[n] = '\0';
      text(p, -(lines + 1) + i, -2, line, attr, C + 2);
      if (!nl) break;
      s = nl + 1;
    }
  }
  if (v.prompt) {
    text(p, R + 1, -2, v.prompt->text, attr, C + 2);
    hline(p, kSep, R, -3, C, attr);
  }
}

int std_class(void *cd, int msg, void *in, void *out, int id, View (*view)(void *)) {
  switch (msg) {
  case WMSG_SIZES:
    return sizes(out, id == BID_STD ? sizeof(StdData) : sizeof(TitleData), id);
  case WMSG_ISA:
    return isa(in, id);
  }
  if (!cd) return 1;
  const View v = view(cd);
  switch (msg) {
  case WMSG_INIT:
    if (!bd_Class(cd, msg, in, out)) return 0;
    if (v.prompt) v.prompt->text[0] = '\0';
    *v.tlines = 0;
    margins(v);
    scroll_state(v);
    return 1;
  case BMSG_TITLE:
    return set_title(v, static_cast<const char *>(in));
  case BMSG_PROMPT:
    if (v.prompt && store_prompt(*v.prompt, in)) {
      const int R = rows(v.c->win);
      repaint(v.c->win, R + 1, R + 1, -2, cols(v.c->win));
    }
    return 1;
  case BMSG_PAINT:
  case BMSG_SHADOWPAINT:
    paint(v, static_cast<ptd_struct *>(in), paint_attr(cd, msg));
    return 1;
  case BMSG_RESIZED:
    scroll_state(v);
    return 1;
  case BMSG_SCROLLED: {
    const short above = *v.above, below = *v.below;
    scroll_state(v);
    const int R = rows(v.c->win);
    if (above != *v.above) repaint(v.c->win, 0, 0, -2, -2);
    if (below != *v.below) repaint(v.c->win, R - 1, R - 1, -2, -2);
    return 1;
  }
  }
  return bd_Class(cd, msg, in, out);
}

} // namespace

extern "C" {

int bd_std(void *cd, int msg, void *in, void *out) {
  return std_class(cd, msg, in, out, BID_STD, view_std);
}

int bd_title(void *cd, int msg, void *in, void *out) {
  return std_class(cd, msg, in, out, BID_TITLE, view_title);
}

} // extern "C"
