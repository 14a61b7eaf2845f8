// The generated source as C: a rich screen compiled with warnings as errors
// in every form (test code, prototype style), and the test program linked
// with the library and run on the memory display, where it must show the
// very screen it was generated from.
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "cgen_fixture.h"

namespace cgent {
namespace {

std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs a shell command; "" when it succeeded, else its output and status.
std::string run(const std::string &cmd, int *status = nullptr) {
  FILE *p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return "popen failed";
  std::string out;
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
    out.append(buf, n);
  int st = pclose(p);
  if (out.size() > 4000) out = out.substr(0, 4000) + "...\n";
  int code = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
  if (status) {
    *status = code;
    return out;
  }
  return code == 0 ? "" : out + "exit " + std::to_string(code);
}

// The library's archives in a sanitizer build need the sanitizers' runtime.
#ifdef __SANITIZE_ADDRESS__
const char *const kLinkFlags = " -fsanitize=address,undefined";
#else
const char *const kLinkFlags = "";
#endif

std::string cc() {
  const char *env = std::getenv("CC");
  return env && *env ? env : "cc";
}

class CgenProgram : public CgenTest {
protected:
  void SetUp() override {
    CgenTest::SetUp();
    char tmpl[] = "/tmp/cgenXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir_ = tmpl;
  }
  void TearDown() override {
    std::system(("rm -rf '" + dir_ + "'").c_str());
    CgenTest::TearDown();
  }

  // A bordered order form: text with every character the written forms
  // care about, colours and long runs; a string, an int and an array-element
  // field with a prompt, one marked; a bordered dependent bob holding an
  // address field and a ted with text of its own; an independent bob.
  // With members, also fields of structure and pointer members.
  sed_type rich(bool members) {
    menu_type tm = menu_Open();
    menu_Printf(tm,
                "Notes\ttab \"q\" 100%% @@ back\\slash ?"
                "?= ]]]]]]]]@p[0,0]@f[]",
                nullptr, ted_funcs);
    sed_type ted = sed_Open(tm);
    sed_SetHeight(ted, 2);
    sed_SetWidth(ted, 30);
    sed_SetSpecial(ted, spc_EmbedTed);
    menu_type am = menu_Open();
    menu_Printf(am, "Street: @f[@[12,#]]\n\n\n", var_[4], string_funcs);
    menu_Printf(am, "@p[1,0]@fb[]", nullptr, bob_funcs, sed_CreateBob(ted, BOB_DEPENDENT));
    sed_type addr = sed_Open(am);
    sed_SetBorder(addr, bd_1);
    sed_SetColors(addr, 0x1e, 0x17, 0x4f);
    menu_type im = menu_Open();
    menu_Printf(im, "Independent @f[###]", var_[5], string_funcs);
    sed_type ind = sed_Open(im);
    sed_SetPosition(ind, 15, 40);
    static const char *prompt = "Your \"full\" name\\please";
    menu_type m = menu_Open();
    menu_Printf(m, "@a[0x1f]@[40,=]@a[0]\n");
    menu_Printf(m, "Name: @fd[@[20,#]]  Qty: @f[####]  Code: @f[###]\n", var_[0], string_funcs,
                prompt, var_[1], int_funcs, var_[2], int_funcs);
    menu_Printf(m, "------ ------- @@ %% \x01 trailing   \n");
    menu_Printf(m, "@p[4,2]@fb[]", nullptr, bob_funcs, sed_CreateBob(addr, BOB_DEPENDENT));
    menu_Printf(m, "@p[10,2]@fb[More]", nullptr, bob_funcs, sed_CreateBob(ind, BOB_INDEPENDENT));
    if (members)
      menu_Printf(m, "@p[11,0]@f[##]@p[11,4]@f[##]@p[11,8]@f[##]", var_[6], string_funcs, var_[7],
                  string_funcs, var_[3], string_funcs);
    sed_type s = keep(sed_Open(m));
    sed_SetBorder(s, bd_std);
    sed_SetBorderTitle(s, "Orders \"A\"");
    sed_SetBorderColor(s, 0x1b);
    sed_SetColors(s, 0x17, 0x13, 0x71);
    sed_MarkField(s, 1, 0x2e, 0x4e);
    sed_SetHeight(s, 14);
    sed_SetWidth(s, 50);
    sed_SetShadow(s, 1);
    sed_SetPosition(s, 2, 3);
    names(s, 0, "string_funcs", "name", "char *");
    names(s, 1, "int_funcs", "qty", "int");
    names(s, 2, "int_funcs", "codes[2]", "int");
    names(addr, 0, "string_funcs", "street", "char *");
    names(ind, 0, "string_funcs", "other", "char *");
    if (members) {
      names(s, 5, "string_funcs", "struct rec_t rec.a", "char *");
      names(s, 6, "string_funcs", "rec.b", "char *");
      names(s, 7, "string_funcs", "struct person *p->name", "char *");
    }
    return s;
  }

  std::string write(const std::string &name, const std::string &text) {
    std::ofstream(dir_ + "/" + name) << text;
    return dir_ + "/" + name;
  }

