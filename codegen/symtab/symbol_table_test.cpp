// The symbol table generator on screen files written line by line: the
// whole output of a file without screens, the names collected from screens
// and their nested bobs, the header comment, refused table names, write
// failures at every point, and a generated table compiled, linked with the
// library and built into a lookup.
#include "panelix.h"
#include "runtime/testing/rt_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// ---- Records written by hand ---------------------------------------------

struct Names {
  // Tests fill this by position, so the order here matters. It is not the order in the record:
  // window_part() writes aux, border, mouse and exp, while sed_record() puts move and special at
  // the very end.
  std::string border, mouse, exp, aux, move, special;
};

// The five other names stay empty, so a screen built with this adds no mouse, explode, aux, move
// or special entry to the table.
Names border(const std::string &name) {
  Names n;
  n.border = name;
  return n;
}

// An empty name still leaves its line in place, because the record is read by position. The aux
// name follows the second 132 on the same line, with nothing between them.
std::string window_part(const Names &n) {
  return "132\n132" + n.aux + "\n1 1 3 20 0 0 0 0 7 0 7\n\n" + n.border + "\n\n" + n.mouse + "\n" +
         n.exp + "\n";
}

// A field: its funcs name and, when given, a bob record behind it.
struct Field {
  std::string funcs;
  std::string bob; // a nested record (class line on), or ""
};

// Builds a record in reading order: class line, window part, field count, the fields, then the
// tail with the move and special names. The time line is left out because only a top-level screen
// has one, and put_screen() adds it; the result can therefore also serve as the bob of another
// field.
std::string sed_record(const std::string &cls, const Names &n, const std::vector<Field> &fields) {
  std::string r = cls + "\n" + window_part(n);
  r += std::to_string(fields.size()) + " 1 32000 4 0 0 0 32 32\n";
  int row = 0;
  for (const Field &f : fields) {
    // The last number says whether a bob record follows the field, so it must agree with the text
    // appended from f.bob below.
    r += "-1 -1 0 1 " + std::string(f.bob.empty() ? "0" : "1") + "\n";
    r += f.funcs + "\nchar *\nv" + std::to_string(row) + "\n";
    // The row moves on only here, after the variable name has used it: the first field is v0 at
    // 0,0 and the second is v1 at 1,0.
    r += "@p[" + std::to_string(row++) + ",0]@f[####]\n\n";
    r += f.bob;
  }
  r += "0 7\n0 7 7 112 15 112\n" + n.move + "\n" + n.special + "\n\n";
  return r;
}

// The class line comes first, as in sed_record(), so a screen with such a bob also lists
// ufunc_Class among its classes.
std::string ufunc_record(const std::string &fn) { return "ufunc_Class\n3\n" + fn + "\n"; }

// A test first writes blocks through bf_, then closes that handle and opens the same path as a
// screen file. Nothing can be added after generate(), which does the closing itself; tests that
// need their own context close and open by hand.
class SymbolTable : public rtt::RuntimeTest {
protected:
  // Each test gets a directory of its own, which also holds the C sources and objects of the
  // compile test.
  void SetUp() override {
    RuntimeTest::SetUp();
    char tmpl[] = "/tmp/symtabXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir_ = tmpl;
    path_ = dir_ + "/screens.tsy";
    bf_ = bfile_Open(path_.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, bf_);
  }
  // bf_ is still set only when the test never closed the file.
  void TearDown() override {
    if (bf_) bfile_Close(bf_);
    std::system(("rm -rf '" + dir_ + "'").c_str());
    RuntimeTest::TearDown();
  }

  // A screen record (checked first, so that a fault of the fixture shows
  // here) and its time line.
  void put_screen(const std::string &name, const std::string &record) {
    char err[200] = "";
    ASSERT_EQ(1, sfile_ScanRecord(record.data(), long(record.size()), nullptr, nullptr, err,
                                  int(sizeof err)))
        << name << ": " << err << "\n"
        << record;
    put_block(name, record + "0\n");
  }
  // Writes the text unchecked, so a test can store work blocks and records that do not load. A
  // failed assertion here leaves only this helper, not the test that called it.
  void put_block(const std::string &name, const std::string &text, int tag = BFILE_TAG_SCREEN) {
    ASSERT_EQ(1, bfile_OpenBlock(bf_, name.c_str(), tag));
    ASSERT_EQ(1, bfile_Write(bf_, text.data(), int(text.size())));
  }

