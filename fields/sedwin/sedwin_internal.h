// What the files of the sed window classes share: the designer data of a
// screen, the installed designer part with its defaults, and the steps of
// switching role that the mouse handler also takes.
#pragma once

#include "px_sedwin.h"

namespace px::sedwin {

// The designer part in force (defaults when none is installed).
const sedwin_designer &designer();
// The designer's flag bytes (the designer's own, or ones kept here).
unsigned char &flags1();
unsigned char &flags2();
// Sets the designer mode when the designer takes one.
void set_mode(int mode);
int get_mode();

// The designer data of a live sed of these classes, null otherwise.
sedwin_data *data_of(sed_type s);

// Message 44 for sed; bobs: pass it on to every bob.
void switch_role(sed_type s, int flags, bool bobs);
// Message 45.
void save_settings(sed_type s);
// Message 42 for a sed of these classes; answers the baton.
int run_by_role(sed_type s, class_fptr base);

// The text cursor's view: scrolls so that the text row and column show.
void show_text_cursor(sed_type s);

} // namespace px::sedwin
