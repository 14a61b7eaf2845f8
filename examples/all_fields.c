/* all_fields: one field of every field kind on a form, with a prompt for
 * each, under a menu bar with two pull-down menus, built through the
 * library's C calls the way generated screen code builds it. F10 or a click
 * on the bar goes to the bar; File Save and the OK button end the program
 * with the values printed, File Quit, Cancel and Esc end it without them;
 * Edit Clear empties the text fields, Edit Today sets the date and time. */
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "panelix.h"

/* The baton form_keys leaves the form with. It must differ from the batons main's switch acts on
   (0, 11, 12, 21, 22, 100, 101), or F10 would be taken for one of those choices. */
#define TO_BAR 1000

/* Each text array is one longer than its field's mask, for the terminating zero: name has 20
   positions and 21 bytes. Widening a mask means widening its array too. */
static char name[21] = "Ada Lovelace";
static char initials[5] = "AL";
static char zip[6] = "";
static char town[16] = "";
static char grade[2] = "B";
static char pin[9] = "";
static char status[9] = "open";
static int qty = 3;
static int stock = 120;
/* Larger than 32 bits can hold, so this value relies on a 64-bit long. */
static long serial = 9000000000L;
static long parts = 0;
static long total = 1234567;
static int code = 0xBEEF;
static int offset = -5;
static long delta = 0;
static long price = 1999; /* hundredths */
static long budget = 250000;
static int rating = 7;
static int size = 1;
/* Shared by the date field and the time field, and overwritten as a whole by today(). */
static struct tm when;
static boolean paid = 1;
static boolean urgent = 0;
static boolean by_air = 1;
static boolean by_sea = 0;
static boolean flagged = 0;
static char colour[7] = "Red";
static char country[8] = "Norway";

/* F10 leaves the form for the menu bar. */
static int form_keys(sed_type sed, int key) {
  if (key != KEY_FN10) return 0;
  /* sed_Go returns this baton once SED_LEAVE ends the form, which is how main knows to run the bar
     next. */
  sed_SetBaton(sed, TO_BAR);
  sed->goflags |= SED_LEAVE;
  return 1;
}

/* The fields work on the static variables above, so the values outlive the form and main can still
   print them after closing it. Prompts sit at columns 1 and 36, their fields at 12 and 46. */
