/* Support library: tagged memory wrappers, expandable arrays, named indexes,
 * fixed-width string helpers, date arithmetic on struct tm, the fatal error
 * routine, and the settable hooks through which the library calls upward. */
#ifndef PX_SUPPORT_H
#define PX_SUPPORT_H

#include <stddef.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Common spellings used by generated code ---------------------------- */
#ifndef VOID
#define VOID void
#endif
typedef void (*VOID_FPTR)(void);
#ifndef FNULL
#ifdef __cplusplus
#define FNULL nullptr
#else
#define FNULL ((void *)0)
#endif
#endif

/* ---- Memory wrappers ---------------------------------------------------- */
/* Every request carries an allocation tag naming its purpose. On failure the
 * tag goes to mem_LastFailedTag and the low-memory handler is asked to free
 * something; the request is retried until the handler answers 2. */
void *mem_Alloc(unsigned tag, size_t size);
void *mem_Calloc(unsigned tag, size_t count, size_t size);
void *mem_Realloc(unsigned tag, void *block, size_t size);
void mem_Free(unsigned tag, void *block);
extern unsigned mem_LastFailedTag;

/* The low-memory handler: called with the new block after every success (so a
 * handler can leave its low-memory state) and with NULL after every failure.
 * Answering 2 after a failure gives up. The default gives up at once. */
typedef int (*mem_LowMemoryFn)(void *block, size_t size);
mem_LowMemoryFn mem_SetLowMemoryHandler(mem_LowMemoryFn fn); /* NULL: default; returns old */

/* Failure injection for tests. Attempts are counted from the call on:
 * mem_FailNth(n) makes the n-th attempt fail (1 = the next one), once;
 * mem_FailFrom(n) makes the n-th attempt and every later one fail. */
void mem_FailNth(long n);
void mem_FailFrom(long n);
void mem_FailOff(void);
long mem_Attempts(void); /* attempts since the last mem_Fail* call */
/* Counts one attempt of an allocator outside these wrappers and answers 1
 * when the switch makes it fail (a test program's operator new asks it, so
 * that std:: containers fail where the wrappers would). */
int mem_InjectFailure(void);

/* ---- darray: expandable array ------------------------------------------ */
#define DARRAY_MAXSLOTS 65535u
typedef struct darray_struct {
  void *storage;  /* element storage */
  unsigned slots; /* slots allocated, at most DARRAY_MAXSLOTS */
  unsigned esize; /* element size; 0: each slot holds a pointer by value */
} darray_struct, *darray;

/* Slots never written read as zero. With element size 0 a slot is
 * sizeof(void *) bytes and darray_Put stores the pointer it is given. Writing
 * past the end grows the array (to twice the index below 1024, index + 1024
 * from there, at most DARRAY_MAXSLOTS); an index at or past DARRAY_MAXSLOTS,
 * or growth that fails, answers 0 and leaves the array as it was. */
darray darray_Create(unsigned slots, unsigned esize); /* NULL past DARRAY_MAXSLOTS */
void darray_Destroy(darray a);
int darray_Put(darray a, unsigned index, const void *element);
/* The slot's address, or NULL past the end (the buffer is then zeroed). */
void *darray_Get(darray a, unsigned index, void *buffer);
/* Opens n zeroed slots at index in a used length of `length` (after the
 * operation), moving index .. length-n-1 up by n. */
int darray_Open(darray a, unsigned index, unsigned n, unsigned length);
/* Moves index+n .. the end down by n and zeroes the last n slots. */
void darray_Remove(darray a, unsigned index, unsigned n);

/* ---- nindex: named index with reusable handles ------------------------- */
#define NINDEX_NAMEMAX 99
typedef struct nindex_struct {
  darray records; /* pointer per handle, NULL for a free handle */
  darray
      order; /* unsigned short handles in name order, then the free stack (handle+1, ended by 0) */
  int count; /* number of records */
  unsigned dsize; /* data bytes at the front of every record */
} nindex_struct, *nindex;

nindex nindex_Create(unsigned slots, unsigned dsize);
int nindex_Add(nindex x, const char *name, const void *data);
int nindex_Find(nindex x, const char *name);
char *nindex_Name(nindex x, int handle);
void *nindex_Data(nindex x, int handle);
void nindex_SetData(nindex x, int handle, const void *data);
int nindex_HandleAt(nindex x, int position); /* -1 outside 0 .. count-1 */
int nindex_Count(nindex x);
int nindex_Delete(nindex x, int handle);
void nindex_Destroy(nindex x);