  // Runs the generator on the file as written so far; the output or
  // "FAILED: " and the error.
  std::string generate(const char *tablename = "tbl", FILE *tmpl = nullptr) {
    // The generator reads the file by its path, so the writing handle has to be closed before
    // sfile_Open().
    bfile_Close(bf_);
    bf_ = nullptr;
    sfile_type sf = sfile_Open(path_.c_str(), nullptr, nullptr, SFILE_TITLE, 1);
    EXPECT_NE(nullptr, sf);
    if (!sf) return "FAILED: open";
    char *buf = nullptr;
    size_t len = 0;
    FILE *out = open_memstream(&buf, &len);
    // Zeroed so that the members a test does not set are null; a null tmpl, for example, selects
    // the default includes.
    cgen_context ctx{};
    ctx.out = out;
    ctx.outname = "syms.c";
    ctx.tablename = tablename;
    ctx.tmpl = tmpl;
    ctx.screenfile = "screens.tsy";
    ctx.date = &date_;
    int ok = cgen_SymbolTable(sf, &ctx);
    // buf and len are only certain to be up to date once the memory stream is flushed or closed,
    // so this must come before the text is copied.
    std::fclose(out);
    std::string text(buf, len);
    std::free(buf);
    sfile_Close(sf);
    // The suffix makes a refusal that had already written something differ from the expected
    // message, so each test that compares a whole "FAILED: " text also checks that the output
    // stayed empty.
    if (!ok) return "FAILED: " + std::string(ctx.error) + (text.empty() ? "" : " (wrote text)");
    EXPECT_STREQ("", ctx.error);
    return text;
  }

  // A fixed date keeps the header comment predictable. Years count from 1900 and months from 0, so
  // 126, 2 and 7 print as 03/07/2026.
  std::tm date_ = [] {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    return t;
  }();
  std::string dir_, path_;
  // Non-null only while the file is open for writing. Code that closes it must also set it to
  // null, or TearDown() would close it a second time.
  bfile_type bf_ = nullptr;
};

// The table part of an output: from the array's head on.
std::string table_of(const std::string &out) {
  // Text without an array, such as a "FAILED: " message, is returned whole, so a failed comparison
  // shows the error.
  size_t at = out.find("fsyminit_struct ");
  return at == std::string::npos ? out : out.substr(at);
}

// A class header is written even when its list is empty, and the headers follow the order of
// kClasses.
const char *const kEmptyTable = "fsyminit_struct tbl[] = {\n"
                                "\n\t{FSYM_FIELDFUNCS },\n"
                                "\n\t{FSYM_USER },\n"
                                "\n\t{FSYM_CLASS },\n"
                                "\n\t{FSYM_BORDER },\n"
                                "\n\t{FSYM_MOUSE },\n"
                                "\n\t{FSYM_MOVEMETHOD },\n"
                                "\n\t{FSYM_EXPLODE },\n"
                                "\n\t{FSYM_SPECIAL },\n"
                                "\n\t{FSYM_AUX },\n"
                                "\n\t{FSYM_LISTEND}\n};\n\n"
                                "/* ...................... */\n";

TEST_F(SymbolTable, FileWithoutScreensGivesTheNineEmptyClasses) {
  // The leading "_" keeps this block out of the screens, so its text is never loaded as a record.
  put_block("__work", "a\nb\n", 0);
  EXPECT_EQ(std::string("/*\n\tsyms.c\n\tgenerated by Tessary version 3.2 from screens.tsy\n"
                        "\t03/07/2026\n*/\n\n"
                        "\n#include <stdio.h>\n#include \"panelix.h\"\n#include \"msys.h\"\n"
                        "#include \"teddecl.h\"\n#include \"sled.h\"\n#include \"sfile.h\"\n\n") +
                kEmptyTable,
            generate());
}

