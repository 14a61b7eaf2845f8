// tsy sym FILE: the symbol table source binding every name the screens of a
// file use, written to standard output or to a file replaced only on success.
#include <cstdio>

#include "commands.h"
#include "common.h"
#include "options.h"

namespace tsy {

const struct tm *header_date(struct tm *buf); // cmd_gen.cpp

// The table's default name: the file's name part without blanks, cut at its
// first ".", followed by "_syms"; "tsy_symtab" when that is no C identifier.
std::string default_table_name(const std::string &path) {
  std::string base;
  for (char c : base_name(path))
    if (c != ' ') base += c;
  base = base.substr(0, base.find('.'));
  std::string name = base + "_syms";
  return is_c_identifier(base) ? name : "tsy_symtab";
}

int run_sym(int argc, char **argv, int first) {
  Args args =
      parse_args("sym", argc, argv, first, {{"-o", "--output", true}, {"--name", "", true}});
  if (args.help) return print_command_help(*find_command("sym"));
  need_positional("sym", args, 1, 1, "FILE");
  const std::string &path = args.positional[0];
  std::string table = args.get("--name", default_table_name(path));
  if (!is_c_identifier(table)) throw UsageError("sym: --name " + table + " is not a C identifier");
  const std::string out_path = args.get("-o");
  if (!out_path.empty() && same_file(out_path, path))
    throw UsageError("sym: the output " + out_path + " is the screen file itself");
  struct tm date_buf;
  const struct tm *date = header_date(&date_buf);

  QuietDisplay display;
  ScreenFile file(path);
  Output out(out_path);
  const std::string shown = out.shown_name();
  cgen_context ctx{};
  ctx.out = out.file();
  ctx.outname = shown.c_str();
  ctx.tablename = table.c_str();
  ctx.screenfile = path.c_str();
  ctx.lookup = file.get()->tables;
  ctx.date = date;
  if (!cgen_SymbolTable(file.get(), &ctx)) {
    std::string why = ctx.error[0] ? ctx.error : "the symbol table generator failed";
    throw Failure(path + ": " + why);
  }
  out.commit();
  return kOk;
}

} // namespace tsy
