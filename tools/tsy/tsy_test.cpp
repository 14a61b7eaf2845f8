// Tests of the tsy program: it is run as a separate process on screen files
// made here (screens built with the library's calls and saved, damaged
// records and damaged block files written byte by byte), and its status,
// output and files are checked.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device/terminal/tmux_testutil.h"
#include "panelix.h"
#include "px_memdisp.h"

// Runs the tsy program as a child process and checks its exit status, its output and the files it
// writes. SetUpTestSuite builds a scratch folder with a sound screen file and one holding a
// damaged record; the tests share both and put altered copies under other names. Runs go through
// Tsy::tsy, which reuses one pair of output files and returns their contents in a Result. For the
// render tests, helpers turn markup back into text, which is compared with the dump the memory
// display writes itself.
extern char **environ;

namespace {

// The status stays -1 when the program could not be started, so it cannot be mistaken for one of
// the tool's own statuses.
struct Result {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened reads as an empty string; the comparison that follows has to catch
// it. Binary mode keeps the bytes as they are.
std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces the file's old contents. The unnamed stream is closed at the end of the statement, so
// the file is complete before a child process is started to read it.
void write_file(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs of blanks as one blank, so that aligned columns compare as words.
std::string squeezed(const std::string &s) {
  // A blank is dropped only when the last character kept is a blank too: "addr   3" becomes "addr
  // 3". Line ends are kept, so rows stay apart.
  std::string out;
  for (char c : s)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// What lies between the first `open` and the `close` after it ("" when none).
std::string between(const std::string &s, const std::string &open, const std::string &close) {
  const size_t a = s.find(open);
  if (a == std::string::npos) return "";
  // The search starts behind the opening text, so the two marks cannot overlap. For "<a>x</a>" a
  // is 0 and b is 4, and the length 4 - 0 - 3 = 1 gives "x".
  const size_t b = s.find(close, a + open.size());
  return b == std::string::npos ? "" : s.substr(a + open.size(), b - a - open.size());
}

// Opens the memory display inside the test process, so that building the screens needs no
// terminal.
int memory_mode(dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }

// Scratch folder, the screen files, and the runner.
class Tsy : public ::testing::Test {
protected:
  // Static because the suite builds its files once; a test that altered them would change what
  // later tests see.
  static std::string dir;
  static std::string forms;   // screens "addr", "bad-name", "badvar", "novar", block "__work"
  static std::string damaged; // a sound block file with one damaged record "broken"

  static void SetUpTestSuite() {
    // mkdtemp writes the folder's final name over the X's, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/tsy_test.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir = tmpl;
    forms = dir + "/forms.tsy";
    damaged = dir + "/damaged.tsy";
    ASSERT_EQ(1, disp_Init(memory_mode, nullptr));
    sedwin_ClassInit();
    sfile_type sf = sfile_Open(forms.c_str(), nullptr, nullptr, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, sf);
    save_address(sf, "addr", "name");
    save_address(sf, "bad-name", "name");
    // Saving accepts this text as a variable name; gen has to refuse it later, which gives the
    // tests a generation that fails.
    save_address(sf, "badvar", "not a name!");
    // A null name leaves the first field with a type but no variable name, the case that gen
    // answers with a warning.
    save_address(sf, "novar", nullptr);
    sfile_Close(sf);
    disp_Close();

    // Opened again as a plain block file, after sfile_Close, to add a block that is no screen. Its
    // tag 802 differs from the screens' 801, and list must show it as a block.
    bfile_type bf = bfile_Open(forms.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, bf);
    ASSERT_EQ(1, bfile_OpenBlock(bf, "__work", 802));
    const std::string work = "addr\n";
    ASSERT_EQ(1, bfile_Write(bf, work.data(), static_cast<int>(work.size())));
    bfile_Close(bf);

    bf = bfile_Open(damaged.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, bf);
    ASSERT_EQ(1, bfile_OpenBlock(bf, "broken", BFILE_TAG_SCREEN));
    // The text begins as a real record does, with the class name and 132, but stops after four
    // lines. The block file around it is sound, so only reading the record can find the damage.
    const std::string broken = "sedwin_Class\n132\n132\n1 2 x\n";
    ASSERT_EQ(1, bfile_Write(bf, broken.data(), static_cast<int>(broken.size())));
    bfile_Close(bf);
  }

  static void TearDownTestSuite() {
    std::string cmd = "rm -rf '" + dir + "'";
    // An empty dir means that the folder was never made, and then nothing is removed.
    if (!dir.empty()) (void)std::system(cmd.c_str());
  }

  // A bordered form of three named fields: "name" (a string), "count" (an
  // int) and "grade" (one character); varname is the first field's variable
  // name.
  static void save_address(sfile_type sf, const char *screen, const char *varname) {
    menu_type menu = menu_Open();
    // The third row holds a run of 0xC4, the horizontal line of code page 437; the dump test
    // expects to see it as U+2500.
    menu_Printf(menu, "@p[0,0]Name:@p[1,0]Count:@p[2,0]@[28,\xc4]");
    // The fields are defined in the order in which the show tests type their values: name, count,
    // grade.
    menu_Printf(menu, "@p[0,7]@f{name}[##########]", nullptr, string_funcs);
    menu_Printf(menu, "@p[1,7]@f{count}[#####]", nullptr, int_funcs);
    menu_Printf(menu, "@p[1,20]@f{grade}[#]", nullptr, char_funcs);
    menu_Flush(menu);
    sed_type sed = sed_Open(menu);
    // The second attribute, 0x17, is the light grey on blue that the render tests look for as
    // #0000aa.
    sed_SetColors(sed, 0x1e, 0x17, 0x70);
    sed_SetBorder(sed, bd_std);
    sed_SetBorderTitle(sed, "Address");
    // Row 2, column 5. The SVG test depends on this row when it looks for blue at y = 32, and the
    // list test depends on the size of 3 x 30 set below.
    sed_SetPosition(sed, 2, 5);
    sed_SetHeight(sed, 3);
    sed_SetWidth(sed, 30);
    // The numbers 0, 1 and 2 follow the order of the field definitions above. The names go into
    // the file's tables and must be there before the screen is saved.
    ASSERT_EQ(1, sfile_SetFieldNames(sf->tables, menu, 0, "string_funcs", varname, "char *"));
    ASSERT_EQ(1, sfile_SetFieldNames(sf->tables, menu, 1, "int_funcs", "count", "int *"));
    ASSERT_EQ(1, sfile_SetFieldNames(sf->tables, menu, 2, "char_funcs", "grade", "char *"));
    ASSERT_EQ(1, sfile_SaveScreen(sf, &sed->w, screen)) << sfile_Error(sf);
    sed_Close(sed);
  }

  // Runs tsy with args and extra environment variables; keys, when given, is
  // written to a key script named by PANELIX_KEYS.
  static Result tsy(const std::vector<std::string> &args,
                    const std::vector<std::string> &env_extra = {}) {
    // Every run writes to these same two files, so the output of an earlier run survives only in
    // its Result.
    const std::string out = dir + "/stdout", err = dir + "/stderr";
    // The program's path serves as argv[0] and as the file to start. posix_spawn does not search
    // PATH, so it has to be a usable path.
    std::vector<std::string> argv_s = {TSY_PROGRAM};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv_s, which must therefore neither change nor go
    // away before the spawn. The same holds for envp and env_s.
    std::vector<char *> argv;
    for (std::string &a : argv_s)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_s;
    for (char **e = environ; *e; ++e) {
      std::string v = *e;
      // Settings inherited from the caller's shell are dropped, so that the display, the keys and
      // the date in generated source depend only on what the test passes in env_extra.
      if (v.rfind("PANELIX_", 0) != 0 && v.rfind("SOURCE_DATE_EPOCH=", 0) != 0) env_s.push_back(v);
    }
    env_s.insert(env_s.end(), env_extra.begin(), env_extra.end());
    std::vector<char *> envp;
    for (std::string &e : env_s)
      envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // With /dev/null as standard input the program cannot sit waiting for someone to type.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    // O_TRUNC clears what the previous run left, so a shorter output has no old tail.
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    Result r;
    // posix_spawn returns an error number instead of setting errno; zero means that the child was
    // started.
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) == 0) {
      int ws = 0;
      waitpid(pid, &ws, 0);
      // Death by a signal is reported as shells do it: SIGABRT, signal 6, gives 134. A crash thus
      // never looks like status 1 or 2.
      r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    }
    posix_spawn_file_actions_destroy(&fa);
    // Read only after waitpid, when the child has ended and both files are complete.
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
  }

  // The memory display's environment for show: keys and the screen dump.
  static std::vector<std::string> memory_env(const std::string &keys) {
    // There is one key script, rewritten by each call, so the environment returned belongs to the
    // next run only.
    write_file(dir + "/keys", keys);
    return {"PANELIX_DISPLAY=memory", "PANELIX_KEYS=" + dir + "/keys",
            "PANELIX_SCREEN=" + dir + "/screen"};
  }
};

// The strings start empty; SetUpTestSuite fills them before the first test.
std::string Tsy::dir, Tsy::forms, Tsy::damaged;

// ---- Usage and failures -------------------------------------------------------

TEST_F(Tsy, CommandLinesGiveTheirStatusAndOneClearLine) {
  // The template plays three parts below: a legal template, an output path that must be refused
  // because it is the template, and a regular file that is no screen file.
  const std::string tmpl = dir + "/template.h";
  write_file(tmpl, "#include \"panelix.h\"\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err; // a fragment of standard error
  } cases[] = {
      {{}, 2, "usage: tsy COMMAND"},
      {{"frob"}, 2, "tsy: unknown command frob"},
      {{"--frob"}, 2, "tsy: unknown option --frob"},
      {{"list"}, 2, "tsy: list: missing FILE"},
      {{"list", forms, "extra"}, 2, "unexpected argument extra"},
      {{"list", forms, "--bogus"}, 2, "tsy: list: unknown option --bogus"},
      {{"gen", forms}, 2, "missing FILE and SCREEN"},
      {{"gen", forms, "addr", "-o"}, 2, "option -o needs a value"},
      {{"gen", forms, "bad-name"}, 2, "give the routine's name with --name"},
      {{"gen", forms, "addr", "--name", "9lives"}, 2, "is not a C identifier"},
      {{"gen", forms, "addr", "-o", tmpl, "--template", tmpl}, 2, "is the template"},
      {{"gen", forms, "addr", "-o", forms}, 2, "is the screen file itself"},
      {{"sym", forms, "-o", forms}, 2, "is the screen file itself"},
      {{"dump", forms, "--raw"}, 2, "--raw needs a SCREEN"},
      {{"render", forms, "addr"}, 2, "give one of --svg and --html"},
      {{"render", forms, "addr", "--svg", "--html"}, 2, "give one of --svg and --html"},
      {{"render", forms, "addr", "--html", "--rows", "51"}, 2, "--rows must be a number"},
      {{"render", forms, "addr", "--html", "--cols", "8x"}, 2, "--cols must be a number"},
      {{"list", dir + "/missing.tsy"}, 1, "missing.tsy: No such file or directory"},
      {{"list", dir}, 1, "not a regular file"},
      {{"list", tmpl}, 1, "not a screen file, or damaged"},
      {{"gen", forms, "nosuch"}, 1, "no screen named \"nosuch\""},
      {{"dump", forms, "nosuch"}, 1, "no screen named \"nosuch\""},
      {{"show", forms, "nosuch"}, 1, "no screen named \"nosuch\""},
      {{"gen", forms, "addr", "--template", dir + "/none.h"}, 1, "the template cannot be read"},
  };
  for (const Case &c : cases) {
    // Joined only to label a failure, so that the message tells which command line went wrong.
    std::string line;
    for (const std::string &a : c.args)
      line += " " + a;
    SCOPED_TRACE("tsy" + line);
    Result r = tsy(c.args);
    EXPECT_EQ(c.status, r.status);
    EXPECT_NE(std::string::npos, r.err.find(c.err)) << r.err;
    // A usage error has to fit on one line. The call without arguments is left out, as it prints
    // the whole list of commands.
    if (c.status == 2 && !c.args.empty()) {
      EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    }
  }
  EXPECT_EQ("#include \"panelix.h\"\n", read_file(tmpl)); // the template was not overwritten
}

TEST_F(Tsy, HelpNamesEveryCommandAndEachCommandsOptions) {
  Result r = tsy({"--help"});
  EXPECT_EQ(0, r.status);
  for (const char *cmd : {"list", "gen", "sym", "dump", "check", "show", "render", "pack"})
    EXPECT_NE(std::string::npos, r.out.find(std::string("tsy ") + cmd)) << cmd;
  r = tsy({"gen", "--help"});
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos, r.out.find("--testcode"));
  // Help that was asked for belongs on standard output, with nothing on standard error.
  EXPECT_EQ("", r.err);
}

// ---- list, dump, check ------------------------------------------------------------

TEST_F(Tsy, ListGivesEachScreenAndTheDesignersBlocks) {
  Result r = tsy({"list", forms});
  ASSERT_EQ(0, r.status) << r.err;
  // The added newline lets the first row be matched from its start like the others, so "\naddr "
  // cannot match the end of a longer name. Squeezing makes the column widths irrelevant.
  const std::string rows = "\n" + squeezed(r.out);
  EXPECT_NE(std::string::npos, rows.find("\naddr sedwin_Class 3 x 30 3 fields\n")) << r.out;
  EXPECT_NE(std::string::npos, rows.find("\n__work block tag 802\n")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("bad-name "));
}

TEST_F(Tsy, DumpNumbersTheLinesAndRawGivesTheBytes) {
  Result raw = tsy({"dump", forms, "addr", "--raw"});
  ASSERT_EQ(0, raw.status) << raw.err;
  EXPECT_EQ(0u, raw.out.find("sedwin_Class\n132\n"));

  Result r = tsy({"dump", forms, "addr"});
  ASSERT_EQ(0, r.status) << r.err;
  // Every line of the record, in order, with its number.
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string l; std::getline(in, l);)
    lines.push_back(l);
  ASSERT_GT(lines.size(), 10u);
  // The line number is right-aligned in five columns and followed by two blanks.
  EXPECT_EQ(0u, lines[0].find("    1  ")) << lines[0];
  // The record's own text stands in brackets at the end of the line, so the check holds whatever
  // explanation comes before it.
  EXPECT_TRUE(lines[0].ends_with("[sedwin_Class]")) << lines[0];
  EXPECT_EQ(0u, lines[1].find("    2  ")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with("[132]")) << lines[1];
  EXPECT_NE(std::string::npos, r.out.find("[string_funcs]"));
  EXPECT_NE(std::string::npos, r.out.find("[@p[0,7]@f"));
  EXPECT_NE(std::string::npos, r.out.find("[bd_std]"));
  // The box-drawing run of the text shows as UTF-8.
  EXPECT_NE(std::string::npos, r.out.find("\u2500\u2500\u2500\u2500"));

