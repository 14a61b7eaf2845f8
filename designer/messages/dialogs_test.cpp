// The dialogs' special function on the memory display: list popups (choose,
// cancel, Del), the field funcs / type pair, colour fields, the in-place
// editor with its check, moves and toggles; and the special-characters picker.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "designer/messages/testing/msg_fixture.h"
#include "runtime/testing/rt_fixture.h"

using namespace msgtest;

namespace {

class Dialogs : public MsgTest {
protected:
  void TearDown() override {
    for (nindex x : lists_)
      nindex_Destroy(x);
    MsgTest::TearDown();
  }

  nindex make_list(std::initializer_list<const char *> names) {
    nindex x = nindex_Create(4, 0);
    for (const char *n : names)
      nindex_Add(x, n, nullptr);
    lists_.push_back(x);
    return x;
  }

  // A dialog at row 5, column 10 whose field 0 (named name, 10 wide) has
  // the choices list, title "Pick" and help label 40.
  sed_type list_dialog(const char *name, nindex list, char *var) {
    std::string markup = std::string("@fd6{") + name + "}[##########]";
    static char title[] = "Pick", label[] = "40";
    sed_type d =
        open_sed(markup.c_str(), var, string_funcs, nullptr, nullptr, nullptr, list, title, label);
    return place(d);
  }
  static sed_type place(sed_type d) {
    sed_SetPosition(d, 5, 10);
    sed_SetHeight(d, 3);
    sed_SetWidth(d, 40);
    sed_SetSpecial(d, _spc_ListPopup);
    sed_Repaint(d);
    return d;
  }

