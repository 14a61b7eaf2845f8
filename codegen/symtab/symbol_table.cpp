// cgen_SymbolTable: reads every screen of a screen file, collects the names
// its screens use class by class, and writes them as the C source of one
// fsyminit_struct array that binds each name to its function or record.
#include "header_comment.h"
#include "symtab_names.h"

#include "panelix.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace px::symtab {

namespace {

constexpr const char *kDefaultIncludes = "\n"
                                         "#include <stdio.h>\n"
                                         "#include \"panelix.h\"\n"
                                         "#include \"msys.h\"\n"
                                         "#include \"teddecl.h\"\n"
                                         "#include \"sled.h\"\n"
                                         "#include \"sfile.h\"\n"
                                         "\n";

// Writes to the output and remembers the first failure; nothing is written
// after it.
class Output {
public:
  explicit Output(FILE *f) : f_(f) {}
  bool ok() const { return ok_; }
  // Formats first and hands the text over in one write, so that a failing
  // output sees no further writes after the one that failed.
  __attribute__((format(printf, 2, 3))) void put(const char *format, ...) {
    if (!ok_) return;
    va_list ap, again;
    va_start(ap, format);
    va_copy(again, ap);
    const int n = std::vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    std::string text(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    write(text.data(), text.size());
  }
  void write(const char *bytes, size_t n) {
    if (!ok_) return;
    std::fwrite(bytes, 1, n, f_);
    ok_ = !std::ferror(f_);
  }

private:
  FILE *f_;
  bool ok_ = true;
};

// Tabs between a name and its pointer text, so that short names line up.
const char *alignment(size_t length) {
  static constexpr const char *kTabs[] = {"\t\t\t\t", "\t\t\t", "\t\t", "\t"};
  return length < 16 ? kTabs[length / 4] : "";
}

void write_header(Output &out, const cgen_context *ctx, sfile_type sf) {
  const char *from = ctx->screenfile ? ctx->screenfile : (sf->bf ? sf->bf->name : "");
  out.put("%s", px::cgen::header_comment(ctx, ctx->outname ? ctx->outname : "", from).c_str());
}

// The template's whole content, or the default includes. False when the
// template could not be read.
bool write_includes(Output &out, FILE *tmpl) {
  if (!tmpl) {
    out.put("%s", kDefaultIncludes);
    return true;
  }
  char buf[1000];
  size_t n;
  while (out.ok() && (n = std::fread(buf, 1, sizeof buf, tmpl)) > 0)
    out.write(buf, n);
  return !std::ferror(tmpl);
}

void write_table(Output &out, const char *tablename, const NameLists &names) {
  out.put("fsyminit_struct %s[] = {\n", tablename);
  for (size_t i = 0; i < kClasses.size() && out.ok(); ++i) {
    out.put("\n\t{%s },\n", kClasses[i].header);
    nindex list = names.list(i);
    for (int pos = 0, n = nindex_Count(list); pos < n && out.ok(); ++pos) {
      const char *name = nindex_Name(list, nindex_HandleAt(list, pos));
      const char *tabs = alignment(std::strlen(name));
      if (kClasses[i].cls == FSYMC_FIELDFUNCS)
        out.put("\t{\"%s\",%sFNULL, (VOID *) &%s},\n", name, tabs, name);
      else
        out.put("\t{\"%s\",%s(VOID_FPTR) %s, NULL},\n", name, tabs, name);
    }
  }
  out.put("\n\t{%s}\n};\n\n", "FSYM_LISTEND");
  out.put("/* ...................... */\n");
}

// Loads every screen of the file (blocks whose names begin with "_" are not
// screens) and lists its names; a screen that does not load is skipped.
bool collect(sfile_type sf, NameLists &names) {
  std::vector<std::string> screens;
  for (int i = 0, n = bfile_NameCount(sf->bf); i < n; ++i)
    if (const char *name = bfile_NameAt(sf->bf, i); name && name[0] != '_')
      screens.emplace_back(name);
  for (const std::string &screen : screens) {
    win_type win = sfile_LoadScreen(sf, screen.c_str(), 1);
    if (!win) continue;
    const bool ok = names.add_screen(sf->tables, win, screen);
    wobj_Close(win);
    if (!ok) return false;
  }
  return true;
}

void set_error(cgen_context *ctx, const std::string &message) {
  std::snprintf(ctx->error, sizeof ctx->error, "%s", message.c_str());
}

int generate(sfile_type sf, cgen_context *ctx) {
  if (!ctx->out) return set_error(ctx, "no output file"), 0;
  if (!sf || !sf->bf) return set_error(ctx, "no screen file"), 0;
  if (!cgen_IsIdentifier(ctx->tablename))
    return set_error(ctx, "the table name \"" +
                              std::string(ctx->tablename ? ctx->tablename : "").substr(0, 60) +
                              "\" is not a C identifier"),
           0;
  if (ctx->tmpl && px::cgen::same_file(ctx->out, ctx->tmpl))
    return set_error(ctx, "the output file is the template file"), 0;
  NameLists names;
  if (!names.open()) return set_error(ctx, "out of memory"), 0;
  if (!collect(sf, names)) return set_error(ctx, names.error()), 0;

  Output out(ctx->out);
  write_header(out, ctx, sf);
  if (!write_includes(out, ctx->tmpl)) return set_error(ctx, "the template could not be read"), 0;
  write_table(out, ctx->tablename, names);
  if (!out.ok()) return set_error(ctx, "writing the output failed"), 0;
  return 1;
}

} // namespace

} // namespace px::symtab

extern "C" int cgen_SymbolTable(sfile_type sf, cgen_context *ctx) {
  if (!ctx) return 0;
  ctx->error[0] = '\0';
  try {
    return px::symtab::generate(sf, ctx);
  } catch (...) {
    px::symtab::set_error(ctx, "out of memory");
    return 0;
  }
}
