/* The list screen that bench_sled_paging pages through, shared by its two
 * sides (the library's sled and the ncurses pad, pad_ncurses.c): where the
 * title and the key line, the headings and the 20 visible rows stand on
 * the 80x25 screen, and the values of every list row. C, so that both compile it. */
#ifndef SLED_PAGING_LAYOUT_H
#define SLED_PAGING_LAYOUT_H
#include <stdio.h>

enum {
  LIST_ROWS = 100000, /* rows in the list */
  VISIBLE = 20,       /* rows shown at once */
  TITLE_ROW = 0,
  HEAD_ROW = 1,
  LIST_TOP = 2, /* screen row of the first visible row */
  KEYS_ROW = 0, /* the key line, right of the title */
  KEYS_COL = 20,
  LIST_LEFT = 2, /* screen column where the list starts */
  ITEM_COL = 2,
  ITEM_W = 20,
  QTY_COL = 24,
  QTY_W = 4,
  PRICE_COL = 30,
  PRICE_W = 9
};

#define TITLE_TEXT "Line items"
#define HEAD_ITEM "Item"
#define HEAD_QTY "Qty"
#define HEAD_PRICE "Price"
#define KEYS_TEXT "PgDn: next page   PgUp: previous page   Esc: leave"

/* The values of list row r (from 0), each without trailing blanks. */
static inline void paging_row_values(int r, char item[ITEM_W + 1], char qty[QTY_W + 1],
                                     char price[PRICE_W + 1]) {
  static const char *const kinds[4] = {"Bolt", "Nut", "Washer", "Bracket"};
  snprintf(item, ITEM_W + 1, "%s M%d #%06d", kinds[r % 4], 3 + r % 9, r + 1);
  snprintf(qty, QTY_W + 1, "%d", 1 + (r * 7) % 999);
  snprintf(price, PRICE_W + 1, "%d.%02d", 1 + (r * 13) % 4999, (r * 29) % 100);
}

#endif
