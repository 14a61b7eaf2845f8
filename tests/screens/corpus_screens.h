// The screen corpus: some twenty-five screens built with the library's own calls
// (markup, sed and sled setters, bobs, user-function objects, teds) and
// saved into one screen file, plus records with names the lookup does not
// know, written as text. The round-trip, two-paths and picture checks and
// the screen-file benchmark all run over it.
//
// Needs the memory display open (seds are windows; each built screen is
// painted once to keep its picture). Every screen is built the same
// way on every run, and the time lines are set to a fixed value, so the file
// is the same bytes for the same library.
#pragma once

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "panelix.h"
#include "px_memdisp.h"

namespace corpus {

// The time line every corpus record ends with (seconds since 1970).
constexpr const char *kTimeLine = "1700000000";

// What the checks need to know about a screen: its name, whether its
// generated program is run beside the loaded screen (it names only what the
// library has), and the keys that drive both.
struct ScreenInfo {
  std::string name;
  bool two_paths;
  std::string keys;
};

// Names kept for a field: variable and type (funcs named by the lookup
// unless given).
struct FieldNames {
  const char *var;
  const char *type;
  const char *funcs = nullptr;
};

class Builder {
public:
  explicit Builder(sfile_type sf) : sf_(sf) {}

  const std::vector<ScreenInfo> &screens() const { return screens_; }
  // The memory display's dump of each screen built here, painted as built.
  const std::map<std::string, std::string> &pictures() const { return pictures_; }
  const std::string &error() const { return error_; }

  // Builds and saves every screen; false (error() says which) on the first
  // failure.
  bool build_all() {
    return text_kinds() && int_kinds() && money_real() && date_time() && choices() &&
           menu_items() && menu_bar() && borders(0) && borders(1) && borders(2) && borders(3) &&
           nested_dependent() && nested_independent() && sled_list() && sled_open() &&
           ted_alone() && ted_form() && long_text() && attributes() && decorations() &&
           user_funcs() && empty_screen() && null_data() && markup_text() && unknown_names() &&
           unknown_class();
  }

private:
  sfile_type sf_;
  std::vector<ScreenInfo> screens_;
  std::map<std::string, std::string> pictures_;
  std::string error_;

  bool fail(const std::string &what) {
    error_ = what;
    return false;
  }

  void name(menu_type m, int n, const FieldNames &f) {
    sfile_SetFieldNames(sf_->tables, m, n, f.funcs, f.var, f.type);
  }
  void names(menu_type m, std::initializer_list<FieldNames> list) {
    int n = 0;
    for (const FieldNames &f : list)
      name(m, n++, f);
  }

  // Saves the screen, paints it (the picture a loaded copy must show),
  // closes it, and sets its time line to kTimeLine.
  bool save(sed_type sed, const std::string &nm, bool two_paths, const std::string &keys) {
    if (!sfile_SaveScreen(sf_, &sed->w, nm.c_str())) {
      sed_Close(sed);
      return fail("saving " + nm + ": " + sfile_Error(sf_));
    }
    std::vector<std::unique_ptr<char[]>> vars;
    give_variables(sed, vars);
    sed_Repaint(sed);
    pictures_[nm] = px::memdisp::dump();
    sed_Close(sed); // before the variables go
    if (!fix_time_line(nm)) return fail("fixing the time line of " + nm);
    screens_.push_back({nm, two_paths, keys});
    return true;
  }

  // Zero-filled variables for the fields of a screen and its bobs, as a
  // loaded screen gets them, so that its picture shows the same values.
  static void give_variables(sed_type sed, std::vector<std::unique_ptr<char[]>> &vars) {
    menu_type m = sed_GetMenu(sed);
    for (int i = 0; i < menu_FieldCount(m); ++i) {
      field_type f = menu_GetField(m, i);
      if (f->bob && wobj_IsA(f->bob, WID_SED)) give_variables(f->bob, vars);
      short size = f->funcs ? f->funcs->vsize : 0;
      if (size == FIELD_VSTRING) size = static_cast<short>(f->wcount + 1);
      if (size <= 0 || f->var) continue;
      vars.emplace_back(new char[static_cast<size_t>(size)]());
      f->var = vars.back().get();
    }
  }

