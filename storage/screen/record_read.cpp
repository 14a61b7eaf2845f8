// The screen-record reader: a record is first walked whole (record_scan.cpp)
// into a tree, and only a sound record is built. Building creates a window of
// the record's class and sends it WMSG_LOAD; the class chain reads its parts
// through read_window_part, read_sed_part and read_ufunc_part from the tree
// node the object holds in sf->rd. Names are bound through the screen file's
// lookup; unknown names load with the defaults and are added to the lookup
// bound to them, and their handles are kept so they are written back.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "px_border.h"
#include "px_fields.h"
#include "px_sled.h"
#include "px_ted.h"
#include "record_scan.h"

namespace px::sfile {
namespace {

// Largest text a ted field's variable holds when its menu sets no size limit.
constexpr long kTedVarMax = 32767;

void set_error(sfile_type sf, const std::string &msg) {
  std::snprintf(sf->error, sizeof sf->error, "%s", msg.c_str());
}
// Keeps the first message of a failure.
int fail(sfile_type sf, const std::string &msg) {
  if (!sf->error[0]) set_error(sf, msg);
  return 0;
}
std::string at(int lineno) { return "line " + std::to_string(lineno) + ": "; }

// Names beginning "_" are the designer's own hooks: they bind only in its
// own files.
bool bindable(sfile_type sf, const std::string &name) {
  return !name.empty() && (name[0] != '_' || (sf->flags & SFILE_OWNFILE));
}

// A function of a class by name; *known tells whether the lookup bound it.
VOID_FPTR find_func(sfile_type sf, int cls, const std::string &name, bool *known) {
  int h = -1;
  VOID_FPTR fn = bindable(sf, name) ? fsym_FindFunc(sf->tables, cls, name.c_str(), &h) : nullptr;
  // A name an earlier screen brought is still unknown: it reads as today's
  // default, not as the default it was first bound to.
  *known = h >= 0 && !fsym_IsUnknown(sf->tables, cls, h);
  return fn;
}

// Binds a name of a function class: the function, or dflt for an unknown
// name, which is added bound to dflt; the handle to keep goes to *handle (-1
// for an empty name). false when memory ran out.
bool bind_name(sfile_type sf, int cls, const std::string &name, VOID_FPTR dflt, VOID_FPTR *fn,
               int *handle) {
  *handle = -1;
  *fn = dflt;
  if (name.empty()) return true;
  bool known = false;
  VOID_FPTR f = find_func(sf, cls, name, &known);
  if (known) *fn = f;
  *handle = fsym_AddUnknownFunc(sf->tables, cls, name.c_str(), dflt); // found when present
  return *handle >= 0;
}

class_fptr resolve_class(sfile_type sf, const std::string &name, bool *known) {
  VOID_FPTR fn = find_func(sf, FSYMC_CLASS, name, known);
  if (*known && fn) return reinterpret_cast<class_fptr>(fn);
  *known = false;
  return reinterpret_cast<class_fptr>(px_DefaultWindowClass());
}

const WindowRec *current(sfile_type sf) { return static_cast<const WindowRec *>(sf->rd); }

// Reads bytes one at a time from the open named block, so that the block's
// position ends right behind the record.
class BlockSource : public LineSource {
public:
  explicit BlockSource(bfile_type bf) : bf_(bf) {}
  bool line(std::string &out, long *length) override {
    out.clear();
    long n = 0;
    char c;
    bool any = false;
    while (bfile_Read(bf_, &c, 1) == 1) {
      any = true;
      if (c == '\n') break;
      if (n++ < kLineMax) out.push_back(c);
    }
    *length = n;
    return any;
  }
  bool raw(long n, std::string &out) override {
    out.clear();
    char buf[512];
    while (n > 0) {
      int k = bfile_Read(bf_, buf, static_cast<int>(std::min<long>(n, sizeof buf)));
      if (k <= 0) return false;
      out.append(buf, static_cast<size_t>(k));
      n -= k;
    }
    return true;
  }

private:
  bfile_type bf_;
};

win_type build(sfile_type sf, const WindowRec &rec, const char *name, int row, int col);

// Sizes and alignments of the variables of a menu's fields: a string field
// holds its writable characters and a NUL, a ted field its text editor's
// size limit and a NUL, another kind what its funcs declare, aligned to the
// largest power of two that divides that size. A ted with no size limit gets
// the variable's size as its limit, so that its text always fits.
bool make_vars(sfile_type sf, sed_type sed, const MenuRec &mr) {
  menu_type m = sed->menu;
  const bool limited = mr.limflag && mr.limit > 0 && mr.limit <= kTedVarMax;
  const long limit = limited ? mr.limit : kTedVarMax;
  std::vector<size_t> offs(static_cast<size_t>(m->nfields), SIZE_MAX);
  size_t total = 0;
  long tedsize = 0;
  for (int i = 0; i < m->nfields; ++i) {
    field_type f = menu_GetField(m, i);
    if (!f || !f->funcs) continue;
    long size = 0, align = 1;
    if (f->funcs->vsize == FIELD_VSTRING) {
      size = f->wcount + 1L;
    } else if (f->funcs->vsize == FIELD_VTED) {
      size = limit + 1;
      tedsize = std::max(tedsize, size);
    } else if (f->funcs->vsize > 0) {
      size = f->funcs->vsize;
      align = std::min<long>(size & -size, alignof(std::max_align_t));
    }
    if (size <= 0) continue;
    total = (total + static_cast<size_t>(align) - 1) / static_cast<size_t>(align) *
            static_cast<size_t>(align);
    offs[static_cast<size_t>(i)] = total;
    total += static_cast<size_t>(size);
  }
  if (total == 0) return true;
  auto *block = static_cast<char *>(mem_Calloc(MENU_TAG_VARS, 1, total));
  if (!block) return fail(sf, "out of memory for the screen's variables");
  if (m->vars) mem_Free(MENU_TAG_VARS, m->vars);
  m->vars = block;
  for (int i = 0; i < m->nfields; ++i)
    if (offs[static_cast<size_t>(i)] != SIZE_MAX)
      menu_GetField(m, i)->var = block + offs[static_cast<size_t>(i)];
  if (tedsize > 0 && !limited) ted_SetMaxSize(sed, tedsize);
  return true;
}

// Gives the menu's fields to the sed, as opening a sed on a menu does.
void bind_menu(sed_type sed, menu_type m) {
  sed->menu = m;
  sed->fields = m->fields;
  m->owner = sed;
  sed->fieldno = -1;
  sed->fieldpos = -1;
  sed->field = nullptr;
  if (m->nfields > 0) {
    sed->fieldno = 0;
    sed->field = menu_GetField(m, 0);
    sed->fieldpos = static_cast<short>(sed->field->wcount > 0 ? 0 : -1);
    sed->field->hoffset = 0;
  }
  for (int i = 0; i < m->nfields; ++i) {
    field_type f = menu_GetField(m, i);
    if (f->bob) f->bob->w.parent = &sed->w;
  }
}

// Attaches a loaded bob to field n of a menu not yet bound to a sed.
bool attach_bob(menu_type m, int n, void *bob) {
  short num = static_cast<short>(n);
  if (!darray_Put(m->boblist, static_cast<unsigned>(m->nbobs), &num)) return false;
  ++m->nbobs;
  menu_GetField(m, n)->bob = static_cast<sed_type>(bob);
  m->flags |= MENU_DIRTY;
  return true;
}

bool read_field(sfile_type sf, menu_type m, const FieldRec &fr, int n, bool annotate) {
  bool known = false;
  void *funcs = nullptr;
  int fh = -1, th = -1;
  if (bindable(sf, fr.funcs)) {
    funcs = fsym_FindFuncs(sf->tables, fr.funcs.c_str(), &fh, nullptr);
    known = funcs != nullptr && !fsym_IsUnknown(sf->tables, FSYMC_FIELDFUNCS, fh);
  }
  if (!known) funcs = fallback_funcs();
  if (annotate) {
    if (!fr.funcs.empty() && !known)
      fh = fsym_AddUnknownFuncs(sf->tables, fr.funcs.c_str(), funcs, fr.type.c_str());
    if (!fr.type.empty()) th = fsym_AddType(sf->tables, fr.type.c_str());
    if ((!fr.funcs.empty() && fh < 0) || (!fr.type.empty() && th < 0))
      return fail(sf, "out of memory for the names of field " + std::to_string(n));
  }
  int made = -1;
  int r =
      menu_ReadMarkup(m, fr.markup.c_str(), nullptr, static_cast<field_funcs_ptr>(funcs), &made);
  if (r == -1) return fail(sf, "out of memory for field " + std::to_string(n));
  if (r != 0)
    return fail(sf, at(fr.lineno + 4) + "field " + std::to_string(n) +
                        " markup refused (markup error " + std::to_string(r) + ")");
  if (made != n) return fail(sf, at(fr.lineno + 4) + "field markup made no field");
  field_type f = menu_GetField(m, n);
  if (!m->strings) m->strings = nindex_Create(8, 0);
  if (!m->strings) return fail(sf, "out of memory");
  for (size_t i = 0; i < fr.data.size() && i < static_cast<size_t>(f->datacount); ++i) {
    if (!fr.data[i]) continue;
    int h = nindex_Add(m->strings, fr.data[i]->c_str(), nullptr);
    if (h < 0) return fail(sf, "out of memory for the data of field " + std::to_string(n));
    f->data[i] = nindex_Name(m->strings, h);
  }
  if (fr.markattr > 0 || fr.markselattr > 0)
    menu_MarkField(m, n, std::max(0, fr.markattr), std::max(0, fr.markselattr));
  if (annotate) {
    int vh = -1;
    if (!fr.var.empty() && (vh = nindex_Add(m->strings, fr.var.c_str(), nullptr)) < 0)
      return fail(sf, "out of memory");
    if (!make_annotations(m) || !ann_put(m->ann_funcs, MENU_ANN_FIELDBASE + n, fh) ||
        !ann_put(m->ann_var, n, vh) || !ann_put(m->ann_type, n, th))
      return fail(sf, "out of memory");
  }
  if (fr.bobrec) {
    const char *fname = menu_GetFieldName(m, n);
    win_type bob = build(sf, *fr.bobrec, fname, f->row, f->col);
    if (!bob) return false;
    if (!attach_bob(m, n, bob)) {
      wobj_Close(bob);
      return fail(sf, "out of memory");
    }
  }
  return true;
}

bool read_text(sfile_type sf, menu_type m, const MenuRec &mr) {
  textbuf tb = m->tb;
  for (const TextRun &run : mr.runs) {
    if (!tb_InsertAt(tb, tb_Length(tb) - 1, run.text.data(), static_cast<long>(run.text.size()),
                     run.attr))
      return fail(sf, "out of memory for the text");
  }
  // The closing chunk gives its attribute to the final line end (which the
  // buffer had before any text went in).
  if (mr.endattr >= 0 && tb_AttrAt(tb, tb_Length(tb) - 1) != mr.endattr)
    chunk_SetAttr(tb->chunks, tb_Length(tb) - 1, 1, mr.endattr);
  m->flags |= MENU_DIRTY;
  return true;
}

win_type build(sfile_type sf, const WindowRec &rec, const char *name, int row, int col) {
  bool known = false;
  class_fptr cls = resolve_class(sf, rec.cls, &known);
  if (!cls)
    return fail(sf, at(rec.lineno) + "unknown window class " + shown(rec.cls) +
                        " and no default class"),
           nullptr;
  if (class_kind(cls) != rec.kind)
    return fail(sf, at(rec.lineno) + "class " + shown(rec.cls) + " does not read this record"),
           nullptr;
  int h = fsym_AddUnknownFunc(sf->tables, FSYMC_CLASS, rec.cls.c_str(),
                              reinterpret_cast<VOID_FPTR>(cls));
  if (h < 0) return fail(sf, "out of memory"), nullptr;
  void *obj = nullptr;
  if (rec.kind == Kind::Ufunc) {
    obj = wobj_Open(cls, nullptr);
  } else {
    if (!disp_IsOpen()) return fail(sf, "the display is not open"), nullptr;
    int cw = std::max(1, static_cast<int>(disp_DefaultFont()->width));
    int ch = std::max(1, static_cast<int>(disp_DefaultFont()->height));
    short x = static_cast<short>(std::clamp(col * cw, SHRT_MIN, SHRT_MAX));
    short y = static_cast<short>(std::clamp(row * ch, SHRT_MIN, SHRT_MAX));
    opbox box{x, x, y, y};
    obj = win_Open(cls, &box, disp_DefaultFont(), wmgr_Unemployed());
  }
  if (!obj)
    return fail(sf, at(rec.lineno) + "the window could not be made (out of memory)"), nullptr;
  auto *win = static_cast<win_type>(obj);
  if (rec.kind != Kind::Ufunc) {
    win->subclass[SFILE_SLOT_CLASS] = static_cast<short>(h);
    if (name && *name && win_SetName(win, name) < 0) {
      wobj_Close(win);
      return fail(sf, "out of memory"), nullptr;
    }
  }
  const void *outer = sf->rd;
  sf->rd = const_cast<WindowRec *>(&rec);
  int ok = wobj_Send(obj, WMSG_LOAD, sf, nullptr);
  sf->rd = const_cast<void *>(outer);
  if (!ok) {
    wobj_Close(obj);
    return fail(sf, at(rec.lineno) + "the class " + shown(rec.cls) + " could not read its record"),
           nullptr;
  }
  return win;
}

KindFn reader_kind(sfile_type sf) {
  return [sf](const std::string &name) {
    bool known = false;
    class_fptr cls = resolve_class(sf, name, &known);
    return cls ? class_kind(cls) : default_kind(name);
  };
}

win_type read_record(sfile_type sf, LineSource &src, const char *name, int row, int col,
                     const std::string &where) {
  std::unique_ptr<WindowRec> tree;
  std::string err;
  if (!walk_record(src, reader_kind(sf), nullptr, &tree, err))
    return fail(sf, where + err), nullptr;
  install_reader();
  win_type w = build(sf, *tree, name, row, col);
  if (!w) set_error(sf, where + (sf->error[0] ? sf->error : "the screen could not be read"));
  return w;
}

int window_part(sfile_type sf, win_type win) {
  const WindowRec *rec = current(sf);
  if (!rec || rec->kind == Kind::Ufunc) return fail(sf, "no window record is being read");
  const long *g = rec->geom;
  VOID_FPTR fn;
  int h;
  if (rec->hasaux && !rec->aux.empty()) {
    if (!bind_name(sf, FSYMC_AUX, rec->aux, nullptr, &fn, &h)) return fail(sf, "out of memory");
    win->subclass[SFILE_SLOT_AUX] = static_cast<short>(h);
    if (fn) win_SetAux(win, reinterpret_cast<aux_fptr>(fn));
  }
  win->clip = static_cast<unsigned char>((win->clip & ~WCLIP_PARENT) | (g[4] ? WCLIP_PARENT : 0));
  win->shadow_attr = static_cast<unsigned char>(g[7]);
  if (rec->ngeom >= 11 && g[10] != -1) win_SetAttr(win, static_cast<int>(g[10]));
  wobj_Send(win, WMSG_SETFONT, disp_DefaultFont(), nullptr);
  if (!rec->border.empty()) {
    if (!bind_name(sf, FSYMC_BORDER, rec->border, reinterpret_cast<VOID_FPTR>(bd_prompt), &fn, &h))
      return fail(sf, "out of memory");
    win->subclass[SFILE_SLOT_BORDER] = static_cast<short>(h);
    if (!win_SetBorder(win, reinterpret_cast<class_fptr>(fn)))
      return fail(sf, "out of memory for the border");
    bd_SetAttr(win, static_cast<int>(g[8]));
    bd_SetFeatures(win, static_cast<int>(g[9]));
  }
  // The content rectangle: cells with inclusive ends, or display units.
  int cw = 1, ch = 1, incl = 0;
  if (win->flags & WF_SNAP) {
    cw = std::max(1, win_CellWidth(win));
    ch = std::max(1, win_CellHeight(win));
    incl = 1;
  }
  auto clamp16 = [](long v) { return static_cast<int>(std::clamp<long>(v, SHRT_MIN, SHRT_MAX)); };
  win_Move(win, clamp16(g[1] * cw), clamp16(g[0] * ch));
  win_Resize(win, clamp16((g[3] - g[1] + incl) * cw), clamp16((g[2] - g[0] + incl) * ch));
  win->shadow_w = static_cast<short>(g[5] * (incl ? cw : 1));
  win->shadow_h = static_cast<short>(g[6] * (incl ? ch : 1));
  if (!rec->title.empty() && win->border &&
      !bd_Send(win, BMSG_TITLE, const_cast<char *>(rec->title.c_str()), nullptr))
    return fail(sf, "out of memory for the border title");
  if (!bind_name(sf, FSYMC_MOUSE, rec->mouse, nullptr, &fn, &h)) return fail(sf, "out of memory");
  win->subclass[SFILE_SLOT_MOUSE] = static_cast<short>(h);
  win->mouse = reinterpret_cast<winmouse_fptr>(fn);
  if (!bind_name(sf, FSYMC_EXPLODE, rec->explode, nullptr, &fn, &h))
    return fail(sf, "out of memory");
  win->subclass[SFILE_SLOT_EXPLODE] = static_cast<short>(h);
  win->extra = reinterpret_cast<class_fptr>(fn);
  return 1;
}

int sed_part(sfile_type sf, sed_type sed) {
  const WindowRec *rec = current(sf);
  if (!rec || rec->kind != Kind::Sed) return fail(sf, "no sed record is being read");
  const MenuRec &mr = rec->menu;
  menu_type m = menu_Open();
  if (!m) return fail(sf, "out of memory for the menu");
  // Closed on any way out until the sed takes it.
  struct Guard {
    menu_type m;
    ~Guard() {
      if (m) menu_Close(m);
    }
  } guard{m};
  bool annotate = sf->tables->table[FSYMC_VARTYPE] != nullptr;
  bool ok = !annotate || make_annotations(m);
  if (!ok) fail(sf, "out of memory");
  tb_SetWrapWidth(m->tb, mr.wrap);
  tb_SetTabSize(m->tb, mr.tabsize);
  m->tb->eolfill = static_cast<unsigned char>(mr.eolfill);
  m->tb->tabfill = static_cast<unsigned char>(mr.tabfill);
  for (int i = 0; ok && i < mr.nfields; ++i)
    ok = read_field(sf, m, mr.fields[static_cast<size_t>(i)], i, annotate);
  ok = ok && read_text(sf, m, mr);
  if (!ok) return 0; // the guard closes the menu with the bobs attached so far
  // The limit is set once the text is in, so a text over it still loads.
  tb_SetSizeLimit(m->tb, mr.limit);
  if (mr.limflag)
    m->tb->flags |= TB_LIMIT;
  else
    m->tb->flags &= static_cast<unsigned char>(~TB_LIMIT);
  tb_FindOffset(m->tb, 0);
  if (mr.insert)
    m->tb->flags |= TB_INSERT;
  else
    m->tb->flags &= static_cast<unsigned char>(~TB_INSERT);
  menu_Flush(m);
  menu_RecalcExtent(m);
  bind_menu(sed, m); // from here the sed owns the menu
  guard.m = nullptr;

  const long *v = rec->sedline;
  sed_SetColors(sed, static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
  sed_SetLabel(sed, static_cast<int>(v[0]));
  if (v[4] != -1) {
    int hisel = v[5] != -1 ? static_cast<int>(v[5]) : sed->hiselattr;
    sed_SetHiColors(sed, static_cast<int>(v[4]), hisel);
  }
  VOID_FPTR fn;
  int h;
  if (!bind_name(sf, FSYMC_MOVEMETHOD, rec->move, reinterpret_cast<VOID_FPTR>(sed_DefaultMove), &fn,
                 &h))
    return fail(sf, "out of memory");
  sed_SetMove(sed, fn ? reinterpret_cast<move_fptr>(fn) : sed_DefaultMove);
  if (annotate) ann_put(m->ann_funcs, 1, h);
  if (!bind_name(sf, FSYMC_SPECIAL, rec->special, nullptr, &fn, &h))
    return fail(sf, "out of memory");
  sed_SetSpecial(sed, reinterpret_cast<spc_fptr>(fn));
  if (annotate) ann_put(m->ann_funcs, 2, h);
  sed->movemethod(sed, 0, 0);
  bd_Send(&sed->w, BMSG_SCROLLED, nullptr, nullptr);
  if (!(sf->flags & SFILE_KEEPVARS) && !make_vars(sf, sed, mr)) return 0;
  if (!rec->aux4.empty()) {
    if (!bind_name(sf, FSYMC_AUX, rec->aux4, nullptr, &fn, &h)) return fail(sf, "out of memory");
    sed->w.subclass[SFILE_SLOT_AUX] = static_cast<short>(h);
    if (fn) win_SetAux(&sed->w, reinterpret_cast<aux_fptr>(fn));
  }
  return 1;
}

int ufunc_part(sfile_type sf, ufunc_type uf) {
  const WindowRec *rec = current(sf);
  if (!rec || rec->kind != Kind::Ufunc) return fail(sf, "no user-function record is being read");
  VOID_FPTR fn;
  int h;
  if (!bind_name(sf, FSYMC_USER, rec->func, reinterpret_cast<VOID_FPTR>(ufunc_DefaultFunc), &fn,
                 &h))
    return fail(sf, "out of memory");
  ufunc_info info{rec->func.empty() ? nullptr : reinterpret_cast<ufunc_fptr>(fn),
                  static_cast<int>(rec->value)};
  wobj_Send(uf, WMSG_OPEN, &info, nullptr);
  ufunc_SetNameHandle(uf, h);
  return 1;
}

// A part read in full or not at all: memory running out in a std:: container
// is a failure of the load like any other.
template <class F> int guarded(sfile_type sf, F &&f) {
  try {
    return f();
  } catch (const std::exception &) {
    set_error(sf, "out of memory");
    return 0;
  }
}

} // namespace

KindFn file_kind(sfile_type sf) { return reader_kind(sf); }

int read_window_part(sfile_type sf, win_type win) {
  return guarded(sf, [&] { return window_part(sf, win); });
}
int read_sed_part(sfile_type sf, sed_type sed) {
  return guarded(sf, [&] { return sed_part(sf, sed); });
}
int read_ufunc_part(sfile_type sf, ufunc_type uf) {
  return guarded(sf, [&] { return ufunc_part(sf, uf); });
}

} // namespace px::sfile

using namespace px::sfile;

extern "C" {

win_type sfile_LoadScreen(sfile_type sf, const char *name, int keepvars) {
  if (!sf) return nullptr;
  sf->error[0] = 0;
  if (!name || !*name) return fail(sf, "no screen name given"), nullptr;
  try {
    if (!bfile_Exists(sf->bf, name))
      return fail(sf, "no screen named " + shown(name) + " in the file"), nullptr;
    if (!bfile_OpenBlock(sf->bf, name, BFILE_TAG_SCREEN))
      return fail(sf, "screen " + shown(name) + ": its block could not be read"), nullptr;
    std::string text;
    char buf[4096];
    for (int k; (k = bfile_Read(sf->bf, buf, sizeof buf)) > 0;)
      text.append(buf, static_cast<size_t>(k));
    if (keepvars)
      sf->flags |= SFILE_KEEPVARS;
    else
      sf->flags &= static_cast<unsigned char>(~SFILE_KEEPVARS);
    MemorySource src(text.data(), static_cast<long>(text.size()));
    win_type w = read_record(sf, src, name, 0, 0, shown(name) + ": ");
    if (w) sf->error[0] = 0;
    return w; // the time line behind the record is not needed
  } catch (const std::exception &) {
    return fail(sf, "out of memory"), nullptr;
  }
}

win_type sfile_ReadWindow(sfile_type sf, const char *name, int row, int col) {
  if (!sf) return nullptr;
  sf->error[0] = 0;
  try {
    BlockSource src(sf->bf);
    win_type w = read_record(sf, src, name, row, col, "");
    if (w) sf->error[0] = 0;
    return w;
  } catch (const std::exception &) {
    return fail(sf, "out of memory"), nullptr;
  }
}

} // extern "C"
