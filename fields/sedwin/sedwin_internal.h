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

// The identity that the classes (and classes built on them) also answer
// yes to in WMSG_ISA: their class data ends with the designer data.
constexpr int kDesignerDataId = 6100;

// The designer data of a live sed of these classes, null otherwise.
sedwin_data *data_of(sed_type s);

// Message 44 for sed with its designer data; bobs: pass it on to every bob.
void switch_role(sed_type s, sedwin_data &dz, int flags, bool bobs);
// Message 45.
void save_settings(sed_type s, sedwin_data &dz);
// Message 42; answers the baton. base: the sed or sled class.
int run_by_role(sed_type s, sedwin_data &dz, class_fptr base);

// The text cursor's view: scrolls so that the text row and column show.
void show_text_cursor(sed_type s);

} // namespace px::sedwin