  // Without a screen name each block gets a heading with its tag and size. __work holds "addr\n",
  // hence the 5 bytes.
  Result all = tsy({"dump", forms});
  ASSERT_EQ(0, all.status) << all.err;
  EXPECT_NE(std::string::npos, all.out.find("== __work (tag 802, 5 bytes)\n    1  [addr]\n"));
  EXPECT_NE(std::string::npos, all.out.find("== addr (tag 801"));
}

TEST_F(Tsy, CheckPassesASoundFileAndNamesTheDamagedRecord) {
  Result r = tsy({"check", forms});
  EXPECT_EQ(0, r.status) << r.out << r.err;
  EXPECT_NE(std::string::npos, r.out.find("sound, 4 screens")) << r.out;

  // A block in no chain (a writer killed on the way leaves one) is lost
  // space, not damage.
  std::string bytes = read_file(forms);
  // Columns 50 to 54 of the file's header hold the block size. The header takes 61 bytes and each
  // block 18 bytes plus its contents, so with a size of 500 the rest of the file must divide by
  // 518.
  const int size = std::atoi(bytes.substr(50, 5).c_str());
  ASSERT_EQ(0u, (bytes.size() - 61) % static_cast<size_t>(size + 18));
  // Two characters, three numbers of five columns and a newline make 18, plus the terminating
  // zero. The first number is the count of blocks already present.
  char header[19];
  std::snprintf(header, sizeof header, "\n!%5d%5d%5d\n",
                static_cast<int>((bytes.size() - 61) / static_cast<size_t>(size + 18)), 0, -3);
  // The blanks fill the block to its full size, so the file still divides evenly and only the
  // missing chain is unusual.
  write_file(dir + "/lost.tsy", bytes + header + std::string(static_cast<size_t>(size), ' '));
  r = tsy({"check", dir + "/lost.tsy"});
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("sound, 4 screens (lost blocks")) << r.out;

  r = tsy({"check", damaged});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find("screen \"broken\": ")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("1 of 1 screen damaged")) << r.out;

  // check reports its findings on standard output; dump and list fail with the same screen's name
  // on standard error. All three end with status 1.
  r = tsy({"dump", damaged, "broken"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("screen \"broken\": ")) << r.err;
  r = tsy({"list", damaged});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("screen \"broken\": ")) << r.err;
}

