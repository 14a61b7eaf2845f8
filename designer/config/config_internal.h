// What the configuration part's files share among themselves and with their
// tests: the program directory as the file search knows it, and the settings
// field of a settings screen.
#pragma once

#include "tsy.h"

// Sets the program's directory directly (tests; tsy_SetProgramPath finds it).
void cfg_SetProgramDir(const char *dir);
// The program's directory with a trailing "/", "" when unknown.
const char *cfg_ProgramDir(void);

// The name the configuration file was asked for by (tsy_FindDataFile sets
// it; tests may too): whether it names no folder, so that the settings copy
// is read first at start-up and a save into a read-only file may go there.
void cfg_SetConfigName(const char *name);
bool cfg_CopyIsRead(void);

// The int variable of the settings field name of sed, NULL when the screen
// has no such field or its variable is no int.
int *cfg_SettingOf(sed_type sed, const char *name);
// Sets the defaults of the settings on sed and shows them in its fields.
void cfg_SetDefaults(sed_type sed);
// Destroys a loaded window of any class.
void cfg_CloseWindow(win_type win);
// Reports a configuration problem: on the status line when it is there,
// else on standard error.
void cfg_Report(const char *text);