  // Reads a named block whole.
  bool read_block(const std::string &nm, std::string &out) {
    if (!bfile_OpenBlock(sf_->bf, nm.c_str(), BFILE_TAG_SCREEN)) return false;
    out.clear();
    char buf[4096];
    int n;
    while ((n = bfile_Read(sf_->bf, buf, sizeof buf)) > 0)
      out.append(buf, n);
    return true;
  }
  bool write_block(const std::string &nm, const std::string &text) {
    return bfile_OpenBlock(sf_->bf, nm.c_str(), BFILE_TAG_SCREEN) &&
           bfile_Write(sf_->bf, text.data(), static_cast<int>(text.size()));
  }

  bool fix_time_line(const std::string &nm) {
    std::string rec;
    if (!read_block(nm, rec) || rec.empty() || rec.back() != '\n') return false;
    size_t cut = rec.rfind('\n', rec.size() - 2);
    if (cut == std::string::npos) return false;
    rec.resize(cut + 1);
    rec += kTimeLine;
    rec += '\n';
    return write_block(nm, rec);
  }

  static sed_type frame(sed_type sed, int row, int col, int rows, int cols) {
    sed_SetPosition(sed, row, col);
    sed_SetHeight(sed, rows);
    sed_SetWidth(sed, cols);
    return sed;
  }

  // ---- Field kinds --------------------------------------------------------
  bool text_kinds() {
    menu_type m = menu_Open();
    menu_Printf(m, "@a[0x1e]Text kinds@a[0]\n");
    menu_Printf(m, "@p[1,1]String:@p[2,1]Alpha:@p[3,1]Digits:@p[4,1]Any:\n");
    menu_Printf(m, "@p[5,1]Char:@p[6,1]Secret:@p[7,1]Status:");
    menu_Printf(m, "@p[1,10]@f{name}d[@[20,#]]", nullptr, string_funcs, "Full name");
    menu_Printf(m, "@p[2,10]@f{initials}[####]", nullptr, alpha_funcs);
    menu_Printf(m, "@p[3,10]@f{zip}[(###) ###-####]", nullptr, digit_funcs);
    menu_Printf(m, "@p[4,10]@fw8[@[15,#]]", nullptr, xstring_funcs);
    menu_Printf(m, "@p[5,10]@fh0[#]", nullptr, char_funcs);
    menu_Printf(m, "@p[6,10]@f[########]", nullptr, secure_funcs);
    menu_Printf(m, "@p[7,10]@fp[######]", nullptr, nowrite_funcs);
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 2, 4, 8, 40);
    sed_SetColors(sed, 0x1f, 0x17, 0x70);
    sed_SetBorder(sed, bd_std);
    sed_SetBorderTitle(sed, "Text kinds");
    names(m, {{"name", "char *"},
              {"initials", "char *"},
              {"zip", "char *"},
              {"town", "char *"},
              {"grade", "char *"},
              {"pin", "char *"},
              {"status", "char *"}});
    return save(sed, "text_kinds", true,
                "Ada Lovelace{ENTER}Ab1c{ENTER}5551234567{ENTER}Oslo\x8f{ENTER}"
                "x{ENTER}secret{ENTER}{ESC}");
  }

