/* Display device record: the one table of operations through which the window
 * layer paints the screen and reads keys, mouse, clock and sound. A mode
 * function fills it in; the terminal display and the headless memory display
 * are two implementations behind it. */
#ifndef PX_DEVICE_H
#define PX_DEVICE_H

#include "px_support.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Geometry shared with the window layer ------------------------------ */
/* box: display units, x1 and y1 exclusive. */
typedef struct opbox {
  short x0, x1, y0, y1;
} opbox;

/* character box: inclusive columns and rows. */
typedef struct ocbox {
  short leftcol, rightcol, toprow, botrow;
} ocbox;

/* font record: font number, cell width, cell height. */
typedef struct ofont_struct {
  short id, width, height;
} ofont_struct;

/* paint request: the window being painted (NULL: the screen itself), the box
 * to paint in the window's content coordinates, and the message's data. */
typedef struct ptd_struct {
  void *win;
  opbox *relboxp;
  void *data;
} ptd_struct;

/* mouse event: column, row, event flags. */
typedef struct moupos_struct {
  short x, y, event;
} moupos_struct;

/* Mouse event flags. */
#define MOU_MOVED 0x01 /* moved with no button down */
#define MOU_LDRAG 0x02 /* left down, position changed */
#define MOU_LHOLD 0x04 /* left down, position unchanged */
#define MOU_RDRAG 0x08
#define MOU_RHOLD 0x10
#define MOU_MDRAG 0x20
#define MOU_MHOLD 0x40
/* A wheel turn: one notch away from the user (up) or towards them (down); no
 * button counts as down. */
#define MOU_WHEELUP 0x80
#define MOU_WHEELDOWN 0x100

/* Pseudo-key codes returned by the input slots. */
#define KEY_NONE 0x4600
#define KEY_MOUSE 0x4601
#define KEY_BREAK 0x4602

/* Display modes. */
#define PX_MODE_BW40 0
#define PX_MODE_CO40 1
#define PX_MODE_BW80 2
#define PX_MODE_CO80 3
#define PX_MODE_MONO 7
#define PX_MODE_EGA43 259
#define PX_MODE_VGA50 515

/* Screen size referred to by the display description. */
typedef struct dispsize_struct {
  short cols, rows;
} dispsize_struct;

/* display description (control code 0). */
typedef struct dispinfo_struct {
  char name[22];
  short mode;
  short xwidth;           /* columns * 1000 / 230 */
  short yheight;          /* rows * 1000 / 160 */
  dispsize_struct *size;  /* columns and rows */
  unsigned short vseg;    /* 0xB000 for mode 7, else 0xB800 */
  short rowbytes;         /* columns * 2 */
  short res1, res2;       /* 0 */
  unsigned char planes;   /* 1 */
  unsigned char cellbits; /* 16 */
  short ncolors;          /* 2 for mode 7, else 16 */
  short res3;             /* 0 */
  short colkind;          /* 0 for mode 7, else 2 */
  void *palette;          /* none in text modes */
  short hardcursor;       /* 1: the device draws a cursor of its own */
  short fontblock[12];    /* 0,1,1,0,0,0,1,1,0...: default font id 0, cell 1x1 */
} dispinfo_struct;

/* Text-mode mouse cursor shape (graphics bitmaps unused on text displays). */
typedef struct mouseshape_struct {
  const void *cursor_bits, *screen_bits;
  short hotx, hoty;
  unsigned short text_screen_mask; /* default 0x77FF */
  unsigned short text_cursor_mask; /* default 0x7700 */
} mouseshape_struct;

/* Control code 14: read cells back. */
typedef struct readcells_struct {
  ptd_struct *ptd;
  int col, row; /* row is the baseline, as for write cells */
  char *chars;
  unsigned char *attrs;
  int count; /* at most 132 */
} readcells_struct;

/* Control code 3: {index, background, -, foreground}. */
typedef struct colorset_struct {
  unsigned char index, background, unused, foreground;
} colorset_struct;

/* Device flags. */
#define DIG_SCROLLROWS 0x01
#define DIG_SCROLLCOLS 0x02
#define DIG_NOSNAP 0x04
#define DIG_TYPEAHEAD 0x08

/* Display control codes (slot control). Every code not listed, and every
 * successful one, answers 1 unless its line says otherwise. */
#define DCTL_DESCRIBE 0    /* out: the display description */
#define DCTL_ENTER 1       /* switch to the display's mode; hide the cursor */
#define DCTL_RESTORE 2     /* put the screen back as the display found it */
#define DCTL_SET_COLOR 3   /* attribute map[index] <- colour (colorset_struct) */
#define DCTL_GET_COLOR 4   /* out: attribute map[index] */
#define DCTL_GET_SWAPPED 5 /* out: attribute map[index], nibbles swapped */
#define DCTL_FONT_BLOCK 12 /* the 24-byte font block */
#define DCTL_READ_CELLS 14 /* read cells back (readcells_struct) */
/* 15 and 16 bracket one screen update (each painting of the window manager
 * and of a sed, the drag outline): the mouse cursor is hidden before the cells
 * change and shown again after, so it never leaves a stale copy behind. They
 * nest and always pair.
 * 17 and 18 take the mouse cursor off the screen and put it back for longer
 * spans: hard_InitMouse sends 18 once the mouse has started, mouse_Stop sends
 * 17 before it stops, disp_DrawOutline sends 17 before its 15 and 18 after
 * its 16, and disp_Close sends 17 first with no 18 after it (the display
 * closes). At close the 17s therefore match the 18s, or exceed them by one
 * when the mouse was not running.
 * All four answer 1, also with no mouse. Neither display here draws a mouse
 * cursor of its own (a terminal shows its own pointer), so they change nothing
 * on the screen; the memory display counts them and warns at close when they
 * do not add up as above. */