TEST_F(Tsy, ADamagedBlockFileFailsEveryCommandWithAMessage) {
  // A copy of the sound file with its directory's first line overwritten.
  std::string bytes = read_file(forms);
  const std::string bad = dir + "/cut.tsy";
  ASSERT_GT(bytes.size(), 100u);
  // Offset 79 is 61 + 18, the first byte of contents in the first block. Twelve bytes replace
  // twelve, so the file keeps its length and only the directory's text is wrong.
  bytes.replace(79, 12, "zzzzzzzzzzzz");
  write_file(bad, bytes);
  for (const std::vector<std::string> &args :
       std::vector<std::vector<std::string>>{{"check", bad},
                                             {"list", bad},
                                             {"dump", bad},
                                             {"gen", bad, "addr"},
                                             {"sym", bad},
                                             {"render", bad, "addr", "--svg"}}) {
    SCOPED_TRACE(args[0]);
    Result r = tsy(args);
    EXPECT_EQ(1, r.status) << r.out << r.err;
    // The two outputs are joined because check writes its finding to standard output and the
    // others write to standard error. Either way the file must be named.
    EXPECT_NE(std::string::npos, (r.out + r.err).find(bad));
  }
  // The first block's header ends at byte 79, so a cut at 70 falls inside that header.
  write_file(bad, bytes.substr(0, 70)); // cut inside the first block
  EXPECT_EQ(1, tsy({"check", bad}).status);
}