TEST_F(SymbolTable, NamesOfEveryScreenOnceEachInNameOrder) {
  // The special name has 17 characters, past the 16 at which alignment() gives no tabs, so its
  // entry has nothing between the comma and the cast.
  const Names top{"bd_std", "sedmou_Click", "exp_std", "aux_Top", "", "spc_AVeryLongName"};
  const Names inner{"bd_q5", "", "", "", "mv_mine", ""};
  // int_funcs, sledwin_Class, bd_q5 and mv_mine occur only in this nested record, so they reach
  // the table only if the collector goes down into bobs.
  const std::string nested = sed_record("sledwin_Class", inner, {{"int_funcs", ""}});
  // string_funcs is used twice here and once more in beta, and bd_std by both screens; each may
  // appear only once in the table.
  put_screen("alpha", sed_record("sedwin_Class", top,
                                 {{"string_funcs", ""},
                                  {"string_funcs", ufunc_record("my_user")},
                                  {"my_own_funcs", nested}}));
  put_screen("beta", sed_record("sedwin_Class", Names{"bd_std", "", "", "", "ted_Follow", ""},
                                {{"string_funcs", ""}}));
  // Blocks beginning with "_" are not screens; a record that does not load
  // is passed over.
  put_screen("_hidden", sed_record("sedwin_Class", border("bd_hidden"), {{"hidden_funcs", ""}}));
  // This goes through put_block() because put_screen() would reject the cut-off record before it
  // was stored.
  put_block("broken", "sedwin_Class\n132\n");
  // Names are sorted within their class, not listed in the order found. Field funcs are data, so
  // they fill the second pointer and leave the first FNULL; the other classes fill the function
  // pointer. int_funcs has 9 characters, 9 / 4 is 2, and the third entry of kTabs is two tabs.
  EXPECT_EQ("fsyminit_struct tbl[] = {\n"
            "\n\t{FSYM_FIELDFUNCS },\n"
            "\t{\"int_funcs\",\t\tFNULL, (VOID *) &int_funcs},\n"
            "\t{\"my_own_funcs\",\tFNULL, (VOID *) &my_own_funcs},\n"
            "\t{\"string_funcs\",\tFNULL, (VOID *) &string_funcs},\n"
            "\n\t{FSYM_USER },\n"
            "\t{\"my_user\",\t\t\t(VOID_FPTR) my_user, NULL},\n"
            "\n\t{FSYM_CLASS },\n"
            "\t{\"sedwin_Class\",\t(VOID_FPTR) sedwin_Class, NULL},\n"
            "\t{\"sledwin_Class\",\t(VOID_FPTR) sledwin_Class, NULL},\n"
            "\t{\"ufunc_Class\",\t\t(VOID_FPTR) ufunc_Class, NULL},\n"
            "\n\t{FSYM_BORDER },\n"
            "\t{\"bd_q5\",\t\t\t(VOID_FPTR) bd_q5, NULL},\n"
            "\t{\"bd_std\",\t\t\t(VOID_FPTR) bd_std, NULL},\n"
            "\n\t{FSYM_MOUSE },\n"
            "\t{\"sedmou_Click\",\t(VOID_FPTR) sedmou_Click, NULL},\n"
            "\n\t{FSYM_MOVEMETHOD },\n"
            "\t{\"mv_mine\",\t\t\t(VOID_FPTR) mv_mine, NULL},\n"
            "\t{\"ted_Follow\",\t\t(VOID_FPTR) ted_Follow, NULL},\n"
            "\n\t{FSYM_EXPLODE },\n"
            "\t{\"exp_std\",\t\t\t(VOID_FPTR) exp_std, NULL},\n"
            "\n\t{FSYM_SPECIAL },\n"
            "\t{\"spc_AVeryLongName\",(VOID_FPTR) spc_AVeryLongName, NULL},\n"
            "\n\t{FSYM_AUX },\n"
            "\t{\"aux_Top\",\t\t\t(VOID_FPTR) aux_Top, NULL},\n"
            "\n\t{FSYM_LISTEND}\n};\n\n"
            "/* ...................... */\n",
            table_of(generate()));
}

