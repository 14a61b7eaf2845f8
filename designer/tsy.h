/* The designer's own interface: its global state, the numbers of its
 * configuration screens, and the routines its parts call in one another.
 *
 * Every part of the designer includes this header. The parts live in their
 * own folders (state/, config/, messages/, help/, startup/, loop/, symbols/)
 * and reach one another only through the names declared here. The library
 * (panelix.h) is below; nothing below calls up here except through the hooks
 * the designer installs at start-up (low-memory handler, key hook, hangup
 * hook, designer record of the window classes, default user function). */
#ifndef TSY_H
#define TSY_H
#include <stddef.h>
#include <stdio.h>
#include "panelix.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Fixed values ------------------------------------------------------ */
#define TSY_VERSION "3.2"      /* the version shown (SFILE_TITLE after "TSYVER ") */
#define TSY_PATHBUF 1000       /* the scratch path buffer (also the memory reserve) */
#define TSY_PATHMAX 4096       /* every path kept whole: longer ones are refused */
#define TSY_RESERVE 16384      /* the memory reserve, a block of its own */
#define TSY_FILLSIZE 200       /* the "#" fill buffer of fields under design */
#define TSY_PROMPTBUF 101      /* prompt answer buffers hold at least this */
#define TSY_SCRNAMEBUF 101     /* the screen-name buffer of the dialogs */
#define TSY_RESTINGMAX 512     /* the resting text of the status line */
#define TSY_HELPTEXT 2222      /* text size of one help screen */
#define TSY_TAG_PATH 4001      /* allocation tag of the path buffer and reserve */
#define TSY_CACHE 13           /* dialog cache slots 0..12 */

/* Configuration screens, by number (the designer's handle of each). */
enum {
  TSY_CUT = 0, TSY_MENU = 1, TSY_MEMOUT = 2, TSY_TEMPSED = 3, TSY_FIELDBOX = 4, TSY_SEDBOX = 5,
  TSY_FILEBOX = 6, TSY_GLOBAL = 7, TSY_MOVE = 8, TSY_PROMPT = 9, TSY_FLDLIST = 10,
  TSY_COLORPOP = 11, TSY_SPECCHAR = 12, TSY_EDITBOX = 13, TSY_USER = 14, TSY_COLOR = 15,
  TSY_GENCODE = 16, TSY_GENSYM = 17, TSY_IMPORT = 18, TSY_OPEN = 19, TSY_GLOBFLD = 20,
  TSY_EDIT = 21, TSY_BIGSED = 22, TSY_POP = 23, TSY_NOHELP = 24, TSY_MOUSE = 25,
  TSY_MOUPROMPT = 26, TSY_NOUSER = 27, TSY_NCONFIG = 28
};
/* Block names of the configuration screens, by number ("cut", ... "nouser"). */
extern const char *const tsy_ConfigNames[TSY_NCONFIG];

/* Modes (index into the mode names; the menu bar's "mode" field shows them). */
enum {
  TSY_EDITMODE = 0, TSY_FEDIT = 1, TSY_MOVEMODE = 2, TSY_RESIZE = 3, TSY_SEDIT = 4, TSY_GO = 5,
  TSY_BMOVE = 6, TSY_BMOVEFLOAT = 7, TSY_BCUT = 8, TSY_BCOPY = 9, TSY_BDEL = 10, TSY_BATTR = 11,
  TSY_LINE = 12, TSY_FLDMOV = 13, TSY_WAIT = 14, TSY_NOWAIT = 15, TSY_MOUSEMODE = 16,
  TSY_NMODES = 18
};
extern const char *const tsy_ModeNames[TSY_NMODES];

/* The designer's own command codes (reach a screen only through the menu bar). */
#define TSY_CMD_IMPORT 0x4501
#define TSY_CMD_GENCODE 0x4502
#define TSY_CMD_GENSYM 0x4503
#define TSY_CMD_ABOUT 0x4504
#define TSY_CMD_CLEAR 0x4505
#define TSY_CMD_GLOBFLD 0x4506
#define TSY_CMD_NUMROWS 0x4507
#define TSY_CMD_NUMCOLS 0x4508
#define TSY_CMD_BDEL 0x4509
#define TSY_CMD_UNEMBED 0x450A
#define TSY_CMD_SETTINGS 0x450B

