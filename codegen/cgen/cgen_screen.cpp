// One screen of the generated function: its menu, text and fields (each
// screen bob written first, one level deeper), then the settings that differ
// from what sed_Open or sled_Open give.
#include <algorithm>
#include <set>

#include "cgen_internal.h"
#include "px_border.h"
#include "px_sedwin.h"

namespace px::cgen {

// One tab for the body of the function and one more for each level: level 0 gives one, level 2
// gives three.
std::string indent(int level) {
  return std::string(static_cast<size_t>(level == 0 ? 1 : level + 1), '\t');
}

// Level 0 has a plain variable; bobs start at level 1 and use array slots from 0, so level 2 is
// bmenu[1]. sed_name must keep the same numbering.
std::string menu_name(int level) {
  return level == 0 ? "menu" : "bmenu[" + std::to_string(level - 1) + "]";
}

std::string sed_name(int level) {
  return level == 0 ? "sed" : "bsed[" + std::to_string(level - 1) + "]";
}

namespace {

// Writes one menu_Printf for a field: its markup, then the arguments in the order the markup takes
// them, namely variable, field functions, data strings and bob. A screen bob's own statements must
// be out already, since this one refers to its bsed entry.
void field_statement(Out &out, cgen_context *ctx, const Screen &s, const Field &fd) {
  menu_type m = s.sed->menu;
  field_type f = fd.f;
  int row = f->row, col = f->col;
  // For a dependent bob the place is asked from sfile_BobPlace, as the bob's window may not stand
  // where the field's own row and column say.
  if (fd.bob == BobKind::screen && fd.dependent)
    sfile_BobPlace(s.sed, f, &fd.child->sed->w, &row, &col);
  // The buffer is made larger than the markup and then cut at the terminating NUL, so no padding
  // reaches the source.
  std::string markup(static_cast<size_t>(menu_FieldMarkupSize(m, fd.n)) + 16, '\0');
  menu_GetFieldMarkup(m, fd.n, markup.data(), row, col, MARKUP_SOURCE);
  markup.resize(std::char_traits<char>::length(markup.c_str()));
  const std::string in = indent(s.level);
  if (s.level == 0)
    out.put("\tmenu_Printf(menu, \"" + c_string(markup, ctx->quotenp) + "\",\n");
  else
    out.put(in + "menu_Printf(" + menu_name(s.level) + ", \"" + c_string(markup, ctx->quotenp) +
            "\",\n" + in);
  // "NULL" as a name counts as no variable, so it never gets an ampersand.
  bool hasvar = !fd.var.empty() && fd.var != "NULL";
  // A variable whose type is no pointer is passed by address: "int" with qty gives &qty, while
  // "char *" with name gives name. With no type known the expression is written as it is.
  std::string amp = !fd.type.empty() && !ends_in_star(fd.type) && hasvar ? "&" : "";
  std::string expr = hasvar ? fd.v.expr : "NULL";
  // The placeholder is not valid C, so the generated source will not compile until a name is
  // filled in; nofuncs counts these below.
  std::string funcs = fd.funcs.empty() ? "!!!missing field function" : fd.funcs;
  out.put("\t  " + amp + expr + ", &" + funcs);
  // A single null entry means no data and is left out. Otherwise every entry is written, nulls
  // too, so that later strings keep their positions.
  if (f->datacount > 1 || f->data[0])
    for (int i = 0; i < f->datacount; ++i) {
      const char *d = static_cast<const char *>(f->data[i]);
      out.put(d ? ", \"" + c_string(d, ctx->quotenp) + "\"" : std::string(", NULL"));
    }
  switch (fd.bob) {
  case BobKind::screen:
    // The child is one level deeper, and sed_name of level+1 is bsed[level]. Bobs side by side
    // reuse that slot, which works because each is consumed here before the next is opened.
    out.printf(", sed_CreateBob(bsed[%d], %s)", s.level,
               fd.dependent ? "BOB_DEPENDENT" : "BOB_INDEPENDENT");
    break;
  case BobKind::ufunc:
    out.printf(", ufunc_Open(%s, %d)", fd.ufname.empty() ? "FNULL" : fd.ufname.c_str(), fd.ufvalue);
    break;
  case BobKind::other:
    out.put(", NULL");
    break;
  case BobKind::none:
    break;
  }
  out.put(");\n");
  // A field without a type counts once, as notype, even if its variable is missing too; a void
  // field needs no variable.
  if (fd.type.empty())
    ++ctx->notype;
  else if (!hasvar && fd.type != "void")
    ++ctx->novarname;
  if (fd.funcs.empty()) ++ctx->nofuncs;
}

// The visible rows of a sled: under design only its template row exists,
// so they are the rows of its window from the template row down; otherwise
// the rows that hold fields.
int sled_rows(const Screen &s) {
  menu_type m = s.sed->menu;
  if (!m || m->nfields == 0) return std::max(1, sed_GetHeight(s.sed));
  int first = s.fields.empty() ? 0 : s.fields.front().f->row;
  // Takes off the lines shown above the template row: height 6, template on row 1 and no scrolling
  // give 6-(1-0)=5. The result is kept at 1 or more.
  if (sedwin_GetRole(s.sed) == SEDWIN_DESIGN)
    return std::max(1, sed_GetHeight(s.sed) - (first - sed_GetScrollRow(s.sed)));
  // A set, because several fields share a row: five rows of two fields are ten fields but give 5.
  std::set<int> rows;
  for (int n = 0; n < m->nfields; ++n)
    rows.insert(menu_GetField(m, n)->row);
  return static_cast<int>(rows.size());
}

// Closes the menu, opens the sed and then writes the calls that take it, so the flush and open
// lines must stay first. Colours, position and width are written unconditionally; most others only
// when they differ from a default or a name is present.
void settings(Out &out, const Screen &s, bool quotenp) {
  sed_type sed = s.sed;
  win_type w = &sed->w;
  const std::string in = indent(s.level), sn = sed_name(s.level), mn = menu_name(s.level);
  const char *S = sn.c_str(), *I = in.c_str();
  out.printf("\n%smenu_Flush(%s);\n\n", I, mn.c_str());
  if (s.sled)
    out.printf("%s%s = sled_Open(%s, %d, %s);\n", I, S, mn.c_str(), sled_rows(s),
               s.special.empty() ? "NULL" : s.special.c_str());
  else
    out.printf("%s%s = sed_Open(%s);\n", I, S, mn.c_str());
  out.printf("%ssed_SetColors(%s, 0x%02x, 0x%02x, 0x%02x);\n\n", I, S, sed->regattr, w->attr,
             sed->selattr);
  // These two values are the ones taken as defaults; if the library's change, the test here must
  // follow.
  if (sed->hiregattr != 0x0F || sed->hiselattr != 0x70)
    out.printf("%ssed_SetHiColors(%s, 0x%02x, 0x%02x);\n", I, S, sed->hiregattr, sed->hiselattr);
  for (const Field &fd : s.fields)
    if (fd.f->flags & FLD_MARKED)
      out.printf("%ssed_MarkField(%s, %d, 0x%02x, 0x%02x);\n", I, S, fd.n, fd.f->markattr,
                 fd.f->markselattr);
  if (!s.border.empty()) {
    out.printf("%ssed_SetBorder(%s, %s);\n", I, S, s.border.c_str());
    // The border colour is compared with the window's own attribute, and is written only if it
    // differs.
    if (bd_GetAttr(w) != w->attr)
      out.printf("%ssed_SetBorderColor(%s, 0x%02x);\n", I, S, bd_GetAttr(w) & 0xFF);
    const char *title = bd_GetTitle(w);
    if (title && *title)
      out.printf("%ssed_SetBorderTitle(%s, \"%s\");\n", I, S, c_string(title, quotenp).c_str());
    int feat = bd_GetFeatures(w);
    std::string names;
    // Set bits are joined in table order, for example "BD_MOVE | BD_RESIZE"; with none set no call
    // is written.
    for (auto [bit, name] : {std::pair<int, const char *>{BD_MOVE, "BD_MOVE"},
                             {BD_RESIZE, "BD_RESIZE"},
                             {BD_OUTLINE, "BD_OUTLINE"},
                             {BD_TOP, "BD_TOP"}})
      if (feat & bit) names += (names.empty() ? "" : " | ") + std::string(name);
    if (!names.empty()) out.printf("%ssed_SetBorderFeature(%s, %s);\n", I, S, names.c_str());
  }
  out.printf("%ssed_SetPosition(%s, %d, %d);\n", I, S, s.row, s.col);
  if (!s.sled) out.printf("%ssed_SetHeight(%s, %d);\n", I, S, sed_GetHeight(sed));
  out.printf("%ssed_SetWidth(%s, %d);\n", I, S, sed_GetWidth(sed));
  if (w->shadow_w || w->shadow_h) out.printf("%ssed_SetShadow(%s, 1);\n", I, S);
  if (w->shadow_attr) out.printf("%ssed_SetShadowAttr(%s, 0x%02x);\n", I, S, w->shadow_attr);
  if (sed->label) out.printf("%ssed_SetLabel(%s, %d);\n", I, S, sed->label);
  if (!s.exp.empty()) out.printf("%ssed_SetExplode(%s, %s);\n", I, S, s.exp.c_str());
  // A sled has already passed its special function to sled_Open.
  if (!s.special.empty() && !s.sled)
    out.printf("%ssed_SetSpecial(%s, %s);\n", I, S, s.special.c_str());
  if (!s.aux.empty()) out.printf("%ssed_SetAux(%s, %s);\n", I, S, s.aux.c_str());
  if (!s.mouse.empty()) out.printf("%ssed_SetMouse(%s, %s);\n", I, S, s.mouse.c_str());
  if (textbuf tb = sed->menu ? sed->menu->tb : nullptr) {
    if (tb->wrapwidth != TB_NOWRAP)
      out.printf("%sted_SetWrapWidth(%s, %d);\n", I, S, tb->wrapwidth);
    // The limit is a long, hence the L suffix: 81 becomes 81L.
    if ((tb->flags & TB_LIMIT) && tb->sizelimit > 0)
      out.printf("%sted_SetMaxSize(%s, %ldL);\n", I, S, tb->sizelimit);
    if (tb->tabsize != 4) out.printf("%sted_SetTabSize(%s, %d);\n", I, S, tb->tabsize);
  }
  if (!s.move.empty()) out.printf("%sted_SetMoveMethod(%s, %s);\n", I, S, s.move.c_str());
  out.put("\n");
}

} // namespace

// Recurses through the bobs, using the level for both indent and array slot. Text comes first,
// then the fields in order, then the settings, which flush the menu and so must follow its last
// field.
void write_screen(Out &out, cgen_context *ctx, const Screen &s) {
  if (s.level == 0)
    out.put("\tmenu = menu_Open();\n\n");
  else
    out.printf("\n%s/* Generate bobbed sed */\n\n%sbmenu[%d] = menu_Open();\n\n",
               indent(s.level).c_str(), indent(s.level).c_str(), s.level - 1);
  write_text(out, s, ctx->quotenp != 0);
  for (const Field &fd : s.fields) {
    // The child is written whole, up to its last setting, before the parent's field passes it to
    // sed_CreateBob.
    if (fd.child) write_screen(out, ctx, *fd.child);
    field_statement(out, ctx, s, fd);
  }
  settings(out, s, ctx->quotenp != 0);
}

} // namespace px::cgen
