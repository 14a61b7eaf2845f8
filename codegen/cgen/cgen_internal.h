// Shared inside the C source generator: the checked output, the escapes and
// name checks, and the tree of screens that is gathered and checked whole
// before anything is written.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "px_cgen.h"

namespace px::cgen {

// The output: every write is followed by a test of the stream's error
// state; after the first failure nothing more is written.
class Out {
public:
  explicit Out(FILE *f) : f_(f) {}
  bool put(std::string_view s);
  bool printf(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  bool ok() const { return ok_; }

private:
  FILE *f_;
  bool ok_ = true;
};

// ---- Escapes and name checks (cgen_names.cpp) -------------------------------

// The contents of a C string literal that holds s: backslash, double quote,
// tab and newline escaped, bytes below 32 and 127 (with quotenp also 128 and
// above) as three-digit octal escapes, and no "??" pair left that could
// start a trigraph.
std::string c_string(std::string_view s, bool quotenp);
// Breaks every "??" in already escaped literal contents into "?\?".
std::string no_trigraphs(std::string_view s);
bool is_identifier(std::string_view s);
// Whether a type's last character other than a blank is a star ("char *").
bool ends_in_star(std::string_view type);
// A variable type: identifiers and stars separated by blanks ("char *",
// "struct person *", "unsigned long").
bool is_type(std::string_view s);

// A field's variable name taken apart: the kind (1 plain, 3 array element,
// 4 structure member, 5 pointer member), the base name the routine takes as
// its parameter, the expression passed to the field (the last word) and the
// declaration words before it.
struct VarName {
  int kind = 1;
  std::string base;
  std::string expr;
  std::string prefix;
};
// false when the text is not declaration words followed by an identifier
// with member (".", "->") and index ("[" digits or identifier "]") parts.
bool parse_var(std::string_view text, VarName &out);

// ---- The tree of screens (cgen_tree.cpp) -------------------------------------

struct Screen;

enum class BobKind { none, screen, ufunc, other };

struct Field {
  int n = 0;
  field_type f = nullptr;
  std::string funcs, var, type; // names ("" when none)
  bool listed = false;          // takes part in the variable lists
  VarName v;
  BobKind bob = BobKind::none;
  bool dependent = false;
  std::unique_ptr<Screen> child; // the screen bob
  std::string ufname;            // user function's name, "" for none
  int ufvalue = 0;
  long holds = 0; // characters its text variable must hold (string and ted kinds), 0: none
};

struct Screen {
  sed_type sed = nullptr;
  int level = 0;
  bool sled = false;
  int row = 0, col = 0;      // position written in sed_SetPosition
  std::vector<Field> fields; // the fields generated (a sled's first row)
  std::string border, mouse, exp, aux, special, move;
};

// Gathers the names of the whole tree and checks them; false with
// ctx->error set when a name is not usable or bobs nest too deep.
bool gather(cgen_context *ctx, const fsym_tables *lookup, Screen &top, int &deepest);

// ---- Writing (cgen_screen.cpp, cgen_text.cpp) -------------------------------

std::string indent(int level);
std::string menu_name(int level);
std::string sed_name(int level);
void write_text(Out &out, const Screen &s, bool quotenp);
void write_screen(Out &out, cgen_context *ctx, const Screen &s);

} // namespace px::cgen
