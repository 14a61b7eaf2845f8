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

/* Number punctuation used by the format specification. */
extern char fld_DecimalPoint;
extern char fld_Thousands;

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
/* The invalid-entry notice: a beep, "Invalid Entry" in the outer border's
 * prompt, a wait for a key, then the field's prompt again. */
void fld_InvalidEntry(sed_type sed);

/* Format specification and validation list (data 2 and data 1). */
int fld_Format(char *record, int length, const char *spec); /* 1 when changed */
int fld_DecimalPlaces(char *text, int length, int places);
int fld_Valid(const char *record, const char *list);
/* Applies data 2 of field n to its record; 1 when it changed. */
int fld_ApplyFormat(sed_type sed, int n);

#ifdef __cplusplus
}
#endif

#endif
