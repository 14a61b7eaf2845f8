/* address_form: a customer address form built through the library's C calls,
 * the way generated screen code builds it. A bordered, shadowed, coloured
 * form with prompts, a format and a validation list, and a protected field.
 * The name field takes letters beyond ASCII (xstring_funcs). After the form
 * ends, the values are printed on standard output in UTF-8: the variables
 * hold the display's character set (CP437), so they go through
 * px_Cp437ToUtf8 first. */
#include <stdio.h>
#include <string.h>

#include "panelix.h"

static char custno[11] = "C-10442";
static char name[31] = "";
static char street[31] = "";
static char zip[6] = "";
static char city[21] = "";
static char country[3] = "";
static char phone[16] = "";

int address_form(void) {
  menu_type menu;
  sed_type sed;
  int ret;

  menu = menu_Open();

  menu_Printf(menu, "@p[0,1]@a[0x1e]Customer no:@a[0]\n");
  menu_Printf(menu, "@p[2,1]Name:\n@p[3,1]Street:\n@p[4,1]Zip:@p[4,18]City:\n");
  menu_Printf(menu, "@p[5,1]Country:\n@p[7,1]Phone:\n");
  menu_Printf(menu, "@p[8,0]@a[0x13]@[46,\xc4]@a[0]\n");
  menu_Printf(menu, "@p[9,1]Enter: next field   Esc: leave\n");

  menu_Printf(menu, "@p[0,14]@fp[@[10,#]]", custno, string_funcs);
  menu_Printf(menu, "@p[2,10]@fd3[@[30,#]]", name, xstring_funcs, "First and last name", NULL, "P");
  menu_Printf(menu, "@p[3,10]@fd[@[30,#]]", street, string_funcs, "Street and house number");
  menu_Printf(menu, "@p[4,10]@fd[#####]", zip, digit_funcs, "Postal code, digits only");
  menu_Printf(menu, "@p[4,24]@fd[@[20,#]]", city, string_funcs, "City or town");
  menu_Printf(menu, "@p[5,10]@fd3[##]", country, alpha_funcs, "Country code: NO, SE, DK or FI",
              "{i}NO,SE,DK,FI", "U");
  menu_Printf(menu, "@p[7,10]@fd[@[15,#]]", phone, string_funcs,
              "Phone number with country prefix");

  menu_Flush(menu);

  sed = sed_Open(menu);
  sed_SetColors(sed, 0x3f, 0x17, 0x70);

  sed_SetBorder(sed, bd_std);
  sed_SetBorderColor(sed, 0x1b);
  sed_SetBorderTitle(sed, "Customer Address");
  sed_SetPosition(sed, 4, 14);
  sed_SetHeight(sed, 10);
  sed_SetWidth(sed, 46);
  sed_SetShadow(sed, 1);
  sed_SetShadowAttr(sed, 0x08);
  /* A click in a field moves the cursor there. */
  sed_SetMouse(sed, sedmou_Click);

  sed_Repaint(sed);
  ret = sed_Go(sed);
  sed_Close(sed);

  return ret;
}

/* Prints "label [value]" with the value in UTF-8. */
static void print_value(const char *label, const char *value) {
  char utf8[3 * 30 + 1]; /* up to three bytes for each of 30 characters */
  px_Cp437ToUtf8(utf8, sizeof utf8, value);
  printf("%s [%s]\n", label, utf8);
}

int main(void) {
  int ret;

  if (!disp_Init(def_ModeText, FNULL)) {
    fprintf(stderr, "address_form: the display cannot be opened\n");
    return 1;
  }
  hard_InitMouse();
  sedwin_ClassInit();

  ret = address_form();

  disp_Close();

  printf("baton %d\n", ret);
  print_value("name", name);
  print_value("street", street);
  print_value("zip", zip);
  print_value("city", city);
  print_value("country", country);
  print_value("phone", phone);
  return 0;
}
