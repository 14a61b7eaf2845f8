// A screen's text as menu_Printf statements: runs, repeats, attribute
// changes, blanks at line ends, and the written form of every character.
#include "cgen_fixture.h"

namespace cgent {
namespace {

class CgenText : public CgenTest {};

TEST_F(CgenText, WrittenForms) {
  struct Case {
    const char *markup; // the screen's text, as markup
    bool quotenp;
    const char *literals; // contents of each text statement, one per line
  } cases[] = {
      {"@[70,-]\n", false, "@[70,-]\\n\n"},
      {"------\n", false, "------\\n\n"},
      {"-------\n", false, "@[7,-]\\n\n"},
      {"@[1000,-]@[500,-]\n", false, "@[1000,-]@[500,-]\\n\n"},
      {"100% @@home \"q\"\n", false, "100%% @@home \\\"q\\\"\\n\n"},
      {"abc   \nxy \n", false, "abc\\nxy\\n\n"},
      {"a\tb\\c\n", false, "a\\tb\\\\c\\n\n"},
      {"?"
       "?=?"
       "?/ ?"
       "??\n",
       false, "?\\?=?\\?/ ?\\?\\?\\n\n"},
      {"]]]]]]]]\n", false, "@[8,@]]\\n\n"},
      {"@@@@@@@@@@@@@@\n", false, "@[7,@@]\\n\n"},
      {"\x01\x1a\x7f\n", false, "\\001\\032\\177\\n\n"},
      {"\x82\n", false, "\x82\\n\n"},
      {"\x82\x01\n", true, "\\202\\001\\n\n"},
      {"A@a[0x1f]BC@a[0]D\n", false, "A@a[0x1f]BC@a[0x00]D\\n\n"},
  };
  for (const Case &c : cases) {
    Opts o;
    o.quotenp = c.quotenp;
    EXPECT_EQ(c.literals, text_literals(gen(text_sed(c.markup), o))) << c.markup;
  }
}

// Blanks at a line end in a colour of their own show; they stay.
TEST_F(CgenText, ColouredBlanksAtALineEndStay) {
  std::string lits = text_literals(gen(text_sed("A@a[0x1f]   @a[0]\nB  \n")));
  EXPECT_EQ("A@a[0x1f]   @a[0x00]\\nB\\n\n", lits);
}

// Pieces of at most 100 characters; a statement once the buffer holds more
// than 60. The last character of a piece is an open run, written with the
// next piece; a run stays whole in the statement that closes it.
TEST_F(CgenText, LongTextIsSplitIntoStatements) {
  std::string line;
  for (int i = 0; i < 250; ++i)
    line += static_cast<char>('a' + i % 26);
  std::string lits = text_literals(gen(text_sed((line + "\n").c_str())));
  EXPECT_EQ(line.substr(0, 99) + "\n" + line.substr(99, 100) + "\n" + line.substr(199) + "\\n\n",
            lits);
  lits = text_literals(gen(text_sed("ab@[120,=]cd\n")));
  EXPECT_EQ("ab@[120,=]cd\\n\n", lits);
}

TEST_F(CgenText, ScreenWithoutTextWritesNoTextStatement) {
  menu_type m = menu_Open();
  menu_Printf(m, "@p[2,4]@f[###]", var_[0], string_funcs);
  sed_type s = keep(sed_Open(m));
  std::string src = gen(s);
  EXPECT_NE(std::string::npos,
            src.find("\tmenu = menu_Open();\n\n\tmenu_Printf(menu, \"@p[2,4]@f[###]\",\n"));
}

} // namespace
} // namespace cgent
