// Every configuration screen of the built configuration file loads through
// the designer's loader and has the fields the designer looks up by name;
// the dialogs with choice lists get their lists, the settings screen has
// its ten fields in order and defaults or saved values.
#include "designer/config/testing/config_fixture.h"

using namespace cfgtest;

namespace {

// One row of the expectation table: number is the loader's screen number and index into
// tsy_ConfigNames. A name in lists must also stand in fields, because the list check looks the
// field up without testing that it was found.
struct Expect {
  int number;
  std::vector<const char *> fields;
  std::vector<const char *> lists; // fields offering choices (data 3, 4 and 5)
};

// The lists column mirrors the switch in tsy_LoadConfigScreen, so a new offer call there needs its
// field named here. TSY_NOUSER has the same fields as TSY_USER but no list, since the loader
// offers nothing for it. A screen without a row is still loaded, but its fields go unchecked.
const Expect kScreens[] = {
    {TSY_MENU, {"mode"}, {}},
    {TSY_FIELDBOX,
     {"$spec", "func", "type", "var", "name", "!reg", "!sel", "wid", "*prot", "fldno", "data",
      "bob"},
     {"func", "type"}},
    {TSY_SEDBOX,
     {"file", "name", "spc",    "mous",    "aux",    "move",      "exp",  "lab",  "!reg",
      "!sel", "!bck", "!hireg", "!hisel",  "!battr", "!shadattr", "bord", "btit", "*mov",
      "*res", "*out", "*top",   "*shadow", "wrap",   "max",       "*ins"},
     {"spc", "mous", "aux", "move", "exp", "bord"}},
    {TSY_FILEBOX, {"dir", "file", "scr", "loadall"}, {}},
    {TSY_GLOBAL,
     {"*insert", "*showtab", "*shownew", "tabsize", "*prompt", "*sound", "*mono", "*big", "cfgpath",
      "save"},
     {}},
    {TSY_PROMPT, {"ver"}, {}},
    {TSY_EDITBOX, {"dir", "file"}, {}},
    {TSY_USER, {"ufunc", "idata"}, {"ufunc"}},
    {TSY_GENCODE,
     {"file", "scr", "routine", "filecode", "filetempl", "dir", "*testcode", "*quotenp", "*ansi"},
     {}},
    {TSY_GENSYM, {"file", "table", "filetable", "filetempl", "dir"}, {}},
    {TSY_IMPORT, {"dir", "file", "*type"}, {}},
    {TSY_OPEN, {"otype", "file", "dir", "scr"}, {}},
    {TSY_GLOBFLD, {"func", "type", "*funcon"}, {"func", "type"}},
    {TSY_MOUPROMPT, {"ver"}, {}},
    {TSY_NOUSER, {"ufunc", "idata"}, {}},
};

class BuiltConfig : public ConfigTest {
protected:
  void SetUp() override {
    ConfigTest::SetUp();
    use(std::string(TSY_SHARE_DIR) + "/tsy.zor");
  }
};

TEST_F(BuiltConfig, EveryScreenLoadsWithTheFieldsTheDesignerNames) {
  sfile_type sf = tsy_OpenConfig(1);
  ASSERT_NE(nullptr, sf) << tsy.cfgpath;
  std::vector<std::string> missing;
  // The file is opened once and handed to the loader, which leaves a caller's file open;
  // sfile_Error can therefore still be asked when a load fails.
  for (int n = 0; n < TSY_NCONFIG; ++n) {
    SCOPED_TRACE(tsy_ConfigNames[n]);
    // An absent block is noted and passed over, so that one run names the whole set of absent
    // screens instead of stopping at the first.
    if (!bfile_Exists(sf->bf, tsy_ConfigNames[n])) {
      missing.push_back(tsy_ConfigNames[n]);
      continue;
    }
    win_type w = tsy_LoadConfigScreen(sf, n);
    ASSERT_NE(nullptr, w) << sfile_Error(sf);
    loaded.push_back(w);
    if (n < TSY_CACHE) {
      EXPECT_EQ(w, tsy.cache[n]);
    }
    if (!wobj_IsA(w, WID_SED)) continue;
    sed_type s = reinterpret_cast<sed_type>(w);
    menu_type m = sed_GetMenu(s);
    for (const Expect &e : kScreens) {
      if (e.number != n) continue;
      for (const char *f : e.fields)
        EXPECT_GE(menu_FindFieldName(m, f), 0) << "field " << f;
      for (const char *f : e.lists) {
        field_type fld = sed_GetField(s, menu_FindFieldName(m, f));
        ASSERT_NE(nullptr, fld) << f;
        // The loader needs four data items and fills item 3 itself; items 4 and 5 have to come
        // from the screen's own record, hence six.
        ASSERT_GE(fld->datacount, 6) << f << ": data 3 list, 4 title, 5 help label";
        EXPECT_NE(nullptr, fld->data[3]) << f;
        EXPECT_NE(nullptr, fld->data[4]) << f << ": the popup's title";
      }
    }
  }
  sfile_Close(sf);
  std::string absent;
  for (const std::string &m : missing)
    absent += " " + m;
  // Comparing the joined names with "" makes a failure print which screens are absent.
  EXPECT_EQ("", absent) << "every configuration screen is in the built file";
}

// "+" in either field of the funcs / type pair opens the list of field funcs
// names; a choice fills both fields.
TEST_F(BuiltConfig, ThePlusKeyInTheTypeFieldOffersTheFieldFuncs) {
  const char *first = nullptr, *type = nullptr;
  nindex funcs = tsy.lookup->table[FSYMC_FIELDFUNCS];
  // The expected choice is the first name without a leading "_": the keys below take the entry the
  // popup opens on.
  for (int i = 0; i < nindex_Count(funcs) && !first; ++i) {
    const char *n = nindex_Name(funcs, nindex_HandleAt(funcs, i));
    if (n && n[0] != '_') first = n;
  }
  ASSERT_NE(nullptr, first);
  int th = -1;
  ASSERT_TRUE(fsym_FindFuncs(tsy.lookup, first, nullptr, &th));
  // A handle of -1 means these funcs name no variable type, and the type field is then expected to
  // be blank.
  type = th >= 0 ? fsym_NameOf(tsy.lookup, FSYMC_VARTYPE, th) : "";
  // The popup's own screen comes from the work file, here the shipped one.
  struct Work {
    // Tying the work file to an object closes it and clears the pointer even when an ASSERT leaves
    // the test early.
    Work() { tsy.work = tsy_OpenConfig(1); }
    ~Work() {
      if (tsy.work) sfile_Close(tsy.work);
      tsy.work = nullptr;
    }
  } work;
  ASSERT_NE(nullptr, tsy.work);
  for (int number : {TSY_FIELDBOX, TSY_GLOBFLD}) {
    SCOPED_TRACE(tsy_ConfigNames[number]);
    sed_type s = load(number);
    ASSERT_NE(nullptr, s);
    menu_type m = sed_GetMenu(s);
    const int nf = menu_FindFieldName(m, "func"), nt = menu_FindFieldName(m, "type");
    ASSERT_GE(nf, 0);
    ASSERT_GE(nt, 0);
    // Both offer calls ask for FSYMC_FIELDFUNCS, and choices_of keeps one index per class, so the
    // pointers must be equal.
    EXPECT_EQ(sed_GetField(s, nf)->data[3], sed_GetField(s, nt)->data[3]) << "one list";
    sed_SetSpecial(s, _spc_ListPopup);
    sed_Repaint(s);
    sed_GotoField(s, nt);
    // The keys start in "type", so a filled "func" shows that the choice reaches the other field
    // too. ENTER takes the choice; ESC then leaves the sed, which is why sed_Go gives SED_ABORT.
    keys("+{ENTER}{ESC}");
    EXPECT_EQ(SED_ABORT, sed_Go(s));
    auto trimmed = [&](int n) {
      std::string r = sed_GetRecord(s, n);
      // Drops the blanks that pad a record: in "ab  " the last other character is at 1, so
      // erase(2) leaves "ab". For a blank record npos + 1 wraps to 0 and nothing remains.
      return r.erase(r.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(first, trimmed(nf));
    EXPECT_EQ(type, trimmed(nt));
  }
}

TEST_F(BuiltConfig, TheSettingsScreenHoldsTheSettingsInOrder) {
  sed_type g = load(TSY_GLOBAL);
  ASSERT_NE(nullptr, g);
  // The order is part of the file format: settings lines carry no names and are matched to fields
  // by position. Moving a field would make saved files read into the wrong settings.
  const char *order[] = {"*insert", "*showtab", "*shownew", "tabsize", "*prompt",
                         "*sound",  "*mono",    "*big",     "cfgpath", "save"};
  menu_type m = sed_GetMenu(g);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(i, menu_FindFieldName(m, order[i])) << order[i];
  EXPECT_EQ(yesno_funcs, sed_GetField(g, 0)->funcs);
  EXPECT_EQ(_tsyint_funcs, sed_GetField(g, 3)->funcs);
  EXPECT_EQ(nowrite_funcs, sed_GetField(g, 8)->funcs);
  EXPECT_EQ(click_funcs, sed_GetField(g, 9)->funcs);
  // The shipped values are the defaults.
  EXPECT_EQ(1, *tsy_Setting("*insert"));
  EXPECT_EQ(4, *tsy_Setting("tabsize"));
  EXPECT_EQ(1, *tsy_Setting("*sound"));
  EXPECT_EQ(0, *tsy_Setting("*big"));
  // The loader binds this field to tsy.cfgpath after reading the settings lines, so it shows the
  // path in use, whatever line was saved for it.
  EXPECT_EQ(std::string(tsy.cfgpath), record_of(g, "cfgpath"));
}

} // namespace
