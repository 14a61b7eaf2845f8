// Gathering the screen and every screen nested in it before anything is
// written: the names of each field and each screen's functions, the bobs,
// the positions. Every name that goes into the source is checked here, so a
// generation that would write something that is not C stops before its
// first byte.
#include <algorithm>
#include <climits>

#include "cgen_internal.h"
#include "px_border.h"
#include "px_sedwin.h"
#include "px_sled.h"

namespace px::cgen {

namespace {

std::string str(const char *s) { return s ? std::string(s) : std::string(); }

std::string quoted(const std::string &s) { return "\"" + c_string(s, false) + "\""; }

// The name of one of the window's functions: the name the screen kept, else
// the one the lookup binds to the function.
std::string func_name(const fsym_tables *lookup, win_type w, int cls, VOID_FPTR fn) {
  return fn ? str(sfile_FuncNameOf(lookup, w, cls)) : std::string();
}

std::string field_label(menu_type m, const Field &fd) {
  std::string s = "field " + std::to_string(fd.n);
  if (fd.f->name >= 0 && m->names)
    if (const char *name = nindex_Name(m->names, fd.f->name)) s += " (" + std::string(name) + ")";
  return s;
}

class Gatherer {
public:
  Gatherer(cgen_context *ctx, const fsym_tables *lookup) : ctx_(ctx), lookup_(lookup) {}

  bool screen(Screen &s, sed_type sed, int level, int prow, int pcol, const std::string &where) {
    if (level > CGEN_MAXLEVEL)
      return fail(where + "bobs nest deeper than " + std::to_string(CGEN_MAXLEVEL) + " levels");
    deepest = std::max(deepest, level);
    s.sed = sed;
    s.level = level;
    s.sled = sled_IsSled(sed) != 0;
    int row = 0, col = 0;
    sed_GetPosition(sed, &row, &col);
    s.row = row - prow;
    s.col = col - pcol;
    win_type w = &sed->w;
    if (w->border) {
      auto *bd = static_cast<bd_type>(w->border);
      s.border = func_name(lookup_, w, FSYMC_BORDER, reinterpret_cast<VOID_FPTR>(bd->cls));
    }
    s.mouse = func_name(lookup_, w, FSYMC_MOUSE, reinterpret_cast<VOID_FPTR>(w->mouse));
    s.exp = func_name(lookup_, w, FSYMC_EXPLODE, reinterpret_cast<VOID_FPTR>(w->extra));
    s.aux = func_name(lookup_, w, FSYMC_AUX, reinterpret_cast<VOID_FPTR>(w->aux));
    s.special = func_name(lookup_, w, FSYMC_SPECIAL, reinterpret_cast<VOID_FPTR>(sed->special));
    // Every sed starts with the default move method: only another is set.
    if (sed->movemethod != sed_DefaultMove)
      s.move =
          func_name(lookup_, w, FSYMC_MOVEMETHOD, reinterpret_cast<VOID_FPTR>(sed->movemethod));
    const std::string here = where.empty() ? "screen: " : where;
    for (auto [what, name] : {std::pair<const char *, const std::string *>{"border", &s.border},
                              {"mouse handler", &s.mouse},
                              {"explode function", &s.exp},
                              {"aux function", &s.aux},
                              {"special function", &s.special},
                              {"move method", &s.move}})
      if (!name->empty() && !is_identifier(*name))
        return fail(here + what + " " + quoted(*name) + " is not a C identifier");
    menu_type m = sed->menu;
    if (!m) return true;
    int firstrow = INT_MAX;
    if (s.sled)
      for (int n = 0; n < m->nfields; ++n)
        firstrow = std::min<int>(firstrow, menu_GetField(m, n)->row);
    for (int n = 0; n < m->nfields; ++n) {
      field_type f = menu_GetField(m, n);
      if (s.sled && f->row != firstrow) continue;
      Field fd;
      fd.n = n;
      fd.f = f;
      if (!field(s, fd, m, row, col, where)) return false;
      s.fields.push_back(std::move(fd));
    }
    return true;
  }

  int deepest = 0;

private:
  bool fail(const std::string &msg) {
    std::snprintf(ctx_->error, sizeof ctx_->error, "%s", msg.c_str());
    return false;
  }

  bool field(Screen &s, Field &fd, menu_type m, int row, int col, const std::string &where) {
    const char *funcs = nullptr, *var = nullptr, *type = nullptr;
    sfile_GetFieldNames(lookup_, m, fd.n, &funcs, &var, &type);
    fd.funcs = str(funcs);
    fd.var = str(var);
    fd.type = str(type);
    const std::string label = where + field_label(m, fd);
    if (!fd.funcs.empty() && !is_identifier(fd.funcs))
      return fail(label + ": field funcs " + quoted(fd.funcs) + " is not a C identifier");
    if (!fd.var.empty() && fd.var != "NULL" && !parse_var(fd.var, fd.v))
      return fail(label + ": variable " + quoted(fd.var) + " is not a C identifier");
    if (!fd.type.empty() && !is_type(fd.type))
      return fail(label + ": variable type " + quoted(fd.type) + " is not a C type");
    fd.listed = !fd.var.empty() && !fd.type.empty() && fd.var != "NULL" && fd.type != "void";
    // What a text variable must hold: a string kind its value and the end
    // mark, a ted what its editor's size limit lets it grow to.
    if (fd.f->funcs && fd.f->funcs->vsize == FIELD_VSTRING) fd.holds = fd.f->wcount + 1L;
    if (fd.f->funcs && fd.f->funcs->vsize == FIELD_VTED && m->tb && (m->tb->flags & TB_LIMIT))
      fd.holds = m->tb->sizelimit + 1;
    void *bob = fd.f->bob;
    if (!bob) return true;
    if (ufunc_IsUfunc(bob)) {
      fd.bob = BobKind::ufunc;
      fd.ufvalue = ufunc_GetValue(bob);
      fd.ufname = str(sfile_FuncNameOf(lookup_, static_cast<win_type>(bob), FSYMC_USER));
      if (!fd.ufname.empty() && !is_identifier(fd.ufname))
        return fail(label + ": user function " + quoted(fd.ufname) + " is not a C identifier");
      return true;
    }
    auto *b = static_cast<sed_type>(bob);
    if (!wobj_IsLive(bob) || !sed_IsValid(b)) {
      fd.bob = BobKind::other;
      return true;
    }
    fd.bob = BobKind::screen;
    fd.dependent = (b->w.clip & WCLIP_PARENT) != 0;
    fd.child = std::make_unique<Screen>();
    // The bob's position is written relative to its parent's, which the
    // parent's own setting moves it by.
    return screen(*fd.child, b, s.level + 1, row, col, label + " > ");
  }

  cgen_context *ctx_;
  const fsym_tables *lookup_;
};

} // namespace

bool gather(cgen_context *ctx, const fsym_tables *lookup, Screen &top, int &deepest) {
  Gatherer g(ctx, lookup);
  if (!g.screen(top, ctx->sed, 0, 0, 0, "")) return false;
  deepest = g.deepest;
  return true;
}

} // namespace px::cgen
