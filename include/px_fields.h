/* Field funcs records and the text field kinds.
 *
 * Every field points to one field funcs record: five entry points the go loop
 * calls (field enter, field exit, field key, variable to record, record to
 * variable) and the size of the variable the kind edits. The records are
 * arrays of one so that their names can be passed as pointers, the way
 * generated code names them: menu_Printf(menu, "@f[###]", name, string_funcs). */
#ifndef PX_FIELDS_H
#define PX_FIELDS_H

#include "px_device.h"
#include "px_sed.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Pseudo-keys met by field functions. */
#define KEY_SELECT 0x4605
#define KEY_INVALID 0x4614

/* The text kinds. Their variables hold the display's character set, CP437
 * (px_charset.h converts to and from UTF-8). The characters each one takes
 * from the keyboard:
 *   string_funcs   printable ASCII, blank to '~' (32-126)
 *   alpha_funcs    the ASCII letters A-Z and a-z, and the blank
 *   digit_funcs    the digits 0-9
 *   xstring_funcs  printable ASCII and every code 128-255: letters beyond
 *                  ASCII (Å 0x8F, é 0x82, ß 0xE1, ...), symbols, box drawing
 *   char_funcs     one character, printable ASCII (Backspace and Del blank it)
 *   secure_funcs   printable ASCII, shown as '*'
 *   nowrite_funcs  no typing: Enter chooses the field, a letter moves to the
 *                  next field with that hot letter
 * Codes 1-31 and 127 are typed by none of them. */
extern field_funcs_struct string_funcs[1];
extern field_funcs_struct alpha_funcs[1];
extern field_funcs_struct digit_funcs[1];
extern field_funcs_struct xstring_funcs[1];
extern field_funcs_struct char_funcs[1];
extern field_funcs_struct secure_funcs[1];
extern field_funcs_struct nowrite_funcs[1];

/* A field carrying a bob (a sed given with the markup's "b" flag): a
 * dependent bob is entered as soon as its field becomes current, an
 * independent one pops up on Enter. The exit code the bob ends with
 * (BOB_LEAVE .. BOB_NEXT, px_sed.h) moves the cursor from the field or ends
 * this sed; a field without a bob ends its sed with BOB_LEAVE. */
extern field_funcs_struct bob_funcs[1];

/* Menu items (no variable). Data 1 may hold the item's value as a decimal
 * string; an item without it returns its field number + 1.
 *   menu_funcs   Enter or the selection key ends the sed with the item's
 *                value; the exit keys move, a selection letter moves there
 *   gmenu_funcs  the same, moving by screen position (inter_field_grid)
 *   click_funcs  as menu_funcs, and a selection letter chooses at once */
extern field_funcs_struct menu_funcs[1];
extern field_funcs_struct gmenu_funcs[1];
extern field_funcs_struct click_funcs[1];

/* Menu items that carry bobs.
 *   slug_funcs    Enter runs the item's bob and ends the sed with the baton
 *                 it ends with (0: the menu stays); a column of items moves
 *                 with Up and Down (wrapping), a row with Left and Right; a
 *                 selection letter runs its item at once
 *   framer_funcs  menu bars: the bar's items carry their pull-down menus as
 *                 bobs (Enter or Down opens one, Left and Right move across
 *                 the bar, Esc ends it), the pull-downs' items choose with
 *                 Enter (their bob's baton, else their value) and pass Left
 *                 and Right on to the bar; run the bar with sedmou_Framer for
 *                 the mouse. An item without a bob chooses its value. */
extern field_funcs_struct slug_funcs[1];
extern field_funcs_struct framer_funcs[1];

/* The variables of check, radio, yes/no and mark fields. A program that has
 * its own boolean type defines PX_NO_BOOLEAN (or a boolean macro) first. */
#if !defined(PX_NO_BOOLEAN) && !defined(boolean)
typedef int boolean;
#endif

/* Choice kinds. A selected check or radio field shows FLD_CHECKMARK (CP437
 * 0xFB), an unselected one is empty; a blank (or a click) toggles it.
 *   check_funcs   boolean: a blank toggles the mark
 *   radio_funcs   boolean: a blank selects the field and clears every other
 *                 field of the same field name (its group)
 *   mark_funcs    boolean: a blank marks or unmarks the field (fld_MarkAttr)
 *   yesno_funcs   boolean: shows fld_YesText or fld_NoText; their first
 *                 letters choose, a blank toggles
 *   toggle_funcs  char *: a blank steps through the choices of data 1
 *   list_funcs    char *: any other key pops up the choices of data 1
 * Enter in a check, radio or mark field ends the sed with field number + 1.
 * Choices are separated by commas; an "@" in a list choice marks the next
 * character as the popup line's selection letter. */
#define FLD_CHECKMARK 0xFB
extern field_funcs_struct check_funcs[1];
extern field_funcs_struct radio_funcs[1];
extern field_funcs_struct mark_funcs[1];
extern field_funcs_struct yesno_funcs[1];
extern field_funcs_struct toggle_funcs[1];
extern field_funcs_struct list_funcs[1];
extern const char *fld_YesText; /* "Yes" */
extern const char *fld_NoText;  /* "No" */
extern int fld_MarkAttr;        /* 0x0F: the attribute mark fields mark with */

/* Number punctuation used by the format specification and the numeric
 * kinds: the decimal point ('.') and the thousands separator (','). A setter
 * ignores NUL and the character the other one already is. */
extern char fld_DecimalPoint;
extern char fld_Thousands;
void fld_SetDecimalPoint(char c);
void fld_SetThousands(char c);

