/* Text buffer: the chunk list (runs of elements of one attribute, with line
 * marks), the text buffer built on it (lines, wrapping, writing, deleting,
 * copying, attributes, the size limit) and block marking and block
 * operations.
 *
 * Positions: rows (line numbers) count from 0; columns are display columns
 * (a tab advances to the next multiple of the tab size); offsets count
 * characters from the start of the text. Every count is at least 32 bits. */
#ifndef PX_TEXTBUF_H
#define PX_TEXTBUF_H

#include "px_device.h"
#include "px_errors.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Allocation tags ---------------------------------------------------- */
#define TB_TAG_CHUNK 300   /* chunk record */
#define TB_TAG_STORAGE 301 /* chunk storage */
#define TB_TAG_LIST 302    /* chunk-list header */
#define TB_TAG_INDEX 303   /* chunk-list seek index nodes */
#define TB_TAG_BUFFER 1013 /* text buffer record */

/* ---- Chunk list ---------------------------------------------------------- */
#define CHUNK_LARGEST 484 /* most elements in one text chunk */
#define CHUNK_SMALLEST 22 /* least capacity of a new text chunk */

typedef struct chunk_struct {
  struct chunk_struct *prev, *next;
  unsigned char *storage;
  unsigned short used;     /* elements in use */
  unsigned short capacity; /* elements allocated */
  long linemark;           /* number of a line starting here, -1 when none remembered;
                              remembered while wrapping (unwrapped lines are found
                              through the newline counts) */
  unsigned short markoff;  /* where that line starts in the chunk */
  unsigned char attr;      /* attribute of every element of the chunk */
  unsigned char spare;
  unsigned short newlines; /* newline characters held (lists of element size 1) */
  void *leaf;              /* the seek-index node holding the chunk (kept by the list) */
} chunk_struct, *chunk;

typedef struct chunklist_struct {
  unsigned short esize;    /* element size in bytes: 1 for text */
  unsigned short largest;  /* most elements per chunk */
  unsigned short smallest; /* least capacity of a new chunk */
  chunk current;           /* the chunk where the last search stopped */
  /* Kept by the list itself: */
  chunk first, last;
  long curpos;   /* element offset of the current chunk's first element */
  long curlines; /* newlines before the current chunk */
  long length;   /* elements in the list */
  long newlines; /* newline characters in the list (element size 1) */
  long nchunks;
  long nmarks;           /* chunks with a line mark set */
  void *lookup;          /* the seek index's root node; NULL without an index */
  long nlookup;          /* chunks in the seek index (all of them, or 0 without one) */
  long caplookup;        /* nodes of the seek index */
  unsigned long changes; /* counts the edits made: a reader compares it with a value it kept */
} chunklist_struct, *chunklist;

/* Modes of chunk_Put. */
#define CHUNK_OVERWRITE 0
#define CHUNK_INSERT 1
#define CHUNK_READ 2        /* copy elements out of the list into the caller's buffer */
#define CHUNK_INSERT_NEXT 3 /* insert; at a chunk boundary prefer the start of the next chunk */

/* A new empty list; largest is capped at 65535 elements of at most 65535 bytes
 * (0 or oversized arguments fail with NULL). */
chunklist chunk_Open(unsigned esize, unsigned largest, unsigned smallest);
void chunk_Close(chunklist list);
long chunk_Length(chunklist list);
/* Puts n elements at element offset pos (0..length). attr is the attribute
 * of inserted elements; -1 makes them take the attribute of the chunk they
 * join. Overwriting keeps attributes. Returns the elements put or read, or
 * -1 when memory failed (the list keeps what it held before the call). */
long chunk_Put(chunklist list, long pos, void *elements, long n, int mode, int attr);
/* Deletes n elements from pos; returns the number deleted. */
long chunk_Delete(chunklist list, long pos, long n);
/* Gives n elements from pos the attribute, splitting chunks at the range's
 * edges. 1, or 0 when memory failed (nothing changed then). */