  bool int_kinds() {
    menu_type m = menu_Open();
    const char *labels[] = {"Int", "Pint", "Long", "Plong", "Clong", "Hex", "Sint", "Slong"};
    field_funcs_struct *kinds[] = {int_funcs,   pint_funcs, long_funcs, plong_funcs,
                                   clong_funcs, hex_funcs,  sint_funcs, slong_funcs};
    for (int i = 0; i < 8; ++i)
      menu_Printf(m, "@p[%d,1]%s:@p[%d,9]@f[@[12,#]]", i, labels[i], i, nullptr, kinds[i]);
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 1, 1, 8, 24);
    sed_SetColors(sed, 0x70, 0x70, 0x1f);
    sed_SetBorder(sed, bd_1);
    names(m, {{"qty", "int *"},
              {"stock", "int *"},
              {"serial", "long *"},
              {"parts", "long *"},
              {"total", "long *"},
              {"code", "int *"},
              {"offset", "int *"},
              {"delta", "long *"}});
    return save(sed, "int_kinds", true,
                "-42{ENTER}17{ENTER}9000000000{ENTER}12{ENTER}1234567{ENTER}beef{ENTER}"
                "-5{ENTER}-77{ENTER}{ESC}");
  }

  bool money_real() {
    menu_type m = menu_Open();
    menu_Printf(m, "Price:\nBudget:\nRating:\nSize:\nRatio:\nScale:\nMass:\n");
    menu_Printf(m, "@p[0,8]@f[#########]", nullptr, money_funcs);
    menu_Printf(m, "@p[1,8]@f[############]", nullptr, cmoney_funcs);
    menu_Printf(m, "@p[2,8]@f[##########]", nullptr, range_funcs);
    menu_Printf(m, "@p[3,8]@fd2[######]", nullptr, togint_funcs, nullptr, "Small,Medium,Large");
    menu_Printf(m, "@p[4,8]@f[##########]", nullptr, sdouble_funcs);
    menu_Printf(m, "@p[5,8]@f[##########]", nullptr, sfloat_funcs);
    menu_Printf(m, "@p[6,8]@f[############]", nullptr, double_funcs);
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 3, 10, 7, 24);
    sed_SetColors(sed, 0x2f, 0x20, 0x4e);
    sed_SetBorder(sed, bd_box);
    sed_SetBorderColor(sed, 0x2e);
    names(m, {{"price", "long *"},
              {"budget", "long *"},
              {"rating", "int *"},
              {"size", "int *"},
              {"ratio", "double *"},
              {"scale", "float *"},
              {"mass", "double *"}});
    return save(sed, "money_real", true,
                "1999{ENTER}250000{ENTER}7{ENTER} {ENTER}0.25{ENTER}1.5{ENTER}15e3{ENTER}{ESC}");
  }

  bool date_time() {
    menu_type m = menu_Open();
    menu_Printf(m, "Date:     @f[##/##/##]\n", nullptr, date_funcs);
    menu_Printf(m, "Long date:@f[##/##/####]\n", nullptr, date_funcs);
    menu_Printf(m, "Time:     @f[##:##:##]\n", nullptr, time_funcs);
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 5, 30, 3, 22);
    sed_SetBorder(sed, bd_2);
    sed_SetBorderTitle(sed, "When");
    names(m, {{"day", "struct tm *"}, {"since", "struct tm *"}, {"at", "struct tm *"}});
    return save(sed, "date_time", true, "070426{ENTER}01021999{ENTER}235958{ENTER}{ESC}");
  }

  bool choices() {
    menu_type m = menu_Open();
    menu_Printf(m, "@p[0,1]Paid: @f[#]", nullptr, check_funcs);
    menu_Printf(m, "@p[1,1]Ship: @f{ship}[#]Air @f{ship}[#]Sea", nullptr, radio_funcs, nullptr,
                radio_funcs);
    menu_Printf(m, "@p[2,1]Flag: @f[Flag]", nullptr, mark_funcs);
    menu_Printf(m, "@p[3,1]Urgent: @f[###]", nullptr, yesno_funcs);
    menu_Printf(m, "@p[4,1]Colour: @fd2[######]", nullptr, toggle_funcs, nullptr, "Red,Green,Blue");
    menu_Printf(m, "@p[5,1]Country: @fd2[#######]", nullptr, list_funcs, nullptr,
                "Norway,Sweden,@Denmark");
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 4, 4, 6, 30);
    sed_SetColors(sed, 0x3f, 0x30, 0x1e);
    sed_SetBorder(sed, bd_123);
    names(m, {{"paid", "boolean *"},
              {"by_air", "boolean *"},
              {"by_sea", "boolean *"},
              {"flagged", "boolean *"},
              {"urgent", "boolean *"},
              {"colour", "char *"},
              {"country", "char *"}});
    return save(sed, "choices", true, " {DOWN}{DOWN} {DOWN} {DOWN}Y{DOWN}  {DOWN}S{ENTER}{ESC}");
  }

  bool menu_items() {
    menu_type m = menu_Open();
    menu_Printf(m, "@p[0,2]@fd2[ Open ]", nullptr, menu_funcs, "Open a file", "10");
    menu_Printf(m, "@p[1,2]@fd2[ Save ]", nullptr, menu_funcs, "Save it", "11");
    menu_Printf(m, "@p[3,2]@fh1[ Grid ]@p[3,12]@f[ Cell ]", nullptr, gmenu_funcs, nullptr,
                gmenu_funcs);
    menu_Printf(m, "@p[5,2]@fd2[  OK  ]@p[5,12]@fd2[Cancel]", nullptr, click_funcs, "Accept", "100",
                nullptr, click_funcs, "Leave", "101");
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 6, 20, 6, 20);
    sed_SetColors(sed, 0x70, 0x70, 0x0f);
    sed_SetBorder(sed, bd_boxlight);
    sed_SetMouse(sed, sedmou_Click);
    names(m, {{nullptr, "void"},
              {nullptr, "void"},
              {nullptr, "void"},
              {nullptr, "void"},
              {nullptr, "void"},
              {nullptr, "void"}});
    return save(sed, "menu_items", true, "{DOWN}{DOWN}{RIGHT}{DOWN}{ENTER}");
  }

  // A pull-down menu of two framer items, an independent bob of a bar.
  sed_type pulldown(int col, const char *a, const char *va, const char *b, const char *vb) {
    menu_type m = menu_Open();
    // The labels are formatted into the templates first (a conversion in a
    // template would take its argument after the field's own).
    char markup[80];
    std::snprintf(markup, sizeof markup, "@fd2[%s]\n@fd2[%s]", a, b);
    menu_Printf(m, markup, nullptr, framer_funcs, nullptr, va, nullptr, framer_funcs, nullptr, vb);
    menu_Flush(m);
    sed_type s = sed_Open(m);
    sed_SetColors(s, 0x70, 0x70, 0x0f);
    sed_SetBorder(s, bd_1);
    sed_SetPosition(s, 2, col + 1);
    sed_SetMouse(s, sedmou_Framer);
    names(m, {{nullptr, "void"}, {nullptr, "void"}});
    return sed_CreateBob(s, BOB_INDEPENDENT);
  }

  // A menu bar (framer items carrying pull-downs) and a column of slug items,
  // one running a small form as its bob.
  bool menu_bar() {
    sed_type file = pulldown(0, " Save ", "11", " Quit ", "12");
    sed_type edit = pulldown(7, " Clear ", "21", " Today ", "22");
    sed_type form = leaf("Name:", "slug_name", 0x1f);
    frame(form, 12, 30, 1, 16);
    sed_SetBorder(form, bd_std);
    menu_type m = menu_Open();
    menu_Printf(m, "@fb[ File ]@p[0,7]@fb[ Edit ]", nullptr, framer_funcs, file, nullptr,
                framer_funcs, edit);
    menu_Printf(m, "@p[2,2]@fd2b[ Form  ]", nullptr, slug_funcs, nullptr, "31",
                sed_CreateBob(form, BOB_INDEPENDENT));
    menu_Printf(m, "@p[3,2]@fd2[ Done  ]", nullptr, slug_funcs, nullptr, "32");
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 0, 0, 5, 40);
    sed_SetColors(sed, 0x70, 0x70, 0x0f);
    sed_SetMouse(sed, sedmou_Framer);
    names(m, {{nullptr, "void"}, {nullptr, "void"}, {nullptr, "void"}, {nullptr, "void"}});
    return save(sed, "menu_bar", true, "{RIGHT}{DOWN}{DOWN}{ENTER}");
  }

  // ---- Every border, four to a screen, as dependent bobs ------------------
  bool borders(int part) {
    static const struct {
      const char *name;
      class_fptr fn;
    } all[16] = {{"bd_1", bd_1},
                 {"bd_2", bd_2},
                 {"bd_123", bd_123},
                 {"bd_bar", bd_bar},
                 {"bd_box", bd_box},
                 {"bd_boxlight", bd_boxlight},
                 {"bd_head", bd_head},
                 {"bd_mouse", bd_mouse},
                 {"bd_mouse2", bd_mouse2},
                 {"bd_null", bd_null},
                 {"bd_plain", bd_plain},
                 {"bd_prompt", bd_prompt},
                 {"bd_sidebar", bd_sidebar},
                 {"bd_std", bd_std},
                 {"bd_title", bd_title},
                 {"bd_xref", bd_xref}};
    menu_type m = menu_Open();
    menu_Printf(m, "@a[0x0e]Borders %d of 4@a[0]\n", part + 1);
    for (int i = 0; i < 4; ++i) {
      const auto &b = all[part * 4 + i];
      menu_type bm = menu_Open();
      menu_Printf(bm, "%s@p[1,0]@f[@[10,#]]", b.name, nullptr, string_funcs);
      menu_Flush(bm);
      sed_type bob = sed_Open(bm);
      sed_SetColors(bob, 0x1f, 0x10 + i, 0x70);
      sed_SetBorder(bob, b.fn);
      sed_SetBorderTitle(bob, b.name);
      sed_SetHeight(bob, 2);
      sed_SetWidth(bob, 14);
      sed_SetSpecial(bob, spc_Embed);
      // Each its own variable name: generated code has one variable per name.
      std::string var = "entry" + std::to_string(part * 4 + i + 1);
      name(bm, 0, {var.c_str(), "char *"});
      menu_Printf(m, "@p[%d,2]@fb[@[16,#]]", 1 + i * 4, nullptr, bob_funcs,
                  sed_CreateBob(bob, BOB_DEPENDENT));
      name(m, i, {nullptr, "void"});
    }
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 0, 2, 17, 24);
    sed_SetBorder(sed, bd_plain);
    return save(sed, "borders_" + std::to_string(part + 1), true, "one{DOWN}two{ENTER}{ESC}");
  }

  // ---- Nesting -------------------------------------------------------------
  // A leaf form of one field.
  sed_type leaf(const char *label, const char *var, int colour) {
    menu_type m = menu_Open();
    menu_Printf(m, "%s @f[@[8,#]]", label, nullptr, string_funcs);
    menu_Flush(m);
    sed_type s = sed_Open(m);
    sed_SetColors(s, colour, colour, 0x70);
    sed_SetHeight(s, 1);
    sed_SetWidth(s, 16);
    sed_SetSpecial(s, spc_Embed);
    name(m, 0, {var, "char *"});
    return s;
  }
  // A form with one field of its own and a bob in a second field.
  sed_type holder(const char *label, const char *var, sed_type bob, int mode, int rows, int cols,
                  int colour) {
    menu_type m = menu_Open();
    menu_Printf(m, "%s @f[@[8,#]]\n", label, nullptr, string_funcs);
    // The template is formatted first: a conversion inside it would take its
    // argument after the field's own.
    char field[40];
    std::snprintf(field, sizeof field, "@p[1,1]@fb[@[%d,#]]", cols - 2);
    menu_Printf(m, field, nullptr, bob_funcs, sed_CreateBob(bob, mode));
    menu_Flush(m);
    sed_type s = sed_Open(m);
    sed_SetColors(s, colour, colour, 0x70);
    sed_SetHeight(s, rows);
    sed_SetWidth(s, cols);
    sed_SetSpecial(s, spc_Embed);
    names(m, {{var, "char *"}, {nullptr, "void"}});
    return s;
  }

  bool nested_dependent() {
    sed_type c = leaf("C:", "c_text", 0x4f);
    sed_SetBorder(c, bd_plain);
    sed_type b = holder("B:", "b_text", c, BOB_DEPENDENT, 4, 20, 0x2f);
    sed_SetBorder(b, bd_1);
    sed_type a = holder("A:", "a_text", b, BOB_DEPENDENT, 7, 24, 0x1f);
    sed_type top = holder("Top:", "top_text", a, BOB_DEPENDENT, 10, 28, 0x07);
    frame(top, 2, 2, 10, 28);
    sed_SetBorder(top, bd_std);
    sed_SetBorderTitle(top, "Three deep");
    return save(top, "nested_dependent", true, "t{DOWN}a{DOWN}b{DOWN}c{ENTER}{ESC}");
  }

  bool nested_independent() {
    sed_type c = leaf("C:", "ic_text", 0x5f);
    sed_SetBorder(c, bd_box);
    sed_type b = holder("B:", "ib_text", c, BOB_DEPENDENT, 4, 20, 0x3f);
    frame(b, 9, 36, 4, 20);
    sed_SetBorder(b, bd_std);
    sed_SetBorderTitle(b, "popped");
    sed_type a = holder("A:", "ia_text", b, BOB_INDEPENDENT, 6, 24, 0x1e);
    sed_type top = holder("Top:", "itop_text", a, BOB_DEPENDENT, 9, 28, 0x70);
    frame(top, 1, 1, 9, 28);
    sed_SetBorder(top, bd_2);
    return save(top, "nested_independent", true, "x{DOWN}y{DOWN}{ENTER}z{ESC}");
  }

  // ---- Sled and teds --------------------------------------------------------
  // A sled as the designer keeps one: the heading and the template row of
  // fields in a sed of sledwin_Class (the copies of the row are made when it
  // runs). The library has no call that opens a sled of that class, so the
  // screen is built as a sed and its class line changed.
  bool sled_list() {
    menu_type m = menu_Open();
    menu_Printf(m, "@a[0x1e]Item       Qty   Price@a[0]\n");
    menu_Printf(m, "@p[1,0]@f[@[10,#]]@p[1,11]@f[####]@p[1,17]@f[#######]", nullptr, string_funcs,
                nullptr, int_funcs, nullptr, money_funcs);
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 3, 3, 6, 26);
    sed_SetBorder(sed, bd_sidebar);
    sed_SetColors(sed, 0x17, 0x17, 0x71);
    sed_SetMouse(sed, sedmou_Track);
    sed_SetSpecial(sed, spc_Sled);
    names(m, {{"item", "char *"}, {"qty", "int *"}, {"price", "long *"}});
    if (!save(sed, "sled_list", true, "bolt{TAB}12{TAB}99{DOWN}nut{ESC}")) return false;
    std::string rec;
    const std::string from = "sedwin_Class\n";
    if (!read_block("sled_list", rec) || rec.compare(0, from.size(), from) != 0)
      return fail("sled_list: no sedwin_Class record to make a sled of");
    return write_block("sled_list", "sledwin_Class\n" + rec.substr(from.size()));
  }

  // A sled opened by sled_Open, as a program makes one (of sledwin_Class
  // after sedwin_ClassInit), its template row copied into every visible row.
  bool sled_open() {
    menu_type m = menu_Open();
    menu_Printf(m, "Names\n@p[1,0]@f[@[10,#]]", nullptr, string_funcs);
    menu_Flush(m);
    sed_type sled = sled_Open(m, 3, spc_Sled);
    if (!sled) return fail("sled_Open");
    frame(sled, 10, 40, 4, 12);
    sed_SetBorder(sled, bd_std);
    name(m, 0, {"names", "char *"});
    return save(sled, "sled_open", true, "Ada{DOWN}Bo{DOWN}Cy{DOWN}Di{UP}{ESC}");
  }

  bool ted_alone() {
    menu_type m = menu_Open();
    menu_Printf(m, "@f[]", nullptr, ted_funcs);
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 2, 5, 8, 40);
    sed_SetBorder(sed, bd_std);
    sed_SetBorderTitle(sed, "Notes");
    ted_SetMaxSize(sed, 200);
    ted_SetWrapWidth(sed, 36);
    ted_SetTabSize(sed, 8);
    ted_SetMoveMethod(sed, ted_Follow);
    name(m, 0, {"notes", "char *"});
    return save(sed, "ted_alone", true, "Some notes{ENTER}on two lines{ESC}");
  }

  bool ted_form() {
    menu_type tm = menu_Open();
    menu_Printf(tm, "@f[]", nullptr, ted_funcs);
    menu_Flush(tm);
    sed_type ted = sed_Open(tm);
    sed_SetHeight(ted, 3);
    sed_SetWidth(ted, 30);
    sed_SetSpecial(ted, spc_EmbedTed);
    ted_SetMaxSize(ted, 81);
    ted_SetMoveMethod(ted, ted_Past);
    name(tm, 0, {"remark", "char *"});
    menu_type m = menu_Open();
    menu_Printf(m, "Subject: @f[@[20,#]]\n", nullptr, string_funcs);
    menu_Printf(m, "@p[1,0]Remark:@p[2,0]@fb[@[30,#]]", nullptr, bob_funcs,
                sed_CreateBob(ted, BOB_DEPENDENT));
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 4, 6, 5, 32);
    sed_SetBorder(sed, bd_title);
    sed_SetBorderTitle(sed, "Memo");
    names(m, {{"subject", "char *"}, {nullptr, "void"}});
    return save(sed, "ted_form", true, "Plans{DOWN}Buy milk{ENTER}and bread{ESC}");
  }

  // ---- Text ------------------------------------------------------------------
  // 1752 characters of one attribute: the text buffer keeps them in storage
  // chunks of 484, 484, 484 and 300 (the last with the final line end), which
  // the writer stores as chunks of 968 and 783 characters.
  bool long_text() {
    menu_type m = menu_Open();
    // The attribute first, alone: it goes to the final line end as well.
    menu_Printf(m, "@a[0x1b]");
    long written = 0;
    for (int line = 0; written < 1751; ++line) {
      char buf[80];
      int n = std::snprintf(buf, sizeof buf,
                            "Line %02d of the long text, in one attribute throughout.\n", line);
      if (written + n >= 1751) {
        n = static_cast<int>(1751 - written);
        buf[n - 1] = '.';
        buf[n] = 0;
      }
      menu_Printf(m, "%s", buf);
      written += n;
    }
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 0, 0, 23, 78);
    sed_SetBorder(sed, bd_std);
    sed_SetColors(sed, 0x1b, 0x1b, 0x70);
    return save(sed, "long_text", true, "{ESC}");
  }

  bool attributes() {
    menu_type m = menu_Open();
    for (int row = 0; row < 16; ++row) {
      for (int col = 0; col < 16; ++col)
        menu_Printf(m, "@a[0x%02x]%X", row * 16 + col, col);
      menu_Printf(m, "@a[0]\n");
    }
    menu_Printf(m, "@a[0x8f]blink bit@a[0] @a[0xf0]bright back@a[0x4e]@[5,\xdb]@a[0]\n");
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 2, 2, 17, 30);
    sed_SetBorder(sed, bd_std);
    sed_SetBorderTitle(sed, "256 attributes");
    return save(sed, "attributes", true, "{ESC}");
  }

  bool decorations() {
    menu_type m = menu_Open();
    menu_Printf(m, "@p[0,1]First: @f{first}d[@[10,#]]\n", nullptr, string_funcs, "The first");
    menu_Printf(m, "@p[1,1]Second:@f{second}d[@[10,#]]\n", nullptr, string_funcs, "The second");
    menu_Printf(m, "@p[2,1]Third: @f[@[10,#]]", nullptr, string_funcs);
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 6, 12, 3, 24);
    sed_SetColors(sed, 0x1f, 0x17, 0x4f);
    sed_SetHiColors(sed, 0x1e, 0x4e);
    sed_MarkField(sed, 1, 0x2f, 0x6e);
    sed_SetBorder(sed, bd_std);
    sed_SetBorderColor(sed, 0x1c);
    sed_SetBorderTitle(sed, "Say \"hi\" \\ there");
    sed_SetBorderFeature(sed, BD_MOVE | BD_RESIZE | BD_OUTLINE | BD_TOP);
    sed_SetShadow(sed, 1);
    sed_SetShadowAttr(sed, 0x08);
    sed_SetLabel(sed, 7);
    sed_SetExplode(sed, exp_std);
    sed_SetSpecial(sed, spc_Abort);
    sed_SetAux(sed, aux_Top);
    sed_SetMouse(sed, sedmou_GreedyClick);
    names(m, {{"first", "char *"}, {"second", "char *"}, {"third", "char *"}});
    return save(sed, "decorations", true, "one{DOWN}two{DOWN}three{ENTER}");
  }

  bool user_funcs() {
    menu_type m = menu_Open();
    menu_Printf(m, "@p[0,1]Name: @f[@[10,#]]", nullptr, string_funcs);
    menu_Printf(m, "@p[1,1]@fb[ Run 42 ]", nullptr, bob_funcs, ufunc_Open(nullptr, 42));
    menu_Printf(m, "@p[2,1]@fb[ Run -3 ]", nullptr, bob_funcs, ufunc_Open(nullptr, -3));
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 8, 8, 3, 20);
    sed_SetBorder(sed, bd_head);
    names(m, {{"who", "char *"}, {nullptr, "void"}, {nullptr, "void"}});
    return save(sed, "user_funcs", true, "abc{DOWN}{DOWN}{UP}{UP}{ESC}");
  }

  bool empty_screen() {
    menu_type m = menu_Open();
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 10, 30, 3, 10);
    sed_SetBorder(sed, bd_std);
    return save(sed, "empty", true, "{ESC}");
  }

  bool null_data() {
    menu_type m = menu_Open();
    menu_Printf(m, "Code: @fd3[####]\n", nullptr, string_funcs, "Prompt", nullptr, "");
    menu_Printf(m, "Note: @fd4[@[12,#]]", nullptr, string_funcs, nullptr, nullptr, "third only",
                nullptr);
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 12, 4, 2, 24);
    sed_SetBorder(sed, bd_1);
    names(m, {{"code", "char *"}, {"note", "char *"}});
    return save(sed, "null_data", true, "AB12{ENTER}hello{ENTER}{ESC}");
  }

  bool markup_text() {
    menu_type m = menu_Open();
    menu_Printf(m, "100%% of @@ signs, \"quotes\" and \\ backslashes   \n");
    menu_Printf(m, "@[70,-]\n------ six\n");
    menu_Printf(m, "\tTabbed\tcolumns\t\n");
    menu_Printf(m, "@a[0x1f]\xc9@[20,\xcd]\xbb@a[0]\n");
    menu_Printf(m, "@a[0x1f]\xba Caf\x82 \x9c 5 \xe1\xe1     \xba@a[0]\n");
    menu_Printf(m, "@p[7,2]Field: @f[@@#@]##]", nullptr, string_funcs);
    menu_Flush(m);
    sed_type sed = frame(sed_Open(m), 1, 1, 9, 74);
    sed_SetBorder(sed, bd_std);
    sed_SetBorderTitle(sed, "Markup 100% @ \\");
    name(m, 0, {"pair", "char *"});
    return save(sed, "markup_text", true, "xy{ENTER}");
  }

  // ---- Unknown names -------------------------------------------------------
  // Records written as text: the names in them are not in the library's
  // table, so a load binds defaults and must write the names back as read.
  bool raw(const std::string &nm, const std::string &text) {
    if (!write_block(nm, text)) return fail("writing " + nm);
    screens_.push_back({nm, false, ""});
    return true;
  }

  bool unknown_names() {
    std::string rec = "sedwin_Class\n"
                      "132\n"
                      "132aux_Mystery\n"
                      "4 10 7 39 0 2 1 8 30 3 23\n"
                      "\n"
                      "bd_fancy\n"
                      "Unknown names\n"
                      "sedmou_Magic\n"
                      "exp_Sparkle\n"
                      "2 22 32000 4 1 0 0 32 32\n"
                      "-1 -1 0 1 0\n"
                      "fancy_funcs\n"
                      "fancy_t *\n"
                      "thing\n"
                      "@p[1,9]@f{thing}D[@[12,#]]\n"
                      "Fancy prompt\n"
                      "-1 -1 0 1 1\n"
                      "bob_funcs\n"
                      "void\n"
                      "\n"
                      "@p[2,9]@fD[ Go ]\n"
                      "\n"
                      "ufunc_Class\n"
                      "5\n"
                      "ufunc_Mystery\n"
                      "21 23\n"
                      "Mystery screen\n"
                      "Thing:"
                      "0 23\n"
                      "0 23 31 112 15 112\n"
                      "ted_Wander\n"
                      "spc_Mine\n"
                      "\n";
    return raw("unknown_names", rec + kTimeLine + "\n");
  }

  bool unknown_class() {
    std::string rec = "mystery_Class\n"
                      "132\n"
                      "132\n"
                      "2 2 4 21 0 0 0 0 7 0 7\n"
                      "\n"
                      "bd_std\n"
                      "\n"
                      "\n"
                      "\n"
                      "1 9 32000 4 0 0 0 32 32\n"
                      "-1 -1 0 1 0\n"
                      "string_funcs\n"
                      "char *\n"
                      "label\n"
                      "@p[0,0]@fD[#####]\n"
                      "\n"
                      "8 7\n"
                      "     raw"
                      "0 7\n"
                      "0 7 7 112 -1 112\n"
                      "\n"
                      "\n"
                      "\n";
    return raw("unknown_class", rec + kTimeLine + "\n");
  }
};

} // namespace corpus
