// The variables of a screen's fields as "name = value" lines, for tsy show.
//
// Each field with a variable gives one line: its name (or "field N", N the
// field number from 0), " = ", and the value formatted by the variable type
// of its field kind: strings as their text in UTF-8 (the display's
// characters, so a code below 32 shows as its glyph), int, long and boolean
// in decimal, double as %.17g and float as %.9g (both read back exactly),
// struct tm as YYYY-MM-DD HH:MM:SS. Kinds without
// a variable (or of another type) give no line. The fields of a bob that is a
// screen follow its field, named "BOBFIELD.NAME".
#pragma once

#include <cstdio>
#include <string>

#include "panelix.h"

namespace tsy {

// The variable type of a field's kind ("char *", "int *", ...), "" when the
// lookup does not know its kind.
std::string variable_type(const fsym_tables *lookup, field_type f);

// The value of field f's variable as it is printed; false when the field has
// no variable of a printable type.
bool format_variable(const std::string &type, field_type f, std::string *out);

// Prints every field of sed (and of its bobs) to fp.
void print_variables(FILE *fp, const fsym_tables *lookup, sed_type sed,
                     const std::string &prefix = "");

} // namespace tsy
