// The screen file object (opening, the lookup it uses, closing) and the
// names kept for the fields of a menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "panelix.h"
#include "px_fields.h"
#include "px_sfile.h"
#include "storage/bfile_testutil.h"

namespace {

TEST(ScreenFile, OpenCreatesABlockFileAndBuildsOrBorrowsTheLookup) {
  bftest::ScratchDir dir;
  const std::string path = dir.file("new.tsy");
  sfile_type sf = sfile_Open(path.c_str(), nullptr, nullptr, SFILE_TITLE, 0);
  ASSERT_NE(nullptr, sf);
  EXPECT_EQ(SFILE_BLOCKSIZE, sf->bf->blocksize);
  EXPECT_EQ(sfile_SharedLookup(nullptr), sf->tables) << "one lookup for the library's table";
  EXPECT_NE(nullptr, fsym_FindFuncs(sf->tables, "string_funcs", nullptr, nullptr))
      << "the library's table when none is given";
  EXPECT_STREQ("", sfile_Error(sf));
  sfile_Close(sf);
  std::ifstream in(path);
  std::string title;
  std::getline(in, title);
  EXPECT_EQ(0u, title.find(SFILE_TITLE));

  fsym_tables mine{};
  ASSERT_EQ(1, fsym_Build(fsym_LibraryTable, &mine));
  sf = sfile_Open(path.c_str(), nullptr, &mine, SFILE_TITLE, 1);
  ASSERT_NE(nullptr, sf);
  EXPECT_EQ(&mine, sf->tables);
  sfile_Close(sf); // leaves the caller's tables alone
  EXPECT_NE(nullptr, fsym_FindFuncs(&mine, "string_funcs", nullptr, nullptr));
  fsym_Free(&mine);
}

TEST(ScreenFile, OpenFailsOnMissingOrDamagedFiles) {
  bftest::ScratchDir dir;
  EXPECT_EQ(nullptr, sfile_Open(dir.file("absent.tsy").c_str(), nullptr, nullptr, nullptr, 1));
  const std::string junk = dir.file("junk.tsy");
  std::ofstream(junk) << "not a block file\n";
  EXPECT_EQ(nullptr, sfile_Open(junk.c_str(), nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(nullptr, sfile_Open(nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_STREQ("no screen file", sfile_Error(nullptr));
  sfile_Close(nullptr);
  sfile_SetOwnFile(nullptr, 1);
}

TEST(ScreenFile, FieldNamesSetAndAskedFor) {
  fsym_tables lookup{};
  ASSERT_EQ(1, fsym_Build(fsym_LibraryTable, &lookup));
  menu_type m = menu_Open();
  ASSERT_NE(nullptr, m);
  menu_Printf(m, "@f[###]@f[#]", nullptr, string_funcs, nullptr, int_funcs);
  const char *fn, *var, *type;
  // Without kept names: the lookup's names of the funcs and their type.
  sfile_GetFieldNames(&lookup, m, 1, &fn, &var, &type);
  EXPECT_STREQ("int_funcs", fn);
  EXPECT_EQ(nullptr, var);
  EXPECT_NE(nullptr, type);
  // A name the lookup does not know is added, bound to the field's funcs.
  ASSERT_EQ(1, sfile_SetFieldNames(&lookup, m, 0, "my_funcs", "total", "my_t *"));
  EXPECT_EQ(string_funcs, fsym_FindFuncs(&lookup, "my_funcs", nullptr, nullptr));
  sfile_GetFieldNames(&lookup, m, 0, &fn, &var, &type);
  EXPECT_STREQ("my_funcs", fn);
  EXPECT_STREQ("total", var);
  EXPECT_STREQ("my_t *", type);
  // The other field keeps none.
  sfile_GetFieldNames(&lookup, m, 1, &fn, &var, nullptr);
  EXPECT_STREQ("int_funcs", fn);
  EXPECT_EQ(nullptr, var);
  // Empty names clear what was kept.
  ASSERT_EQ(1, sfile_SetFieldNames(&lookup, m, 0, "", nullptr, ""));
  sfile_GetFieldNames(&lookup, m, 0, &fn, &var, nullptr);
  EXPECT_STREQ("string_funcs", fn);
  EXPECT_EQ(nullptr, var);
  // No such field.
  EXPECT_EQ(0, sfile_SetFieldNames(&lookup, m, 5, "x", "y", "z"));
  sfile_GetFieldNames(&lookup, m, 5, &fn, &var, &type);
  EXPECT_EQ(nullptr, fn);
  menu_Close(m);
  fsym_Free(&lookup);
}

} // namespace
