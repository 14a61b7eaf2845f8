/* File names, paths and directory search. "/" is the only separator; every
 * other character, "\\" and ":" included, belongs to a name. Names keep their
 * case and their whole length. The name checks apply the 8.3 rules that
 * screen files and generated names follow. Every operation that writes into
 * a caller's buffer answers 0 without writing when the result and its NUL do
 * not fit in the size given. */
#ifndef PX_FILES_H
#define PX_FILES_H

#include "px_device.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Longest full name a directory entry holds, NUL included. */
#define PX_PATH_MAX 4096

/* Kind mask of a directory search. */
#define DIR_ALL 0x01   /* every entry, hidden ones (names starting with ".") too */
#define DIR_FILES 0x02 /* entries that are not directories */
#define DIR_DIRS 0x04  /* directories */

/* Allocation tag of a directory search. */
#define DIR_TAG 706

/* One entry found by a directory search. */
typedef struct dir_entry {
  unsigned char kind;     /* 1 with DIR_ALL in the mask, else 4 directory, 2 file */
  struct tm date;         /* last modification, local time */
  long size;              /* bytes */
  char name[PX_PATH_MAX]; /* the pattern's directory part followed by the entry's name */
} dir_entry;

typedef struct dir_search dir_search;

/* Opens a search. The pattern is a directory part (up to the last "/") and a
 * name pattern of "*" (any run of characters) and "?" (one character); a name
 * pattern ending in ".*" also matches the names without a dot, so "*.*"
 * matches every name. An empty or NULL pattern is "*.*" in the current
 * directory; a pattern ending in "/" gets "*.*" appended. NULL when nothing
 * matches, the directory cannot be read, or memory runs out (tag 706). */
dir_search *dir_Open(const char *pattern, int mask);
/* 1 with the entry filled, 0 when no further entry passes the kind mask.
 * Entries come in byte-wise name order. */
int dir_Next(dir_search *search, dir_entry *entry);
void dir_Close(dir_search *search); /* NULL is ignored */

/* 0 when the file was deleted, 1 when it could not be. */
int file_Delete(const char *name);

/* 1 when name is a valid 8.3 file name: allowed characters only (letters,
 * digits, # $ % & ' ( ) @ ! - { } _ ` ^ ~, and "*" "?" when wildcards are
 * allowed), at most one ".", not first, at most 8 characters before it and 3
 * after it. The empty name is valid. */
int fname_Valid(const char *name, int wildcards);
/* 1 when every "/"-separated component is a valid 8.3 name ("." and ".."
 * accepted); only the first eight characters of a name part are examined. */
int fpath_Valid(const char *path);

/* path with "/" appended unless it ends with one; "" stays "". */
int fpath_AsDirectory(char *buf, size_t size, const char *path);
/* The parent directory of path, as a directory: "/a/b/" -> "/a/", "a/" -> "",
 * "" -> "../", "../" -> "../../"; 0 for the root "/". */
int fpath_Parent(char *buf, size_t size, const char *path);
/* dir and name with a "/" between them unless dir is empty or ends with one. */
int fpath_Join(char *buf, size_t size, const char *dir, const char *name);
/* Splits after the last "/": the directory part keeps its "/", the name part
 * is the rest. Either buffer may be NULL. 0 for a NULL path. */
int fpath_Split(const char *path, char *dirbuf, size_t dirsize, char *namebuf, size_t namesize);
/* a followed by b. */
int fpath_Concat(char *buf, size_t size, const char *a, const char *b);
/* 1 when name matches pattern: "*" any run of characters, "?" one; a pattern
 * ending in ".*" also matches the names without a dot. */
int fname_Match(const char *pattern, const char *name);
/* Every ASCII letter of text in lower case, in place; returns text. */
char *fname_Lower(char *text);

#ifdef __cplusplus
}
#endif

#endif
