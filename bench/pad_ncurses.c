/* pad_ncurses: the yardstick for bench_sled_paging. The same list screen as
 * the library's side of the benchmark (a title, column headings, 20 visible
 * rows of a 100,000-row list of line items: item, quantity and price, in the
 * same colours, the first visible row's item in the selected colours, and a
 * key line), built with an ncurses pad that shows 20 of its rows. The list's
 * values are kept in an array; ncurses windows are at most 32767 rows high,
 * so the pad holds a block of PAD_ROWS list rows and is filled anew from the
 * array when a page leaves the block. PgDn pages down by 20 rows (the
 * selected row stays the first visible one), PgUp pages up, Esc ends the
 * program.
 *
 * Under callgrind every key read dumps the counters (CALLGRIND_DUMP_STATS),
 * so that dump k + 1 holds the cost of key k: acting on it, the refresh, and
 * reading the next key. Outside valgrind the request does nothing. Like the
 * byte benchmarks' ncurses, it runs with use_default_colors. Not meant to be
 * run by hand: the benchmark starts it on a pseudo-terminal. */
#define _XOPEN_SOURCE 700
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <valgrind/callgrind.h>

#include "sled_paging_layout.h"

enum { PAD_ROWS = 10000 };

struct row_values {
  char item[ITEM_W + 1], qty[QTY_W + 1], price[PRICE_W + 1];
};

static struct row_values *list;
static int base; /* the list row in the pad's first row */

/* List row r into its pad row (the pad's columns start at screen column
 * LIST_LEFT); fields show their values padded with blanks to their widths. */
static void put_row(WINDOW *pad, int r, int selected) {
  const int y = r - base;
  wattrset(pad, COLOR_PAIR(selected ? 3 : 2));
  mvwprintw(pad, y, ITEM_COL - LIST_LEFT, "%-*s", ITEM_W, list[r].item);
  wattrset(pad, COLOR_PAIR(2));
  mvwprintw(pad, y, QTY_COL - LIST_LEFT, "%-*s", QTY_W, list[r].qty);
  mvwprintw(pad, y, PRICE_COL - LIST_LEFT, "%-*s", PRICE_W, list[r].price);
}

/* Makes the pad hold the block of rows that shows top (selected) and the
 * rows below it. */
static void show_block(WINDOW *pad, int top) {
  int r;
  if (top >= base && top + VISIBLE <= base + PAD_ROWS) return;
  base = top < LIST_ROWS - PAD_ROWS ? top : LIST_ROWS - PAD_ROWS;
  for (r = base; r < base + PAD_ROWS; ++r)
    put_row(pad, r, r == top);
}

int main(void) {
  WINDOW *pad;
  int row, top = 0, ch;
  const int width = PRICE_COL + PRICE_W - LIST_LEFT;

  setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  start_color();
  use_default_colors();
  /* PC attributes 0x17 (text), 0x3F (fields), 0x70 (selected field). */
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  init_pair(2, COLORS > 8 ? 15 : COLOR_WHITE, COLOR_CYAN);
  init_pair(3, COLOR_BLACK, COLOR_WHITE);
  bkgd(COLOR_PAIR(1));
  mvaddstr(TITLE_ROW, ITEM_COL, TITLE_TEXT);
  mvaddstr(HEAD_ROW, ITEM_COL, HEAD_ITEM);
  mvaddstr(HEAD_ROW, QTY_COL, HEAD_QTY);
  mvaddstr(HEAD_ROW, PRICE_COL, HEAD_PRICE);
  mvaddstr(KEYS_ROW, KEYS_COL, KEYS_TEXT);

  list = calloc(LIST_ROWS, sizeof *list);
  pad = newpad(PAD_ROWS, width);
  if (!pad || !list) {
    endwin();
    fprintf(stderr, "pad_ncurses: no memory for the pad\n");
    return 1;
  }
  wbkgd(pad, COLOR_PAIR(1));
  for (row = 0; row < LIST_ROWS; ++row)
    paging_row_values(row, list[row].item, list[row].qty, list[row].price);
  base = -PAD_ROWS;
  show_block(pad, 0);
  refresh();
  prefresh(pad, 0, 0, LIST_TOP, LIST_LEFT, LIST_TOP + VISIBLE - 1, LIST_LEFT + width - 1);

  for (;;) {
    int next = top;
    ch = getch();
    CALLGRIND_DUMP_STATS;
    if (ch == 27 || ch == ERR) break;
    if (ch == KEY_NPAGE) next = top + VISIBLE;
    if (ch == KEY_PPAGE) next = top - VISIBLE;
    if (next > LIST_ROWS - VISIBLE) next = LIST_ROWS - VISIBLE;
    if (next < 0) next = 0;
    if (next != top) {
      if (top >= base && top < base + PAD_ROWS) put_row(pad, top, 0);
      show_block(pad, next);
      put_row(pad, next, 1);
      top = next;
    }
    prefresh(pad, top - base, 0, LIST_TOP, LIST_LEFT, LIST_TOP + VISIBLE - 1,
             LIST_LEFT + width - 1);
  }
  delwin(pad);
  free(list);
  endwin();
  return 0;
}