/* Help chapters the designer asks for besides the dialogs' own labels. */
#define TSY_HELP_SCREEN 16   /* a screen under design (EDIT and the rest), the about box */
#define TSY_HELP_TEST 17     /* a screen being tested */
#define TSY_HELP_TEXTFILE 18 /* a text file in EDIT */
#define TSY_HELP_KEYS 22     /* Ctrl-H: the keys */
#define TSY_HELP_SPECCHAR 59 /* the special-characters picker */

/* Designer flags (tsy.flags) and the second flag byte (tsy.flags2). */
#define TSY_F_SEDBOX 0x01   /* the screen dialog is in use */
#define TSY_F_FIELDBOX 0x02 /* the field dialog is in use */
#define TSY_F_COLOR 0x04    /* the colour picker is in use */
#define TSY_F_SPECCHAR 0x08 /* the special-characters picker is in use */
#define TSY_F_LOWMEM 0x10   /* the low-memory handler is running */
#define TSY_F_MOUPROMPT 0x40 /* the mouse prompt line is loaded (SEDWIN_DF_PROMPTLINE) */
#define TSY_F_OUTLINE 0x80  /* the move or resize outline is shown */
#define TSY_F2_PLAYBACK 0x01 /* playback active */
#define TSY_F2_IGNORED 0x04  /* SEDWIN_DF2_IGNORED */
#define TSY_F2_CONVERT 0x08  /* a dialog's aux function converts its fields */

/* ---- The designer state (one record, tsy) -------------------------------- */
typedef struct tsy_state {
  /* Screen list (state/): seds under design and text-file screens. */
  darray screens;   /* sed_type per slot */
  int count;        /* screens in the list */
  int current;      /* index of the current screen */
  sed_type cur;     /* the current screen, NULL when none */
  nindex filenames; /* file names screens came from or went to */
  nindex scrnames;  /* screen names */
  darray fieldorder; /* 300 slots of 2 bytes: the field order list of the block operations */

  int mode, lastmode; /* current mode, the mode remembered before WAIT */

  char *path;    /* TSY_PATHBUF bytes of scratch (path names, screen names, answers) */
  void *reserve; /* the memory reserve, freed first by the low-memory handler */
  char cfgpath[TSY_PATHMAX];  /* the configuration file in use */
  char helppath[TSY_PATHMAX]; /* the help file in use ("" when none) */
  char demopath[TSY_PATHMAX]; /* the demo file ("" when none) */
  char workpath[TSY_PATHMAX]; /* the work file ("" when none) */
  char scrname[TSY_SCRNAMEBUF]; /* the last screen name of the screen file dialog */

  win_type cache[TSY_CACHE]; /* dialog cache by configuration screen number */
  sed_type menubar, memout, fieldbox, sedbox, settings, status, mouprompt, floatblock;
  sed_type colorpick, specchar; /* built in code; kept in slots 11 and 12 */

  sfile_type work;      /* the work file: "edit", "!bigsed", "pop" templates */
  fsym_tables *lookup;  /* the designer's symbol lookup (symbols/) */

  const char *resting;            /* the resting text shown on the status line */
  char restbuf[TSY_RESTINGMAX];   /* its buffer: mark, outermost name, ".field" per level */
  char fill[TSY_FILLSIZE + 1];    /* "#" * 200 */

  short bdfeatures; /* border features under design: BD_MOVE|BD_RESIZE|BD_OUTLINE (7) */
  short linetype;   /* line type of LINE mode (1) */
  short blockattr;  /* attribute of BATTR (7) */
  size_t lowmem;    /* the size that could not be had (0: not given up) */
  unsigned char flags, flags2; /* TSY_F_*, TSY_F2_* */

  FILE *keyfile;    /* the recording or playback stream, NULL when none */

  /* Default handles of the field dialog (-1 when the name is missing). */
  int h_string_funcs, h_bob_funcs, h_charp, h_void, h_spc_embed;

  int exiting;      /* set once the quit or a hangup has begun */
} tsy_state;
extern tsy_state tsy;