  std::string dir_;
};

const char *kMembersTemplate = "#include <stdio.h>\n#include \"panelix.h\"\n\n"
                               "struct rec_t { char a[81], b[81]; };\n"
                               "struct person { char name[81]; };\n\n";

TEST_F(CgenProgram, RichScreenCompilesInEveryForm) {
  const std::string inc = std::string(" -I") + PX_SOURCE_DIR + "/include";
  for (bool members : {false, true})
    for (bool testcode : {false, true})
      for (bool ansi : {false, true}) {
        if (members && testcode) continue; // main has no statics for members
        SCOPED_TRACE(std::string(members ? "members " : "") + (testcode ? "testcode " : "") +
                     (ansi ? "ansi" : "old style"));
        Opts o;
        o.testcode = testcode;
        o.ansi = ansi;
        FILE *t = nullptr;
        if (members) {
          t = tmpfile();
          std::fputs(kMembersTemplate, t);
          std::rewind(t);
          o.tmpl = t;
        }
        std::string src = gen(rich(members), o);
        if (t) std::fclose(t);
        ASSERT_EQ(std::string::npos, src.find("FAILED")) << src;
        std::string file = write("screen.c", src);
        EXPECT_EQ("", run(cc() + " -std=c11 -Wall -Werror" + inc + " -c " + file + " -o " + dir_ +
                          "/screen.o"))
            << src;
      }
}

TEST_F(CgenProgram, TestProgramShowsTheScreenItCameFrom) {
  sed_type s = rich(false);
  Opts o;
  o.testcode = true;
  o.ansi = true;
  std::string src = gen(s, o);
  ASSERT_EQ(std::string::npos, src.find("FAILED")) << src;
  const std::string inc = std::string(" -I") + PX_SOURCE_DIR + "/include";
  std::string libs;
  for (const char *layer :
       {"codegen", "storage", "fields", "runtime", "window", "device", "support"})
    libs += std::string(" ") + PX_BINARY_DIR + "/libpx_" + layer + ".a";
  ASSERT_EQ("", run("cd " + dir_ + " && " + cc() + " -std=c11 -Wall -Werror" + inc + " -c " +
                    write("screen.c", src) + " -o screen.o && c++ screen.o" + libs +
                    " -ltinfo -lutil -lm -o screen" + kLinkFlags));
  write("keys", "");
  int status = 0;
  std::string out = run("cd " + dir_ +
                            " && PANELIX_DISPLAY=memory PANELIX_KEYS=keys PANELIX_SCREEN=dump "
                            "./screen",
                        &status);
  EXPECT_EQ(75, status) << out; // the keys ran out with the screen waiting
  // The same screen shown here, waiting for its first key.
  hard_InitMouse();
  sed_Repaint(s);
  EXPECT_THROW(sed_Go(s), rtt::KeysEnded);
  EXPECT_EQ(px::memdisp::dump(), slurp(dir_ + "/dump")) << src;
}

// A screen saved to a screen file and loaded back (into a lookup of its own,
// keeping the variables: a load that makes them gives a ted a size limit)
// gives the same source: the names it kept, one the loading lookup does not
// know among them, its settings and its bobs' places; a sled its template row.
TEST_F(CgenProgram, LoadedScreenGivesTheSameSource) {
  sedwin_ClassInit(); // screens of the designer's classes, which files name
  sed_type form = rich(false);
  names(form, 1, "mystery_funcs", "qty", "int");
  menu_type m = menu_Open();
  menu_Printf(m, "Qty Item\n@f[###] @f[#####]", var_[6], int_funcs, var_[7], string_funcs);
  sed_type list = keep(sled_Open(m, 5, spc_Sled));
  sed_SetPosition(list, 3, 4);
  names(list, 0, "int_funcs", "qty", "int *");
  names(list, 1, "string_funcs", "item", "char *");
  for (sed_type s : {form, list}) {
    Opts o;
    o.testcode = true;
    o.ansi = true;
    const std::string before = gen(s, o);
    ASSERT_EQ(std::string::npos, before.find("FAILED")) << before;
    const std::string path = dir_ + "/forms.tsy";
    std::remove(path.c_str());
    sfile_type sf = sfile_Open(path.c_str(), nullptr, &lookup_, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, sf);
    ASSERT_EQ(1, sfile_SaveScreen(sf, &s->w, "screen")) << sfile_Error(sf);
    sfile_Close(sf);
    fsym_tables fresh{};
    ASSERT_EQ(1, fsym_Build(fsym_LibraryTable, &fresh));
    sf = sfile_Open(path.c_str(), nullptr, &fresh, SFILE_TITLE, 1);
    ASSERT_NE(nullptr, sf);
    win_type w = sfile_LoadScreen(sf, "screen", 1);
    ASSERT_NE(nullptr, w) << sfile_Error(sf);
    o.lookup = &fresh;
    EXPECT_EQ(before, gen(keep(reinterpret_cast<sed_type>(w)), o));
    sfile_Close(sf);
    fsym_Free(&fresh);
  }
  sed_SetDefaultClass(nullptr);
}

} // namespace
} // namespace cgent