int chunk_SetAttr(chunklist list, long pos, long n, int attr);
/* The contiguous run of elements at pos inside one chunk: its first element,
 * the elements left in the chunk and the chunk's attribute. 0 at or past
 * the end. Makes the run's chunk current. */
long chunk_Run(chunklist list, long pos, void **elements, int *attr);
/* Calls fn for every run from pos on until fn returns 0 or the list ends. */
typedef int (*chunk_WalkFn)(void *ctx, const void *elements, long n, int attr);
void chunk_Walk(chunklist list, long pos, chunk_WalkFn fn, void *ctx);
/* Makes the chunk holding pos current and returns it with the offset of pos
 * inside it (pos == length gives the last chunk and its used count). */
chunk chunk_Seek(chunklist list, long pos, long *offset);

/* ---- Text buffer ----------------------------------------------------------- */
#define TB_NOWRAP 32000 /* wrap width meaning no wrapping */
#define TB_TO_END (-1L) /* copy count: to the last character before the final newline */

/* flags */
#define TB_LIMIT 0x01     /* size limit on */
#define TB_NEWLINE 0x02   /* the current line ends in a newline (not in a wrap) */
#define TB_INSERT 0x04    /* insert mode (clear: overwrite) */
#define TB_INLINE 0x08    /* the cursor lies inside its line */
#define TB_REPAINT 0x10   /* repaint after block operations */
#define TB_KINDMASK 0x60  /* kind of text received by a block copy: */
#define TB_KINDSHIFT 5    /*   0 a stream, 1 a rectangle, 2 nothing copied */
#define TB_EXTENDING 0x80 /* a block is being extended */

/* block modes */
#define TB_STREAM 0
#define TB_RECT 1
#define TB_NOBLOCK 2
#define TB_EXTEND 4 /* mark-block kind: move the block end to the text cursor */

/* block operation bits */
#define TB_BDELETE 1
#define TB_BCOPY 2
#define TB_BATTR 4
#define TB_BBLANK 8

typedef struct textbuf_struct {
  chunklist chunks;
  long linestart; /* offset of the current line's first character */
  long cursor;    /* offset of the cursor */
  int curcol;     /* the cursor's display column in its line */
  int goalcol;    /* column that vertical cursor moves aim for */
  long linelen;   /* characters of the current line including its line end */
  long linewidth; /* display columns of the current line */
  int wrapwidth;  /* TB_NOWRAP: no wrapping */
  int tabsize;    /* 4 at creation */
  long textlen;   /* characters in the buffer, 1 at creation */
  long sizelimit;
  unsigned char flags; /* TB_* flags above */
  int blockmode;       /* TB_STREAM, TB_RECT or TB_NOBLOCK */
  long anchoroff, endoff;
  int anchorrow, anchorcol, endrow, endcol;
  unsigned char eolfill, tabfill, blank; /* painter's line-end and tab characters; extra blank */
  unsigned char filemode;     /* how a ted writes the text to a file (TED_UTF8, TED_RAW) */
  unsigned long savedchanges; /* chunks->changes when the text was last read or saved */
  /* Kept by the buffer itself: */
  int line;    /* number of the current line */
  void *owner; /* the menu using this buffer (told on reset), or NULL */
} textbuf_struct, *textbuf;

textbuf tb_Open(void);
void tb_Close(textbuf tb);                         /* fatal error 170 for NULL */
void tb_Reset(textbuf tb);                         /* back to one empty line, file mode UTF-8 */
int tb_FindLine(textbuf tb, int n);                /* 1, or -(number of the last line) */
int tb_FindPosition(textbuf tb, int row, int col); /* 1 when col lies inside line row */
int tb_FindOffset(textbuf tb, long offset); /* current line := the one holding offset; its number */
int tb_LineNumber(textbuf tb);
int tb_LineCount(textbuf tb);   /* lines in the text (with wrapping, as laid out) */
long tb_LineOffset(textbuf tb); /* cursor - line start */
long tb_Length(textbuf tb);
int tb_SetSizeLimit(textbuf tb, long limit);
int tb_SetWrapWidth(textbuf tb, int width); /* below 1 or above 31999: no wrapping */
int tb_SetTabSize(textbuf tb, int size);    /* outside 1-32: 4 */
/* Number of characters of line row that start within width display columns
 * from col; *eol (when not NULL) is 1 when the line end lies in that span. */
