// The designer's symbol table and its own field kinds on the memory display:
// the numeric kinds that show -1 as "*" (load, typing, store), the directory
// kind's trailing "/", and the file-name kind's list of matching files.
#include <climits>
#include <cstring>

#include "designer/config/testing/config_fixture.h"
#include "px_keys.h"

using namespace cfgtest;

namespace {

// Builds a lookup from the designer's table and asks it for names by class, as a screen does when
// it binds them. The list mixes the designer's own names with others such as spc_Embed, aux_Top
// and string_funcs, so an entry lost from either half of the table shows up here.
TEST(DesignerSymbolTable, HoldsTheLibraryAndTheDesignersNames) {
  const fsyminit_struct *t = tsy_SymbolTable();
  ASSERT_EQ(t, tsy_SymbolTable()) << "built once, never moved";
  fsym_tables lookup;
  ASSERT_EQ(1, fsym_Build(t, &lookup));
  struct Func {
    int cls;
    const char *name;
    VOID_FPTR fn;
  } funcs[] = {
      {FSYMC_SPECIAL, "_spc_ListPopup", reinterpret_cast<VOID_FPTR>(_spc_ListPopup)},
      {FSYMC_SPECIAL, "_spc_FieldEdit", reinterpret_cast<VOID_FPTR>(_spc_FieldEdit)},
      {FSYMC_SPECIAL, "_spc_FileBox", reinterpret_cast<VOID_FPTR>(_spc_FileBox)},
      {FSYMC_SPECIAL, "spc_Embed", reinterpret_cast<VOID_FPTR>(spc_Embed)},
      {FSYMC_AUX, "aux_Top", reinterpret_cast<VOID_FPTR>(aux_Top)},
      {FSYMC_AUX, "_aux_FileBox", reinterpret_cast<VOID_FPTR>(_aux_FileBox)},
      {FSYMC_AUX, "_aux_FieldBox", reinterpret_cast<VOID_FPTR>(_aux_FieldBox)},
      {FSYMC_AUX, "_aux_CodeBox", reinterpret_cast<VOID_FPTR>(_aux_CodeBox)},
      {FSYMC_AUX, "_aux_SymBox", reinterpret_cast<VOID_FPTR>(_aux_SymBox)},
      {FSYMC_AUX, "_aux_EditBox", reinterpret_cast<VOID_FPTR>(_aux_EditBox)},
      {FSYMC_USER, "tsy_Beep", reinterpret_cast<VOID_FPTR>(tsy_Beep)},
      {FSYMC_BORDER, "bd_xref", reinterpret_cast<VOID_FPTR>(bd_xref)},
      {FSYMC_CLASS, "ufunc_Class", reinterpret_cast<VOID_FPTR>(ufunc_Class)},
  };
  for (const Func &f : funcs)
    EXPECT_EQ(f.fn, fsym_FindFunc(&lookup, f.cls, f.name, nullptr)) << f.name;
  struct Kind {
    const char *name;
    void *funcs;
    const char *type;
  } kinds[] = {
      {"_tsy_funcs", _tsy_funcs, "boolean *"},      {"_tsydir_funcs", _tsydir_funcs, "char *"},
      {"_tsyfile_funcs", _tsyfile_funcs, "char *"}, {"_tsyhex_funcs", _tsyhex_funcs, "int *"},
      {"_tsyint_funcs", _tsyint_funcs, "int *"},    {"_tsylong_funcs", _tsylong_funcs, "int *"},
      {"string_funcs", string_funcs, "char *"},     {"yesno_funcs", yesno_funcs, "boolean *"},
  };
  // The lookup hands back the handle of the kind's variable type as well, and turning that handle
  // into text again proves the pairing: the entry "int *\0_tsyhex_funcs" must give "int *".
  for (const Kind &k : kinds) {
    int th = -1;
    EXPECT_EQ(k.funcs, fsym_FindFuncs(&lookup, k.name, nullptr, &th)) << k.name;
    const char *type = fsym_NameOf(&lookup, FSYMC_VARTYPE, th);
    EXPECT_STREQ(k.type, type ? type : "") << k.name;
  }
  fsym_Free(&lookup);
}

// ---- Numeric kinds -------------------------------------------------------------------

class DesignerKinds : public ConfigTest {
protected:
  // A test may have closed the sed and left the pointer set, so its validity is checked before
  // closing. The work file goes after the sed, and the base fixture last.
  void TearDown() override {
    if (sed && sed_IsValid(sed)) sed_Close(sed);
    if (tsy.work) sfile_Close(tsy.work);
    ConfigTest::TearDown();
  }
  // One field of a kind over an int, width positions, a format (data 2).
  void open_int(field_funcs_struct *funcs, int width, int *var, const char *format = "") {
    // Lets a loop over cases call this again and again; the last sed is left for TearDown.
    if (sed && sed_IsValid(sed)) sed_Close(sed);
    sed = make_sed([&](menu_type m) {
      // Width 4 gives "@fd3[@[4,#]]". The field keeps the address of var, so a stored result
      // appears in the caller's int.
      std::string markup = "@fd3[@[" + std::to_string(width) + ",#]]";
      menu_Printf(m, markup.c_str(), var, funcs, "", "", format);
    });
    ASSERT_NE(nullptr, sed);
    sed_SetSpecial(sed, spc_Abort); // Esc cancels: nothing is stored
    sed_Repaint(sed);
  }
  int go(const std::string &script) {
    keys(script);
    int baton = sed_Go(sed);
    // Keys left over mean the dialog ended earlier than the script expects, and they would
    // otherwise run into the next case.
    EXPECT_EQ(0, px::memdisp::pending()) << script;
    return baton;
  }
  std::string record(int n = 0) const { return sed_GetField(sed, n)->record; }
  sed_type sed = nullptr;
};

// Follows a value through load and shown. 12345 has five digits for three positions, so the field
// fills with "***" rather than showing a cut number. Hexadecimal pads with zeros (7 gives "07"),
// except that -1 is padded with a blank. -2 is printed as unsigned, which takes exactly eight
// digits.
TEST_F(DesignerKinds, NumbersShowMinusOneAsAStar) {
  struct Case {
    field_funcs_struct *funcs;
    int width, value;
    const char *shown, *format;
  } cases[] = {
      {_tsyint_funcs, 4, -1, "   *", ""},
      {_tsyint_funcs, 4, 12, "  12", ""},
      {_tsyint_funcs, 4, -5, "  -5", ""},
      {_tsyint_funcs, 3, 12345, "***", ""},
      {_tsyint_funcs, 4, 7, "7   ", "<"}, // the format comes last
      {_tsylong_funcs, 10, INT_MAX, "2147483647", ""},
      {_tsylong_funcs, 4, -1, "   *", ""},
      {_tsyhex_funcs, 2, 0x1e, "1e", ""},
      {_tsyhex_funcs, 2, 7, "07", ""},
      {_tsyhex_funcs, 2, -1, " *", ""},
      {_tsyhex_funcs, 8, -2, "fffffffe", ""},
      {_tsyhex_funcs, 2, 0x1ff, "**", ""},
  };
  for (const Case &c : cases) {
    int v = c.value;
    open_int(c.funcs, c.width, &v, c.format);
    EXPECT_EQ(c.shown, record()) << c.value;
  }
}

// Runs whole dialogs, so the kind's fkey, fexit and sexit all take part. The first digit typed
// replaces the old text: 0x30 followed by "7" stores 7, not 0x307. In "x-" the letter is ignored
// and the minus turns 12 into -12.
TEST_F(DesignerKinds, TypingAndStoring) {
  struct Case {
    field_funcs_struct *funcs;
    int width, start;
    const char *keys;
    int value;
  } cases[] = {
      {_tsyint_funcs, 4, -1, "42{ENTER}", 42}, // a fresh "*" is replaced
      {_tsyint_funcs, 4, -1, "{ENTER}", -1},   // "*" passes the check and stays -1
      {_tsyint_funcs, 4, 12, "{ENTER}", 12},
      {_tsyint_funcs, 4, 12, "x-{ENTER}", -12},
      {_tsylong_funcs, 10, 5, "123456789{ENTER}", 123456789},
      {_tsyhex_funcs, 2, -1, "{ENTER}", -1}, // the library's hex check would refuse "*"
      {_tsyhex_funcs, 2, -1, "1f{ENTER}", 0x1f},
      {_tsyhex_funcs, 2, 0x30, "7{ENTER}", 7},
      {_tsyint_funcs, 4, 12, "9{ESC}", 12}, // Esc stores nothing
  };
  for (const Case &c : cases) {
    int v = c.start;
    open_int(c.funcs, c.width, &v);
    // Fixed before each script, so that a case does not depend on the state an earlier one left.
    px::memdisp::set_shift_state(0);
    go(c.keys);
    EXPECT_EQ(c.value, v) << c.keys;
  }
}

TEST_F(DesignerKinds, StoringReadsTrimmedTextAndKeepsTheVariableOnBadText) {
  struct Case {
    field_funcs_struct *funcs;
    const char *record;
    int value;
  } cases[] = {
      {_tsyint_funcs, "  *", -1},         {_tsyint_funcs, "", -1},
      {_tsyint_funcs, " 12 ", 12},        {_tsyint_funcs, "1x", 77},
      {_tsyint_funcs, "2147483648", 77},  {_tsylong_funcs, "-2147483648", INT_MIN},
      {_tsylong_funcs, "9999999999", 77}, {_tsyhex_funcs, " ff", 0xff},
      {_tsyhex_funcs, "ffffffff", -1},    {_tsyhex_funcs, "-1", 77},
      {_tsyhex_funcs, "1ffffffff", 77},   {_tsyhex_funcs, "zz", 77},
  };
  // The limits are tested one step apart: 2147483648 is INT_MAX + 1 and leaves 77 in place, while
  // "ffffffff" uses all 32 bits and becomes -1. The ninth digit of "1ffffffff" goes past UINT_MAX.
  // A sign is refused for hexadecimal because strtoull would accept "-1" and wrap it.
  for (const Case &c : cases) {
    // The 32-bit kind writes an int and nothing beside it.
    struct {
      // A store through a wider type, such as an eight-byte long, would overwrite the -9 after v.
      int before, v, after;
    } vars = {-9, 77, -9};
    open_int(c.funcs, 12, &vars.v);
    field_type f = sed_GetField(sed, 0);
    // Setting a record from an empty string leaves the old text, so the field is emptied one
    // character at a time, and a new text is set only when there is one.
    while (*f->record)
      field_DeleteChar(f, 0);
    if (*c.record) field_SetRecord(f, c.record);
    // sexit is called directly, without sed_Go, so the baton must be given a value other than
    // SED_ABORT, or the store would return at once.
    sed_SetBaton(sed, SED_STAY);
    c.funcs->sexit(sed, 0);
    EXPECT_EQ(c.value, vars.v) << "'" << c.record << "'";
    EXPECT_EQ(-9, vars.before);
    EXPECT_EQ(-9, vars.after);
    // A cancelled dialog stores nothing.
    vars.v = 5;
    // The record still holds the case's text, and 5 is no case's result, so a number stored by
    // mistake would show.
    sed_SetBaton(sed, SED_ABORT);
    c.funcs->sexit(sed, 0);
    EXPECT_EQ(5, vars.v);
  }
}

// Leaving refuses a text that is not a number of the kind (as typed in the
// dialogs' in-place editor), queuing the invalid-entry notice; "*", an empty
// field and numbers pass, and a cancelled dialog checks nothing.
TEST_F(DesignerKinds, LeavingRefusesTextThatIsNoNumber) {
  struct Case {
    field_funcs_struct *funcs;
    const char *record;
    bool passes;
  } cases[] = {
      {_tsyint_funcs, "x", false},          {_tsyint_funcs, "1x", false},
      {_tsyint_funcs, "2147483648", false}, {_tsyint_funcs, "- 1", false},
      {_tsyint_funcs, " 12 ", true},        {_tsyint_funcs, "-3", true},
      {_tsyint_funcs, " * ", true},         {_tsyint_funcs, "", true},
      {_tsylong_funcs, "abc", false},       {_tsylong_funcs, "-2147483648", true},
      {_tsyhex_funcs, "zz", false},         {_tsyhex_funcs, "-1", false},
      {_tsyhex_funcs, "1f", true},          {_tsyhex_funcs, "*", true},
  };
  for (const Case &c : cases) {
    int v = 77;
    open_int(c.funcs, 12, &v);
    // fexit takes no field number and checks the current field, unlike sexit.
    sed_MakeCurrent(sed, 0);
    field_type f = sed_GetField(sed, 0);
    while (*f->record)
      field_DeleteChar(f, 0);
    if (*c.record) field_SetRecord(f, c.record);
    // Clears the slot, so that a KEY_INVALID found there afterwards can only come from this call.
    kb_SetPending(1, KEY_IGNORE);
    sed_SetBaton(sed, SED_STAY);
    EXPECT_EQ(c.passes, c.funcs->fexit(sed) != 0) << "'" << c.record << "'";
    EXPECT_EQ(c.passes ? KEY_IGNORE : KEY_INVALID, kb_Pending(1)) << "'" << c.record << "'";
    kb_SetPending(1, KEY_IGNORE);
    // The refused text is still in the record; the exit must look at the baton before it reads the
    // text.
    sed_SetBaton(sed, SED_ABORT);
    EXPECT_EQ(1, c.funcs->fexit(sed)) << "'" << c.record << "'";
  }
}

// ---- Directory and file fields ----------------------------------------------------------

TEST_F(DesignerKinds, DirectoryNamesGetTheirSlashOnLeaving) {
  struct Case {
    int width;
    const char *keys, *result;
  } cases[] = {
      {10, "src{ENTER}", "src/"}, {10, "src/{ENTER}", "src/"},
      {10, "{ENTER}", ""},      // empty stays empty
      {3, "src{ENTER}", "src"}, // no room: never cut into another name
      {10, "src{ESC}", "old"},
  };
  for (const Case &c : cases) {
    char var[20] = "old";
    if (sed && sed_IsValid(sed)) sed_Close(sed);
    sed = make_sed([&](menu_type m) {
      std::string markup = "@f{dir}[@[" + std::to_string(c.width) + ",#]]";
      menu_Printf(m, markup.c_str(), var, _tsydir_funcs);
    });
    sed_SetSpecial(sed, spc_Abort);
    sed_Repaint(sed);
    px::memdisp::set_shift_state(0x80);
    // Three deletions match the three letters of "old"; another starting text needs another count.
    go(std::string("{HOME}{DEL}{DEL}{DEL}") + c.keys); // from an empty field
    EXPECT_STREQ(c.result, var) << c.keys;
  }
}

// A file dialog: "dir", then "file" with the pattern in data 1.
class DesignerFileField : public DesignerKinds {
protected:
  void SetUp() override {
    DesignerKinds::SetUp();
    dir.dir("files");
    // Written out of order, so that the expected rows also prove the sorting.
    for (const char *f : {"b.tsy", "a.tsy", "c.txt", "d@#].tsy"})
      spit(dir.file(std::string("files/") + f), "x");
    // The folder's own name matches "*.tsy", and the file inside it shows that the search does not
    // go down into folders.
    dir.dir("files/sub.tsy"); // folders are not listed
    spit(dir.file("files/sub.tsy/e.tsy"), "x");
    // The work file holds the list popup template.
    tsy.work = sfile_Open(dir.file("work.tsy").c_str(), tsy_SymbolTable(), nullptr, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, tsy.work);
    // An empty bordered sed is enough as a template, since the rows are supplied when the popup is
    // opened.
    sed_type pop = make_sed([](menu_type) {});
    sed_SetBorder(pop, bd_1);
    ASSERT_EQ(1, sfile_SaveScreen(tsy.work, &pop->w, "pop"));
    sed_Close(pop);
  }
  void open_dialog(const std::string &dirtext, const std::string &filetext) {
    // The fields are bound to these member buffers, which outlive the call. A path longer than 60
    // characters would be cut here and the test would then search another directory. An earlier
    // sed is not closed here, so the caller closes it first.
    std::snprintf(dirvar, sizeof dirvar, "%s", dirtext.c_str());
    std::snprintf(filevar, sizeof filevar, "%s", filetext.c_str());
    sed = make_sed([&](menu_type m) {
      menu_Printf(m, "@f{dir}[@[60,#]]\n@fd2{file}[@[12,#]]", dirvar, _tsydir_funcs, filevar,
                  _tsyfile_funcs, nullptr, "*.tsy");
    });
    ASSERT_NE(nullptr, sed);
    sed_Repaint(sed);
    // "+" lists files only in the file field, so that field is made current.
    sed_GotoField(sed, 1);
  }
  // Each buffer is its field's width plus the ending zero: 60 + 1 and 12 + 1.
  char dirvar[61], filevar[13];
};

TEST_F(DesignerFileField, PlusListsTheMatchingFilesAndTakesTheChoice) {
  const std::string files = dir.file("files");
  // With an empty file field the pattern comes from data 1. One step down from a.tsy reaches
  // b.tsy; the first Enter takes it from the popup and the second leaves the dialog, which stores
  // it. The directory field gains its "/" during the search.
  open_dialog(files, "");
  // The list: a.tsy, b.tsy, d@#].tsy (no folders, no other pattern).
  go("+{DOWN}{ENTER}{ENTER}");
  EXPECT_STREQ("b.tsy", filevar);
  EXPECT_EQ(files + "/", dirvar);

  sed_Close(sed);
  open_dialog(files, "");
  go("+{DOWN}{DOWN}{ENTER}{ENTER}");
  EXPECT_STREQ("d@#].tsy", filevar) << "names that look like markup are shown as they are";

  // A wildcard in the field is the pattern; a directory part joins "dir".
  sed_Close(sed);
  // The field splits into "files/" and "*.txt". The first part is joined to the directory field,
  // and the second replaces the default pattern "*.tsy".
  open_dialog(dir.path, "files/*.txt");
  go("+{ENTER}{ENTER}");
  EXPECT_STREQ("c.txt", filevar);
  EXPECT_EQ(files + "/", dirvar);

  // Nothing matches: nothing is shown and the field keeps the pattern.
  sed_Close(sed);
  // No popup opens, so a single Enter is enough to leave the dialog.
  open_dialog(files, "*.no");
  go("+{ENTER}");
  EXPECT_STREQ("*.no", filevar);
}

TEST_F(DesignerFileField, TypingReplacesTheNameAndEdits) {
  px::memdisp::set_shift_state(0x80);
  open_dialog("", "old.tsy");
  // "new" replaces the old name, Left and Backspace remove the "e" to leave "nw", and "s" at the
  // end gives "nws".
  go("new{LEFT}{BACKSPACE}{END}s{ENTER}");
  EXPECT_STREQ("nws", filevar);
}

} // namespace