TEST_F(SymbolTable, FieldWithoutFuncsNameAddsNothing) {
  put_screen("only", sed_record("sedwin_Class", Names(), {{"", ""}}));
  // The lower-case search text cannot match the FSYM_FIELDFUNCS header, which is there even with
  // an empty list.
  std::string out = generate();
  EXPECT_EQ(std::string::npos, out.find("_funcs")) << out;
  EXPECT_NE(std::string::npos, out.find("(VOID_FPTR) sedwin_Class")) << out;
}

// Tabs after the quoted name: 4 - length / 4 of them below 16 characters.
TEST_F(SymbolTable, AlignmentByNameLength) {
  // The lengths are 4, 5, 8, 12, 15, 16 and 40. They cover the steps where the tab count changes,
  // with 15 and 16 on either side of the last one.
  const struct {
    std::string name, tabs;
  } cases[] = {{"bd_a", "\t\t\t"},        {"bd_q5", "\t\t\t"},       {"bd_abcde", "\t\t"},
               {"bd_abcdefghi", "\t"},    {"bd_abcdefghijkl", "\t"}, {"bd_abcdefghijklm", ""},
               {std::string(40, 'b'), ""}};
  std::vector<Field> none;
  int i = 0;
  // One screen per name, since a window has a single border; the screens need no fields.
  for (const auto &c : cases)
    put_screen("s" + std::to_string(i++), sed_record("sedwin_Class", border(c.name), none));
  std::string out = generate();
  for (const auto &c : cases)
    EXPECT_NE(std::string::npos,
              out.find("\t{\"" + c.name + "\"," + c.tabs + "(VOID_FPTR) " + c.name + ", NULL},\n"))
        << c.name << "\n"
        << out;
}

TEST_F(SymbolTable, HeaderCommentAndTemplate) {
  put_block("__work", "", 0);
  bfile_Close(bf_);
  bf_ = nullptr;
  sfile_type sf = sfile_Open(path_.c_str(), nullptr, nullptr, SFILE_TITLE, 1);
  ASSERT_NE(nullptr, sf);
  // The text has 2544 bytes, so write_includes() needs three passes through its 1000-byte buffer.
  const std::string tmpl_text = "/* my own includes */\n#include \"panelix.h\"\n" +
                                std::string(2500, ' ') + "\n"; // more than one read
  FILE *tmpl = tmpfile();
  std::fputs(tmpl_text.c_str(), tmpl);
  std::rewind(tmpl);
  // Longer than the header comment allows: the second case expects the name cut to CGEN_OUTNAMEMAX
  // characters.
  const std::string long_name(200, 'o');
  // A null date in the context stands for the current local date, which the second case expects in
  // the same month, day and year form.
  std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  char today_text[40];
  std::snprintf(today_text, sizeof today_text, "%02d/%02d/%04d", today.tm_mon + 1, today.tm_mday,
                today.tm_year + 1900);
  const struct {
    const char *outname, *screenfile;
    const std::tm *date;
    std::string head;
  } cases[] = {
      // Neither name can end the comment or open one inside it.
      {"we*/ird/*.c", "dir*/s.tsy", &date_,
       "/*\n\twe*\\/ird/\\*.c\n\tgenerated by Tessary version 3.2 from dir*\\/s.tsy\n"
       "\t03/07/2026\n*/\n\n"},
      {long_name.c_str(), "f", nullptr,
       "/*\n\t" + std::string(CGEN_OUTNAMEMAX, 'o') +
           "\n\tgenerated by Tessary version 3.2 from f\n\t" + today_text + "\n*/\n\n"},
  };
  for (const auto &c : cases) {
    // The previous case read the template to its end; without this the next one would find no text
    // left in it.
    std::rewind(tmpl);
    char *buf = nullptr;
    size_t len = 0;
    FILE *out = open_memstream(&buf, &len);
    cgen_context ctx{};
    ctx.out = out;
    ctx.outname = c.outname;
    ctx.screenfile = c.screenfile;
    ctx.tablename = "t";
    ctx.tmpl = tmpl;
    ctx.date = c.date;
    EXPECT_EQ(1, cgen_SymbolTable(sf, &ctx)) << ctx.error;
    std::fclose(out);
    std::string text(buf, len);
    std::free(buf);
    // Comparing up to the first class header covers the comment, the whole template and the
    // array's opening line, and shows that the default includes are not added to a template.
    EXPECT_EQ(c.head + tmpl_text + "fsyminit_struct t[] = {\n",
              text.substr(0, text.find("\n\t{FSYM_FIELDFUNCS")));
  }
  std::fclose(tmpl);
  sfile_Close(sf);
}

