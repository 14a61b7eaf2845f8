/* Key codes, the key-name table and its lookups.
 *
 * A key code is 16 bits: the keyboard scan code in the high byte and the
 * character in the low byte, compared whole. The library's own codes use the
 * high bytes 0x3A, 0x45 and 0x46. Every row of the key-name table has a
 * constant below, named after the row (KEY_ in front; HELP_KEY as it is; the
 * mouse row M is KEY_MOUSE of px_device.h).
 *
 * Note: curses.h defines some KEY_ names too; do not include both in one file. */
#ifndef PX_KEYS_H
#define PX_KEYS_H

#include <stddef.h>
#include <stdio.h>

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Pseudo-key codes beside those of px_device.h ------------------------ */
#ifndef KEY_IGNORE
#define KEY_IGNORE 0x4603 /* nothing for the caller */
#endif

/* ---- The rows of the key-name table, in table order ---------------------- */
#define HELP_KEY 0x3A00
#define KEY_HOME 0x4700
#define KEY_END 0x4F00
#define KEY_LEFT 0x4B00
#define KEY_RIGHT 0x4D00
#define KEY_UP 0x4800
#define KEY_DOWN 0x5000
#define KEY_PGUP 0x4900
#define KEY_PGDN 0x5100
#define KEY_INS 0x5200
#define KEY_DEL 0x5300
#define KEY_TAB 0x0F09
#define KEY_BACKSPACE 0x0E08
#define KEY_ENTER 0x1C0D
#define KEY_ESC 0x011B
#define KEY_PRTSC 0x372A
#define KEY_GREYPLUS 0x4E2B
#define KEY_GREYMINUS 0x4A2D
#define KEY_CTRL_HOME 0x7700
#define KEY_CTRL_END 0x7500
#define KEY_CTRL_LEFT 0x7300
#define KEY_CTRL_RIGHT 0x7400
#define KEY_CTRL_UP 0x8D00
#define KEY_CTRL_DOWN 0x9100
#define KEY_CTRL_PGUP 0x8400
#define KEY_CTRL_PGDN 0x7600
#define KEY_CTRL_INS 0x9200
#define KEY_CTRL_DEL 0x9300
#define KEY_CTRL_BACKSPACE 0x0E7F
#define KEY_CTRL_PRTSC 0x7200
#define KEY_SHFT_HOME 0x4737
#define KEY_SHFT_END 0x4F31
#define KEY_SHFT_LEFT 0x4B34
#define KEY_SHFT_RIGHT 0x4D36
#define KEY_SHFT_UP 0x4838
#define KEY_SHFT_DOWN 0x5032
#define KEY_SHFT_PGUP 0x4939
#define KEY_SHFT_PGDN 0x5133
#define KEY_SHFT_INS 0x5230
#define KEY_SHFT_DEL 0x532E
#define KEY_SHFT_TAB 0x0F00
#define KEY_FN1 0x3B00
#define KEY_FN2 0x3C00
#define KEY_FN3 0x3D00
#define KEY_FN4 0x3E00
#define KEY_FN5 0x3F00
#define KEY_FN6 0x4000
#define KEY_FN7 0x4100
#define KEY_FN8 0x4200
#define KEY_FN9 0x4300
#define KEY_FN10 0x4400
#define KEY_FN11 0x8500
#define KEY_FN12 0x8600
#define KEY_SHFT_FN1 0x5400
#define KEY_SHFT_FN2 0x5500
#define KEY_SHFT_FN3 0x5600
#define KEY_SHFT_FN4 0x5700
#define KEY_SHFT_FN5 0x5800
#define KEY_SHFT_FN6 0x5900
#define KEY_SHFT_FN7 0x5A00
#define KEY_SHFT_FN8 0x5B00
#define KEY_SHFT_FN9 0x5C00
#define KEY_SHFT_FN10 0x5D00
#define KEY_SHFT_FN11 0x8700
#define KEY_SHFT_FN12 0x8800
#define KEY_CTRL_FN1 0x5E00
#define KEY_CTRL_FN2 0x5F00
#define KEY_CTRL_FN3 0x6000
#define KEY_CTRL_FN5 0x6200
#define KEY_CTRL_FN6 0x6300
#define KEY_CTRL_FN7 0x6400
#define KEY_CTRL_FN8 0x6500
#define KEY_CTRL_FN9 0x6600
#define KEY_CTRL_FN10 0x6700
#define KEY_CTRL_FN11 0x8900
#define KEY_CTRL_FN12 0x8A00
#define KEY_ALT_FN1 0x6800
#define KEY_ALT_FN2 0x6900
#define KEY_ALT_FN3 0x6A00
#define KEY_ALT_FN4 0x6B00
#define KEY_ALT_FN5 0x6C00
#define KEY_ALT_FN6 0x6D00
#define KEY_ALT_FN7 0x6E00
#define KEY_ALT_FN8 0x6F00
#define KEY_ALT_FN9 0x7000
#define KEY_ALT_FN10 0x7100
#define KEY_ALT_FN11 0x8B00
#define KEY_ALT_FN12 0x8C00
#define KEY_CTRL_2 0x0300
#define KEY_CTRL_6 0x071E
#define KEY_CTRL_HYPHEN 0x0C1F
#define KEY_CTRL_BS 0x2B1C
#define KEY_CTRL_A 0x1E01
#define KEY_CTRL_B 0x3002
#define KEY_CTRL_C 0x2E03
#define KEY_CTRL_D 0x2004
#define KEY_CTRL_E 0x1205
#define KEY_CTRL_F 0x2106
#define KEY_CTRL_G 0x2207
#define KEY_CTRL_H 0x2308
#define KEY_CTRL_I 0x1709
#define KEY_CTRL_J 0x240A
#define KEY_CTRL_K 0x250B
#define KEY_CTRL_L 0x260C
#define KEY_CTRL_M 0x320D
#define KEY_CTRL_N 0x310E
#define KEY_CTRL_O 0x180F
#define KEY_CTRL_P 0x1910
#define KEY_CTRL_Q 0x1011
#define KEY_CTRL_R 0x1312
#define KEY_CTRL_S 0x1F13
#define KEY_CTRL_T 0x1414
#define KEY_CTRL_U 0x1615
#define KEY_CTRL_V 0x2F16
#define KEY_CTRL_W 0x1117
#define KEY_CTRL_X 0x2D18
#define KEY_CTRL_Y 0x1519
#define KEY_CTRL_Z 0x2C1A
#define KEY_ALT_1 0x7800
#define KEY_ALT_2 0x7900
#define KEY_ALT_3 0x7A00
#define KEY_ALT_4 0x7B00
#define KEY_ALT_5 0x7C00
#define KEY_ALT_6 0x7D00
#define KEY_ALT_7 0x7E00
#define KEY_ALT_8 0x7F00
#define KEY_ALT_9 0x8000
#define KEY_ALT_0 0x8100
#define KEY_ALT_HYPHEN 0x8200
#define KEY_ALT_EQUALS 0x8300
#define KEY_ALT_A 0x1E00
#define KEY_ALT_B 0x3000
#define KEY_ALT_C 0x2E00
#define KEY_ALT_D 0x2000
#define KEY_ALT_E 0x1200
#define KEY_ALT_F 0x2100
#define KEY_ALT_G 0x2200
#define KEY_ALT_H 0x2300
#define KEY_ALT_I 0x1700
#define KEY_ALT_J 0x2400
#define KEY_ALT_K 0x2500
#define KEY_ALT_L 0x2600
#define KEY_ALT_M 0x3200
#define KEY_ALT_N 0x3100
#define KEY_ALT_O 0x1800
#define KEY_ALT_P 0x1900
#define KEY_ALT_Q 0x1000
#define KEY_ALT_R 0x1300
#define KEY_ALT_S 0x1F00
#define KEY_ALT_T 0x1400
#define KEY_ALT_U 0x1600
#define KEY_ALT_V 0x2F00
#define KEY_ALT_W 0x1100
#define KEY_ALT_X 0x2D00
#define KEY_ALT_Y 0x1500
#define KEY_ALT_Z 0x2C00
#define KEY_PAUSE 0x4612
#define KEY_PROMPT 0x4613