static sed_type open_form(void) {
  menu_type menu = menu_Open();
  sed_type sed;

  menu_Printf(menu, "@p[0,1]Name:@p[0,36]Initials:\n@p[1,1]Zip:@p[1,36]Town:\n");
  menu_Printf(menu, "@p[2,1]Grade:@p[2,36]PIN:\n@p[3,1]Quantity:@p[3,36]Stock:\n");
  menu_Printf(menu, "@p[4,1]Serial:@p[4,36]Parts:\n@p[5,1]Total:@p[5,36]Code:\n");
  menu_Printf(menu, "@p[6,1]Offset:@p[6,36]Delta:\n@p[7,1]Price:@p[7,36]Budget:\n");
  menu_Printf(menu, "@p[8,1]Rating:@p[8,36]Size:\n@p[9,1]Date:@p[9,36]Time:\n");
  menu_Printf(menu, "@p[10,1]Paid:@p[10,36]Urgent:\n@p[11,1]Ship by:@p[11,36]Flag:\n");
  menu_Printf(menu, "@p[12,1]Colour:@p[12,36]Country:\n@p[13,1]Status:\n");

  /* The arguments are variadic and unchecked: @fd takes the variable, its field functions and a
     description, and @fd2 takes one string more. Numbers, booleans and the struct tm go by
     address, while char arrays go by name. */
  menu_Printf(menu, "@p[0,12]@fd[@[20,#]]", name, string_funcs, "Full name");
  menu_Printf(menu, "@p[0,46]@fd[####]", initials, alpha_funcs, "Initials, letters only");
  menu_Printf(menu, "@p[1,12]@fd[#####]", zip, digit_funcs, "Postal code, digits only");
  menu_Printf(menu, "@p[1,46]@fd[@[15,#]]", town, xstring_funcs, "Town, any letters");
  menu_Printf(menu, "@p[2,12]@fd[#]", grade, char_funcs, "One character");
  menu_Printf(menu, "@p[2,46]@fd[########]", pin, secure_funcs, "Secret, shown as *");
  menu_Printf(menu, "@p[3,12]@fd[######]", &qty, int_funcs, "Integer: - toggles the sign");
  menu_Printf(menu, "@p[3,46]@fd[######]", &stock, pint_funcs, "Positive integer");
  menu_Printf(menu, "@p[4,12]@fd[@[19,#]]", &serial, long_funcs, "Long integer");
  menu_Printf(menu, "@p[4,46]@fd[##########]", &parts, plong_funcs, "Positive long");
  menu_Printf(menu, "@p[5,12]@fd[#############]", &total, clong_funcs, "Long with separators");
  menu_Printf(menu, "@p[5,46]@fd[####]", &code, hex_funcs, "Hexadecimal");
  menu_Printf(menu, "@p[6,12]@fd[######]", &offset, sint_funcs, "Signed integer, typed freely");
  menu_Printf(menu, "@p[6,46]@fd[##########]", &delta, slong_funcs, "Signed long, typed freely");
  menu_Printf(menu, "@p[7,12]@fd[#########]", &price, money_funcs, "Price");
  menu_Printf(menu, "@p[7,46]@fd[############]", &budget, cmoney_funcs, "Budget with separators");
  menu_Printf(menu, "@p[8,12]@fd[##########]", &rating, range_funcs,
              "Rating: Left, Right or a digit");
  menu_Printf(menu, "@p[8,46]@fd2[######]", &size, togint_funcs, "Size: blank for the next",
              "Small,Medium,Large");
  menu_Printf(menu, "@p[9,12]@fd[##/##/##]", &when, date_funcs, "Date");
  menu_Printf(menu, "@p[9,46]@fd[##:##]", &when, time_funcs, "Time");
  menu_Printf(menu, "@p[10,12]@fd[#]", &paid, check_funcs, "Blank checks or clears");
  menu_Printf(menu, "@p[10,46]@fd[###]", &urgent, yesno_funcs, "Y or N, blank toggles");
  /* Both radio fields carry the name ship in braces, yet each has its own boolean; by_air starts
     set and by_sea clear. */
  menu_Printf(menu, "@p[11,12]@f{ship}d[#]Air", &by_air, radio_funcs, "Ship by air");
  menu_Printf(menu, "@p[11,19]@f{ship}d[#]Sea", &by_sea, radio_funcs, "Ship by sea");
  menu_Printf(menu, "@p[11,46]@fd[Flag]", &flagged, mark_funcs, "Blank marks it");
  menu_Printf(menu, "@p[12,12]@fd2[######]", colour, toggle_funcs, "Colour: blank for the next",
              "Red,Green,Blue");
  menu_Printf(menu, "@p[12,46]@fd2[#######]", country, list_funcs, "Country: any key lists",
              "Norway,Sweden,Denmark,Finland");
  menu_Printf(menu, "@p[13,12]@fd[########]", status, nowrite_funcs, "Status, not typed");
  /* The last string is the button's baton as decimal text. "100" and "101" must match the cases in
     main. */
  menu_Printf(menu, "@p[15,20]@fd2[ OK ]", NULL, click_funcs, "Save and leave", "100");
  menu_Printf(menu, "@p[15,30]@fd2[Cancel]", NULL, click_funcs, "Leave without saving", "101");
  menu_Flush(menu);

  sed = sed_Open(menu);
  sed_SetColors(sed, 0x1f, 0x17, 0x70);
  sed_SetBorder(sed, bd_std);
  sed_SetBorderColor(sed, 0x1b);
  sed_SetBorderTitle(sed, "All field kinds  (F10: menu)");
  sed_SetPosition(sed, 3, 2);
  /* Rows 0 to 15, the buttons being on row 15; a field added below them needs a greater height. */
  sed_SetHeight(sed, 16);
  sed_SetWidth(sed, 66);
  sed_SetSpecial(sed, form_keys);
  sed_SetMouse(sed, sedmou_Click);
  return sed;
}