TEST_F(SymbolTable, TableNameMustBeACIdentifier) {
  // These cover an empty name, a leading digit, characters outside an identifier and a C keyword.
  // The last would also end a comment if it were written into one.
  for (const char *bad : {"", "1tbl", "my-table", "a b", "int", "tbl[]", "tbl*/"}) {
    EXPECT_EQ("FAILED: the table name \"" + std::string(bad) + "\" is not a C identifier",
              generate(bad));
  }
  // A null name is refused like an empty one and appears as "" in the message.
  EXPECT_EQ("FAILED: the table name \"\" is not a C identifier", generate(nullptr));
  // "fsyminit_struct " is 16 characters long, so the replacement swaps exactly the three letters
  // of tbl.
  EXPECT_EQ(table_of(kEmptyTable).replace(16, 3, "_My_table9"), table_of(generate("_My_table9")));
}

// An output that is its own template is refused before anything is
// written, and the template is left as it was.
TEST_F(SymbolTable, OutputThatIsItsOwnTemplateIsRefused) {
  const std::string path = dir_ + "/self.c";
  std::ofstream(path) << "TEMPLATE\n";
  FILE *tmpl = std::fopen(path.c_str(), "r");
  // Opened with "r+" because "w" would empty the template before the generator could compare the
  // two streams.
  FILE *out = std::fopen(path.c_str(), "r+");
  ASSERT_NE(nullptr, tmpl);
  ASSERT_NE(nullptr, out);
  bfile_Close(bf_);
  bf_ = nullptr;
  sfile_type sf = sfile_Open(path_.c_str(), nullptr, nullptr, SFILE_TITLE, 1);
  ASSERT_NE(nullptr, sf);
  cgen_context ctx{};
  ctx.out = out;
  ctx.outname = "self.c";
  ctx.tablename = "tbl";
  ctx.tmpl = tmpl;
  EXPECT_EQ(0, cgen_SymbolTable(sf, &ctx));
  EXPECT_STREQ("the output file is the template file", ctx.error);
  sfile_Close(sf);
  // Closing flushes anything the generator might have written, so the read below would show it.
  std::fclose(out);
  std::fclose(tmpl);
  std::ifstream in(path);
  EXPECT_EQ("TEMPLATE\n", std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST_F(SymbolTable, NameThatIsNotAnIdentifierFailsTheRun) {
  // The border name is valid, so the message has to single out the special function. Its inner
  // quotes appear in the message unescaped.
  put_screen("odd", sed_record("sedwin_Class", Names{"bd_x", "", "", "", "", "spc_\"quoted\""},
                               {{"string_funcs", ""}}));
  EXPECT_EQ("FAILED: screen \"odd\": the special function name \"spc_\"quoted\"\" is not a C "
            "identifier",
            generate());
}

// An output that fails from its n-th write on, counting the bytes it was
// offered after the first failure. The C library may offer the rest of the
// one write that failed again, byte by byte, but a run that stops at the
// failure offers nothing beyond that piece of text.
struct FailingOutput {
  // fail_at counts from 1, and calls also counts the writes after the failure.
  int fail_at = 0, calls = 0;
  size_t after = 0; // bytes offered after the failing write
  // Writes before fail_at are accepted whole. The failing one is not added to after, only what is
  // offered later.
  static ssize_t write(void *cookie, const char *, size_t n) {
    auto *self = static_cast<FailingOutput *>(cookie);
    if (++self->calls < self->fail_at) return ssize_t(n);
    if (self->calls > self->fail_at) self->after += n;
    return -1;
  }
};

TEST_F(SymbolTable, EveryWriteFailureEndsTheRun) {
  put_screen("alpha", sed_record("sedwin_Class", border("bd_std"), {{"string_funcs", ""}}));
  bfile_Close(bf_);
  bf_ = nullptr;
  sfile_type sf = sfile_Open(path_.c_str(), nullptr, nullptr, SFILE_TITLE, 1);
  ASSERT_NE(nullptr, sf);
  constexpr size_t kLongestPiece = 120; // the default includes
  int failures = 0;
  // Each round moves the failure one write further, until a run finishes before reaching it.
  for (int n = 1;; ++n) {
    FailingOutput state{n};
    FILE *out = fopencookie(&state, "w", {nullptr, FailingOutput::write, nullptr, nullptr});
    // Without buffering each piece of text reaches the callback as it is written. With a buffer,
    // the failure would surface only at a later flush.
    std::setvbuf(out, nullptr, _IONBF, 0);
    cgen_context ctx{};
    ctx.out = out;
    ctx.outname = "o.c";
    ctx.tablename = "t";
    ctx.date = &date_;
    int ok = cgen_SymbolTable(sf, &ctx);
    std::fclose(out);
    if (state.calls < n) { // every write went through
      EXPECT_EQ(1, ok);
      break;
    }
    ++failures;
    EXPECT_EQ(0, ok) << "write " << n;
    // The longest piece has 118 bytes, so the remainder of one piece stays below the limit even if
    // it is offered again.
    EXPECT_LT(state.after, kLongestPiece) << "bytes offered after the failure at " << n;
    EXPECT_STREQ("writing the output failed", ctx.error);
    // Keeps the loop from running forever if no run ever gets through.
    ASSERT_LT(n, 1000);
  }
  // The 14 are the header comment, the includes, the array's opening line, nine class headers and
  // the two closing pieces. The entries for string_funcs, sedwin_Class and bd_std come on top.
  EXPECT_GE(failures, 14); // at least the head, nine class headers and the end
  sfile_Close(sf);
}

// ---- The generated source as C -------------------------------------------

std::string run(const std::string &command) {
  std::string out;
  FILE *p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return "popen failed";
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    out.append(buf, n);
  // This is the raw wait status, not the exit code: a command that exits with 1 is normally
  // reported as 256.
  int rc = pclose(p);
  return rc == 0 ? out : "exit " + std::to_string(rc) + ": " + out;
}

TEST_F(SymbolTable, GeneratedTableCompilesLinksAndBuilds) {
  if (run("command -v gcc").rfind("exit", 0) == 0) GTEST_SKIP() << "no gcc";
  // The names mix the library's own, such as date_funcs and ted_Past, with ones that main.c
  // defines, such as bd_mine and my_user, so both kinds must resolve at link time.
  put_screen("alpha", sed_record("sedwin_Class",
                                 Names{"bd_mine", "sedmou_Track", "", "", "ted_Past", "spc_mine"},
                                 {{"date_funcs", ufunc_record("my_user")}, {"mine_funcs", ""}}));
  put_screen("beta", sed_record("sedwin_Class", border("bd_std"), {{"string_funcs", ""}}));
  // The application's own names are declared by its template.
  const std::string decls = "#include <stdio.h>\n#include \"panelix.h\"\n\n"
                            "int bd_mine(void *, int, void *, void *);\n"
                            "int spc_mine(sed_type, int);\n"
                            "int my_user(void *, int);\n"
                            "extern field_funcs_struct mine_funcs[1];\n\n";
  FILE *tmpl = tmpfile();
  std::fputs(decls.c_str(), tmpl);
  std::rewind(tmpl);
  // The template replaces the default includes, so it has to bring in panelix.h itself as well as
  // the declarations.
  const std::string source = generate("app_symbols", tmpl);
  std::fclose(tmpl);
  ASSERT_EQ(std::string::npos, source.find("FAILED")) << source;
  // The temporary stream is closed at the end of the statement, so the compiler finds the complete
  // file.
  std::ofstream(dir_ + "/syms.c") << source;
  // The program exits with 1 if the lookup cannot be built and with 2 if a name is bound to the
  // wrong address; only a full match prints "bound" and exits with 0.
  std::ofstream(dir_ + "/main.c") << R"(#include <stdio.h>
#include "panelix.h"
extern fsyminit_struct app_symbols[];
int bd_mine(void *cd, int msg, void *in, void *out) { return bd_std(cd, msg, in, out); }
int spc_mine(sed_type sed, int key) { (void)sed; return key; }
int my_user(void *caller, int value) { (void)caller; return value; }
field_funcs_struct mine_funcs[1];
int main(void) {
  fsym_tables t;
  int th = -1;
  if (!fsym_Build(app_symbols, &t)) return 1;
  int ok = fsym_FindFunc(&t, FSYMC_BORDER, "bd_mine", NULL) == (VOID_FPTR)bd_mine &&
           fsym_FindFunc(&t, FSYMC_BORDER, "bd_std", NULL) == (VOID_FPTR)bd_std &&
           fsym_FindFunc(&t, FSYMC_SPECIAL, "spc_mine", NULL) == (VOID_FPTR)spc_mine &&
           fsym_FindFunc(&t, FSYMC_USER, "my_user", NULL) == (VOID_FPTR)my_user &&
           fsym_FindFunc(&t, FSYMC_MOUSE, "sedmou_Track", NULL) == (VOID_FPTR)sedmou_Track &&
           fsym_FindFunc(&t, FSYMC_MOVEMETHOD, "ted_Past", NULL) == (VOID_FPTR)ted_Past &&
           fsym_FindFunc(&t, FSYMC_CLASS, "ufunc_Class", NULL) == (VOID_FPTR)ufunc_Class &&
           fsym_FindFuncs(&t, "mine_funcs", NULL, &th) == mine_funcs && th == -1 &&
           fsym_FindFuncs(&t, "date_funcs", NULL, NULL) == date_funcs &&
           fsym_FindFuncs(&t, "string_funcs", NULL, NULL) == string_funcs;
  fsym_Free(&t);
  puts(ok ? "bound" : "unbound");
  return ok ? 0 : 2;
}
)";
  const std::string inc = std::string(" -I") + PX_SOURCE_DIR + "/include";
  const std::string bin = PX_BINARY_DIR;
  // Expecting empty output together with -Werror means the generated table must compile without a
  // single warning.
  EXPECT_EQ("", run("cd " + dir_ + " && gcc -std=c11 -Wall -Wextra -Werror" + inc +
                    " -c syms.c -o syms.o"));
  // The library's archives as this test was built: sanitized ones need the
  // sanitizers' run-time at link time.
#ifdef __SANITIZE_ADDRESS__
  std::string libs = " -fsanitize=address,undefined";
#else
  std::string libs;
#endif
  // The order matters to the linker, which by default takes from an archive only what earlier
  // inputs still need, so a layer has to precede the ones it calls.
  for (const char *layer :
       {"codegen", "storage", "fields", "runtime", "window", "device", "support"})
    libs += " " + bin + "/libpx_" + layer + ".a";
  // The objects are C, but g++ does the linking because the archives contain C++ code and need its
  // run-time library.
  EXPECT_EQ("", run("cd " + dir_ + " && gcc -std=c11 -Wall -Werror" + inc +
                    " -c main.c -o main.o && g++ main.o syms.o" + libs +
                    " -ltinfo -lutil -lm -o prog"));
  EXPECT_EQ("bound\n", run(dir_ + "/prog"));
}

} // namespace