long tb_CountSpan(textbuf tb, int row, int col, int width, int *eol);
int tb_SetAttr(textbuf tb, int row, int col, long n, int attr);
/* Characters from offset into dst (n at most); the number copied. */
long tb_Read(textbuf tb, long offset, char *dst, long n);
int tb_CharAt(textbuf tb, long offset); /* the character, -1 outside the text */
int tb_AttrAt(textbuf tb, long offset); /* its attribute, -1 outside the text */
/* Offset-based editing without a menu: attr -1 takes the joined chunk's
 * attribute; an offset at or past the final newline inserts just before it
 * (so appending a file's text is tb_InsertAt(tb, tb_Length(tb), ...)).
 * Insert returns 1, or 0 on memory or size-limit failure, the text then
 * unchanged. Both leave the cursor behind the edit. */
int tb_InsertAt(textbuf tb, long offset, const char *text, long n, int attr);
long tb_DeleteAt(textbuf tb, long offset, long n); /* never the final newline */

/* Menu operations. mode: 0 the text takes attr, and a line end added for
 * the written line takes it too when attr differs from padattr; 1 overwritten
 * characters keep their attributes and inserted ones take the chunk they
 * join; 2 and 3 the text takes attr. Insert or overwrite follows TB_INSERT. */
int tb_Write(void *menu, int row, int col, const char *text, int fill, long length, int attr,
             int padattr, int mode);
int tb_WriteAtCursor(void *menu, const char *text, long length);
long tb_Delete(void *menu, int row, int col, long n);
int tb_DeleteToEnd(void *menu, int row, int col);
int tb_Copy(void *menu, int row, int col, textbuf src, int srow, int scol, long n);

/* tb_Write returns 0 and leaves the buffer as it was when memory or the size
 * limit stops it. tb_Copy may stop part way on a memory failure (what it
 * wrote stays) and returns 0 then.
 *
 * Sed operations. The block is taken from its corner rows and columns when an
 * operation runs (the offsets are refreshed from them), so edits made since
 * marking cannot make it cover the wrong text. A block copy into the sed's
 * own menu is refused (0): resetting the target would wipe the block. */
int tb_BlockMode(void *sed);
int tb_MarkBlock(void *sed, int kind);
int tb_BlockOp(void *sed, void *target, int attr, int bits);

/* ---- What the text buffer needs from menus and seds ---------------------
 * The screen runtime registers these once; until then menu and sed
 * operations find no buffer and return 0. */
typedef struct tb_menuhooks_struct {
  textbuf (*buffer)(void *menu); /* NULL: not a valid menu (fatal error 176) */
  int (*rows)(void *menu);       /* text rows */
  void (*set_rows)(void *menu, int rows);
  int (*width)(void *menu);
  void (*set_width)(void *menu, int width);
  void (*dirty)(void *menu); /* extent to be recomputed before use */
} tb_menuhooks;

typedef struct tb_sedhooks_struct {
  void *(*menu)(void *sed);                      /* NULL: not a valid sed */
  void (*cursor)(void *sed, int *row, int *col); /* the text cursor */
  int (*move)(void *sed, int row, int col);      /* through the move method */
  void (*repaint)(void *sed);                    /* the whole sed */
  void (*repaint_cursor)(void *sed);             /* the cursor cell */
  void (*scrolled)(void *sed);                   /* tell the border (BMSG_SCROLLED) */
} tb_sedhooks;

void tb_SetMenuHooks(const tb_menuhooks *hooks); /* copied; NULL clears */
void tb_SetSedHooks(const tb_sedhooks *hooks);

#ifdef __cplusplus
}
#endif

#endif
