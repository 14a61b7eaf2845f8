/* Error numbers of the screen runtime: menus, markup, seds, the text buffer
 * and field records. A call handed an invalid or closed object or an argument
 * out of range ends the program through zor_Error(1, number, extra); each
 * check of each call has its own number, so the line printed names the check
 * that failed. The numbers are fixed: programs and screen files rely on them.
 * menu_ReadMarkup answers the markup numbers instead of ending the program.
 * (The window layer's class-0 numbers are the WERR_ names of px_window.h.) */
#ifndef PX_ERRORS_H
#define PX_ERRORS_H

enum px_runtime_error {
  /* A field record that is null or holds no value record. */
  RERR_FIELD_SETRECORD = 1,
  RERR_FIELD_SETCHAR = 2,
  RERR_FIELD_INSERTCHAR = 6,
  RERR_FIELD_DELETECHAR = 7,
  RERR_FIELD_DISPLAYTEXT = 11,
  RERR_FIELD_TEMPLATEPOS = 12,
  RERR_FIELD_HIPOS = 13,
  RERR_FIELD_HOTCHAR = 14,

  /* Not a valid menu (RERR_MENU for the calls without a number of their own). */
  RERR_MENU_CLOSE = 40,
  RERR_MENU = 41,
  RERR_MENU_FIELDBELOW = 43,
  RERR_MENU_FIELDLEFT = 45,
  RERR_MENU_FIELDRIGHT = 47,
  RERR_MENU_FIELDABOVE = 52,
  RERR_MENU_PRINTF = 61,
  RERR_MENU_MAKEFIELD = 69,
  RERR_MENU_MOVEFIELD = 80,
  RERR_MENU_DELETEROWS = 84,
  RERR_MENU_MARKFIELD = 120,
  RERR_TB_MENU = 176, /* a text-buffer call on a menu that is not valid */
  RERR_MENU_CLOSED = 54,

  /* Not a valid sed (RERR_SED for the calls without a number of their own). */
  RERR_SED_CLOSE = 24,
  RERR_SED_REPAINT = 29,
  RERR_SED_SETHICOLORS = 30,
  RERR_SED_DECCHAR = 102,
  RERR_SED_GOTOPREVFIELD = 103,
  RERR_SED_GETCOLORS = 105,
  RERR_SED_GOTOFIRSTFIELD = 106,
  RERR_SED_GOTOLASTFIELD = 107,
  RERR_SED_GO = 108,
  RERR_SED_POSITION = 109,
  RERR_SED_SETFIELDPOS = 112,
  RERR_SED_GOTOFIELD = 114,
  RERR_SED_MAKECURRENT = 117,
  RERR_SED_CHARMOVE = 118, /* sed_IncChar, sed_Home, sed_End */
  RERR_SED_GOTONEXTFIELD = 119,
  RERR_SED_MOVEDIR = 122,
  RERR_SED = 123,
  RERR_SED_PAGEDOWN = 126,
  RERR_SED_PAGEUP = 128,
  RERR_SED_FIELDPAINT = 129, /* sed_RepaintField, sed_UpdateField, sed_SetRecord */
  RERR_SED_PLACECURSOR = 130,
  RERR_SED_SCROLL = 131,
  RERR_SED_EXITFIELD = 132,
  RERR_SED_STOREALL = 133,
  RERR_SED_PROMPT = 136,
  RERR_SED_SCROLLRIGHT = 137,
  RERR_SED_SCROLLDOWN = 138,
  RERR_SED_SCROLLLEFT = 139,
  RERR_SED_SCROLLUP = 140,
  RERR_SED_SETCOLORS = 141,
  RERR_SED_GETFIELDCOLORS = 143,
  RERR_SED_SETHEIGHT = 144,
  RERR_SED_SETWIDTH = 149,
  RERR_SED_CLOSED = 124,

  /* A required object pointer is null. */
  RERR_TB_NULL = 170, /* a null text buffer */

  /* Arguments out of range. */
  RERR_CURSOR_POS = 22,     /* a field cursor position below -1 */
  RERR_CURSOR_NOFIELD = 23, /* not a valid sed, or its menu has no fields */
  RERR_MOVEFIELD_PLACE = 81,
  RERR_DELETEFIELD = 82, /* not a valid menu, or no such field */
  RERR_DELETEROWS_START = 85,
  RERR_FIELDPOS_NEGATIVE = 110,
  RERR_FIELDPOS_RANGE = 111,
  RERR_GOTOFIELD_RANGE = 113,
  RERR_MAKECURRENT_NOFIELDS = 115,
  RERR_MAKECURRENT_NEGATIVE = 116,
  RERR_MOVEDIR_CODE = 121,
  RERR_SETHEIGHT_COUNT = 145,
  RERR_SETWIDTH_COUNT = 150,
  RERR_POSITION = 175, /* a negative row or column, or one past 32767 */
  RERR_COLORS_NULL = 104,
  RERR_FIELDCOLORS_NULL = 142,

  /* Markup that cannot be read (extra: the menu's markup call count). */
  RERR_MARKUP_CONV_OUTPUT = 53, /* a conversion's output passes 511 characters */
  RERR_MARKUP_COLOR_FULL = 55,  /* the contents of a construct fill the scratch buffer */
  RERR_MARKUP_POS_FULL = 62,
  RERR_MARKUP_REPEAT_FULL = 63,
  RERR_MARKUP_ATTR_FULL = 71, /* also an attribute outside 0-255 in the checked reader */
  RERR_MARKUP_CONV = 56,      /* a conversion too long, without its letter, or unknown */
  RERR_MARKUP_END = 58,       /* the format ends inside a construct */
  RERR_MARKUP_REPEAT = 59,    /* a repeat without its comma or text */
  RERR_MARKUP_SCRATCH = 60,   /* the scratch buffer would pass 1020 bytes */
  RERR_MARKUP_REPEAT_COUNT = 64,
  RERR_MARKUP_STATE = 65,
  RERR_MARKUP_ATTR_BRACKET = 70, /* a construct letter not followed by "[" */
  RERR_MARKUP_POS_BRACKET = 75,
  RERR_MARKUP_COLOR_BRACKET = 76,
  RERR_MARKUP_LETTER = 74, /* an unknown letter after "@" */
  RERR_MARKUP_FLAG = 77,   /* a character not allowed among a field's flags */
  RERR_MARKUP_NAME = 79    /* a field name of 30 characters or more */
};

#endif