/* ---- Strings (in place on NUL-terminated text) --------------------------- */
char *txt_TrimRight(char *s);
char *txt_TrimLeft(char *s);
char *txt_Pad(char *s, int width);
char *txt_LeftJustify(char *s, int width);
char *txt_RightJustify(char *s, int width);
char *txt_Center(char *s, int width);
char *txt_Fill(char *s, int ch, int n);
char *txt_StripSpace(char *s);
char *txt_StripControl(char *s);
char *txt_WordWrap(const char *text, int *lines, int width); /* new block, tag 112 */
int attr_Swap(int attribute);

/* ---- Dates --------------------------------------------------------------
 * The date record is struct tm: tm_year counts years since 1900, tm_mon is
 * 0-11. Scalar year arguments (date_DaysInMonth, date_WeekdayOf,
 * date_IsLeapYear) are full years. */
extern const short date_MonthDays[2][13];
void date_Now(struct tm *d);
struct tm *date_Normalize(struct tm *d);
struct tm *date_AddSeconds(const struct tm *d, long seconds); /* static result */
struct tm *date_AddDays(const struct tm *d, long days);       /* static result */
struct tm *date_Weekday(const struct tm *d);                  /* static result */
int date_DaysInMonth(int month, int year);
int date_WeekdayOf(int day, int month, int year);
int date_IsLeapYear(int year);
int date_IsValid(const struct tm *d);
struct tm *date_Copy(struct tm *to, const struct tm *from);
struct tm *date_Clear(struct tm *d);

/* ---- Fatal errors -------------------------------------------------------
 * zor_Error closes the display (through the shutdown hook), writes one line
 * naming the layer and the error number to standard output and exits with
 * status 2. */
#if defined(__GNUC__)
#define PX_NORETURN __attribute__((noreturn))
#else
#define PX_NORETURN
#endif
PX_NORETURN void zor_Error(int cls, int number, int extra);
int zor_FormatError(char *buf, size_t size, int cls, int number, int extra);

/* Shutdown hook: called once by zor_Error before it prints (the window layer
 * installs disp_Close here). */
typedef void (*zor_ShutdownFn)(void);
zor_ShutdownFn zor_SetShutdown(zor_ShutdownFn fn);

/* Test switch: when a trap is set, zor_Error calls it (after the shutdown hook
 * and instead of printing and exiting). The trap must not return: it throws
 * or longjmps. If it returns, zor_Error exits as usual. */
typedef void (*zor_TrapFn)(int cls, int number, int extra);
zor_TrapFn zor_SetTrap(zor_TrapFn fn);

/* Exit status of start-up failures. */
#define PX_EXIT_FATAL 2
#define PX_EXIT_STARTUP 1

/* ---- Small functions ---------------------------------------------------- */
int px_Max(int a, int b);
int px_Min(int a, int b);

/* ---- Upward hooks -------------------------------------------------------
 * The library calls the designer (or an application) through these. Each has
 * a library default, so a program built from generated code runs alone. */

/* Key hook: (sed, key) -> 1 when consumed. Default: consumes nothing. */
typedef int (*px_KeyHookFn)(void *sed, int key);
px_KeyHookFn px_SetKeyHook(px_KeyHookFn fn); /* NULL: default; returns old */
int px_KeyHook(void *sed, int key);

/* Field funcs record used when a screen names an unknown field kind, and the
 * class used when it names an unknown window class; NULL means the library's
 * own default (set by the layer that defines it). */
void *px_SetFallbackFieldFuncs(void *funcs); /* returns old */
void *px_FallbackFieldFuncs(void);
VOID_FPTR px_SetDefaultWindowClass(VOID_FPTR cls); /* returns old */
VOID_FPTR px_DefaultWindowClass(void);

/* User-function placeholder: called for a user function with no body. */
typedef int (*px_UserFuncFn)(void *window, int msg, void *in, void *out);
px_UserFuncFn px_SetUserFuncPlaceholder(px_UserFuncFn fn); /* returns old */
px_UserFuncFn px_UserFuncPlaceholder(void);

#ifdef __cplusplus
}
#endif

#endif