/* A pull-down of two items at row 1 under the bar's column col. */
static sed_type open_pulldown(int col, const char *markup, const char *v1, const char *v2) {
  menu_type menu = menu_Open();
  sed_type sed;
  /* Supplies four arguments for each of two @fd2 fields, so the markup must hold exactly two of
     them. v1 and v2 are the items' batons as text. */
  menu_Printf(menu, markup, NULL, framer_funcs, NULL, v1, NULL, framer_funcs, NULL, v2);
  menu_Flush(menu);
  sed = sed_Open(menu);
  sed_SetColors(sed, 0x70, 0x70, 0x0f);
  sed_SetBorder(sed, bd_1);
  sed_SetPosition(sed, 2, col + 1);
  sed_SetMouse(sed, sedmou_Framer);
  return sed_CreateBob(sed, BOB_INDEPENDENT);
}

/* The pull-downs are built first because the bar's @fb fields take them as arguments. The 7 given
   for Edit matches its @p[0,7] in the bar; move both together. */
static sed_type open_bar(void) {
  sed_type file = open_pulldown(0, "@fd2[ Save ]\n@fd2[ Quit ]", "11", "12");
  sed_type edit = open_pulldown(7, "@fd2[ Clear ]\n@fd2[ Today ]", "21", "22");
  menu_type menu = menu_Open();
  sed_type sed;
  menu_Printf(menu, "@fb[ File ]@p[0,7]@fb[ Edit ]", NULL, framer_funcs, file, NULL, framer_funcs,
              edit);
  menu_Flush(menu);
  sed = sed_Open(menu);
  sed_SetColors(sed, 0x70, 0x70, 0x0f);
  sed_SetPosition(sed, 0, 0);
  sed_SetWidth(sed, 80);
  sed_SetMouse(sed, sedmou_Framer);
  return sed;
}

static void today(void) {
  time_t now = time(NULL);
  struct tm *t = localtime(&now);
  /* Copies the struct, since localtime returns storage that a later call may overwrite. If the
     conversion fails, the date and time stay as they were. */
  if (t) when = *t;
}

int main(void) {
  sed_type form, bar;
  int ret, saved = 0, done = 0;

  memset(&when, 0, sizeof when);
  /* struct tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. */
  when.tm_year = 126;
  when.tm_mon = 11;
  when.tm_mday = 24;
  when.tm_hour = 18;

  if (!disp_Init(def_ModeText, FNULL)) {
    fprintf(stderr, "all_fields: the display cannot be opened\n");
    return 1;
  }
  hard_InitMouse();
  sedwin_ClassInit();

  bar = open_bar();
  form = open_form();
  sed_Repaint(bar);
  sed_Repaint(form);

  while (!done) {
    ret = sed_Go(form);
    /* F10 and a click in another window both lead to the bar, whose baton then replaces the
       form's. The switch therefore handles buttons and menu items alike, and a 0 from either
       window ends the loop. */
    if (ret == TO_BAR || ret == MOU_OTHERWIN) {
      ret = sed_Go(bar);
      sed_RepaintField(bar, 0);
    }
    switch (ret) {
    case 11:
    case 100:
      /* saved only decides whether the values are printed; leaving without it does not restore the
         variables. */
      saved = done = 1;
      break;
    case 0:
    case 12:
    case 101:
      done = 1;
      break;
    case 21:
      /* A zero in the first byte empties a C string. The form is repainted because the variables
         were changed behind its back. */
      name[0] = initials[0] = zip[0] = town[0] = '\0';
      sed_Repaint(form);
      break;
    case 22:
      today();
      sed_Repaint(form);
      break;
    /* Other batons, such as another-window clicks made in the bar, just send control back to the
       form. */
    default:
      break;
    }
  }

  sed_Close(form);
  sed_Close(bar);
  /* The display is closed before printing, so that the values go to the ordinary terminal output
     instead of into the screen. */
  disp_Close();

  printf("%s\n", saved ? "saved" : "not saved");
  if (saved) {
    printf("name [%s] initials [%s] zip [%s]\n", name, initials, zip);
    printf("qty %d serial %ld price %ld rating %d size %d\n", qty, serial, price, rating, size);
    /* Undoes the struct tm offsets: 126 prints as 2026 and month 11 as 12. */
    printf("date %04d-%02d-%02d %02d:%02d\n", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
           when.tm_hour, when.tm_min);
    printf("paid %d urgent %d air %d sea %d flag %d colour [%s] country [%s]\n", paid, urgent,
           by_air, by_sea, flagged, colour, country);
  }
  return 0;
}
