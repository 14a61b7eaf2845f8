// The library's own symbol table: every window class, field kind (with the
// type of the variable it edits), move method, explode function, special
// function, border, mouse handler and aux function the library defines, so
// that a program loading screens binds all of them by name. The designer's
// own hooks and field kinds are not here; it adds a table of its own.
#include "panelix.h"

// The casts are address constants, so the table is filled at load time,
// before any code that could read it runs.
#define PX_FUNC(name)                                                                              \
  { #name, reinterpret_cast < VOID_FPTR>(name), nullptr }
// A field kind: the variable type, its NUL, then the record's name.
#define PX_KIND(name, type)                                                                        \
  { type "\0" #name, nullptr, name }

extern "C" {

const fsyminit_struct fsym_LibraryTable[] = {
    {FSYM_CLASS},
    PX_FUNC(sedwin_Class),
    PX_FUNC(sledwin_Class),
    PX_FUNC(ufunc_Class),

    {FSYM_VARTYPES},
    PX_KIND(alpha_funcs, "char *"),
    PX_KIND(bob_funcs, "void"),
    PX_KIND(char_funcs, "char *"),
    PX_KIND(check_funcs, "boolean *"),
    PX_KIND(click_funcs, "void"),
    PX_KIND(clong_funcs, "long *"),
    PX_KIND(cmoney_funcs, "long *"),
    PX_KIND(date_funcs, "struct tm *"),
    PX_KIND(digit_funcs, "char *"),
    PX_KIND(double_funcs, "double *"),
    PX_KIND(framer_funcs, "void"),
    PX_KIND(gmenu_funcs, "void"),
    PX_KIND(hex_funcs, "int *"),
    PX_KIND(int_funcs, "int *"),
    PX_KIND(list_funcs, "char *"),
    PX_KIND(long_funcs, "long *"),
    PX_KIND(mark_funcs, "boolean *"),
    PX_KIND(menu_funcs, "void"),
    PX_KIND(money_funcs, "long *"),
    PX_KIND(nowrite_funcs, "char *"),
    PX_KIND(pint_funcs, "int *"),
    PX_KIND(plong_funcs, "long *"),
    PX_KIND(radio_funcs, "boolean *"),
    PX_KIND(range_funcs, "int *"),
    PX_KIND(secure_funcs, "char *"),
    PX_KIND(sdouble_funcs, "double *"),
    PX_KIND(sfloat_funcs, "float *"),
    PX_KIND(sint_funcs, "int *"),
    PX_KIND(slong_funcs, "long *"),
    PX_KIND(slug_funcs, "void"),
    PX_KIND(string_funcs, "char *"),
    PX_KIND(ted_funcs, "char *"),
    PX_KIND(time_funcs, "struct tm *"),
    PX_KIND(togint_funcs, "int *"),
    PX_KIND(toggle_funcs, "char *"),
    PX_KIND(xstring_funcs, "char *"),
    PX_KIND(yesno_funcs, "boolean *"),

    {FSYM_MOVEMETHOD},
    PX_FUNC(ted_Follow),
    PX_FUNC(ted_Past),

    {FSYM_EXPLODE},
    PX_FUNC(exp_std),
    PX_FUNC(exp_BeamMeUp),

    {FSYM_SPECIAL},
    PX_FUNC(spc_Embed),
    PX_FUNC(spc_EmbedTed),
    PX_FUNC(spc_Abort),
    PX_FUNC(spc_Sled),
    PX_FUNC(inter_field_grid),

    {FSYM_BORDER},
    PX_FUNC(bd_mouse),
    PX_FUNC(bd_mouse2),
    PX_FUNC(bd_prompt),
    PX_FUNC(bd_bar),
    PX_FUNC(bd_box),
    PX_FUNC(bd_boxlight),
    PX_FUNC(bd_plain),
    PX_FUNC(bd_title),
    PX_FUNC(bd_std),
    PX_FUNC(bd_null),
    PX_FUNC(bd_1),
    PX_FUNC(bd_2),
    PX_FUNC(bd_123),
    PX_FUNC(bd_sidebar),
    PX_FUNC(bd_head),
    PX_FUNC(bd_xref),

    {FSYM_MOUSE},
    PX_FUNC(sedmou_Click),
    PX_FUNC(sedmou_Track),
    PX_FUNC(sedmou_GreedyClick),
    PX_FUNC(sedmou_GreedyTrack),
    PX_FUNC(sedmou_Framer),

    {FSYM_AUX},
    PX_FUNC(aux_Top),

    {FSYM_USER},

    {FSYM_LISTEND},
};

} // extern "C"
