/* Block file: any number of named byte streams kept in one disk file.
 *
 * Layout (all numbers ASCII decimal, right-aligned, "% 5d"):
 *   0   50  title, padded with blanks, byte 49 a newline
 *   50  5   block size B (data bytes per block)
 *   55  5   first block of the free list, -3 when empty
 *   60  1   newline
 *   61 + k*(B+18)   18-byte header of block k: "\n!" number used next "\n"
 *   79 + k*(B+18)   B data bytes of block k, blanks behind the used count
 * Block 0 starts the directory: one line "% 5d% 5d %s\n" (first block, tag,
 * name) per named block, in byte-wise ascending name order.
 *
 * Every block number, used count and block size must fit the five-column
 * fields, so they stay within 0..9999. A call that would need more fails
 * with 0 and leaves the file as it was. A damaged file makes the open or
 * the read fail (null or 0); it never crashes or loops.
 *
 * A new file is written whole under a temporary name (".NAME.XXXXXX" in the
 * same folder) and then renamed into place, never over an existing file, so
 * a name holds a complete block file or none. Every update is written in an
 * order that leaves the file sound if the process dies between two writes,
 * at worst with lost blocks (see bfile_Check and bfile_Reclaim). No call
 * lets an exception out; a memory failure is an ordinary failure. */
#ifndef PX_BFILE_H
#define PX_BFILE_H

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

#define BFILE_DIRNAME "___dirname\n" /* opens the directory stream itself */
#define BFILE_TITLE "BLOCKFILE\n"    /* title of a new file when none is given */
#define BFILE_END (-3)               /* end of a chain or of the free list */
#define BFILE_MAXNUMBER 9999         /* largest block number, used count and size */
#define BFILE_MAXNAME 87             /* longest name a 99-byte directory line holds */
#define BFILE_TITLELEN 50
#define BFILE_HEADERLEN 18
#define BFILE_TAG_SCREEN 801 /* tag of screen records */

/* Open block file object (allocation tag 200, the file name copied behind it).
 * Callers read the directory through the bfile_Name... functions below; the
 * members are the module's own. */
typedef struct bfile_struct {
  short blocksize;   /* B */
  nindex directory;  /* name -> { short first block, short tag } */
  int fd;            /* file handle */
  char *name;        /* the file name (copy) */
  short freehead;    /* first free block, -3 for none */
  short handle;      /* directory handle of the open named block; -2 directory; -1 none */
  short block, next; /* current block (-1: none / end) and its successor */
  short count;       /* reading: bytes not yet read in block; writing: bytes used */
  short fresh;       /* set by open: the first write restarts the block */
  darray stack;      /* saved positions (created on first use) */
  short depth;       /* top of the stack, -1 when empty */
  /* ---- private ---- */
  short readonly;
  int hops;             /* blocks entered on the current chain, bounds loops */
  long pos;             /* file position of the next byte read or written */
  long length;          /* file length */
  unsigned char *cache; /* data of block cacheblock while reading (B bytes) */
  short cacheblock;
  short cachelen;
  void *dirstate; /* the directory as last written, to rewrite only what changed */
  const void *io; /* the file operations the file was opened with */
} bfile_struct, *bfile_type;

/* Opens the file, or creates it (update mode) with this block size (1..9999)
 * and title (NULL: "BLOCKFILE\n"). An existing file keeps its own block size.
 * Only regular files open. Returns NULL when the file cannot be opened, is
 * damaged (header, directory, or in update mode the free list or a block
 * that two chains share), or memory fails. */
bfile_type bfile_Open(const char *filename, int blocksize, const char *title, int readonly);

/* Opens a named block for reading or rewriting (created when missing, with
 * this tag: at most 87 bytes, no newline; tag -9999..9999). BFILE_DIRNAME
 * opens the directory. The block's whole chain is checked first: 0 when it
 * is damaged, on failure, or for a missing name in a read-only file. */
int bfile_OpenBlock(bfile_type bf, const char *name, int tag);

/* As bfile_OpenBlock, then positions behind the last used byte so that
 * writes append. 1, or 0. */
int bfile_AppendBlock(bfile_type bf, const char *name, int tag);

/* Reads up to n bytes of the open named block; fewer at the end of its chain,
 * 0 at the end or on a read error. */
int bfile_Read(bfile_type bf, void *buffer, int n);

/* Reads one line into buffer, which holds limit bytes (limit >= 2). The
 * newline is replaced by term and counted; the text always ends in term and
 * nothing is written at or past buffer[limit]. A line of more than limit - 1
 * characters (newline not counted) comes back in pieces. Returns the
 * characters consumed, 0 at the end of the chain or on a read error. */
int bfile_ReadLine(bfile_type bf, char *buffer, int limit, int term);

/* Writes n bytes at the current write position, cutting off what followed.
 * 1, or 0 (nothing open, read-only, I/O error, or the file would need a
 * block number above 9999; in that last case the file is left unchanged). */
int bfile_Write(bfile_type bf, const void *bytes, int n);

/* Deletes a named block: 1 when done, -1 when the name is unknown, 0 on
 * failure (read-only or I/O error). */
int bfile_DeleteBlock(bfile_type bf, const char *name);

/* Save and restore the read/write position and open named block. 1, or 0
 * (memory, or restore with nothing saved). */
int bfile_SavePosition(bfile_type bf);
int bfile_RestorePosition(bfile_type bf);

void bfile_Close(bfile_type bf);

/* Writes the header of an empty block file (this block size, 1..9999, and
 * title, NULL: "BLOCKFILE\n") into the open, empty regular file fd, which
 * the caller made (for instance exclusively, with mkstemp) and then opens
 * by name with bfile_Open. 1, or 0 when fd is not an empty regular file or
 * the write failed. fd stays open. */
int bfile_Format(int fd, int blocksize, const char *title);

/* Directory access: number of named blocks, the name at a position in name
 * order (NULL outside), whether a name exists, and its tag (-1 if none). */
int bfile_NameCount(bfile_type bf);
const char *bfile_NameAt(bfile_type bf, int position);
int bfile_Exists(bfile_type bf, const char *name);
int bfile_Tag(bfile_type bf, const char *name);

/* Integrity check of the file at path: every block in exactly one chain or
 * on the free list, no loops, numbers and counts in range, the directory in
 * order. Each problem is handed to report (may be NULL) as one line of text.
 * Blocks that no chain reaches and that are not on the free list (what a
 * process killed while writing leaves behind) are lost space, not damage:
 * they are reported too, but the file is sound apart from them. Returns
 * BFILE_SOUND, BFILE_DAMAGED, BFILE_LOST (sound, but with lost blocks), or
 * -1 when the file cannot be read (missing, not a regular file, or longer
 * than any block file: 61 + 10000 * (9999 + 18) bytes). */
#define BFILE_SOUND 0
#define BFILE_DAMAGED 1
#define BFILE_LOST 3
typedef void (*bfile_ReportFn)(void *ctx, const char *message);
int bfile_Check(const char *path, bfile_ReportFn report, void *ctx);

/* Gives the lost blocks of a file opened for update back to the free list.
 * Each is rewritten as an empty block linked in front of the free list, and
 * only then does the file header name the first of them, so a process
 * killed on the way leaves them lost as before. Returns the number of
 * blocks given back (0: none were lost), or -1 when the file is read-only,
 * damaged, disagrees with the object (after a failed update: reopen it), or
 * on an I/O or memory failure. */
int bfile_Reclaim(bfile_type bf);

#ifdef __cplusplus
}
#endif

#endif
