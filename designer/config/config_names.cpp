// The names of the configuration screens by number: each is the name of the
// block of the configuration file that holds that screen.
#include "tsy.h"

extern "C" const char *const tsy_ConfigNames[TSY_NCONFIG] = {
    "cut",    "menu",    "memout",  "tempsed", "fieldbox", "sedbox",    "filebox",
    "global", "move",    "prompt",  "fldlist", "colorpop", "specchar",  "editbox",
    "user",   "color",   "gencode", "gensym",  "import",   "open",      "globfld",
    "edit",   "!bigsed", "pop",     "nohelp",  "mouse",    "mouprompt", "nouser"};