#define DCTL_HIDE_MOUSE 15
#define DCTL_SHOW_MOUSE 16
#define DCTL_MOUSE_OFF 17
#define DCTL_MOUSE_ON 18

/* Hard control codes (slot hard_control). */
#define HCTL_START 0 /* sound on, mouse absent, default mouse shape */
#define HCTL_STOP 1
#define HCTL_MOUSE_START 2 /* answers whether a mouse is present */
#define HCTL_MOUSE_STOP 3  /* the mouse counts as absent from now on */
#define HCTL_MOUSE_PRESENT 4
#define HCTL_MOUSE_RANGE 5     /* in: opbox * (left, right, top, bottom) */
#define HCTL_MOUSE_SET_SHAPE 6 /* in: mouseshape_struct *; 0 when it cannot be set */
#define HCTL_MOUSE_GET_SHAPE 7 /* out: mouseshape_struct * */
#define HCTL_SOUND_ON 8
#define HCTL_SOUND_OFF 9
#define HCTL_SOUND_STATE 10
#define HCTL_FLUSH_KEYS 11  /* drop every waiting key (device flag DIG_TYPEAHEAD) */
#define HCTL_RESIZE_HOOK 12 /* in: pxterm_ResizeFn *; 0 on a display that keeps its size */

/* Arguments of the control codes (slot control):
 *   0   out: dispinfo_struct *, receives a copy of the description (its size
 *       member points into the open display); 0 when out is NULL
 *   3   in: colorset_struct *
 *   4,5 in: unsigned char * (an attribute; a colorset_struct * also works,
 *       its first member is the index); out: unsigned char *
 *   12  in: 10 bytes or NULL; out: 24 bytes
 *   14  in: readcells_struct *; the buffers are filled at the run's offsets
 *       (cells clipped at the start of the run leave their places untouched)
 * Hard control code 5 takes an opbox * (left, right, top, bottom), 6 and 7 a
 * mouseshape_struct *. Code 12 takes a pointer to the function (px_term.h)
 * that the display calls with its new columns and rows when the screen
 * changes size (a pointer to NULL removes it); out, when not NULL, receives
 * the function it replaces. A display whose size never changes (the memory
 * display) answers 0 and keeps nothing; the terminal display answers 1. */

typedef struct dig_struct dig_struct;
struct dig_struct {
  void (*close)(dig_struct *d);
  int (*control)(dig_struct *d, int code, void *in, void *out);
  void (*place_cursor)(dig_struct *d, ptd_struct *ptd, int type);
  void (*write_cells)(dig_struct *d, ptd_struct *ptd, int col, int row, const char *text, int fill,
                      int attr, int count);
  void (*clear)(dig_struct *d, ptd_struct *ptd, int colour);
  void (*scroll_rows)(dig_struct *d, ptd_struct *ptd, int n);
  void (*scroll_cols)(dig_struct *d, ptd_struct *ptd, int n);
  int (*graphics[3])(dig_struct *d, int code, void *in, void *out); /* 0 on text */
  int (*wait_input)(dig_struct *d, int limit); /* hundredths; 0 no wait; -1 forever */
  int (*read_input)(dig_struct *d, moupos_struct *event);
  int (*shift_state)(dig_struct *d);
  int (*clock)(dig_struct *d); /* hundredths modulo 60000 */
  void (*delay)(dig_struct *d, int hundredths);
  void (*sound)(dig_struct *d, int tone, int hundredths);
  int (*hard_control)(dig_struct *d, int code, void *in, void *out);
  unsigned char flags;
  short res0, res1;
  void *state;
  size_t statesize;
};

typedef int (*dmode_fptr)(dig_struct *d);

/* Mode functions: nonzero when the display was opened in that mode. The
 * implementation is the memory display when PANELIX_DISPLAY=memory, the
 * terminal display otherwise. */
int def_ModeText(dig_struct *d);
int pc_ModeBW40(dig_struct *d);
int pc_ModeCO40(dig_struct *d);
int pc_ModeBW80(dig_struct *d);
int pc_ModeCO80(dig_struct *d);
int pc_ModeMono(dig_struct *d);
int pc_ModeEGA43(dig_struct *d);
int pc_ModeVGA50(dig_struct *d);
int pc_EgaPresent(void);

/* Elapsed hundredths between two clock readings (wraps at ten minutes). */
int dig_Elapsed(int from, int to);

/* Window-to-screen hook, installed by the window layer: the screen column and
 * row of a window's content origin. The default takes every window at 0, 0. */
typedef void (*dig_OriginFn)(void *win, int *x, int *y);
dig_OriginFn dig_SetOriginHook(dig_OriginFn fn); /* NULL: default; returns old */
void dig_Origin(void *win, int *x, int *y);

/* Window cursor hook, installed by the window layer: the cursor position of a
 * window in its content coordinates, x the column and y the baseline (one
 * below the cursor's row, as for text positions). Returns 0 when the window
 * has no cursor position to give. Without a hook, and for a NULL window, the
 * place-cursor slot takes the top-left cell of the paint request's box. */
typedef int (*dig_CursorFn)(void *win, int *x, int *y);
dig_CursorFn dig_SetCursorHook(dig_CursorFn fn); /* NULL: default; returns old */

#ifdef __cplusplus
}
#endif

#endif