/* One row of the key-name table. */
typedef struct keyname_struct {
  unsigned short code;
  const char *name;
} keyname_struct;

/* The key-name table: KEY_NAME_ROWS rows in the order above, then a row with
 * code 0 and a NULL name. No code or name appears twice. */
#define KEY_NAME_ROWS 159
extern const keyname_struct key_NameTable[KEY_NAME_ROWS + 1];

/* The name of a key, or "" when no row holds the code. */
const char *key_Name(int key);
/* The code of a name (exact, case-sensitive), or 0 when there is no such row. */
int key_Code(const char *name);
/* The character byte of a key, or 0 for the library's own codes (high byte
 * 0x3A, 0x45 or 0x46). */
int kb_Ascii(int key);

/* ---- Keystroke files: the reader and the recording tokens ----------------
 *
 * The format read by playback and by the memory display's key scripts, and
 * written by recording: a printable ASCII character other than '{' stands for
 * itself (key code = the character, scan code 0); "{}" is '{'; any other key
 * is its name from the key-name table between braces; a mouse event is "{M}"
 * followed at once by "(x,y,flags)"; "{PAUSE}" and "{PROMPT}" are playback
 * commands; line ends (LF, CR) are ignored. A well-formed UTF-8 sequence
 * stands for the key of the CP437 character that shows it ("Å" gives 0x008F);
 * any other byte from 0x80 up is that CP437 code itself.
 *
 * Malformed input is returned as KEYSCRIPT_BAD or KEYSCRIPT_UNKNOWN events
 * with a message, and reading goes on; it never stops the program. */

