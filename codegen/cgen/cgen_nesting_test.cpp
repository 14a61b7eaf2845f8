// Screens inside screens: bobs two levels deep with their names, indents and
// positions, user-function bobs, sleds and teds, and nesting past the limit.
#include "cgen_fixture.h"

namespace cgent {
namespace {

// Builds small screens with the library's own calls and compares the source that gen returns with
// literal C text. The expected strings pin tabs, blank lines and statement order, so a change in
// how the generator lays out its output has to be matched here. The screen built by two_levels
// goes to keep before it is returned; chain leaves that to its caller.
class CgenNesting : public CgenTest {
protected:
  // top (at 1,2): "Top" and a field at (2,4) carrying a bordered dependent
  // bob; the bob: "Mid" with a string field and a field at (1,0) carrying an
  // independent bob placed at (12,30) with one field.
  sed_type two_levels() {
    // Screens are built from the inside out, because sed_CreateBob needs a finished sed while the
    // menu that carries it is still being printed.
    menu_type im = menu_Open();
    menu_Printf(im, "Inner @f[##]", var_[0], string_funcs);
    sed_type inner = sed_Open(im);
    sed_SetPosition(inner, 12, 30);
    menu_type mm = menu_Open();
    // The fields of this menu are numbered in print order: the string field is 0 and the bob field
    // is 1.
    menu_Printf(mm, "Mid @f[###]\n@p[1,0]@fb[]", var_[1], string_funcs, var_[2], bob_funcs,
                sed_CreateBob(inner, BOB_INDEPENDENT));
    sed_type mid = sed_Open(mm);
    sed_SetBorder(mid, bd_std);
    menu_type tm = menu_Open();
    menu_Printf(tm, "Top\n@p[2,4]@fb[]", var_[3], bob_funcs, sed_CreateBob(mid, BOB_DEPENDENT));
    sed_type top = keep(sed_Open(tm));
    sed_SetPosition(top, 1, 2);
    // The index counts fields within the screen named, so both calls use 0. The bob fields get no
    // name, which is why their statements are expected with NULL as the variable.
    names(inner, 0, "string_funcs", "inner", "char *");
    names(mid, 0, "string_funcs", "mid", "char *");
    return top;
  }
};

// Each bob is written before the field that carries it, one level deeper:
// its own names and indent, its position relative to its parent's, and
// the parent's field passing it through sed_CreateBob.
TEST_F(CgenNesting, BobsTwoLevelsDeep) {
  Opts o;
  // The test code is what holds the call with the x_ variables checked first below; ansi puts the
  // parameter types inside the parentheses of make_screen.
  o.testcode = true;
  o.ansi = true;
  std::string src = gen(two_levels(), o);
  // The bob's fields come first in the variable lists.
  EXPECT_NE(std::string::npos, src.find("\tmake_screen(x_mid, x_inner);\n"));
  // The positions are worth tracing. The inner bob was placed at (12,30) and its parent is written
  // at (2,4), so it comes out as 12-2=10 and 30-4=26. Fields are written with explicit places:
  // "Inner " is six characters, so its field is at column 6, and with two characters of field the
  // width is 8. The blanks before the fields end their lines and are dropped, leaving "Mid\n" and
  // "Inner\n".
  EXPECT_EQ("int make_screen(char *mid, char *inner)\n"
            "{\n"
            "\tmenu_type\tmenu, bmenu[2];\n"
            "\tsed_type\tsed, bsed[2];\n"
            "\tint \t\tret;\n"
            "\n"
            "\tmenu = menu_Open();\n"
            "\n"
            "\tmenu_Printf(menu, \"Top\\n\");\n"
            "\n"
            "\n"
            "\t\t/* Generate bobbed sed */\n"
            "\n"
            "\t\tbmenu[0] = menu_Open();\n"
            "\n"
            "\t\tmenu_Printf(bmenu[0], \"Mid\\n\");\n"
            "\n"
            "\t\tmenu_Printf(bmenu[0], \"@p[0,4]@f[###]\",\n"
            "\t\t\t  mid, &string_funcs);\n"
            "\n"
            "\t\t\t/* Generate bobbed sed */\n"
            "\n"
            "\t\t\tbmenu[1] = menu_Open();\n"
            "\n"
            "\t\t\tmenu_Printf(bmenu[1], \"Inner\\n\");\n"
            "\n"
            "\t\t\tmenu_Printf(bmenu[1], \"@p[0,6]@f[##]\",\n"
            "\t\t\t\t  inner, &string_funcs);\n"
            "\n"
            "\t\t\tmenu_Flush(bmenu[1]);\n"
            "\n"
            "\t\t\tbsed[1] = sed_Open(bmenu[1]);\n"
            "\t\t\tsed_SetColors(bsed[1], 0x07, 0x07, 0x70);\n"
            "\n"
            "\t\t\tsed_SetPosition(bsed[1], 10, 26);\n"
            "\t\t\tsed_SetHeight(bsed[1], 1);\n"
            "\t\t\tsed_SetWidth(bsed[1], 8);\n"
            "\n"
            "\t\tmenu_Printf(bmenu[0], \"@p[1,0]@fb[]\",\n"
            "\t\t\t  NULL, &bob_funcs, sed_CreateBob(bsed[1], BOB_INDEPENDENT));\n"
            "\n"
            "\t\tmenu_Flush(bmenu[0]);\n"
            "\n"
            "\t\tbsed[0] = sed_Open(bmenu[0]);\n"
            "\t\tsed_SetColors(bsed[0], 0x07, 0x07, 0x70);\n"
            "\n"
            "\t\tsed_SetBorder(bsed[0], bd_std);\n"
            "\t\tsed_SetPosition(bsed[0], 2, 4);\n"
            "\t\tsed_SetHeight(bsed[0], 2);\n"
            "\t\tsed_SetWidth(bsed[0], 7);\n"
            "\n"
            "\tmenu_Printf(menu, \"@p[2,4]@fb[]\",\n"
            "\t  NULL, &bob_funcs, sed_CreateBob(bsed[0], BOB_DEPENDENT));\n"
            "\n"
            "\tmenu_Flush(menu);\n"
            "\n"
            "\tsed = sed_Open(menu);\n"
            "\tsed_SetColors(sed, 0x07, 0x07, 0x70);\n"
            "\n"
            "\tsed_SetPosition(sed, 1, 2);\n"
            "\tsed_SetHeight(sed, 8);\n"
            "\tsed_SetWidth(sed, 15);\n"
            "\n"
            "\tsed_Repaint(sed);\n"
            "\tret = sed_Go(sed);\n"
            "\n"
            "\tsed_Close(sed);\n"
            "\treturn(ret);\n"
            "}\n",
            src.substr(src.find("int make_screen(char *mid, char *inner)\n")));
}

TEST_F(CgenNesting, UserFunctionBobs) {
  static int called = 0;
  // The lambda captures nothing, since called is static, and so converts to a plain function
  // pointer.
  ufunc_fptr pick = [](void *, int v) { return called = v; };
  // Registering the function gives its address a name in the lookup, and the generated source must
  // use that name.
  ASSERT_GE(fsym_AddFunc(&lookup_, FSYMC_USER, "pick_user", reinterpret_cast<VOID_FPTR>(pick)), 0);
  menu_type m = menu_Open();
  // The second bob has a null function and should come out as FNULL with its value 3 kept.
  menu_Printf(m, "@fb[Pick]@p[1,0]@fb[None]", var_[0], bob_funcs, ufunc_Open(pick, 7), var_[1],
              bob_funcs, ufunc_Open(nullptr, 3));
  sed_type s = keep(sed_Open(m));
  std::string src = gen(s);
  EXPECT_NE(std::string::npos, src.find("\t  NULL, &bob_funcs, ufunc_Open(pick_user, 7));\n"));
  EXPECT_NE(std::string::npos, src.find("\t  NULL, &bob_funcs, ufunc_Open(FNULL, 3));\n"));
  // They are not screens: no bob arrays, no nested menus.
  EXPECT_NE(std::string::npos, src.find("{\n\tmenu_type\tmenu;\n\tsed_type\tsed;\n"));
  EXPECT_EQ(std::string::npos, src.find("bmenu"));
}

TEST_F(CgenNesting, SledWritesItsTemplateRowOnly) {
  menu_type m = menu_Open();
  // The field row has its fields at columns 0 and 4, so the width is 4+5=9. The blank between them
  // is the only text in that row and is dropped, which leaves the two newlines in a row below.
  menu_Printf(m, "Qty Item\n@f[###] @f[#####]", var_[0], int_funcs, var_[1], string_funcs);
  sed_type s = keep(sled_Open(m, 5, spc_Sled));
  names(s, 0, "int_funcs", "qty", "int *");
  names(s, 1, "string_funcs", "item", "char *");
  std::string src = gen(s);
  // Although the sled is opened with five rows, just one row of fields may appear; the 5 comes
  // back as the argument of sled_Open. No sed_SetHeight is expected, since the row count stands in
  // for it.
  EXPECT_EQ("\tmenu_Printf(menu, \"Qty Item\\n\\n\");\n\n"
            "\tmenu_Printf(menu, \"@p[1,0]@f[###]\",\n\t  qty, &int_funcs);\n"
            "\tmenu_Printf(menu, \"@p[1,4]@f[#####]\",\n\t  item, &string_funcs);\n"
            "\n\tmenu_Flush(menu);\n\n\tsed = sled_Open(menu, 5, spc_Sled);\n"
            "\tsed_SetColors(sed, 0x07, 0x07, 0x70);\n\n"
            "\tsed_SetPosition(sed, 0, 0);\n\tsed_SetWidth(sed, 9);\n\n",
            between(src, "\tmenu_Printf(menu, \"Qty", "\tsed_Repaint"));
  // A sled without fields has no rows to count, so its height is used, and a missing special
  // function is written as NULL.
  sed_type plain = keep(sled_Open(menu_Open(), 1, nullptr));
  EXPECT_NE(std::string::npos, gen(plain).find("\tsed = sled_Open(menu, 1, NULL);\n"));
}

TEST_F(CgenNesting, TedFieldAndItsSettings) {
  menu_type m = menu_Open();
  menu_Printf(m, "@f[]", nullptr, ted_funcs);
  sed_type s = keep(sed_Open(m));
  sed_SetHeight(s, 5);
  sed_SetWidth(s, 40);
  std::string src = gen(s);
  EXPECT_NE(std::string::npos,
            src.find("\tmenu_Printf(menu, \"@p[0,0]@f[]\",\n\t  NULL, &ted_funcs);\n"));
  EXPECT_EQ(std::string::npos, src.find("ted_Set")); // the defaults are left out
  // The size limit is set first here but expected second: the output follows the generator's fixed
  // order, not the order of the calls.
  ted_SetMaxSize(s, 81);
  ted_SetWrapWidth(s, 39);
  src = gen(s);
  EXPECT_NE(std::string::npos,
            src.find("\tted_SetWrapWidth(sed, 39);\n\tted_SetMaxSize(sed, 81L);\n"));
}

// A chain of bobs n deep, each the only field of the screen above it.
sed_type chain(int n) {
  sed_type s = nullptr;
  // Runs from the innermost screen up to level 0, so chain(n) makes n+1 screens: the outermost and
  // n bobs. On the first pass s is null and the screen gets text alone.
  for (int level = n; level >= 0; --level) {
    menu_type m = menu_Open();
    if (s)
      menu_Printf(m, "L@fb[]", nullptr, bob_funcs, sed_CreateBob(s, BOB_DEPENDENT));
    else
      menu_Printf(m, "L");
    s = sed_Open(m);
  }
  // Returns the outermost screen, which reaches the others through its bobs.
  return s;
}

TEST_F(CgenNesting, NestingIsLimitedTo20Levels) {
  // Exactly at the limit: 20 bobs below the top screen need 20 array slots, the last being
  // bmenu[19], which is indented by 20+1 tabs.
  std::string src = gen(keep(chain(CGEN_MAXLEVEL)));
  EXPECT_NE(std::string::npos, src.find("\tmenu_type\tmenu, bmenu[20];\n"));
  EXPECT_NE(std::string::npos, src.find(std::string(21, '\t') + "bmenu[19] = menu_Open();\n"));
  // One level more must fail as a whole, with the message at the very start of the result.
  src = gen(keep(chain(CGEN_MAXLEVEL + 1)));
  EXPECT_EQ(0u, src.find("FAILED: ")) << src.substr(0, 200);
  EXPECT_NE(std::string::npos, src.find("bobs nest deeper than 20 levels"));
  EXPECT_EQ(std::string::npos, src.find("(wrote"));
}

} // namespace
} // namespace cgent