// ---- gen and sym ------------------------------------------------------------------

TEST_F(Tsy, GenWritesTheSourceOrLeavesTheOutputAsItWas) {
  // 86400 seconds after the epoch is 2 January 1970 in UTC. A fixed date makes the two runs below
  // comparable byte for byte.
  const std::vector<std::string> date = {"SOURCE_DATE_EPOCH=86400"};
  Result out = tsy({"gen", forms, "addr", "--ansi"}, date);
  ASSERT_EQ(0, out.status) << out.err;
  EXPECT_NE(std::string::npos, out.out.find("\tstdout\n")) << out.out;
  EXPECT_TRUE(out.out.find("\t01/02/70\n") != std::string::npos ||
              out.out.find("\t01/02/1970\n") != std::string::npos)
      << out.out;
  EXPECT_NE(std::string::npos, out.out.find("int addr(")) << out.out;

  const std::string file = dir + "/addr.c";
  Result r = tsy({"gen", forms, "addr", "--ansi", "-o", file}, date);
  ASSERT_EQ(0, r.status) << r.err;
  // The same source, but for the output's name in the header.
  std::string expected = out.out;
  // The text replaced is eight characters long: tab, "stdout", newline. The header gives only the
  // base name of the output, not its folder.
  expected.replace(expected.find("\tstdout\n"), 8, "\taddr.c\n");
  EXPECT_EQ(expected, read_file(file));

  // "bad-name" is no C identifier, so --name is required here. The run also shows that an existing
  // output file is replaced on success.
  r = tsy({"gen", forms, "bad-name", "--name", "other", "-o", file}, date);
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, read_file(file).find("int other("));

  // A generation that fails leaves the old file and no temporary file.
  write_file(file, "old\n");
  r = tsy({"gen", forms, "badvar", "-o", file});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("screen \"badvar\": ")) << r.err;
  EXPECT_EQ("old\n", read_file(file));
  // Lists hidden names too and keeps those beginning with ".addr"; test -z succeeds only when
  // there are none, and then system returns 0.
  EXPECT_EQ(0, std::system(("test -z \"$(ls -A '" + dir + "' | grep '^\\.addr')\"").c_str()));
}