typedef struct keyscript_struct *keyscript_type;

/* Event kinds. */
#define KEYSCRIPT_END 0    /* end of the input (error set when it came inside braces) */
#define KEYSCRIPT_KEY 1    /* a key: code */
#define KEYSCRIPT_MOUSE 2  /* a mouse event: code KEY_MOUSE, mouse */
#define KEYSCRIPT_PAUSE 3  /* {PAUSE}: code KEY_PAUSE */
#define KEYSCRIPT_PROMPT 4 /* {PROMPT}: code KEY_PROMPT */
/* A malformed token, skipped (with the rest of its line for a malformed
 * group or mouse position). */
#define KEYSCRIPT_BAD 5
/* A name that is not in the key-name table, skipped alone; playback gives
 * key code 0 for it. */
#define KEYSCRIPT_UNKNOWN 6

typedef struct keyscript_event {
  int kind;            /* KEYSCRIPT_* */
  int code;            /* the key code; 0 for BAD, UNKNOWN and END */
  moupos_struct mouse; /* MOUSE: x, y, event flags */
  int line;            /* line the event started on, from 1 */
  const char *error;   /* BAD, UNKNOWN, END inside braces: what was wrong, with the
                          script's bytes quoted (non-printable ones as \xHH); "" otherwise.
                          Valid until the next keyscript_Next or keyscript_Close. */
} keyscript_event;

/* A reader over an open stream, read with getc as events are asked for; the
 * stream stays the caller's (keyscript_Close does not close it). NULL when
 * file is NULL or memory runs out. */
keyscript_type keyscript_Open(FILE *file);
/* A reader over a copy of size bytes of text (NUL bytes included). NULL when
 * text is NULL with size > 0, or memory runs out. */
keyscript_type keyscript_OpenText(const char *text, size_t size);
/* Fills *event with the next event and returns its kind; KEYSCRIPT_END at the
 * end of the input and at every call after. A NULL reader gives KEYSCRIPT_END. */
int keyscript_Next(keyscript_type reader, keyscript_event *event);
/* Frees the reader (NULL is allowed). */
void keyscript_Close(keyscript_type reader);

/* The token recording writes for a key (for KEY_MOUSE with its event; a NULL
 * mouse writes 0,0,0): the character, "{}", or the name between braces. Like
 * snprintf it returns the token's length and writes as much as fits, always
 * NUL-terminated when size > 0; 32 bytes hold every token. 0 for a key that
 * is not recorded (no name and no printable ASCII character). */
size_t keyscript_Token(int key, const moupos_struct *mouse, char *buf, size_t size);
/* What the token adds to the recorder's line count (a line end is written
 * when the count passes 70): 1 for a character, 2 for "{}", 8 for the grey
 * keys, 15 for a mouse event, 7 for another name, 0 when not recorded. */
int keyscript_TokenWeight(int key);

#ifdef __cplusplus
}
#endif

#endif