/* ---- symbols/: the designer's symbol table ------------------------------
 * The library's table plus the designer's own names (_spc_ListPopup,
 * _spc_FieldEdit, _spc_FileBox, _aux_FileBox, _aux_FieldBox, _aux_CodeBox,
 * _aux_SymBox, _aux_EditBox, _tsy_funcs, _tsydir_funcs, _tsyfile_funcs,
 * _tsyhex_funcs, _tsyint_funcs, _tsylong_funcs, tsy_Beep). A static table for
 * the life of the program, so sfile_SharedLookup(tsy_SymbolTable()) is the
 * designer's lookup. */
const fsyminit_struct *tsy_SymbolTable(void);
/* The designer's own hooks named there. Later work fills in the dialogs'
 * special and aux functions; until then they behave as named below. */
int _spc_ListPopup(sed_type sed, int key);  /* messages/ */
int _spc_FieldEdit(sed_type sed, int key);  /* symbols/: _spc_ListPopup for now */
int _spc_FileBox(sed_type sed, int key);    /* symbols/: _spc_ListPopup for now */
int _aux_FieldBox(win_type win, int msg, void *a, void *b); /* symbols/: 1 for now */
int _aux_FileBox(win_type win, int msg, void *a, void *b);
int _aux_EditBox(win_type win, int msg, void *a, void *b);
int _aux_CodeBox(win_type win, int msg, void *a, void *b);
int _aux_SymBox(win_type win, int msg, void *a, void *b);
extern field_funcs_struct _tsy_funcs[1];     /* loop/ */
extern field_funcs_struct _tsydir_funcs[1];  /* symbols/ */
extern field_funcs_struct _tsyfile_funcs[1]; /* symbols/ */
extern field_funcs_struct _tsyint_funcs[1];  /* symbols/: -1 shows as "*" */
extern field_funcs_struct _tsylong_funcs[1];
extern field_funcs_struct _tsyhex_funcs[1];
int tsy_Beep(void *caller, int count); /* a user function: sounds for count > 0 */

/* ---- state/: designer state, screen list, work sets, low memory ---------- */
sed_type scrlist_Get(int index);
sed_type scrlist_Current(void);
int scrlist_Add(sfile_type file, const char *name, const char *textfile, sed_type sed);
void scrlist_Close(int index);
void scrlist_Select(int index);
int scrlist_SetNames(const char *filename, const char *scrname, int index);
void scrlist_MarkModified(void); /* marks the current screen and its outermost screen */
int scrlist_Find(sed_type sed, int textfiles);
/* The screen of the list that holds sed (the outermost sed of its nesting
 * when it is in no list screen); NULL for NULL. */
sed_type tsy_Outermost(sed_type sed);
int tsy_IsModified(sed_type sed); /* the sed's own modified flag (SEDWIN_MODIFIED) */
int tsy_LoadWorkSet(sfile_type file);
void tsy_SaveWorkSets(void);
int tsy_LowMemory(void *block, size_t size);
/* Writes every modified screen to its own new dump file in the current
 * directory, else $HOME, else the work file's folder ("%derr.tsy" /
 * "%derr.txt", the first unused number there, created exclusively; the name
 * tsy_DumpScreen gives back is the path used); closes nothing. The number
 * of screens dumped. Used by the hangup hook; the low-memory handler dumps
 * one screen the same way. */
int tsy_DumpModified(void);
int tsy_DumpScreen(sed_type sed, char *name, size_t namesize); /* 1: written whole */
/* The names a list screen was given, kept whole: its file's path and its
 * screen name, "" when none or for an index out of range. The name tables
 * hold at most NINDEX_NAMEMAX (99) characters of a name, so a longer name
 * gets the handle -1 there rather than a cut one that would name another
 * file: read names through these. */
const char *scrlist_FileName(int index);
const char *scrlist_ScreenName(int index);
/* The busy mark: the screen the running command is changing (NULL: none).
 * The low-memory handler neither closes nor dumps it, nor the list screen
 * that holds it, so a command is never left holding a destroyed screen. Set
 * it around such an operation and put the old mark back afterwards:
 *   sed_type old = tsy_SetBusy(sed); ... tsy_SetBusy(old);
 * The dialogs in use are told by the designer flags (TSY_F_SEDBOX, ...).
 * The memory reserve is tsy.reserve: TSY_RESERVE bytes of tag TSY_TAG_PATH,
 * allocated by start-up; without it the low-memory handler gives up at once. */
