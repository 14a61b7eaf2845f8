/* order_form: a sales order built through the library's C calls, the way
 * generated screen code builds a screen with bobs. The order header (order
 * number, customer) holds two dependent bobs in its fields: a bordered
 * delivery address and a sled of 200 line items (item, quantity, price) with
 * a scroll bar. The cursor flows between the header and its bobs with the
 * arrows and Tab; the list scrolls with Up and Down at its edges, PgUp and
 * PgDn, the mouse wheel and the scroll bar's thumb; a click moves the cursor
 * to the field under it. After the form ends, the header values and a few
 * list rows are printed on standard output. */
#include <stdio.h>
#include <string.h>

#include "panelix.h"

enum { ITEMS = 200, ITEM_W = 24, QTY_W = 4, PRICE_W = 9 };

static char order_no[9] = "SO-1042";
static char customer[31] = "";
static char street[31] = "";
static char zip[6] = "";
static char city[21] = "";
static char item[ITEM_W + 1], qty[QTY_W + 1], price[PRICE_W + 1];

/* Rows of the list kept for printing after the form (the list goes with
 * its sled when the form closes). */
static const int kShown[] = {0, 1, 2, ITEMS - 1};
enum { SHOWN = sizeof kShown / sizeof kShown[0] };
static char shown[SHOWN][ITEM_W + QTY_W + PRICE_W + 8];
static int row_count;

/* The line items the order starts with. */
static void fill_items(sed_type sled) {
  static const char *const kinds[] = {"Hex bolt", "Lock nut", "Washer", "Wall plug", "Hinge"};
  char v[ITEM_W + 1];
  int r;
  for (r = 0; r < ITEMS; ++r) {
    snprintf(v, sizeof v, "%s M%d #%03d", kinds[r % 5], 4 + r % 7, r + 1);
    sled_PutElement(sled, 0, r, v);
    snprintf(v, sizeof v, "%d", 1 + (r * 7) % 120);
    sled_PutElement(sled, 1, r, v);
    snprintf(v, sizeof v, "%d.%02d", 1 + (r * 13) % 90, (r * 29) % 100);
    sled_PutElement(sled, 2, r, v);
  }
}

static void keep_rows(sed_type sled) {
  int i;
  row_count = sled_GetRowCount(sled);
  for (i = 0; i < SHOWN; ++i) {
    const char *a = (const char *)sled_GetElement(sled, 0, kShown[i]);
    const char *b = (const char *)sled_GetElement(sled, 1, kShown[i]);
    const char *c = (const char *)sled_GetElement(sled, 2, kShown[i]);
    snprintf(shown[i], sizeof shown[i], "%s|%s|%s", a ? a : "-", b ? b : "-", c ? c : "-");
  }
}

int order_form(void) {
  menu_type menu, bmenu[1];
  sed_type sed, bsed[1], items;
  int ret;

  menu = menu_Open();

  menu_Printf(menu, "@p[0,1]Order no:@p[0,26]Customer:\n");
  menu_Printf(menu, "@p[2,1]@a[0x1e]Deliver to@a[0]\n");
  menu_Printf(menu, "@p[7,1]@a[0x1e]Item@p[7,28]Qty@p[7,34]Price@a[0]\n");
  menu_Printf(menu, "@p[19,1]Tab, arrows: move   PgUp, PgDn: page   Esc: leave\n");

  menu_Printf(menu, "@p[0,11]@fd[@[8,#]]", order_no, string_funcs, "Order number");
  menu_Printf(menu, "@p[0,36]@fd[@[30,#]]", customer, string_funcs, "Customer name");

  /* Generate bobbed sed */

  bmenu[0] = menu_Open();

  menu_Printf(bmenu[0], "Street:\nZip:@p[1,16]City:\n");
  menu_Printf(bmenu[0], "@p[0,8]@fd[@[30,#]]", street, string_funcs, "Street and house number");
  menu_Printf(bmenu[0], "@p[1,8]@fd[#####]", zip, digit_funcs, "Postal code, digits only");
  menu_Printf(bmenu[0], "@p[1,22]@fd[@[16,#]]", city, string_funcs, "City or town");

  menu_Flush(bmenu[0]);

  bsed[0] = sed_Open(bmenu[0]);
  sed_SetColors(bsed[0], 0x3f, 0x17, 0x70);

  sed_SetBorder(bsed[0], bd_box);
  sed_SetPosition(bsed[0], 3, 1);
  sed_SetHeight(bsed[0], 2);
  sed_SetWidth(bsed[0], 40);
  sed_SetSpecial(bsed[0], spc_Embed);
  sed_SetMouse(bsed[0], sedmou_Click);

  menu_Printf(menu, "@p[3,1]@fb[@[42,#]]", NULL, bob_funcs, sed_CreateBob(bsed[0], BOB_DEPENDENT));

  /* Generate bobbed sed */

  bmenu[0] = menu_Open();

  menu_Printf(bmenu[0], "@p[0,0]@fd[@[24,#]]", item, string_funcs, "Item");
  menu_Printf(bmenu[0], "@p[0,27]@fd[@[4,#]]", qty, digit_funcs, "Quantity");
  menu_Printf(bmenu[0], "@p[0,33]@fd[@[9,#]]", price, string_funcs, "Unit price");

  menu_Flush(bmenu[0]);

  bsed[0] = sled_Open(bmenu[0], 10, spc_Sled);
  sed_SetColors(bsed[0], 0x3f, 0x17, 0x70);

  sed_SetBorder(bsed[0], bd_sidebar);
  sed_SetPosition(bsed[0], 8, 1);
  sed_SetWidth(bsed[0], 42);
  sed_SetMouse(bsed[0], sedmou_Click);
  items = bsed[0];
  fill_items(items);

  menu_Printf(menu, "@p[8,1]@fb[@[43,#]]", NULL, bob_funcs, sed_CreateBob(bsed[0], BOB_DEPENDENT));

  menu_Flush(menu);

  sed = sed_Open(menu);
  sed_SetColors(sed, 0x3f, 0x17, 0x70);

  sed_SetBorder(sed, bd_std);
  sed_SetBorderColor(sed, 0x1b);
  sed_SetBorderTitle(sed, "Sales Order");
  sed_SetPosition(sed, 1, 4);
  sed_SetHeight(sed, 20);
  sed_SetWidth(sed, 70);
  sed_SetMouse(sed, sedmou_Click);

  sed_Repaint(sed);
  ret = sed_Go(sed);

  keep_rows(items);
  sed_Close(sed);
  return ret;
}

int main(void) {
  int ret, i;

  if (!disp_Init(def_ModeText, FNULL)) {
    fprintf(stderr, "order_form: the display cannot be opened\n");
    return 1;
  }
  hard_InitMouse();
  sedwin_ClassInit();

  ret = order_form();

  disp_Close();

  printf("baton %d\n", ret);
  printf("order [%s]\ncustomer [%s]\n", order_no, customer);
  printf("street [%s]\nzip [%s]\ncity [%s]\n", street, zip, city);
  printf("rows %d\n", row_count);
  for (i = 0; i < SHOWN; ++i)
    printf("row %d [%s]\n", kShown[i] + 1, shown[i]);
  return 0;
}
