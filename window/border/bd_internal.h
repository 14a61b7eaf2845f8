// Shared parts of the border classes: the class data every border starts
// with, the class-specific members, and the helpers for painting margins in
// character cells relative to the content origin.
#pragma once

#include <cstring>

#include "px_border.h"
#include "px_kb.h"
#include "px_support.h"

namespace px::bd {

constexpr unsigned TAG_TITLE = 10; // a border's copy of its title
constexpr unsigned TAG_WRAP = 112; // a word-wrapped title

// Code-page-437 box sets: top-left, top, top-right, right side, bottom-right,
// bottom, bottom-left, left side.
inline constexpr char kSingle[] = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
inline constexpr char kDouble[] = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";
inline constexpr char kStdSet[] = "\xDA\xC4\xB7\xBA\xBC\xCD\xD4\xB3";

// The class data common to all borders.
struct Common {
  void *self;         // back pointer to the border object
  win_type win;       // the window the border hangs on
  char *title;        // the title (a copy), NULL when none
  unsigned title_tag; // allocation tag of the title block
  unsigned char drag; // bit 0: a button was already down when the pointer came
};

struct Prompt {
  char text[BD_PROMPTMAX + 1];
};

// Scroll state read from the window (WMSG_GETSIZE).
struct Extent {
  bool above = false, below = false, left = false, right = false;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0; // the extent, in cells, relative to the view
};

// A scroll bar's state (vertical or horizontal).
struct Bar {
  short more_lo, more_hi; // more above (left), more below (right)
  short thumb_lo, thumb_hi;
  unsigned char fill;
};

struct StdData {
  Common c;
  Prompt prompt;
  short above, below, tlines; // tlines: title line count + 1, 0 without a title
};

struct TitleData {
  Common c;
  short above, below, tlines;
};

struct BoxlightData {
  Common c;
  short above, below;
};

struct PromptPart {
  Prompt prompt;
  short shown_prompt, shown_title; // widths last painted
};

struct PromptData {
  Common c;
  PromptPart p;
};

struct TextData { // bd_xref, bd_123
  Common c;
  Prompt prompt;
};

struct NullData {
  Common c;
  win_type line; // the text-line window showing the prompt
  Prompt prompt;
};

struct SidebarData {
  Common c;
  Bar v;
};

struct MouseData {
  Common c;
  Bar v;
  PromptPart p;
};

struct Mouse2Data {
  MouseData m;
  Bar h;
};

// ---- Access ------------------------------------------------------------------
inline Common *common(void *cd) { return static_cast<Common *>(cd); }
inline bd_type object(void *cd) { return static_cast<bd_type>(common(cd)->self); }
inline win_type window(void *cd) { return common(cd)->win; }

// Content size in cells.
int rows(win_type w);
int cols(win_type w);

// ---- Base class behaviours -----------------------------------------------------
// Answers WMSG_SIZES for a class with class data of the given size.
int sizes(void *out, int cdsize, int id);
// Is-a for a class: its own identity or any border.
int isa(void *in, int id);
// Sets the window's margins (cells) and its snap-to-cells flag.
void set_margins(win_type w, int top, int left, int bottom, int right);
// Stores a copy of a prompt (at most 80 characters); false when unchanged.
bool store_prompt(Prompt &p, const void *text);
// The attribute to paint with for BMSG_PAINT / BMSG_SHADOWPAINT.
int paint_attr(void *cd, int msg);
// The window's scroll state.
Extent extent(win_type w);
// Repaints cells of the margins or content (rows r0..r1, columns c0..c1).
void repaint(win_type w, int r0, int r1, int c0, int c1);

// ---- Drawing in cells relative to the content origin -------------------------
void box(ptd_struct *p, const char *set, int top, int left, int bottom, int right, int attr);
void hline(ptd_struct *p, const char *three, int row, int c0, int c1, int attr);
void vline(ptd_struct *p, const char *three, int col, int r0, int r1, int attr);
void text(ptd_struct *p, int row, int col, const char *s, int attr, int width);
void cell(ptd_struct *p, int row, int col, unsigned char ch, int attr);

// Outer box in cells: top row, left column, bottom row, right column.
struct Outer {
  int top, left, bottom, right;
};
Outer outer(win_type w);

// ---- Parts shared between classes ---------------------------------------------
// The box with a centred title and, with prompt, the prompt over the bottom
// line (bd_box, bd_prompt, bd_mouse).
void paint_titled_box(void *cd, ptd_struct *p, int attr, PromptPart *pp, int prompt_row);
// A vertical scroll bar over column col, rows 0 .. R - 1.
void compute_vbar(win_type w, Bar &b, int p, int q);
void paint_vbar(ptd_struct *p, const Bar &b, int col, int rows, int attr);
// The horizontal bar of bd_mouse2 on row row, columns 0 .. C - 1.
void compute_hbar(win_type w, Bar &b, int p, int q);
void paint_hbar(ptd_struct *p, const Bar &b, int row, int cols, int attr);
// bd_null: its text line takes the border attribute again and repaints.
void null_attr_changed(void *cd);
// A key that ended a mouse loop is kept for the program (the end of the
// input, KEY_NONE, is not a key).
void keep_key(int key);
// The scroll-bar mouse: true when the event lay on the bar and was handled.
bool vbar_mouse(void *cd, Bar &b, int col, mouse_struct *rec);
bool hbar_mouse(void *cd, Bar &b, int row, mouse_struct *rec);

} // namespace px::bd
