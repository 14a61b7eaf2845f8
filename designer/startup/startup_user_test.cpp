// The placeholder of user functions the program does not know: called from
// a field carrying a user-function object, it shows "nouser" with the
// function's name and the value; without such a field it shows nothing.
#include <gtest/gtest.h>

#include <cstring>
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