  std::vector<nindex> lists_;
};

TEST_F(Dialogs, PopupShowsChoicesBesideTheField) {
  nindex list = nindex_Create(4, 0);
  lists_.push_back(list);
  char n[4];
  for (int i = 0; i < 30; ++i) {
    std::snprintf(n, sizeof n, "n%02d", i);
    nindex_Add(list, n, nullptr);
  }
  nindex_Add(list, "_hidden", nullptr);
  char var[11] = "";
  sed_type d = list_dialog("name", list, var);
  std::string first, last, below, title, hidden;
  int label = 0;
  on_keys_ended = [&] {
    using px::memdisp::text;
    first = text(22, 4, 3, 1);
    last = text(22, 23, 3, 1);
    below = text(22, 24, 3, 1);
    hidden = px::memdisp::text();
    win_type popup = wmgr_Current();
    title = bd_GetTitle(popup) ? bd_GetTitle(popup) : "";
    label = sed_GetLabel(reinterpret_cast<sed_type>(popup));
    return false;
  };
  keys({'+'});
  EXPECT_THROW(sed_Go(d), KeysEnded);
  // 20 rows of the 30 (they scroll); the window's top row 3 (25 - 20 - 2)
  // rather than the field's row 5; its left column beside the field's end
  // (10 + 10 + 1), its content one cell inside the frame.
  EXPECT_EQ("n00\n", first);
  EXPECT_EQ("n19\n", last);
  EXPECT_NE("n20\n", below);
  EXPECT_EQ("Pick", title);
  EXPECT_EQ(40, label);
  EXPECT_EQ(std::string::npos, hidden.find("_hidden"));
}

TEST_F(Dialogs, PopupChooseCancelAndDel) {
  struct Case {
    const char *what;
    std::initializer_list<int> keys;
    const char *record;
    std::vector<std::string> left;
  } cases[] = {
      {"choose", {'+', KEY_DOWN, KEY_ENTER, KEY_ESC}, "beta", {"_x", "alpha", "beta", "gamma"}},
      {"click", {KEY_SELECT, KEY_ENTER, KEY_ESC}, "alpha", {"_x", "alpha", "beta", "gamma"}},
      {"cancel", {'+', KEY_ESC, KEY_ESC}, "", {"_x", "alpha", "beta", "gamma"}},
      {"del yes",
       {'+', KEY_DOWN, KEY_DEL, 'y', KEY_ENTER, KEY_ESC},
       "gamma",
       {"_x", "alpha", "gamma"}},
      {"del no",
       {'+', KEY_DOWN, KEY_DEL, 'n', KEY_ENTER, KEY_ESC},
       "beta",
       {"_x", "alpha", "beta", "gamma"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    nindex list = make_list({"alpha", "beta", "gamma", "_x"});
    char var[11] = "";
    sed_type d = list_dialog("name", list, var);
    keys(c.keys);
    EXPECT_EQ(SED_ABORT, sed_Go(d));
    EXPECT_STREQ(c.record, sed_GetRecord(d, 0));
    std::vector<std::string> left;
    for (int i = 0; i < nindex_Count(list); ++i)
      left.push_back(nindex_Name(list, nindex_HandleAt(list, i)));
    EXPECT_EQ(c.left, left);
    EXPECT_EQ(0, px::memdisp::pending());
    sed_Close(d);
  }
}

TEST_F(Dialogs, EmptiedPopupCloses) {
  nindex list = make_list({"only"});
  char var[11] = "";
  sed_type d = list_dialog("name", list, var);
  keys({'+', KEY_DEL, 'y', KEY_ESC});
  EXPECT_EQ(SED_ABORT, sed_Go(d));
  EXPECT_EQ(0, nindex_Count(list));
  sed_Close(d);
}

TEST_F(Dialogs, DelInScreenAndFileLists) {
  // A screen list deletes the screen from its file.
  std::string path = workpath_ + ".scr";
  sfile_type file = sfile_Open(path.c_str(), fsym_LibraryTable, nullptr, SFILE_TITLE, 0);
  ASSERT_NE(nullptr, file);
  for (const char *name : {"one", "two"}) {
    sed_type s = open_sed("x");
    ASSERT_EQ(1, sfile_SaveScreen(file, &s->w, name));
    sed_Close(s);
  }
  tsy_ListFile = file;
  char var[11] = "";
  sed_type d = list_dialog("scr", make_list({"one", "two"}), var);
  keys({'+', KEY_DEL, 'y', KEY_ESC, KEY_ESC});
  EXPECT_EQ(SED_ABORT, sed_Go(d));
  EXPECT_EQ(0, bfile_Exists(file->bf, "one"));
  EXPECT_NE(0, bfile_Exists(file->bf, "two"));
  sed_Close(d);

  // A file list has no Del.
  nindex files = make_list({"a.tsy", "b.tsy"});
  d = list_dialog("file", files, var);
  keys({'+', KEY_DEL, KEY_ENTER, KEY_ESC});
  EXPECT_EQ(SED_ABORT, sed_Go(d));
  EXPECT_EQ(2, nindex_Count(files));
  EXPECT_STREQ("a.tsy", sed_GetRecord(d, 0));
  sed_Close(d);
  sfile_Close(file);
  std::remove(path.c_str());
}

TEST_F(Dialogs, FuncsChoiceFillsTheTypeToo) {
  nindex funcs = tsy.lookup->table[FSYMC_FIELDFUNCS];
  int count = nindex_Count(funcs);
  const char *first = nullptr;
  for (int i = 0; i < count && !first; ++i) {
    const char *n = nindex_Name(funcs, nindex_HandleAt(funcs, i));
    if (n[0] != '_') first = n;
  }
  ASSERT_NE(nullptr, first);
  int th = -1;
  fsym_FindFuncs(tsy.lookup, first, nullptr, &th);
  const char *type = th >= 0 ? fsym_NameOf(tsy.lookup, FSYMC_VARTYPE, th) : "";
  char fv[23] = "", tv[23] = "";
  static char title[] = "Field Functions", label[] = "42";
  sed_type d = open_sed("@fd6{func}[@[22,#]]\n@f{type}[@[22,#]]", fv, string_funcs, nullptr,
                        nullptr, nullptr, funcs, title, label, tv, string_funcs);
  place(d);
  keys({'+', KEY_ENTER, KEY_ESC});
  EXPECT_EQ(SED_ABORT, sed_Go(d));
  EXPECT_STREQ(first, sed_GetRecord(d, 0));
  EXPECT_STREQ(type, sed_GetRecord(d, 1));
  EXPECT_EQ(count, nindex_Count(funcs));
  // Del never takes a name out of the symbol lookup.
  keys({'+', KEY_DEL, KEY_ESC, KEY_ESC});
  EXPECT_EQ(SED_ABORT, sed_Go(d));
  EXPECT_EQ(count, nindex_Count(funcs));
  sed_Close(d);
}

TEST_F(Dialogs, ColourFieldReadsHex) {
  struct Case {
    const char *text, *shown;
  } cases[] = {{"1e", "1E"}, {"zz", "07"}, {"", "07"}, {"1ff", "07"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    char var[4] = "";
    std::strcpy(var, c.text);
    sed_type d = place(open_sed("@f{!reg}[###]", var, string_funcs));
    keys({'+', KEY_ESC});
    EXPECT_EQ(SED_ABORT, sed_Go(d));
    EXPECT_STREQ(c.shown, sed_GetRecord(d, 0));
    EXPECT_STREQ(c.text, var) << "an aborted dialog stores nothing";
    sed_Close(d);
  }
}

TEST_F(Dialogs, InPlaceEditor) {
  static char valid[] = "mo,no";
  struct Case {
    const char *what;
    std::initializer_list<int> keys;
    int result;
    const char *record;
  } cases[] = {
      {"typed key replaces", {'x', KEY_ENTER, KEY_ESC}, SED_ABORT, "x"},
      {"Esc keeps the old text", {'x', 'y', KEY_ESC, KEY_ESC}, SED_ABORT, "old"},
      {"blank appends", {' ', 'y', 'z', KEY_ENTER, KEY_ESC}, SED_ABORT, "oldyz"},
      {"click appends", {KEY_SELECT, 'q', KEY_ENTER, KEY_ESC}, SED_ABORT, "oldq"},
      {"Enter ends the dialog", {KEY_ENTER}, 1, "old"},
      // End dismisses the "Invalid Entry" notice (and moves nowhere).
      {"failed check reruns with the typing",
       {'m', KEY_ENTER, KEY_END, 'o', KEY_ENTER, KEY_ESC},
       SED_ABORT,
       "mo"},
      {"failed check then Esc", {'m', KEY_ENTER, KEY_END, KEY_ESC, KEY_ESC}, SED_ABORT, "old"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    char var[11] = "old";
    bool checked = std::string(c.what).find("check") != std::string::npos;
    sed_type d = place(
        open_sed("@fd2{name}[##########]", var, string_funcs, nullptr, checked ? valid : nullptr));
    keys(c.keys);
    try {
      EXPECT_EQ(c.result, sed_Go(d));
    } catch (const px::test::FatalError &e) {
      ADD_FAILURE() << "fatal " << e.cls << " " << e.number;
      throw;
    } catch (const KeysEnded &) {
      ADD_FAILURE() << "keys ended";
      throw;
    }
    EXPECT_STREQ(c.record, sed_GetRecord(d, 0));
    EXPECT_EQ(0, px::memdisp::pending());
    sed_Close(d);
  }
}

TEST_F(Dialogs, EditorLiesOverTheField) {
  char var[11] = "old";
  sed_type d = place(open_sed("Name: @f{name}[##########]", var, string_funcs));
  std::string over, corner;
  on_keys_ended = [&] {
    over = px::memdisp::text(16, 5, 5, 1);
    corner = px::memdisp::text(15, 4, 1, 1);
    return false;
  };
  keys({' ', 'x'});
  EXPECT_THROW(sed_Go(d), KeysEnded);
  EXPECT_EQ("oldx \n", over);
  EXPECT_EQ("\u250c\n", corner) << "the frame's corner above and left of the field";
}

TEST_F(Dialogs, EditorUpDownMovesTheDialog) {
  char a[6] = "", b[6] = "";
  sed_type d = place(open_sed("@f{a}[#####]\n@f{b}[#####]", a, string_funcs, b, string_funcs));
  keys({'a', KEY_DOWN, KEY_ENTER});
  EXPECT_EQ(2, sed_Go(d)) << "Down from the editor went to field 1";
  EXPECT_STREQ("a", a);
  sed_Close(d);
}

TEST_F(Dialogs, ToggleTakesItsOwnKeys) {
  int flag = 0;
  sed_type d = place(open_sed("@f{*flag}[###]", &flag, yesno_funcs));
  keys({' ', KEY_ENTER});
  EXPECT_EQ(1, sed_Go(d));
  EXPECT_EQ(1, flag);
  sed_Close(d);
}

TEST_F(Dialogs, ArrowsAtTheEdge) {
  // A dialog of its own stays; one embedded in a screen ends with the
  // direction's exit code.
  char v[4] = "";
  sed_type d = place(open_sed("@f{v}[###]", v, string_funcs));
  keys({KEY_UP, KEY_LEFT, KEY_HOME, KEY_END, KEY_ESC});
  EXPECT_EQ(SED_ABORT, sed_Go(d));
  sed_Close(d);

  struct Case {
    int key, baton;
  } cases[] = {
      {KEY_UP, BOB_UP}, {KEY_DOWN, BOB_DOWN}, {KEY_RIGHT, BOB_RIGHT}, {KEY_LEFT, BOB_LEFT}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    sed_type inner = open_sed("@f{v}[###]", v, string_funcs);
    sed_SetSpecial(inner, _spc_ListPopup);
    sed_CreateBob(inner, BOB_DEPENDENT);
    sed_type outer = open_sed("@f{sub}b[]", nullptr, bob_funcs, inner);
    sed_Repaint(outer);
    keys({c.key});
    EXPECT_EQ(c.baton, sed_Go(inner));
    sed_Close(outer);
  }
}

// The popup's outer box (frame included) in cells, read while it runs.
struct Box {
  int left, top, right, bottom; // right and bottom exclusive
  bool operator==(const Box &) const = default;
};
std::ostream &operator<<(std::ostream &o, const Box &b) {
  return o << "[" << b.left << "," << b.top << " .. " << b.right << "," << b.bottom << ")";
}
Box outer_box(win_type w) {
  int cw = win_CellWidth(w), ch = win_CellHeight(w);
  return {w->box.x0 / cw, w->box.y0 / ch, w->box.x1 / cw, w->box.y1 / ch};
}

// The popup sits beside the field's end at the field's row, moved left or
// up just as far as its whole window (content and frame) needs to stay on
// the display, whether it offers a choice list or a caller's names.
TEST_F(Dialogs, PopupStaysOnTheDisplayBesideTheField) {
  // Five rows of 22 columns: 24 x 7 cells with the template's frame.
  struct Case {
    const char *what;
    int row, col; // the dialog's content origin; its field is 10 wide at 0,0
    Box box;
  } cases[] = {
      {"room beside", 5, 10, {21, 5, 45, 12}},
      {"right edge", 5, 60, {56, 5, 80, 12}},
      {"bottom edge", 22, 10, {21, 18, 45, 25}},
      {"bottom right corner", 23, 69, {56, 18, 80, 25}},
  };
  const char *const names[] = {"alpha", "beta", "gamma", "delta", "eps"};
  for (bool from_list : {true, false}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.what) + (from_list ? ", choice list" : ", names"));
      nindex list = make_list({"alpha", "beta", "gamma", "delta", "eps"});
      char var[11] = "";
      sed_type d = list_dialog("name", list, var);
      sed_SetPosition(d, c.row, c.col); // the dialog has no frame
      sed_SetHeight(d, 1);
      sed_SetWidth(d, 10);
      sed_Repaint(d);
      Box seen{};
      bool once = false;
      on_keys_ended = [&] {
        if (once) return false;
        once = true;
        seen = outer_box(wmgr_Current());
        keys({KEY_DOWN, KEY_ENTER});
        if (from_list) keys({KEY_ESC});
        return true;
      };
      if (from_list) {
        keys({'+'});
        EXPECT_EQ(SED_ABORT, sed_Go(d));
        EXPECT_STREQ("beta", sed_GetRecord(d, 0));
      } else {
        EXPECT_EQ(1, tsy_ChooseName(d, 0, names, 5));
      }
      EXPECT_EQ(c.box, seen);
      on_keys_ended = nullptr;
      sed_Close(d);
    }
  }
}

// A caller's names: the index chosen, -1 for Esc or nothing to show; Del
// deletes nothing from them.
TEST_F(Dialogs, ChooseNameAnswersTheIndex) {
  const char *const names[] = {"one", "_two", "three"};
  struct Case {
    const char *what;
    std::initializer_list<int> keys;
    int count, chosen;
  } cases[] = {
      {"first", {KEY_ENTER}, 3, 0},
      {"names beginning with _ are shown", {KEY_DOWN, KEY_ENTER}, 3, 1},
      {"Esc", {KEY_DOWN, KEY_ESC}, 3, -1},
      {"Del does nothing", {KEY_DEL, KEY_DOWN, KEY_DOWN, KEY_ENTER}, 3, 2},
      {"nothing to show", {}, 0, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    char var[11] = "";
    sed_type d = list_dialog("name", make_list({}), var);
    keys(c.keys);
    EXPECT_EQ(c.chosen, tsy_ChooseName(d, 0, names, c.count));
    EXPECT_EQ(0, px::memdisp::pending());
    EXPECT_STREQ("", sed_GetRecord(d, 0)) << "the caller puts the choice where it wants";
    sed_Close(d);
  }
  // The popup opens on the name the field holds.
  char var[11] = "three";
  sed_type d = list_dialog("name", make_list({}), var);
  keys({KEY_ENTER});
  EXPECT_EQ(2, tsy_ChooseName(d, 0, names, 3));
  sed_Close(d);
}

// The shipped dialogs, popup template and designer lookup, with a folder
// of files for the file fields.
class ShippedDialogs : public Dialogs {
protected:
  void SetUp() override {
    Dialogs::SetUp();
    std::string cfg = std::string(TSY_SHARE_DIR) + "/tsy.zor";
    if (access(cfg.c_str(), R_OK) != 0) GTEST_SKIP() << "no " << cfg;
    std::snprintf(tsy.cfgpath, sizeof tsy.cfgpath, "%s", cfg.c_str());
    sfile_Close(tsy.work);
    tsy.work = sfile_Open(cfg.c_str(), tsy_SymbolTable(), tsy.lookup, SFILE_TITLE, 1);
    ASSERT_NE(nullptr, tsy.work);
    dir_ = workpath_ + ".d/";
    ASSERT_EQ(0, mkdir(dir_.c_str(), 0700));
    for (const char *f : {"b.tsy", "a.tsy", "c.txt"})
      std::fclose(std::fopen((dir_ + f).c_str(), "w"));
  }
  void TearDown() override {
    if (dlg_) sed_Close(dlg_);
    std::memset(tsy.cache, 0, sizeof tsy.cache);
    for (const char *f : {"b.tsy", "a.tsy", "c.txt"})
      std::remove((dir_ + f).c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
    Dialogs::TearDown();
  }
  // Loads configuration screen number with its "dir" field naming the
  // folder of files, and goes to its field name.
  int open(int number, const char *name) {
    dlg_ = reinterpret_cast<sed_type>(tsy_LoadConfigScreen(nullptr, number));
    if (!dlg_) return -1;
    menu_type m = sed_GetMenu(dlg_);
    // A repaint loads the fields from their variables.
    int dn = menu_FindFieldName(m, "dir");
    field_type df = dn >= 0 ? sed_GetField(dlg_, dn) : nullptr;
    if (df && df->var)
      std::snprintf(static_cast<char *>(df->var), static_cast<size_t>(df->wcount) + 1, "%s",
                    dir_.c_str());
    sed_Repaint(dlg_);
    int n = menu_FindFieldName(m, name);
    if (n >= 0) sed_GotoField(dlg_, n);
    return n;
  }
  sed_type dlg_ = nullptr;
  std::string dir_;
};

// "+", Grey-plus and a click in the file dialog's file field list the
// folder's files of the dialog's pattern, and the one chosen goes in.
TEST_F(ShippedDialogs, FileFieldListsTheMatchingFiles) {
  for (int key : {int{'+'}, KEY_GREYPLUS, KEY_SELECT}) {
    SCOPED_TRACE(key);
    int n = open(TSY_FILEBOX, "file");
    ASSERT_GE(n, 0);
    std::string shown, title;
    int label = 0;
    on_keys_ended = [&] {
      win_type pop = wmgr_Current();
      if (pop == &dlg_->w) return false;
      int row = 0, col = 0;
      win_GetPosition(pop, &row, &col);
      shown = px::memdisp::text(col, row, 5, 2);
      title = bd_GetTitle(pop) ? bd_GetTitle(pop) : "";
      label = sed_GetLabel(reinterpret_cast<sed_type>(pop));
      keys({KEY_DOWN, KEY_ENTER, KEY_ESC});
      return true;
    };
    keys({key});
    EXPECT_EQ(SED_ABORT, sed_Go(dlg_));
    EXPECT_EQ("a.tsy\nb.tsy\n", shown) << "the *.tsy files in name order";
    EXPECT_EQ("Files", title);
    EXPECT_EQ(53, label) << "the file names' help";
    EXPECT_STREQ("b.tsy", sed_GetRecord(dlg_, n));
    on_keys_ended = nullptr;
    sed_Close(dlg_);
    dlg_ = nullptr;
  }
}

// Far-right fields of the shipped dialogs: the field dialog's "type" (the
// field funcs with their types beside them) and the text file dialog's
// "file"; their popups end at the display's right edge.
TEST_F(ShippedDialogs, FarRightPopupsStayOnTheDisplay) {
  struct Case {
    int number;
    const char *field, *row0;
  } cases[] = {
      {TSY_FIELDBOX, "type", "alpha_funcs            char *"},
      {TSY_EDITBOX, "file", "a.tsy"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.field);
    int n = open(c.number, c.field);
    ASSERT_GE(n, 0);
    int frow = 0, fcol = 0;
    win_GetPosition(&dlg_->w, &frow, &fcol);
    fcol += sed_GetFieldCol(dlg_, n);
    Box seen{};
    std::string row0;
    on_keys_ended = [&] {
      win_type pop = wmgr_Current();
      if (pop == &dlg_->w) return false;
      seen = outer_box(pop);
      int row = 0, col = 0;
      win_GetPosition(pop, &row, &col);
      row0 = px::memdisp::text(col, row, seen.right - seen.left - 2, 1);
      row0 = trim(row0.substr(0, row0.size() - 1)); // the text's line end
      keys({KEY_ESC, KEY_ESC});
      return true;
    };
    keys({'+'});
    sed_Go(dlg_); // Esc leaves the popup and then the dialog
    EXPECT_EQ(c.row0, row0);
    EXPECT_GT(fcol + sed_GetField(dlg_, n)->width + 1 + (seen.right - seen.left), disp_Cols())
        << "no room beside the field";
    EXPECT_EQ(disp_Cols(), seen.right) << seen;
    EXPECT_LE(seen.bottom, disp_Rows()) << seen;
    on_keys_ended = nullptr;
    sed_Close(dlg_);
    dlg_ = nullptr;
  }
}

class SpecialChars : public MsgTest {};

TEST_F(SpecialChars, ChoosingTypesTheCharacter) {
  sed_type s = open_sed("abc");
  s->textrow = 0;
  s->textcol = 1;
  // Rows: 1, 3-9, 11-31, then 127: the 30th row.
  std::vector<int> down(29, KEY_DOWN);
  for (int k : down)
    keys({k});
  keys({KEY_ENTER});
  EXPECT_EQ(1, tsy_SpecialChars(s));
  EXPECT_EQ(std::string("a\x7f"
                        "c"),
            rtt::line_text(sed_GetMenu(s), 0));
  ASSERT_NE(nullptr, tsy.specchar);
  EXPECT_EQ(&tsy.specchar->w, tsy.cache[TSY_SPECCHAR]);
  EXPECT_EQ(TSY_HELP_SPECCHAR, sed_GetLabel(tsy.specchar));
  EXPECT_STREQ("Special Chars", bd_GetTitle(&tsy.specchar->w));
  EXPECT_EQ(18, sed_GetHeight(tsy.specchar));
  EXPECT_EQ(0, tsy.flags & TSY_F_SPECCHAR);
  EXPECT_FALSE(win_IsShown(&tsy.specchar->w)) << "hidden after use";

  // Kept for the next use; Esc types nothing.
  sed_type picker = tsy.specchar;
  keys({KEY_ESC});
  EXPECT_EQ(0, tsy_SpecialChars(s));
  EXPECT_EQ(picker, tsy.specchar);
  EXPECT_EQ(std::string("a\x7f"
                        "c"),
            rtt::line_text(sed_GetMenu(s), 0));
  // The picker opens on the row chosen last.
  keys({KEY_UP, KEY_ENTER});
  s->textcol = 0;
  EXPECT_EQ(1, tsy_SpecialChars(s));
  EXPECT_EQ(std::string("\x1f\x7f"
                        "c"),
            rtt::line_text(sed_GetMenu(s), 0));
  sed_Close(s);
}

TEST_F(SpecialChars, NoTemplateNoPicker) {
  sfile_Close(tsy.work);
  tsy.work = nullptr;
  sed_type s = open_sed("abc");
  EXPECT_EQ(0, tsy_SpecialChars(s));
  EXPECT_EQ(nullptr, tsy.specchar);
  EXPECT_EQ(0, tsy.flags & TSY_F_SPECCHAR);
  EXPECT_EQ(nullptr, tsy_LoadPopup());
  sed_Close(s);
}

} // namespace