/* Integer kinds; the variable is an int (32 bits) or a long (64 bits), and a
 * value outside its type's range is refused. Data 1 is a range list
 * "(low,high)..." (an empty bound is open). A value wider than its field
 * shows as '*' and is left as it was unless a new one is typed.
 *   int_funcs, long_funcs    calculator entry, right-aligned: digits come in
 *                            at the right, "-" toggles the sign, a blank clears
 *   pint_funcs, plong_funcs  the same without a sign
 *   clong_funcs              long, with thousands separators
 *   hex_funcs                int shown in hexadecimal, zero-filled
 *   sint_funcs, slong_funcs  free text of digits and "-", left-aligned */
extern field_funcs_struct int_funcs[1];
extern field_funcs_struct pint_funcs[1];
extern field_funcs_struct long_funcs[1];
extern field_funcs_struct plong_funcs[1];
extern field_funcs_struct clong_funcs[1];
extern field_funcs_struct hex_funcs[1];
extern field_funcs_struct sint_funcs[1];
extern field_funcs_struct slong_funcs[1];

/* Money kinds; the variable is a long holding hundredths, shown with the
 * decimal point two places from the right ('   0.05' for 5). Calculator
 * entry as in long_funcs; cmoney_funcs adds thousands separators. */
extern field_funcs_struct money_funcs[1];
extern field_funcs_struct cmoney_funcs[1];

/* Int fields chosen rather than typed.
 *   range_funcs   a rating 1-10 shown as that many '*': Left and Right step
 *                 it, a digit sets it ("0" is 10); the keys write the variable
 *   togint_funcs  the variable numbers one of the texts of data 1 (separated
 *                 by commas): a blank shows the next, a letter the first
 *                 beginning with it; a number outside the list shows the first */
extern field_funcs_struct range_funcs[1];
extern field_funcs_struct togint_funcs[1];

/* Floating-point kinds, free text of digits, "-" and the decimal point,
 * left-aligned: sdouble_funcs edits a double, sfloat_funcs a float. The value
 * shows in "%g" form with the digits it needs to read back the same; a field
 * left untouched writes nothing back. */
extern field_funcs_struct sdouble_funcs[1];
extern field_funcs_struct sfloat_funcs[1];
/* double_funcs edits a double in scientific notation, right-aligned
 * ("   1.5e+03"): digits enter the mantissa calculator-style; Right, or "e",
 * moves to the exponent, where digits come in at the right and "-" flips its
 * sign; Left, or "e" again, goes back. A blank clears. */
extern field_funcs_struct double_funcs[1];

/* Date and time fields; the variable is a struct tm. A date field edits
 * tm_mday, tm_mon and tm_year as digits in the date order: two for the year
 * (the year modulo 100), or four when the field has room for eight digits.
 * Two year digits that were not changed keep the variable's century; typed
 * ones are read in the 100 years from 50 before the current year. All zeros
 * is the empty date (day, month and year 0). A time field edits tm_hour,
 * tm_min and tm_sec as two digits each, as many pairs as fit; in the 12-hour
 * style a field longer than 3 ends in "am" or "pm" ("a" and "p" set it).
 * Only a valid date or time is stored; leaving a field that shows another is
 * refused. The setters return the old value, or -1 (nothing changed) for a
 * value outside the list. */
#define FLD_DATE_MDY 0 /* the date order at start */
#define FLD_DATE_DMY 1
#define FLD_DATE_YMD 2
#define FLD_TIME_24 0 /* the time style at start */
#define FLD_TIME_12 1
extern short fld_DateOrder;
extern short fld_TimeStyle;
int fld_SetDateOrder(int order);
int fld_SetTimeStyle(int style);
/* The year two-digit years are read around; 0 (at start): the current one. */
int fld_SetDateWindow(int year);
extern field_funcs_struct date_funcs[1];
extern field_funcs_struct time_funcs[1];

/* ---- Shared pieces, for kinds built from them ------------------------------- */
void std_fenter(sed_type sed); /* plain enter */
void hidden_fenter(sed_type sed);
void text_fenter(sed_type sed);
int always_fexit(sed_type sed);
int text_fexit(sed_type sed);
void string_senter(sed_type sed, int n);
void string_sexit(sed_type sed, int n);

/* The standard key chain: reads one key, offers it to the sed's special
 * function and the key hook, handles the exit and page keys. Returns 0 when
 * the key is left for the kind's own handling (in *key), nonzero when it was
 * taken. */
int fld_KeyChain(sed_type sed, int *key);
int fld_ExitKeys(sed_type sed, int key); /* steps 4 and 5 alone */
/* What string_funcs does with a key the chain left (key from fld_KeyChain):
 * the cursor keys, Ins, Backspace and Del, and a character from 32 to 126
 * typed at the cursor, replacing the text of a field just entered. A kind of
 * one's own handles its special keys and hands the rest to this. */
void fld_TextKey(sed_type sed, int key);
/* The invalid-entry notice: a beep, "Invalid Entry" in the outer border's
 * prompt, a wait for a key, then the field's prompt again. */
void fld_InvalidEntry(sed_type sed);

/* Format specification and validation list (data 2 and data 1). */
int fld_Format(char *record, int length, const char *spec); /* 1 when changed */
int fld_DecimalPlaces(char *text, int length, int places);
/* Places thousands separators in a right-justified number of length
 * characters, keeping its length; 1 when it changed. */
int fld_PlaceSeparators(char *text, int length);
int fld_Valid(const char *record, const char *list);
/* Applies data 2 of field n to its record; 1 when it changed. */
int fld_ApplyFormat(sed_type sed, int n);

#ifdef __cplusplus
}
#endif

#endif
