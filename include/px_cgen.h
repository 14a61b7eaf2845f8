/* Code generators: the C source that rebuilds a designed screen (one
 * function of menu_Open, menu_Printf, menu_Flush, sed_Open and sed_Set...
 * calls, with an optional main program), and the C source of a symbol table
 * that binds every name the screens of a screen file use. */
#ifndef PX_CGEN_H
#define PX_CGEN_H

#include <stdio.h>
#include <time.h>

#include "px_fsym.h"
#include "px_sed.h"
#include "px_sfile.h"

#ifdef __cplusplus
extern "C" {
#endif

#define CGEN_VERSION "3.2"
#define CGEN_MAXLEVEL 20    /* deepest bob nesting */
#define CGEN_OUTNAMEMAX 120 /* characters of the output name in the header */

/* What a generation needs and what it reports. The caller opens and closes
 * the files. */
typedef struct cgen_context {
  FILE *out;                 /* output */
  const char *outname;       /* output file's name (the directory is left out) */
  const char *routine;       /* name of the generated function (C source) */
  const char *tablename;     /* name of the array (symbol table) */
  FILE *tmpl;                /* template copied in place of the includes, or NULL */
  sed_type sed;              /* the screen (C source) */
  const char *screenfile;    /* name of the screen file, for the header */
  int testcode;              /* add main and a static variable per field variable */
  int quotenp;               /* non-printing characters as octal escapes */
  int ansi;                  /* prototype-style parameter list */
  const fsym_tables *lookup; /* names of functions that carry no kept name */
  const struct tm *date;     /* date of the header, NULL: today */
  /* Filled by the generator for the caller to report. */
  int novarname;   /* fields with a variable type but no variable name */
  int notype;      /* fields with no variable type */
  int nofuncs;     /* fields with no field funcs name */
  char error[256]; /* why the generation stopped, "" after a success */
} cgen_context;

/* 1 when name can stand in generated C as written: a C identifier that is
 * no keyword of C. */
int cgen_IsIdentifier(const char *name);

/* Writes the C source of ctx->sed. 1, or 0 when the output failed, bobs nest
 * deeper than CGEN_MAXLEVEL, or a name is not a C identifier (ctx->error
 * names the field); nothing is written after the first failure. */
int cgen_Generate(cgen_context *ctx);

/* Writes the symbol table of every screen of sf (blocks whose names begin
 * with "_" are left out) to ctx->out under ctx->tablename. 1 or 0. */
int cgen_SymbolTable(sfile_type sf, cgen_context *ctx);

#ifdef __cplusplus
}
#endif

#endif