sed_type tsy_SetBusy(sed_type sed); /* returns the previous mark */
sed_type tsy_Busy(void);

/* ---- config/: configuration screens, settings, file search -------------- */
/* Opens the configuration file (tsy.cfgpath) as a screen file with the
 * designer's lookup, marked as the designer's own: read-only, or for update
 * (never creating it). NULL on failure. */
sfile_type tsy_OpenConfig(int readonly);
win_type tsy_LoadConfigScreen(sfile_type file, int number);
int *tsy_Setting(const char *name);
int tsy_SettingsDialog(void);
void tsy_ApplyEditSettings(sed_type sed);
int tsy_ReadSettings(sfile_type file, sed_type settings);
int tsy_SaveSettings(sfile_type file, sed_type settings);
/* Saves tsy.settings into the configuration file in use, as a whole new copy
 * written beside it and renamed over it (its mode kept), so a failure leaves
 * the old file; when it cannot be written, into a copy of it at
 * tsy_SettingsCopyPath (only for a configuration named without "/"), which
 * becomes tsy.cfgpath. 1 when saved; the settings dialog reports a failure. */
int tsy_StoreSettings(void);
/* Binds field name of sed to buf (size bytes, a char * variable): 1; 0 and a
 * message when the field's width does not fit the buffer; -1 when sed has
 * no such field. */
int tsy_BindBuffer(sed_type sed, const char *name, char *buf, size_t size);
/* Finds a readable file: the name as given, then the directories of envvar
 * (NULL: none; ':' or ';' between entries). 1 and the path in buf, else 0. */
int tsy_FindFile(const char *envvar, const char *name, char *buf, size_t size);
/* The whole search of the designer's files: the settings copy (config only,
 * and only for a name without "/": the default "tsy.zor" or a bare -c name;
 * a name with a folder, as "-c ./tsy.zor" or an absolute path, is never
 * replaced by the copy), the name, TSYPATH, PATH, the program's directory,
 * ../share/tessary beside it and the install data directory. Only regular
 * files are found. 1 and the path in buf, else 0. A settings save into a
 * read-only configuration file named with a folder fails with a message,
 * as the next start with that name would not read a copy. */
int tsy_FindDataFile(const char *name, int config, char *buf, size_t size);
void tsy_SetProgramPath(const char *argv0);
/* Where a settings save into a read-only configuration file goes:
 * $XDG_CONFIG_HOME/tessary/NAME (default ~/.config/tessary/NAME). */
int tsy_SettingsCopyPath(const char *name, char *buf, size_t size);
/* Where configuration problems go while there is no status line (during
 * start-up): NULL, standard error; start-up sets it to keep the text for
 * its failure message. */
extern void (*tsy_ConfigMessageHook)(const char *text);

/* ---- messages/: status line, messages, prompts, pickers ------------------ */
void tsy_Message(const char *text, int kind); /* 0 show, 1 show and wait, 2 warn */
void tsy_RestingText(sed_type sed);
void tsy_ShowPosition(sed_type sed);
int tsy_Prompt(const char *text1, char *buf1, const char *text2, char *buf2,
               field_funcs_ptr funcs, int width, spc_fptr special, int c1, int c2, int c3,
               int sound, int paint);
int tsy_YesNo(const char *text, const char *extra, int width, int c1, int c2, int c3, int sound);
int tsy_Ask(const char *text);
int tsy_SpecialChars(sed_type sed);
void tsy_Tone(void); /* the warning tone, when "*sound" is on */
/* Opens a list popup (screen "pop" from the work file); NULL on failure. */
sed_type tsy_LoadPopup(void);
/* Offers count names in a list popup beside field n of dialog, placed, titled
 * (the field's data item 4) and help-labelled (data item 5) as the dialogs'
 * choice lists are, in the dialog's colours; the popup opens on the name
 * the field holds. The index of the name chosen; -1 when none was chosen or
 * there was nothing to show. The names are the caller's (no Del). */
int tsy_ChooseName(sed_type dialog, int n, const char *const *names, int count);
/* tsy_Prompt's answer buffers must hold TSY_PROMPTBUF bytes (the field takes
 * 100 characters); a width that leaves no room after the prompt text is
 * refused (0). tsy_ShowPosition shows the text cursor's row and column as
 * the sed holds them (from 0, as "Go to Line Number: " takes them). */
