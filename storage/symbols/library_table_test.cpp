// The library's table: it builds, each name binds the very function or record
// it names, the classes come in the generator's reading order, and each
// field kind's variable type is the C type its variable really has.
#include "panelix.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Compares the library's symbol table with lists kept here by hand, so an entry missing from
// either side or bound to the wrong symbol shows up. The list macros take a row's text and its
// address from one token, which keeps the two from drifting apart. The tests that need a built
// lookup make their own through a small owner object, then go from name to pointer and back; the
// order test reads the raw table instead.
#define FN(cls, name)                                                                              \
  { cls, #name, reinterpret_cast<VOID_FPTR>(name) }
// The class is part of the key because each class has its own index; the pointer is only compared,
// never called.
struct Func {
  int cls;
  const char *name;
  VOID_FPTR fn;
};
const Func kFuncs[] = {
    FN(FSYMC_CLASS, sedwin_Class),
    FN(FSYMC_CLASS, sledwin_Class),
    FN(FSYMC_CLASS, ufunc_Class),
    FN(FSYMC_MOVEMETHOD, ted_Follow),
    FN(FSYMC_MOVEMETHOD, ted_Past),
    FN(FSYMC_EXPLODE, exp_std),
    FN(FSYMC_EXPLODE, exp_BeamMeUp),
    FN(FSYMC_SPECIAL, spc_Embed),
    FN(FSYMC_SPECIAL, spc_EmbedTed),
    FN(FSYMC_SPECIAL, spc_Abort),
    FN(FSYMC_SPECIAL, spc_Sled),
    FN(FSYMC_SPECIAL, inter_field_grid),
    FN(FSYMC_BORDER, bd_mouse),
    FN(FSYMC_BORDER, bd_mouse2),
    FN(FSYMC_BORDER, bd_prompt),
    FN(FSYMC_BORDER, bd_bar),
    FN(FSYMC_BORDER, bd_box),
    FN(FSYMC_BORDER, bd_boxlight),
    FN(FSYMC_BORDER, bd_plain),
    FN(FSYMC_BORDER, bd_title),
    FN(FSYMC_BORDER, bd_std),
    FN(FSYMC_BORDER, bd_null),
    FN(FSYMC_BORDER, bd_1),
    FN(FSYMC_BORDER, bd_2),
    FN(FSYMC_BORDER, bd_123),
    FN(FSYMC_BORDER, bd_sidebar),
    FN(FSYMC_BORDER, bd_head),
    FN(FSYMC_BORDER, bd_xref),
    FN(FSYMC_MOUSE, sedmou_Click),
    FN(FSYMC_MOUSE, sedmou_Track),
    FN(FSYMC_MOUSE, sedmou_GreedyClick),
    FN(FSYMC_MOUSE, sedmou_GreedyTrack),
    FN(FSYMC_MOUSE, sedmou_Framer),
    FN(FSYMC_AUX, aux_Top),
};
#undef FN

#define KIND(name)                                                                                 \
  { #name, name }
// The typed pointer lets the size test read the record's fields, which the void pointer returned
// by the lookup would not allow.
struct Kind {
  const char *name;
  field_funcs_struct *funcs;
};
// A kind added to the library table needs a row here too, or the count check fails.
const Kind kKinds[] = {
    KIND(alpha_funcs),  KIND(bob_funcs),     KIND(char_funcs),   KIND(check_funcs),
    KIND(click_funcs),  KIND(clong_funcs),   KIND(cmoney_funcs), KIND(date_funcs),
    KIND(digit_funcs),  KIND(double_funcs),  KIND(framer_funcs), KIND(gmenu_funcs),
    KIND(hex_funcs),    KIND(int_funcs),     KIND(list_funcs),   KIND(long_funcs),
    KIND(mark_funcs),   KIND(menu_funcs),    KIND(money_funcs),  KIND(nowrite_funcs),
    KIND(pint_funcs),   KIND(plong_funcs),   KIND(radio_funcs),  KIND(range_funcs),
    KIND(secure_funcs), KIND(sdouble_funcs), KIND(sfloat_funcs), KIND(sint_funcs),
    KIND(slong_funcs),  KIND(slug_funcs),    KIND(string_funcs), KIND(ted_funcs),
    KIND(time_funcs),   KIND(togint_funcs),  KIND(toggle_funcs), KIND(xstring_funcs),
    KIND(yesno_funcs),
};
#undef KIND

struct Lookup {
  fsym_tables t{};
  // A constructor cannot use ASSERT, so a failed build is only recorded; its slots are then null
  // and later searches answer null.
  Lookup() { EXPECT_EQ(1, fsym_Build(fsym_LibraryTable, &t)); }
  // Frees the indexes even when an ASSERT leaves the test early. A copy of this object would free
  // the same indexes twice.
  ~Lookup() { fsym_Free(&t); }
};

TEST(LibraryTable, EveryNameBindsItsSymbol) {
  Lookup l;
  size_t nfuncs = 0;
  for (int c = 0; c < FSYM_NCLASSES; ++c)
    if (c != FSYMC_FIELDFUNCS && c != FSYMC_VARTYPE && l.t.table[c])
      nfuncs += size_t(nindex_Count(l.t.table[c]));
  // The loop below cannot see surplus names, but the total can: a 35th function in the table fails
  // against the 34 listed.
  EXPECT_EQ(std::size(kFuncs), nfuncs);
  for (const Func &f : kFuncs) {
    EXPECT_EQ(f.fn, fsym_FindFunc(&l.t, f.cls, f.name, nullptr)) << f.name;
    // Holds only while no two table names in a class bind the same function, since the reverse
    // search answers the first in name order.
    EXPECT_STREQ(f.name, fsym_FuncName(&l.t, f.cls, f.fn));
  }
  EXPECT_EQ(int(std::size(kKinds)), nindex_Count(l.t.table[FSYMC_FIELDFUNCS]));
  for (const Kind &k : kKinds) {
    EXPECT_EQ(k.funcs, fsym_FindFuncs(&l.t, k.name, nullptr, nullptr)) << k.name;
    EXPECT_STREQ(k.name, fsym_FuncsName(&l.t, k.funcs));
  }
  // The designer's own names are not the library's.
  for (const fsyminit_struct *e = fsym_LibraryTable; e->name; ++e)
    EXPECT_NE('_', e->name[0]) << e->name;
  EXPECT_EQ(0, nindex_Count(l.t.table[FSYMC_USER]));
}

TEST(LibraryTable, ClassesInReadingOrder) {
  std::vector<std::string> headers;
  for (const fsyminit_struct *e = fsym_LibraryTable; e->name; ++e)
    if (e->name[0] == '$') headers.push_back(e->name);
  // Class 0, the field funcs, has no header here: the build makes its index on reaching "$3", the
  // types.
  EXPECT_EQ((std::vector<std::string>{"$10", "$3", "$1", "$4", "$2", "$5", "$6", "$8", "$9"}),
            headers);
}

// Each type is the pointer to what the kind's variable holds: its pointee's
// size is the record's declared variable size; a string kind takes "char *",
// a kind without a variable "void". A string kind's size is not fixed.
TEST(LibraryTable, VariableTypesMatchTheVariableSize) {
  const std::map<std::string, int> pointee = {
      {"char *", int(sizeof(char))},           {"int *", int(sizeof(int))},
      {"long *", int(sizeof(long))},           {"double *", int(sizeof(double))},
      {"float *", int(sizeof(float))},         {"boolean *", int(sizeof(boolean))},
      {"struct tm *", int(sizeof(struct tm))},
  };
  Lookup l;
  for (const Kind &k : kKinds) {
    int th = -1;
    fsym_FindFuncs(&l.t, k.name, nullptr, &th);
    const char *type = fsym_NameOf(&l.t, FSYMC_VARTYPE, th);
    // A kind that was not found leaves the type handle at -1, which gives a null name and stops
    // here before the string is built from it.
    ASSERT_NE(nullptr, type) << k.name;
    const short vsize = k.funcs->vsize;
    if (std::string(type) == "char *" && (vsize == FIELD_VSTRING || vsize == FIELD_VTED)) continue;
    if (std::string(type) == "void")
      EXPECT_EQ(0, vsize) << k.name;
    else if (vsize > 0) {
      // Must come before at(), which throws on a type text the map lacks.
      ASSERT_TRUE(pointee.count(type)) << k.name << ": " << type;
      EXPECT_EQ(pointee.at(type), vsize) << k.name << ": " << type;
    } else
      ADD_FAILURE() << k.name << " has type " << type << " but variable size " << vsize;
  }
}

} // namespace
