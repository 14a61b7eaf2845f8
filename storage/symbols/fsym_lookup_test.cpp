// The symbol lookup built from small tables: what each class binds, the name
// order of reverse look-ups, malformed tables and memory failures (which must
// leave nothing behind), and names added after the build.
#include "px_fsym.h"

#include <gtest/gtest.h>
#include <string>

namespace {

void f_a() {}
void f_b() {}
int rec_x, rec_y, rec_z;

VOID_FPTR fa = f_a, fb = f_b;

// Two field kinds with types, one without, two borders (both bound to f_a,
// listed out of name order), a move method.
const fsyminit_struct kTable[] = {
    {FSYM_VARTYPES},
    {"int *\0x_funcs", FNULL, &rec_x},
    {"char *\0y_funcs", FNULL, &rec_y},
    {FSYM_FIELDFUNCS},
    {"z_funcs", FNULL, &rec_z},
    {FSYM_BORDER},
    {"bd_zeta", f_a, nullptr},
    {"bd_alpha", f_a, nullptr},
    {"bd_b", f_b, nullptr},
    {FSYM_MOVEMETHOD},
    {"mv", f_b, nullptr},
    {FSYM_LISTEND},
};

bool all_null(const fsym_tables &t) {
  for (nindex x : t.table)
    if (x) return false;
  return true;
}

TEST(SymbolLookup, BuildBindsEveryClass) {
  fsym_tables t;
  ASSERT_EQ(1, fsym_Build(kTable, &t));
  // A table with types gets every index, empty where it had no names.
  for (int c = 0; c < FSYM_NCLASSES; ++c)
    EXPECT_EQ(c != 7, t.table[c] != nullptr) << "class " << c;
  EXPECT_EQ(0, nindex_Count(t.table[FSYMC_AUX]));

  int h = -2, th = -2;
  EXPECT_EQ(&rec_x, fsym_FindFuncs(&t, "x_funcs", &h, &th));
  EXPECT_STREQ("x_funcs", fsym_NameOf(&t, FSYMC_FIELDFUNCS, h));
  EXPECT_STREQ("int *", fsym_NameOf(&t, FSYMC_VARTYPE, th));
  EXPECT_EQ(&rec_y, fsym_FindFuncs(&t, "y_funcs", nullptr, &th));
  EXPECT_STREQ("char *", fsym_NameOf(&t, FSYMC_VARTYPE, th));
  EXPECT_EQ(&rec_z, fsym_FindFuncs(&t, "z_funcs", nullptr, &th));
  EXPECT_EQ(-1, th);
  EXPECT_EQ(2, nindex_Count(t.table[FSYMC_VARTYPE]));
  EXPECT_EQ(nullptr, fsym_FindFuncs(&t, "int *", &h, &th)); // types are not kinds
  EXPECT_EQ(-1, h);

  EXPECT_EQ(fa, fsym_FindFunc(&t, FSYMC_BORDER, "bd_zeta", &h));
  EXPECT_STREQ("bd_zeta", fsym_NameOf(&t, FSYMC_BORDER, h));
  EXPECT_EQ(fb, fsym_FindFunc(&t, FSYMC_MOVEMETHOD, "mv", nullptr));
  // Each class has its own names.
  EXPECT_EQ(nullptr, fsym_FindFunc(&t, FSYMC_SPECIAL, "mv", &h));
  EXPECT_EQ(-1, h);
  EXPECT_EQ(nullptr, fsym_FindFunc(&t, FSYMC_FIELDFUNCS, "x_funcs", nullptr));

  // Reverse look-ups take the first name in name order.
  EXPECT_STREQ("bd_alpha", fsym_FuncName(&t, FSYMC_BORDER, fa));
  EXPECT_STREQ("bd_b", fsym_FuncName(&t, FSYMC_BORDER, fb));
  EXPECT_EQ(nullptr, fsym_FuncName(&t, FSYMC_SPECIAL, fa));
  EXPECT_EQ(nullptr, fsym_FuncName(&t, FSYMC_BORDER, nullptr));
  EXPECT_STREQ("y_funcs", fsym_FuncsName(&t, &rec_y));
  EXPECT_EQ(nullptr, fsym_FuncsName(&t, &h));

  fsym_Free(&t);
  EXPECT_TRUE(all_null(t));
  fsym_Free(&t); // twice is harmless
}

TEST(SymbolLookup, WithoutTypesOnlyTheListedClassesExist) {
  const fsyminit_struct table[] = {{FSYM_AUX}, {"a", f_a, nullptr}, {FSYM_LISTEND}};
  fsym_tables t;
  ASSERT_EQ(1, fsym_Build(table, &t));
  for (int c = 0; c < FSYM_NCLASSES; ++c)
    EXPECT_EQ(c == FSYMC_AUX, t.table[c] != nullptr) << "class " << c;
  // Absent classes answer like absent names.
  int h = 7;
  EXPECT_EQ(nullptr, fsym_FindFunc(&t, FSYMC_BORDER, "a", &h));
  EXPECT_EQ(-1, h);
  EXPECT_EQ(nullptr, fsym_FindFuncs(&t, "a", &h, nullptr));
  EXPECT_EQ(nullptr, fsym_NameOf(&t, FSYMC_BORDER, 0));
  EXPECT_EQ(nullptr, fsym_NameOf(&t, 42, 0));
  EXPECT_EQ(nullptr, fsym_FindFunc(nullptr, FSYMC_AUX, "a", nullptr));
  fsym_Free(&t);
}

TEST(SymbolLookup, MalformedTablesFailWithNothingLeft) {
  const std::string long_name(NINDEX_NAMEMAX + 1, 'n');
  const std::string long_type = std::string(NINDEX_NAMEMAX + 1, 't') + '\0' + "ok_funcs";
  struct Case {
    const char *what;
    fsyminit_struct bad;
  } cases[] = {
      {"class 7", {"$7", FNULL, FNULL}},
      {"class 11", {"$11", FNULL, FNULL}},
      {"no number", {"$", FNULL, FNULL}},
      {"not a number", {"$5x", FNULL, FNULL}},
      {"negative", {"$-1", FNULL, FNULL}},
      {"huge", {"$99999999999999999999", FNULL, FNULL}},
      {"name too long", {long_name.c_str(), f_a, nullptr}},
  };
  for (const Case &c : cases) {
    // The bad entry comes after good names in good classes.
    const fsyminit_struct table[] = {
        {FSYM_VARTYPES}, {"int *\0x_funcs", FNULL, &rec_x}, {FSYM_BORDER}, {"bd", f_a, nullptr},
        c.bad,           {"after", f_b, nullptr},           {FSYM_LISTEND}};
    fsym_tables t;
    EXPECT_EQ(0, fsym_Build(table, &t)) << c.what;
    EXPECT_TRUE(all_null(t)) << c.what;
  }
  const fsyminit_struct before_header[] = {{"bd", f_a, nullptr}, {FSYM_BORDER}, {FSYM_LISTEND}};
  // A type entry is two strings; here the second is empty.
  const fsyminit_struct no_record[] = {{FSYM_VARTYPES}, {"int *\0", FNULL, &rec_x}, {FSYM_LISTEND}};
  const fsyminit_struct type_too_long[] = {
      {FSYM_VARTYPES}, {long_type.c_str(), FNULL, &rec_x}, {FSYM_LISTEND}};
  for (const fsyminit_struct *table : {before_header, no_record, type_too_long}) {
    fsym_tables t;
    EXPECT_EQ(0, fsym_Build(table, &t));
    EXPECT_TRUE(all_null(t));
  }
  fsym_tables t;
  EXPECT_EQ(0, fsym_Build(nullptr, &t));
  EXPECT_TRUE(all_null(t));
}

TEST(SymbolLookup, MemoryFailureAtEachStepFreesEverything) {
  int failures = 0;
  for (long n = 1; n < 1000; ++n) {
    fsym_tables t;
    mem_FailNth(n);
    int ok = fsym_Build(kTable, &t);
    bool failed = mem_Attempts() >= n;
    mem_FailOff();
    if (!failed) {
      EXPECT_EQ(1, ok);
      EXPECT_EQ(&rec_y, fsym_FindFuncs(&t, "y_funcs", nullptr, nullptr));
      fsym_Free(&t);
      break;
    }
    ++failures;
    EXPECT_EQ(0, ok) << "attempt " << n;
    EXPECT_TRUE(all_null(t)) << "attempt " << n;
  }
  EXPECT_GT(failures, 10);
}

TEST(SymbolLookup, AddedNamesKeepTheirFirstBinding) {
  fsym_tables t;
  ASSERT_EQ(1, fsym_Build(kTable, &t));
  int h = fsym_AddFunc(&t, FSYMC_SPECIAL, "spc_New", fb);
  ASSERT_GE(h, 0);
  EXPECT_EQ(fb, fsym_FindFunc(&t, FSYMC_SPECIAL, "spc_New", nullptr));
  EXPECT_EQ(h, fsym_AddFunc(&t, FSYMC_SPECIAL, "spc_New", fa));
  EXPECT_EQ(fb, fsym_FindFunc(&t, FSYMC_SPECIAL, "spc_New", nullptr));
  // A name already in the table stays bound to what the table said.
  int hb = -1;
  fsym_FindFunc(&t, FSYMC_BORDER, "bd_b", &hb);
  EXPECT_EQ(hb, fsym_AddFunc(&t, FSYMC_BORDER, "bd_b", fa));
  EXPECT_EQ(fb, fsym_FindFunc(&t, FSYMC_BORDER, "bd_b", nullptr));

  // An unknown kind with a new type: both names are kept.
  int fh = fsym_AddFuncs(&t, "odd_funcs", &rec_z, "struct odd *");
  ASSERT_GE(fh, 0);
  int th = -1;
  EXPECT_EQ(&rec_z, fsym_FindFuncs(&t, "odd_funcs", nullptr, &th));
  EXPECT_STREQ("struct odd *", fsym_NameOf(&t, FSYMC_VARTYPE, th));
  EXPECT_EQ(th, fsym_AddType(&t, "struct odd *"));
  EXPECT_EQ(fh, fsym_AddFuncs(&t, "odd_funcs", &rec_x, ""));
  EXPECT_EQ(&rec_z, fsym_FindFuncs(&t, "odd_funcs", nullptr, nullptr));
  // A name a screen file brought, bound to a function the table names, does
  // not become that function's name; it names what only it binds.
  ASSERT_GE(fsym_AddFunc(&t, FSYMC_BORDER, "Afancy_border", fb), 0);
  EXPECT_STREQ("bd_b", fsym_FuncName(&t, FSYMC_BORDER, fb));
  ASSERT_GE(fsym_AddFuncs(&t, "Mystery_funcs", &rec_y, "struct mystery *"), 0);
  EXPECT_STREQ("y_funcs", fsym_FuncsName(&t, &rec_y));
  VOID_FPTR other = reinterpret_cast<VOID_FPTR>(&rec_y);
  ASSERT_GE(fsym_AddFunc(&t, FSYMC_BORDER, "bd_zz", other), 0);
  ASSERT_GE(fsym_AddFunc(&t, FSYMC_BORDER, "bd_c", other), 0);
  EXPECT_STREQ("bd_c", fsym_FuncName(&t, FSYMC_BORDER, other));

  EXPECT_GE(fsym_AddFuncs(&t, "untyped_funcs", &rec_x, nullptr), 0);
  EXPECT_EQ(&rec_x, fsym_FindFuncs(&t, "untyped_funcs", nullptr, &th));
  EXPECT_EQ(-1, th);
  fsym_Free(&t);
}

// Unknown names (a screen file brought them, bound to a default) are kept
// and found by name, but are no function's name and stay unknown; a
// program that binds the name for real replaces the default.
TEST(SymbolLookup, UnknownNamesAreNoFunctionsName) {
  fsym_tables t;
  ASSERT_EQ(1, fsym_Build(kTable, &t));
  VOID_FPTR only = reinterpret_cast<VOID_FPTR>(&rec_z); // no table name binds it
  int h = fsym_AddUnknownFunc(&t, FSYMC_MOUSE, "mou_lost", only);
  ASSERT_GE(h, 0);
  EXPECT_EQ(only, fsym_FindFunc(&t, FSYMC_MOUSE, "mou_lost", nullptr));
  EXPECT_EQ(1, fsym_IsUnknown(&t, FSYMC_MOUSE, h));
  EXPECT_EQ(nullptr, fsym_FuncName(&t, FSYMC_MOUSE, only));
  static int lost_record;
  int fh = fsym_AddUnknownFuncs(&t, "lost_funcs", &lost_record, "struct lost *");
  ASSERT_GE(fh, 0);
  EXPECT_EQ(1, fsym_IsUnknown(&t, FSYMC_FIELDFUNCS, fh));
  EXPECT_EQ(nullptr, fsym_FuncsName(&t, &lost_record));
  // The table's names and a program's are known.
  int hb = -1;
  fsym_FindFunc(&t, FSYMC_BORDER, "bd_b", &hb);
  EXPECT_EQ(0, fsym_IsUnknown(&t, FSYMC_BORDER, hb));
  EXPECT_EQ(h, fsym_AddFunc(&t, FSYMC_MOUSE, "mou_lost", fa));
  EXPECT_EQ(fa, fsym_FindFunc(&t, FSYMC_MOUSE, "mou_lost", nullptr));
  EXPECT_EQ(0, fsym_IsUnknown(&t, FSYMC_MOUSE, h));
  fsym_Free(&t);
}

TEST(SymbolLookup, AddRefusesWhatCannotBeStored) {
  fsym_tables t{};
  const std::string max(NINDEX_NAMEMAX, 'm');
  const std::string over = max + "x";
  // Indexes are made as names arrive.
  EXPECT_GE(fsym_AddFunc(&t, FSYMC_USER, max.c_str(), fa), 0);
  EXPECT_EQ(fa, fsym_FindFunc(&t, FSYMC_USER, max.c_str(), nullptr));
  // A longer name is not its first NINDEX_NAMEMAX characters.
  EXPECT_EQ(nullptr, fsym_FindFunc(&t, FSYMC_USER, over.c_str(), nullptr));
  EXPECT_EQ(-1, fsym_AddFunc(&t, FSYMC_USER, over.c_str(), fa));
  EXPECT_EQ(-1, fsym_AddFuncs(&t, over.c_str(), &rec_x, "int *"));
  EXPECT_EQ(-1, fsym_AddFuncs(&t, "ok_funcs", &rec_x, over.c_str()));
  EXPECT_EQ(-1, fsym_AddType(&t, over.c_str()));
  EXPECT_EQ(-1, fsym_AddFunc(&t, FSYMC_USER, "", fa));
  for (int cls : {FSYMC_FIELDFUNCS, FSYMC_VARTYPE, 7, -1, FSYM_NCLASSES})
    EXPECT_EQ(-1, fsym_AddFunc(&t, cls, "f", fa)) << cls;
  EXPECT_EQ(nullptr, t.table[7]);
  fsym_Free(&t);
}

} // namespace
