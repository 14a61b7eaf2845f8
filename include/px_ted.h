/* Text editors (teds).
 *
 * A ted is a sed whose field is of the text-editor kind, ted_funcs: instead
 * of fixed fields it edits the whole text buffer of its menu as a document,
 * with a text cursor over lines and columns, insert and overwrite typing,
 * optional word wrapping, a marked block (stream or rectangle) with cut, copy
 * and paste through a clipboard menu, search and search-and-replace, and
 * whole-file reading and writing.
 *
 * A ted is built like any screen: a menu with one empty-template field of
 * kind ted_funcs, opened as a sed:
 *
 *   menu = menu_Open();
 *   menu_Printf(menu, "@f[]", NULL, ted_funcs);   (a text file: no variable)
 *   menu_Flush(menu);
 *   sed = sed_Open(menu);
 *
 * With a string variable and ted_SetMaxSize(sed, sizeof variable), the ted
 * edits the variable (shown on entry, stored on exit); inside another screen
 * such a ted is a dependent bob with spc_EmbedTed as its special function.
 *
 * Rows, columns and offsets count from 0; columns are display columns (a tab
 * reaches the next multiple of the tab size). Every cursor change goes
 * through the sed's move method, which decides what a legal position is:
 * ted_Follow keeps the cursor on text, ted_Past lets it stand anywhere. */
#ifndef PX_TED_H
#define PX_TED_H

#include <stdio.h>

#include "px_kb.h"
#include "px_menu.h"
#include "px_sed.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The text-editor field kind (variable: a string, size code FIELD_VTED). */
extern field_funcs_struct ted_funcs[1];

/* ---- Field functions ---------------------------------------------------------- */
void ted_Enter(sed_type sed);
void ted_Key(sed_type sed);
void ted_Show(sed_type sed, int fieldno);  /* variable into the text */
void ted_Store(sed_type sed, int fieldno); /* text into the variable */

/* ---- Move methods (sed_SetMove, ted_SetMoveMethod); 1 when the cursor moved -- */
int ted_Follow(sed_type sed, int row, int col);
int ted_Past(sed_type sed, int row, int col);

/* ---- Cursor operations; 1 when the cursor moved ----------------------------- */
int ted_SetCursor(sed_type sed, int row, int col);
int ted_MoveBy(sed_type sed, int rows, int cols, int step);
int ted_LineEnd(sed_type sed);
int ted_PageUp(sed_type sed);
int ted_PageDown(sed_type sed);
int ted_TextEnd(sed_type sed);
int ted_Word(sed_type sed, int direction); /* 1 forward, -1 backward */

/* ---- Editing ------------------------------------------------------------------ */
/* 1, or 0 when the size limit or memory stopped it (the text unchanged). */
int ted_Type(sed_type sed, const char *text, long length);
/* The character that stood at the position (0 when there is none). */
int ted_Delete(sed_type sed, int row, int col, long n);
/* Inserts the text of another menu's buffer (its block kind tells a stream
 * from a rectangle) at the cursor; 1, or 0 when nothing was pasted. */
int ted_Paste(sed_type sed, menu_type menu);
int ted_Trim(sed_type sed); /* 1 when trailing blanks were removed */

/* ---- Search --------------------------------------------------------------------- */
#define TED_FORWARD 0x01 /* clear: backward */
#define TED_AFTER 0x02   /* cursor after the match */
#define TED_BEFORE 0x04  /* cursor one before the match */
#define TED_NOCASE 0x08  /* letters compared without regard to case */
int ted_Search(sed_type sed, const char *pattern, int flags);
/* The search (replace 0) or search-and-replace dialog on the two buffers;
 * returns the dialog's go result. Each buffer holds TED_PATTERN_SIZE bytes;
 * the fields refuse (with a beep) what would not fit, and a buffer is written
 * only when the dialog is accepted. -1, with nothing shown, when a buffer is
 * missing or holds more than 50 characters. */
#define TED_PATTERN_SIZE 51 /* 50 characters and the NUL */
int ted_SearchDialog(int replace, char *pattern, char *replacement);
/* The pattern and replacement kept from one search to the next. */
extern char ted_SearchBuffer[TED_PATTERN_SIZE];
extern char ted_ReplaceBuffer[TED_PATTERN_SIZE];

/* ---- Files ----------------------------------------------------------------------
 * Text files are UTF-8. A file whose characters all have a code in the
 * display's character set is decoded to it and written back as UTF-8; any
 * other file is edited as raw bytes and written back byte for byte. Line ends
 * are kept as they are (a CR before a newline stays a character of the line).
 * A file that does not end in a newline is written back without one (the
 * text still ends in its final line end; the file mode remembers it). Bytes
 * 0x00-0x7F are themselves in both modes, and only the exact UTF-8 form of a
 * display character 0x80-0xFF decodes to it, so that reading and writing
 * back always gives the same bytes.
 *
 * ted_Read replaces the text with the stream's (characters read, or -1 on a
 * read error, the size limit or when memory ran out: the text, the cursor
 * and the mode are then as they were before; errno tells why);
 * ted_Write writes the text line by line (bytes written, or -1 on a write
 * error); join 0 ends every wrapped line with a newline. */
long ted_Read(sed_type sed, FILE *stream);
long ted_Write(sed_type sed, FILE *stream, int join);
/* The same by path. ted_SaveFile writes a temporary file beside the file,
 * flushes and syncs it and renames it over the file (keeping its mode), so
 * that the file is always either the old or the new text; on any failure the
 * file and the text are unchanged, -1 is returned and errno tells why. A
 * symbolic link is saved through to the file it names, a file the caller may
 * not write to is not replaced, and a new file gets 0666 less the umask.
 * ted_ReadFile reads regular files only (a directory fails with EISDIR, a
 * FIFO or device with EINVAL). Reading or saving leaves the text unmodified
 * (ted_IsModified 0). */
long ted_ReadFile(sed_type sed, const char *path);
long ted_SaveFile(sed_type sed, const char *path, int join);
#define TED_UTF8 0 /* how the text is written: decoded display characters */
#define TED_RAW 1  /*   or the file's own bytes */
int ted_GetFileMode(sed_type sed);
void ted_SetFileMode(sed_type sed, int mode);
/* Whether the text changed since it was read or saved (or the flag set). */
int ted_IsModified(sed_type sed);
void ted_SetModified(sed_type sed, int modified);

/* ---- Settings ---------------------------------------------------------------------- */
void ted_SetWrapWidth(sed_type sed, int width); /* TB_NOWRAP (32000): no wrapping */
void ted_SetTabSize(sed_type sed, int size);
void ted_SetMaxSize(sed_type sed, long size); /* characters; 0 or less: no limit */
/* NULL: the sed's own (sed_DefaultMove), which ted_Enter replaces by ted_Follow. */
void ted_SetMoveMethod(sed_type sed, move_fptr fn);

/* ---- Mouse --------------------------------------------------------------------------
 * A click places the text cursor, a drag marks a stream block, the wheel
 * scrolls the view. ted_Enter installs sedmou_Ted on a sed that has no mouse
 * handler; a handler the program set (sed_SetMouse) is kept. */
int sedmou_Ted(win_type win, int code, mouse_struct *rec);

#ifdef __cplusplus
}
#endif

#endif
