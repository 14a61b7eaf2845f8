// The key each menu bar item stands for: the menu bar's run ends with the
// item's number, and the window class queues this key for the screen under
// design, which then acts as if the key had been pressed.
#include "tsy.h"

namespace {

constexpr int N = KEY_NONE;

} // namespace

extern "C" const int tsy_MenuKeys[SEDWIN_MENUKEYS] = {
    N,               // 0: no item
    KEY_CTRL_J,      // 1 screen load
    KEY_CTRL_S,      // 2 save the screen or text file
    TSY_CMD_IMPORT,  // 3
    TSY_CMD_GENCODE, // 4
    TSY_CMD_GENSYM,  // 5
    TSY_CMD_ABOUT,   // 6
    N,
    N,
    N,               // 7-9
    KEY_CTRL_O,      // 10 new screen
    KEY_FN2,         // 11 screen properties
    KEY_CTRL_Y,      // 12 close the screen
    KEY_CTRL_N,      // 13 next screen
    KEY_FN3,         // 14 screen list
    KEY_FN9,         // 15 test mode
    KEY_CTRL_M,      // 16 move
    KEY_CTRL_R,      // 17 resize
    TSY_CMD_CLEAR,   // 18
    N,               // 19
    KEY_CTRL_E,      // 20 field dialog
    KEY_CTRL_F,      // 21 new field
    KEY_FN4,         // 22 field list
    TSY_CMD_GLOBFLD, // 23
    TSY_CMD_NUMROWS, // 24
    TSY_CMD_NUMCOLS, // 25
    N,
    N,
    N,
    N,            // 26-29
    KEY_CTRL_X,   // 30 block cut
    KEY_CTRL_K,   // 31 block copy
    KEY_CTRL_T,   // 32 block move
    TSY_CMD_BDEL, // 33
    KEY_CTRL_A,   // 34 block attribute
    KEY_CTRL_P,   // 35 paste
    N,
    N,
    N,
    N,            // 36-39
    KEY_FN6,      // 40 text file load
    KEY_FN7,      // 41 search
    KEY_FN8,      // 42 search and replace
    KEY_CTRL_FN7, // 43 search again
    N,
    N,
    N,
    N,
    N,
    N,               // 44-49
    KEY_CTRL_W,      // 50 attach a bob
    TSY_CMD_UNEMBED, // 51
    KEY_CTRL_B,      // 52 embed
    KEY_CTRL_U,      // 53 user function
    N,
    N,
    N,
    N,
    N,
    N,                // 54-59
    KEY_CTRL_L,       // 60 line drawing
    KEY_CTRL_C,       // 61 special characters
    TSY_CMD_SETTINGS, // 62
    KEY_CTRL_HOME,    // 63
    KEY_CTRL_END,     // 64
    N,
    N,
    N,
    N,
    N,          // 65-69
    KEY_FN1,    // 70 help
    KEY_CTRL_H, // 71 help on the keys
    N,
    N,
    N,
    N,
    N,
    N,
    N,
    N,          // 72-79
    KEY_CTRL_Q, // 80 quit
};
