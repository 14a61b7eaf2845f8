/* textview: a text editor on the file named on the command line, built
 * through the library's C calls the way generated screen code builds a
 * screen: a menu with one text-editor field, opened as a sed in a bordered
 * window that fills the display. Ctrl-S saves the file (safely: the file on
 * disk is always either the old or the new text), Esc leaves; Esc with unsaved
 * changes asks once more before it leaves. A file that does not exist yet is
 * created by the first save; a file marked read-only is not overwritten.
 * Besides the editor's own keys, Ctrl-X, Ctrl-C and Ctrl-V cut, copy and
 * paste. The border's prompt row says what happened and what the keys do.
 * When the terminal goes away (its window closed, the connection lost) with
 * unsaved changes, the text is saved beside the file as FILE.save.
 *
 *   textview FILE
 *
 * Exit status: 0 when the editor was left, 1 when the file cannot be read or
 * the display cannot be opened, 2 for a wrong command line. */
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "panelix.h"

static const char *path;
static sed_type editor;   /* the editor, for the hangup hook */
static int esc_warned;    /* the last key was an Esc that asked once more */
static int message_shown; /* the prompt holds a message, not the key help */

static const char help[] =
    "Ctrl-S save  Esc leave  Alt-S find  Alt-R replace  Alt-M mark  ^X ^C ^V";
/* The field's prompt, which the border shows when the editor is entered:
 * the key help, or what the reading of the file found. */
static char first_prompt[BD_PROMPTMAX + 1];

/* Shows a message in the border's prompt row until the next key. */
static void say(sed_type sed, const char *text) {
  sed_Prompt(sed, text);
  message_shown = 1;
}

/* Whether the file exists and is marked read-only: a save would replace it
 * (the directory permits that), but the user asked for it to stay. */
static int read_only(void) {
  struct stat st;
  if (stat(path, &st) != 0) return 0;
  return (st.st_mode & 0222) == 0 || (access(path, W_OK) != 0 && errno != ENOENT);
}

static void save(sed_type sed) {
  char msg[BD_PROMPTMAX + 1];
  long n;

  if (read_only()) {
    say(sed, "Not saved: the file is read-only. Esc leaves.");
    return;
  }
  n = ted_SaveFile(sed, path, 0);
  if (n < 0)
    snprintf(msg, sizeof msg, "Not saved: %s. Ctrl-S tries again.", strerror(errno));
  else
    snprintf(msg, sizeof msg, "Saved %ld bytes.", n);
  say(sed, msg);
}

/* The editor cuts with Grey-, copies with Grey+ and pastes with Ins; most
 * terminals send the keypad's minus and plus as the plain characters, so
 * Ctrl-X, Ctrl-C and Ctrl-V stand for them: the key is handed back to the
 * editor as the next one it reads. */
static int clipboard_key(int key) {
  switch (key) {
  case KEY_CTRL_X:
    return KEY_GREYMINUS;
  case KEY_CTRL_C:
    return KEY_GREYPLUS;
  case KEY_CTRL_V:
    return KEY_INS;
  }
  return 0;
}

/* The special function: offered every key before the editor handles it;
 * nonzero when it used the key. */
static int textview_keys(sed_type sed, int key) {
  int clip = clipboard_key(key);

  if (clip) {
    kb_SetPending(0, clip);
    return 1;
  }
  if (key == KEY_CTRL_S) {
    esc_warned = 0;
    save(sed);
    return 1;
  }
  if (key == KEY_ESC && ted_IsModified(sed) && !esc_warned) {
    esc_warned = 1;
    say(sed, "Unsaved changes: Ctrl-S saves, Esc again leaves without saving.");
    return 1;
  }
  esc_warned = 0;
  if (message_shown) {
    sed_Prompt(sed, help);
    message_shown = 0;
  }
  return 0;
}

/* The window's title: the path in the display's character set, on one row.
 * A longer path shows its end (the file's name) after "...", so that the
 * title never takes the rows the text needs. */