TEST_F(Tsy, GenReportsFieldsWithoutNamesAsWarnings) {
  // The complete screen must give no warning at all, so that the warning below can only come from
  // the missing variable name.
  Result r = tsy({"gen", forms, "addr"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("", r.err);
  // A missing name is no failure: the source is still written and the status stays 0.
  r = tsy({"gen", forms, "novar"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("tsy: warning: 1 field with a variable type but no variable name\n", r.err);
}

TEST_F(Tsy, SymNamesTheTableAfterTheFile) {
  Result r = tsy({"sym", forms});
  ASSERT_EQ(0, r.status) << r.err;
  // The default is the base name "forms" with "_syms" added.
  EXPECT_NE(std::string::npos, r.out.find("fsyminit_struct forms_syms[] = {")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("string_funcs"));
  r = tsy({"sym", forms, "--name", "my_table", "-o", dir + "/syms.c"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, read_file(dir + "/syms.c").find("fsyminit_struct my_table[]"));
}

// ---- show and render --------------------------------------------------------------

TEST_F(Tsy, ShowRunsTheScreenAndPrintsItsVariables) {
  // One ENTER per field; the one after the third field ends the form, and the variables are
  // printed only then.
  Result r = tsy({"show", forms, "addr"}, memory_env("Jane{ENTER}42{ENTER}x{ENTER}"));
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("name = Jane\ncount = 42\ngrade = x\n", r.out);

  // Keys that run out end the program as every memory-display program ends.
  r = tsy({"show", forms, "addr"}, memory_env("Jo"));
  EXPECT_EQ(px::memdisp::kKeysEndedStatus, r.status);
  EXPECT_EQ("", r.out);
  // "Name:" fills columns 0 to 4 and the field begins at column 7, hence the two blanks.
  EXPECT_NE(std::string::npos, read_file(dir + "/screen").find("Name:  Jo"));
}

TEST_F(Tsy, ShowOnATerminalPrintsTheVariablesAfterTheScreenHasGone) {
  if (!px::tmuxtest::have_tmux()) GTEST_SKIP() << "no tmux";
  px::tmuxtest::Server tmux("tsy");
  // PANELIX_DISPLAY is removed, so that the program draws on the real terminal tmux provides and
  // not on the memory display.
  tmux.start("env -u PANELIX_DISPLAY " + std::string(TSY_PROGRAM) + " show " + forms + " addr", 80,
             25, false, true);
  // The form has to be on the screen before keys are sent.
  ASSERT_TRUE(tmux.shows({"Name:", "Address"})) << tmux.capture();
  tmux("send-keys -t t Ann Enter 7 Enter y Enter");
  ASSERT_EQ(0, tmux.wait_exit()) << tmux.capture();
  EXPECT_EQ("name = Ann\ncount = 7\ngrade = y\n", tmux.printed("name = "));
  EXPECT_EQ(std::string::npos, tmux.capture().find("Address")); // the screen was put back
}

// The text between the tags of an HTML or XML fragment, entities decoded.
std::string text_of(const std::string &markup) {
  static const std::pair<std::string, char> entities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
  std::string out;
  // Decodes in one pass over the markup and never looks at its own output again, so "&amp;lt;"
  // becomes "&lt;" and not "<".
  for (size_t i = 0; i < markup.size();) {
    if (markup[i] == '<') {
      const size_t end = markup.find('>', i);
      // A tag without its closing '>' swallows the rest of the text, which also ends the loop.
      i = end == std::string::npos ? markup.size() : end + 1;
      continue;
    }
    bool entity = false;
    for (const auto &[name, ch] : entities)
      if (markup.compare(i, name.size(), name) == 0) {
        out += ch;
        i += name.size();
        entity = true;
        break;
      }
    // Reached by ordinary characters and by an '&' that starts none of the four entities; both are
    // copied unchanged.
    if (!entity) out += markup[i++];
  }
  return out;
}

// The characters of a UTF-8 text, one string each.
std::vector<std::string> utf8_chars(const std::string &t) {
  std::vector<std::string> out;
  for (size_t i = 0; i < t.size();) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    // The lead byte gives the length: the corner U+250C is E2 94 8C, and 0xE2 gives 3. A stray
    // continuation byte counts as one, so the loop always moves on.
    const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    out.push_back(t.substr(i, n));
    i += n;
  }
  return out;
}

// The text part of a memory display dump (the rows before "--").
std::string dump_text(const std::string &dump) { return dump.substr(0, dump.find("--\n")); }

TEST_F(Tsy, RenderedHtmlHoldsTheScreenAsTheMemoryDisplayShowsIt) {
  // The screen as show leaves it when its keys run out: the same cells.
  tsy({"show", forms, "addr"}, memory_env(""));
  // The dump comes from show and the picture from render, two separate runs that must paint the
  // same cells.
  const std::string expected = dump_text(read_file(dir + "/screen"));
  ASSERT_NE(std::string::npos, expected.find("\u250c")) << expected; // the border's corner

  Result r = tsy({"render", forms, "addr", "--html"});
  ASSERT_EQ(0, r.status) << r.err;
  // The whole element is compared, including blanks at the ends of rows and the newline after each
  // row.
  EXPECT_EQ(expected, text_of(between(r.out, "<pre id=\"screen\">", "</pre>")));
  EXPECT_NE(std::string::npos, r.out.find("background-color:#0000aa")); // 0x17: blue

  // A smaller picture is the top-left part of the display.
  r = tsy({"render", forms, "addr", "--html", "--rows", "4", "--cols", "12", "-o",
           dir + "/small.html"});
  ASSERT_EQ(0, r.status) << r.err;
  std::string part;
  std::istringstream rows(expected);
  std::string row;
  for (int i = 0; i < 4 && std::getline(rows, row); ++i) {
    // The row is cut by characters and not by bytes, because a border glyph takes three bytes in
    // UTF-8. at() throws on a row that is too short instead of reading past it.
    std::vector<std::string> cells = utf8_chars(row);
    for (int c = 0; c < 12; ++c)
      part += cells.at(static_cast<size_t>(c));
    part += "\n";
  }
  EXPECT_EQ(part,
            text_of(between(read_file(dir + "/small.html"), "<pre id=\"screen\">", "</pre>")));
}

TEST_F(Tsy, RenderedSvgPlacesEveryForegroundRunAtItsCell) {
  tsy({"show", forms, "addr"}, memory_env(""));
  const std::string expected = dump_text(read_file(dir + "/screen"));
  Result r = tsy({"render", forms, "addr", "--svg"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(0u, r.out.find("<?xml"));
  // Without --rows and --cols the picture covers 80 columns of 8 and 25 rows of 16.
  EXPECT_NE(std::string::npos, r.out.find("width=\"640\" height=\"400\""));

  // Put each <text> back at its column and row: the screen's text again.
  std::vector<std::vector<std::string>> cells(25, std::vector<std::string>(80, " "));
  for (size_t at = r.out.find("<text x=\""); at != std::string::npos;
       at = r.out.find("<text x=\"", at + 1)) {
    int x = 0, y = 0;
    ASSERT_EQ(2, std::sscanf(r.out.c_str() + at, "<text x=\"%d\" y=\"%d\"", &x, &y));
    const size_t open_end = r.out.find('>', at), close = r.out.find("</text>", at);
    ASSERT_LT(open_end, close);
    // x is a multiple of the cell width. y is a baseline 12 below the top of the cell, which the
    // division by 16 drops: 44 / 16 = 2.
    int col = x / 8;
    const size_t row = static_cast<size_t>(y / 16);
    ASSERT_LT(row, cells.size());
    for (const std::string &ch :
         utf8_chars(text_of(r.out.substr(open_end + 1, close - open_end - 1)))) {
      // Stops a run that is too long for its row before it writes past the end of the row.
      ASSERT_LT(col, 80);
      cells[row][static_cast<size_t>(col++)] = ch;
    }
  }
  std::string got;
  for (const auto &row : cells) {
    for (const std::string &c : row)
      got += c;
    got += '\n';
  }
  // Runs of blanks are left out of the SVG; the cells they would cover still hold their initial
  // blank, so the texts can be equal.
  EXPECT_EQ(expected, got);
  // The form's rows are painted in its background colour (attribute 0x17:
  // blue), the rows above it in the display's black.
  const auto rect_at = [&](int y, const char *fill) {
    // The closing quote ends the number, so a search for 32 does not match 320.
    const std::string row = "y=\"" + std::to_string(y) + "\" ";
    for (size_t at = r.out.find("<rect "); at != std::string::npos;
         at = r.out.find("<rect ", at + 1)) {
      const std::string tag = r.out.substr(at, r.out.find('>', at) - at);
      // Both pieces must stand in the same tag; the right row with another fill does not count.
      if (tag.find(row) != std::string::npos && tag.find(fill) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(rect_at(2 * 16, "fill=\"#0000aa\""));
  EXPECT_TRUE(rect_at(0, "fill=\"#000000\""));
  EXPECT_FALSE(rect_at(0, "fill=\"#0000aa\""));
}

// ---- pack -------------------------------------------------------------------------

// Record files from the screens of forms, one with lines behind its record
// as a settings screen has them; the block names come from the file names.
TEST_F(Tsy, PackKeepsEveryFileByteForByteAndRebuildsItsOwnDumps) {
  const std::string src = dir + "/packsrc";
  ASSERT_EQ(0, mkdir(src.c_str(), 0755));
  const std::string addr = tsy({"dump", forms, "addr", "--raw"}).out;
  ASSERT_EQ(0u, addr.find("sedwin_Class\n"));
  // A block name loses only the last extension, so "!big.sed.scr" keeps ".sed", and "plain" has
  // none to lose. The bytes for "plain" are the record without its last line: the search starts
  // before the final newline and finds the one ahead of it, so "a\nb\n" would become "a\n".
  struct In {
    std::string file, name, bytes;
  } ins[] = {
      {src + "/!big.sed.scr", "!big.sed", addr},
      {src + "/settings.scr", "settings", addr + "Yes\nNo\n4\n\n"},
      {src + "/plain", "plain", addr.substr(0, addr.rfind('\n', addr.size() - 2) + 1)},
  };
  std::vector<std::string> args = {"pack", dir + "/packed.zor"};
  for (const In &in : ins) {
    write_file(in.file, in.bytes);
    args.push_back(in.file);
  }
  Result r = tsy(args);
  ASSERT_EQ(0, r.status) << r.err;
  // A successful pack prints nothing on either stream.
  EXPECT_EQ("", r.out + r.err);
  const std::string packed = read_file(dir + "/packed.zor");
  EXPECT_EQ(0u, packed.find("TSYVER 3.2 ")) << packed.substr(0, 60);
  // The block size stands in the same columns from which the check test reads it.
  EXPECT_EQ("  500", packed.substr(50, 5));
  r = tsy({"check", dir + "/packed.zor"});
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("sound, 3 screens")) << r.out;
  r = tsy({"dump", dir + "/packed.zor"});
  for (const In &in : ins)
    EXPECT_NE(std::string::npos, r.out.find("== " + in.name + " (tag 801, " +
                                            std::to_string(in.bytes.size()) + " bytes)"))
        << in.name << "\n"
        << r.out;

  // The dumps of the blocks, packed again in the same order, give the same
  // bytes: nothing in the file depends on when or by whom it was made.
  std::vector<std::string> again = {"pack", dir + "/again.zor"};
  for (const In &in : ins) {
    Result raw = tsy({"dump", dir + "/packed.zor", in.name, "--raw"});
    ASSERT_EQ(0, raw.status) << raw.err;
    EXPECT_EQ(in.bytes, raw.out) << in.name;
    // The base names are the same but the folder differs, so equal results also show that the path
    // does not get into the file.
    const std::string back = src + "/back/" + in.file.substr(in.file.rfind('/') + 1);
    // Succeeds in the first round only; later the folder exists already and the result is ignored.
    mkdir((src + "/back").c_str(), 0755);
    write_file(back, raw.out);
    again.push_back(back);
  }
  ASSERT_EQ(0, tsy(again).status);
  // Compared with == inside EXPECT_TRUE, so that a failure does not print two whole files.
  EXPECT_TRUE(read_file(dir + "/again.zor") == packed);
  // Packed over an existing file, the file is replaced, not added to.
  ASSERT_EQ(0, tsy({"pack", dir + "/again.zor", ins[0].file}).status);
  // Only the first file was packed this time, so a block left from the earlier contents would show
  // up as "settings".
  r = tsy({"list", dir + "/again.zor"});
  EXPECT_EQ(std::string::npos, r.out.find("settings")) << r.out;
}

TEST_F(Tsy, PackRefusesABadInputAndLeavesTheOutputAsItWas) {
  // A folder of its own, so that the search for leftovers at the end sees only the files of this
  // test.
  const std::string src = dir + "/packbad", out = src + "/out.zor";
  ASSERT_EQ(0, mkdir(src.c_str(), 0755));
  mkdir((src + "/other").c_str(), 0755);
  const std::string addr = tsy({"dump", forms, "addr", "--raw"}).out;
  write_file(src + "/good.scr", addr);
  write_file(src + "/other/good.scr", addr);
  write_file(src + "/cut.scr", addr.substr(0, addr.size() / 2));
  write_file(src + "/empty.scr", "");
  // A sound record followed by one line of 1200 characters: pack has to refuse it for the lines
  // behind the record too.
  write_file(src + "/long.scr", addr + std::string(1200, 'x') + "\n");
  ASSERT_EQ(0, tsy({"pack", out, src + "/good.scr"}).status);
  // OUT exists and is valid at this point, so each refusal below can be checked against its exact
  // bytes.
  const std::string before = read_file(out);
  struct Case {
    std::vector<std::string> files;
    int status;
    std::string err;
  } cases[] = {
      {{src + "/good.scr", src + "/cut.scr"}, 1, src + "/cut.scr: damaged record: line "},
      {{src + "/empty.scr"}, 1, src + "/empty.scr: damaged record: "},
      {{src + "/long.scr"}, 1, "long.scr: damaged record: line "},
      {{src + "/good.scr", src + "/other/good.scr"},
       1,
       "other/good.scr: screen name \"good\" already given by " + src + "/good.scr"},
      {{src + "/missing.scr"}, 1, "missing.scr: No such file or directory"},
      {{src + "/other"}, 1, "other: not a regular file"},
      {{src + "/other/"}, 1, "other/: no screen name in the file name"},
      {{}, 2, "pack: missing OUT and FILE"},
  };
  for (const Case &c : cases) {
    std::vector<std::string> args = {"pack", out};
    args.insert(args.end(), c.files.begin(), c.files.end());
    Result r = tsy(args);
    EXPECT_EQ(c.status, r.status) << c.err;
    EXPECT_NE(std::string::npos, r.err.find(c.err)) << r.err;
    // Looks for a second newline behind the first. Without any newline, npos + 1 wraps to 0 and
    // the search again finds nothing.
    EXPECT_EQ(std::string::npos, r.err.find('\n', r.err.find('\n') + 1)) << "one line: " << r.err;
    EXPECT_TRUE(read_file(out) == before) << c.err;
  }
  // No scratch file or folder is left behind beside the output.
  std::vector<std::string> left;
  if (DIR *d = opendir(src.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] == '.' && std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        left.push_back(e->d_name);
    closedir(d);
  }
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // vector.
  EXPECT_TRUE(left.empty()) << left.front();
}

} // namespace