/* The colour picker: the attribute chosen starting from attr (attr when
 * nothing was chosen). Colour fields ("!" names) of the dialogs call it. */
int tsy_PickColor(int attr);
/* The screen file whose screens a screen-name list popup (field "scr")
 * offers, set by the dialog that opened it; Del there deletes the screen's
 * block from it. NULL: Del does nothing in screen lists. */
extern sfile_type tsy_ListFile;

/* ---- help/: help index and viewer ---------------------------------------- */
typedef struct tsy_helpcolors {
  int a2, a1, a3, border; /* sed_SetColors' second, first, third argument; border attribute */
  class_fptr border_func;
} tsy_helpcolors;
/* The designer's colours for the viewer: 0x13, 0x1E, 0x50, 0x13 and bd_head. */
extern const tsy_helpcolors tsy_HelpColors;
/* Builds the help index from an open help file: 0 success, 1 out of memory,
 * 2 bad arguments (no stream or display routine) or an index exists already,
 * 3 the file ends early (no index or no screen). On success the index owns
 * the stream and tsy_HelpFree closes it; after a failure the caller still
 * owns it. display is called after the viewer has closed, to bring the rest
 * of the designer's display up to date. colors NULL: plain colours, no border. */
int tsy_HelpInit(FILE *stream, void (*display)(void), size_t textsize, const tsy_helpcolors *colors);
/* Shows help for a chapter and paragraph (paragraph 0 when it has none) in
 * the full-display viewer until the user leaves it. 1 when a screen was
 * shown, 0 when there is no help for it (or no help index). */
int tsy_Help(int chapter, int paragraph);
void tsy_HelpFree(void);

/* ---- startup/: command line, initialisation, sign-on, quit --------------- */
int tsy_Main(int argc, char **argv); /* the program; returns the exit status */
/* The command line to the first screens. -1 when the designer goes on to the
 * main loop; otherwise the exit status (the display then closed): 0 after
 * the usage text, 1 after an unknown option or a start-up failure. */
int tsy_ParseArgs(int argc, char **argv, const char *cfgname, const char *helpname);
int tsy_Init(int big, int mono, const char *cfgname, const char *helpname, const char *demo);
#ifdef __cplusplus
} /* the file list is C++: it keeps whole names, however long */
#include <set>
#include <string>
/* Adds the files a file argument names to list (byte-wise order, each name
 * once): the matches of a pattern with "*" or "?", or, when literal and
 * nothing matched, the plain name itself (a file still to be made). keepdir 0
 * drops the directory part. A name of TSY_PATHMAX characters or more is
 * refused with a message. The number of names it added. */
int tsy_AddFiles(std::set<std::string> &list, const char *pattern, int kinds, int keepdir,
                 int literal);
extern "C" {
#endif
void tsy_SignOn(void);
void tsy_Quit(void);
void tsy_RemoveWorkFile(void);
const char *tsy_StartupMessage(int code);
/* The field funcs of fields whose kind a screen names but the lookup does
 * not know (weak: string_funcs until the field dialog gives its own). */
field_funcs_struct *tsy_PlaceholderFuncs(void);
/* The user function that unknown user-function names are bound to: shows
 * "nouser" with the function's name and the value; returns 0. */
int tsy_UserPlaceholder(void *caller, int value);

/* ---- loop/: main loop, modes, key hook (the parts this program has now) --- */
void tsy_MainLoop(void);
int tsy_SetMode(int mode);
int tsy_KeyHook(void *sed, int key);
void tsy_DesignStep(sed_type sed);
void tsy_InstallDesigner(void); /* sedwin_SetDesigner with the designer's record */
void tsy_PutUnderDesign(sed_type sed);
extern const int tsy_MenuKeys[SEDWIN_MENUKEYS];
void tsy_About(void);
/* The field under the text cursor (a dependent bob's window counts for its
 * field) becomes the current one; its number, or -1. tsy_OnField: whether
 * the last tracking found one. */
int tsy_TrackField(sed_type sed);
int tsy_OnField(void);
/* Test mode on (role 1; a screen without fields stays under design) or off. */
void tsy_SetTesting(sed_type sed, int on);

#ifdef __cplusplus
}
#endif
#endif
