// Helpers shared by the status line, the prompts and the pickers.
#pragma once

#include <string>

#include "tsy.h"

namespace tsymsg {

// The status line, loaded on first use; nullptr when it cannot be had.
sed_type status_line();
// The status line's three colours in sed_SetColors order (defaults without one).
void status_colors(int *regular, int *background, int *selected);
// Whether a "*" setting is on (a missing setting reads 0).
bool setting_on(const char *name);
// The speaker at timer divisor tone for hundredths (when the device has sound).
void sound(int tone, int hundredths);
// Text made safe to pass to menu_Printf as a "%s" argument: outside a field
// every "@" is doubled; inside a field template "@", "]" and "#" are escaped.
std::string escape_text(const char *text);
std::string escape_template(const char *text);
// The display row and column of field n of sed (content origin plus the
// field's place, less the scroll position).
void field_display_pos(sed_type sed, int n, int *row, int *col);

} // namespace tsymsg

namespace tsymsg {

// The choices of field n of a dialog: its data item 3 when that is a named
// index (a text of the screen file's string pool is not), else nullptr.
nindex choice_list(sed_type dialog, int n);
// Offers the choices of field n beside it and puts the one chosen into it.
void list_popup(sed_type dialog, int n, nindex list);

} // namespace tsymsg
