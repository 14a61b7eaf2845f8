// Weak stand-ins for every designer routine, so that the program links while
// its parts are written; each part's own definition replaces the stand-in.
// This file goes once every part has landed.
#include "tsy.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
// The linker takes an ordinary definition of the same name over a weak one and reports no
// duplicate. extern "C" keeps the name unmangled, so both sides must have C linkage to meet. Such
// a name carries no parameter types, so a definition elsewhere with another signature would still
// link. A weak definition also satisfies a reference by itself: an object in a static library is
// not pulled in just to override it.
#define TSY_STUB extern "C" __attribute__((weak))
// A const object at namespace scope has internal linkage by default, and weak needs external
// linkage, hence the extern; with an initializer this is still a definition. The empty braces
// leave each name pointer null, so an entry must be tested before it is used as text.
extern "C" __attribute__((weak)) const char *const tsy_ConfigNames[TSY_NCONFIG] = {};
extern "C" __attribute__((weak)) const char *const tsy_ModeNames[TSY_NMODES] = {};
extern "C" __attribute__((weak)) const int tsy_MenuKeys[SEDWIN_MENUKEYS] = {};
// These are not const, so they have external linkage without extern. Each is an array of one, so
// its name decays to a pointer to a zero-filled struct.
__attribute__((weak)) field_funcs_struct _tsy_funcs[1] = {};
__attribute__((weak)) field_funcs_struct _tsydir_funcs[1] = {};
__attribute__((weak)) field_funcs_struct _tsyfile_funcs[1] = {};
__attribute__((weak)) field_funcs_struct _tsyint_funcs[1] = {};
__attribute__((weak)) field_funcs_struct _tsylong_funcs[1] = {};
__attribute__((weak)) field_funcs_struct _tsyhex_funcs[1] = {};
// The one int routine here that returns nonzero; used as an exit status, 1 reports failure.
TSY_STUB int tsy_Main(int argc, char **argv) { return 1; }
TSY_STUB const fsyminit_struct * tsy_SymbolTable(void) { return NULL; }
TSY_STUB int _spc_ListPopup(sed_type sed, int key) { return 0; }
TSY_STUB int _spc_FieldEdit(sed_type sed, int key) { return 0; }
TSY_STUB int _spc_FileBox(sed_type sed, int key) { return 0; }
TSY_STUB int _aux_FieldBox(win_type win, int msg, void *a, void *b) { return 0; }
TSY_STUB int _aux_FileBox(win_type win, int msg, void *a, void *b) { return 0; }
TSY_STUB int _aux_EditBox(win_type win, int msg, void *a, void *b) { return 0; }
TSY_STUB int _aux_CodeBox(win_type win, int msg, void *a, void *b) { return 0; }
TSY_STUB int _aux_SymBox(win_type win, int msg, void *a, void *b) { return 0; }
TSY_STUB int tsy_Beep(void *caller, int count) { return 0; }
TSY_STUB sed_type scrlist_Get(int index) { return NULL; }
TSY_STUB sed_type scrlist_Current(void) { return NULL; }
// Returning 0 agrees with the null scrlist_Current() above: tsy_LoadWorkSet repaints the current
// screen only after a nonzero result, so the null never reaches sed_Repaint.
TSY_STUB int scrlist_Add(sfile_type file, const char *name, const char *textfile, sed_type sed) { return 0; }
// Leaves tsy.count as it was, so a loop that closes screens until the count drops would not end.
TSY_STUB void scrlist_Close(int index) {}
TSY_STUB void scrlist_Select(int index) {}
TSY_STUB int scrlist_SetNames(const char *filename, const char *scrname, int index) { return 0; }
TSY_STUB void scrlist_MarkModified(void) {}
TSY_STUB int scrlist_Find(sed_type sed, int textfiles) { return 0; }
TSY_STUB sed_type tsy_Outermost(sed_type sed) { return NULL; }
TSY_STUB int tsy_IsModified(sed_type sed) { return 0; }
// The same 0 that workset.cpp gives for a null file or one with no "__work" block, so callers
// already meet it as an ordinary result.
TSY_STUB int tsy_LoadWorkSet(sfile_type file) { return 0; }
TSY_STUB void tsy_SaveWorkSets(void) {}
TSY_STUB int tsy_LowMemory(void *block, size_t size) { return 0; }
TSY_STUB int tsy_DumpModified(void) { return 0; }
// name is not written, not even a terminator, so it may be read after a 0 only if the caller
// filled it first.
TSY_STUB int tsy_DumpScreen(sed_type sed, char *name, size_t namesize) { return 0; }
TSY_STUB sfile_type tsy_OpenConfig(int readonly) { return NULL; }
TSY_STUB win_type tsy_LoadConfigScreen(sfile_type file, int number) { return NULL; }
// The result is a pointer to the value, so it needs a null test before it is dereferenced.
TSY_STUB int * tsy_Setting(const char *name) { return NULL; }
TSY_STUB int tsy_SettingsDialog(void) { return 0; }
TSY_STUB void tsy_ApplyEditSettings(sed_type sed) {}
TSY_STUB int tsy_ReadSettings(sfile_type file, sed_type settings) { return 0; }
TSY_STUB int tsy_SaveSettings(sfile_type file, sed_type settings) { return 0; }
// As with the path lookups below, 0 comes back with buf untouched.
TSY_STUB int tsy_BindBuffer(sed_type sed, const char *name, char *buf, size_t size) { return 0; }
TSY_STUB int tsy_FindFile(const char *envvar, const char *name, char *buf, size_t size) { return 0; }
TSY_STUB int tsy_FindDataFile(const char *name, int config, char *buf, size_t size) { return 0; }
TSY_STUB void tsy_SetProgramPath(const char *argv0) {}
TSY_STUB int tsy_SettingsCopyPath(const char *name, char *buf, size_t size) { return 0; }
TSY_STUB void tsy_Message(const char *text, int kind) {}
TSY_STUB void tsy_RestingText(sed_type sed) {}
TSY_STUB void tsy_ShowPosition(sed_type sed) {}
// Returns at once without drawing or waiting for a key, and both buffers keep their text.
TSY_STUB int tsy_Prompt(const char *text1, char *buf1, const char *text2, char *buf2, field_funcs_ptr funcs, int width, spc_fptr special, int c1, int c2, int c3, int sound, int paint) { return 0; }
TSY_STUB int tsy_YesNo(const char *text, const char *extra, int width, int c1, int c2, int c3, int sound) { return 0; }
TSY_STUB int tsy_Ask(const char *text) { return 0; }
TSY_STUB int tsy_SpecialChars(sed_type sed) { return 0; }
TSY_STUB void tsy_Tone(void) {}
TSY_STUB sed_type tsy_LoadPopup(void) { return NULL; }
TSY_STUB int tsy_HelpInit(FILE *stream, void (*display)(void), size_t textsize, const tsy_helpcolors *colors) { return 0; }
TSY_STUB int tsy_Help(int chapter, int paragraph) { return 0; }
TSY_STUB void tsy_HelpFree(void) {}
TSY_STUB int tsy_ParseArgs(int argc, char **argv, const char *cfgname, const char *helpname) { return 0; }
TSY_STUB int tsy_Init(int big, int mono, const char *cfgname, const char *helpname, const char *demo) { return 0; }
// The list passed in is neither changed, freed nor handed back, so the caller must keep its own
// pointer to it.
TSY_STUB nindex tsy_AddFiles(nindex list, const char *pattern, int kinds, int keepdir, int literal) { return NULL; }
TSY_STUB void tsy_SignOn(void) {}
TSY_STUB void tsy_Quit(void) {}
TSY_STUB void tsy_RemoveWorkFile(void) {}
TSY_STUB const char * tsy_StartupMessage(int code) { return NULL; }
// Returns immediately, so control goes straight on to whatever follows the call.
TSY_STUB void tsy_MainLoop(void) {}
TSY_STUB int tsy_SetMode(int mode) { return 0; }
TSY_STUB int tsy_KeyHook(void *sed, int key) { return 0; }
TSY_STUB void tsy_DesignStep(sed_type sed) {}
TSY_STUB void tsy_InstallDesigner(void) {}
TSY_STUB void tsy_PutUnderDesign(sed_type sed) {}
TSY_STUB void tsy_About(void) {}
