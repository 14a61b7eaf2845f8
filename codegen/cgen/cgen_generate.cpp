// cgen_Generate: the C source of one screen and every screen nested in it.
// The tree is gathered and checked first; then the header comment, the
// includes (or the template), with test code the static variables and a
// main program, the function head with its parameters, the screens, and the
// closing lines.
#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <map>
#include <set>

#include "cgen_internal.h"
#include "header_comment.h"
#include "px_guard.hpp"

namespace px::cgen {

namespace {

// The variable lists. Each walks the fields in field order, a screen bob's
// fields before the field that carries it, and names each base once.
enum List { kStatic, kArgs, kParams, kOldDecl, kProto };

void listed(const Screen &s, std::vector<const Field *> &out) {
  for (const Field &fd : s.fields) {
    if (fd.child) listed(*fd.child, out);
    if (fd.listed) out.push_back(&fd);
  }
}

// A parameter in its prototype form: "char *name", "int count",
// "struct person *p".
std::string param(const Field &fd) {
  std::string p;
  int k = fd.v.kind;
  if (k == 4 || k == 5)
    p = fd.v.prefix + " ";
  else
    p = fd.type + (ends_in_star(fd.type) ? "" : " ");
  if (k == 3 || k == 5) p += "*";
  return p + fd.v.base;
}

std::string var_list(const std::vector<const Field *> &vars, List which, bool ansi) {
  std::set<std::string> seen;
  std::string out;
  // A test program's text array is 81 characters, or what the largest text
  // field or editor bound to it holds, so typing never writes past its end.
  std::map<std::string, long> holds;
  if (which == kStatic)
    for (const Field *fd : vars)
      holds[fd->v.base] = std::max(holds[fd->v.base], fd->holds);
  for (const Field *fd : vars) {
    int k = fd->v.kind;
    if (which == kStatic && (k == 4 || k == 5)) continue;
    if (!seen.insert(fd->v.base).second) continue;
    switch (which) {
    case kStatic: {
      std::string type = fd->type;
      const bool star = ends_in_star(type);
      if (star) type.erase(type.find_last_not_of(" \t"));
      type.erase(type.find_last_not_of(" \t") + 1);
      const long size = std::max(81L, holds[fd->v.base]);
      out += "static " + type + " x_" + fd->v.base +
             (k == 3 || star ? "[" + std::to_string(size) + "]" : "") + ";\n";
      break;
    }
    case kArgs:
      out += (out.empty() ? "x_" : ", x_") + fd->v.base;
      break;
    case kParams:
      out += (out.empty() ? "" : ", ") + (ansi ? param(*fd) : fd->v.base);
      break;
    case kProto:
      out += (out.empty() ? "" : ", ") + param(*fd);
      break;
    case kOldDecl:
      out += "\t" + param(*fd) + ";\n";
      break;
    }
  }
  return out;
}

std::string base_name(const char *path) {
  if (!path) return {};
  const char *slash = std::strrchr(path, '/');
  std::string s = slash ? slash + 1 : path;
  if (s.size() > CGEN_OUTNAMEMAX) s.resize(CGEN_OUTNAMEMAX);
  return s;
}

bool fail(cgen_context *ctx, const char *msg) {
  std::snprintf(ctx->error, sizeof ctx->error, "%s", msg);
  return false;
}

bool generate(cgen_context *ctx) {
  if (!ctx->out) return fail(ctx, "no output file");
  if (!ctx->sed || !sed_IsValid(ctx->sed)) return fail(ctx, "no screen to generate");
  if (!ctx->routine || !is_identifier(ctx->routine)) {
    std::snprintf(ctx->error, sizeof ctx->error, "routine name \"%s\" is not a C identifier",
                  c_string(ctx->routine ? ctx->routine : "", false).c_str());
    return false;
  }
  if (ctx->tmpl && same_file(ctx->out, ctx->tmpl))
    return fail(ctx, "the output file is the template file");
  // The caller's lookup, else the one every screen file opened with the
  // library's table shares.
  const fsym_tables *lookup = ctx->lookup ? ctx->lookup : sfile_SharedLookup(nullptr);
  if (!lookup) return fail(ctx, "out of memory");
  Screen top;
  int deepest = 0;
  if (!gather(ctx, lookup, top, deepest)) return false;
  std::vector<const Field *> vars;
  listed(top, vars);

  Out out(ctx->out);
  out.put(header_comment(ctx, base_name(ctx->outname), ctx->screenfile ? ctx->screenfile : ""));
  if (ctx->tmpl) {
    char block[1000];
    size_t n;
    while (out.ok() && (n = std::fread(block, 1, sizeof block, ctx->tmpl)) > 0)
      out.put(std::string_view(block, n));
    if (std::ferror(ctx->tmpl)) return fail(ctx, "reading the template failed");
  } else {
    out.put("#include <stdio.h>\n#include \"panelix.h\"\n");
    if (ctx->testcode) out.put("#include \"xstdlib.h\"\n");
    out.put("#include \"teddecl.h\"\n#include \"msys.h\"\n#include \"sled.h\"\n\n");
  }
  const std::string routine = ctx->routine;
  if (ctx->testcode) {
    out.put(var_list(vars, kStatic, true));
    // Declared before main, so that the call is not an implicit declaration.
    std::string proto = var_list(vars, kProto, true);
    out.put("\nint " + routine + "(" + (proto.empty() ? "void" : proto) + ");\n");
    out.printf("\nint main(%s)\n{\n\tdisp_Init(def_ModeText, FNULL);\n", ctx->ansi ? "void" : "");
    out.put("\thard_InitMouse();\n\tsedwin_ClassInit();\n\n\t" + routine + "(" +
            var_list(vars, kArgs, true) + ");\n\tdisp_Close();\n\texit(0);\n\treturn(0);\n}\n\n");
  }
  out.put("int " + routine + "(" + var_list(vars, kParams, ctx->ansi != 0) + ")\n");
  if (!ctx->ansi) out.put(var_list(vars, kOldDecl, false));
  if (deepest == 0)
    out.put("{\n\tmenu_type\tmenu;\n\tsed_type\tsed;\n");
  else
    out.printf("{\n\tmenu_type\tmenu, bmenu[%d];\n\tsed_type\tsed, bsed[%d];\n", deepest, deepest);
  out.put("\tint \t\tret;\n\n");
  write_screen(out, ctx, top);
  out.put("\tsed_Repaint(sed);\n\tret = sed_Go(sed);\n\n\tsed_Close(sed);\n\treturn(ret);\n}\n");
  std::fflush(ctx->out);
  if (!out.ok() || std::ferror(ctx->out)) return fail(ctx, "writing the output failed");
  return true;
}

} // namespace

} // namespace px::cgen

extern "C" int cgen_Generate(cgen_context *ctx) {
  if (!ctx) return 0;
  ctx->error[0] = '\0';
  ctx->novarname = ctx->notype = ctx->nofuncs = 0;
  int ok = px::guard(-1, [&] { return px::cgen::generate(ctx) ? 1 : 0; });
  if (ok < 0) std::snprintf(ctx->error, sizeof ctx->error, "out of memory");
  return ok > 0 ? 1 : 0;
}
