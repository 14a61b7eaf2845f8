// The placeholder of user functions the program does not know: called from
// a field carrying a user-function object, it shows "nouser" with the
// function's name and the value; without such a field it shows nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "px_keys.h"
#include "px_memdisp.h"
#include "tsy.h"

namespace {

namespace md = px::memdisp;

class UserPlaceholder : public ::testing::Test {
protected:
  void SetUp() override {
    md::force(true);
    ASSERT_TRUE(disp_Init(def_ModeText, FNULL));
    sedwin_ClassInit();
    tsy.lookup = sfile_SharedLookup(tsy_SymbolTable());
    ASSERT_NE(tsy.lookup, nullptr);
    std::strcpy(tsy.cfgpath, TSY_SHARE_DIR "/tsy.zor");
    // The screen the placeholder shows runs until Esc; what it showed is
    // taken when it waits for keys.
    md::set_on_keys_ended([this] {
      shown += md::text();
      md::feed_key(KEY_ESC);
    });
  }
  void TearDown() override {
    if (tsy.cur) sed_Close(tsy.cur);
    tsy.cur = nullptr;
    md::set_on_keys_ended(nullptr);
    disp_Close();
    md::force(false);
  }
  // A screen whose only field carries obj as its bob (NULL: none).
  void current_screen(void *obj) {
    menu_type m = menu_Open();
    if (obj)
      menu_Printf(m, "@fb[###]", NULL, bob_funcs, obj);
    else
      menu_Printf(m, "@f[###]", NULL, gmenu_funcs);
    menu_Flush(m);
    tsy.cur = sed_Open(m);
    ASSERT_NE(tsy.cur, nullptr);
  }
  std::string shown;
};

TEST_F(UserPlaceholder, ShowsTheFunctionsNameAndTheValue) {
  void *uf = ufunc_Open(tsy_UserPlaceholder, 42);
  ASSERT_NE(uf, nullptr);
  ufunc_SetNameHandle(uf, fsym_AddUnknownFunc(tsy.lookup, FSYMC_USER, "check_order", nullptr));
  current_screen(uf);
  EXPECT_EQ(tsy_UserPlaceholder(nullptr, 42), 0);
  EXPECT_NE(shown.find("check_order"), std::string::npos) << shown;
  EXPECT_NE(shown.find("42"), std::string::npos) << shown;
}

// A configuration file (-c) may give "nouser"'s "idata" another kind than
// the shipped int: the value shows as the number whatever the kind, and is
// never copied as an int into a variable of another size.
TEST_F(UserPlaceholder, TheValueShowsInAFieldOfAnyKind) {
  char dir[] = "/tmp/tsy_nouser.XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string cfg = std::string(dir) + "/tsy.zor";
  const struct {
    const char *kind;
    field_funcs_struct *funcs;
  } kinds[] = {{"int", int_funcs},
               {"string", string_funcs},
               {"long", long_funcs},
               {"double", sdouble_funcs},
               {"date", date_funcs}};
  void *uf = ufunc_Open(tsy_UserPlaceholder, 4711);
  ASSERT_NE(uf, nullptr);
  ufunc_SetNameHandle(uf, fsym_AddUnknownFunc(tsy.lookup, FSYMC_USER, "check_order", nullptr));
  current_screen(uf);
  for (const auto &k : kinds) {
    SCOPED_TRACE(k.kind);
    // The shipped configuration with "nouser"'s value field of this kind.
    std::filesystem::copy_file(TSY_SHARE_DIR "/tsy.zor", cfg,
                               std::filesystem::copy_options::overwrite_existing);
    sfile_type sf = sfile_Open(cfg.c_str(), tsy_SymbolTable(), tsy.lookup, SFILE_TITLE, 0);
    ASSERT_NE(sf, nullptr);
    sfile_SetOwnFile(sf, 1);
    win_type w = sfile_LoadScreen(sf, "nouser", 0);
    ASSERT_NE(w, nullptr);
    sed_type s = reinterpret_cast<sed_type>(w);
    field_type f = sed_GetField(s, menu_FindFieldName(sed_GetMenu(s), "idata"));
    ASSERT_NE(f, nullptr);
    f->funcs = k.funcs;
    ASSERT_EQ(sfile_SaveScreen(sf, w, "nouser"), 1);
    sed_Close(s);
    sfile_Close(sf);
    std::strcpy(tsy.cfgpath, cfg.c_str());

    shown.clear();
    EXPECT_EQ(tsy_UserPlaceholder(nullptr, 4711), 0);
    EXPECT_NE(shown.find("check_order"), std::string::npos) << shown;
    EXPECT_NE(shown.find("4711"), std::string::npos) << shown;
  }
  std::filesystem::remove_all(dir);
}

TEST_F(UserPlaceholder, NothingWithoutAUserFunctionField) {
  current_screen(nullptr);
  EXPECT_EQ(tsy_UserPlaceholder(nullptr, 7), 0);
  EXPECT_EQ(shown, "");
  // No current screen at all.
  sed_type s = tsy.cur;
  tsy.cur = nullptr;
  EXPECT_EQ(tsy_UserPlaceholder(nullptr, 7), 0);
  tsy.cur = s;
  EXPECT_EQ(shown, "");
}

} // namespace