static const char *title_of(const char *p, char *title, size_t size) {
  size_t len = strlen(p), start = len, keep;
  size_t chars = 0;

  keep = (size_t)(disp_Cols() > 12 ? disp_Cols() - 8 : 4);
  if (keep > size - 4) keep = size - 4;
  /* Back from the end over whole UTF-8 characters, keep of them at most. */
  while (start > 0 && chars < keep) {
    --start;
    if (((unsigned char)p[start] & 0xC0) != 0x80) ++chars;
  }
  if (start == 0) {
    px_Utf8ToCp437(title, size, p);
  } else {
    memcpy(title, "...", 3);
    px_Utf8ToCp437(title + 3, size - 3, p + start);
  }
  return title;
}

/* Sizes the window to fill the display, border included. The width comes
 * first: the border word-wraps its title to the width it has when the title
 * is set, and the title's rows belong to the top margin. The margins are what
 * the outer box has beyond the content box. */
static void fill_display(sed_type sed, const char *title) {
  int left, right, top, bottom, cols, rows;

  left = sed->w.cbox.x0;
  right = (sed->w.box.x1 - sed->w.box.x0) - sed->w.cbox.x1;
  cols = disp_Cols() - left - right;
  sed_SetWidth(sed, cols > 0 ? cols : 1); /* a tiny terminal still gets a cell */
  sed_SetBorderTitle(sed, title);
  top = sed->w.cbox.y0;
  bottom = (sed->w.box.y1 - sed->w.box.y0) - sed->w.cbox.y1;
  rows = disp_Rows() - top - bottom;
  sed_SetHeight(sed, rows > 0 ? rows : 1);
  sed_SetPosition(sed, 0, 0); /* the outer corner */
}

/* The terminal went away: unsaved changes go to FILE.save beside the file
 * (never over the file itself, which the user did not ask to save). */
static void on_hangup(void) {
  char rescue[4096];
  if (!editor || !ted_IsModified(editor)) return;
  if (snprintf(rescue, sizeof rescue, "%s.save", path) >= (int)sizeof rescue) return;
  ted_SaveFile(editor, rescue, 0);
}

int main(int argc, char **argv) {
  char title[256];
  menu_type menu;
  sed_type sed;
  long n;
  int err = 0;

  if (argc != 2) {
    fprintf(stderr, "usage: textview FILE\n");
    return 2;
  }
  path = argv[1];

  if (!disp_Init(def_ModeText, FNULL)) {
    fprintf(stderr, "textview: the display cannot be opened\n");
    return 1;
  }
  hard_InitMouse();
  sedwin_ClassInit();

  menu = menu_Open();
  menu_Printf(menu, "@fd[]", NULL, ted_funcs, first_prompt);
  menu_Flush(menu);

  sed = sed_Open(menu);
  sed_SetColors(sed, 0x1f, 0x17, 0x70);

  sed_SetBorder(sed, bd_std);
  sed_SetBorderColor(sed, 0x1b);
  fill_display(sed, title_of(path, title, sizeof title));
  sed_SetSpecial(sed, textview_keys);
  /* A click places the cursor, a drag marks a block, the wheel scrolls. */
  sed_SetMouse(sed, sedmou_Ted);
  ted_SetMoveMethod(sed, ted_Follow);

  n = ted_ReadFile(sed, path);
  editor = sed;
  pxterm_SetHangupHook(on_hangup);
  if (n < 0 && errno != ENOENT) {
    err = errno;
  } else {
    if (n < 0)
      strcpy(first_prompt, "New file: Ctrl-S creates it, Esc leaves.");
    else if (ted_GetFileMode(sed) == TED_RAW)
      strcpy(first_prompt, "Not UTF-8: edited and saved byte for byte. Ctrl-S save  Esc leave");
    else
      strcpy(first_prompt, help);
    message_shown = strcmp(first_prompt, help) != 0;
    sed_Repaint(sed);
    sed_Go(sed);
  }
  editor = NULL;
  sed_Close(sed);
  disp_Close();

  if (err) {
    fprintf(stderr, "textview: cannot read %s: %s\n", path, strerror(err));
    return 1;
  }
  return 0;
}
