// The built configuration file tsy.zor: tsy check finds it sound, the raw
// dumps of its blocks packed again give the same bytes, it holds a block for
// every configuration screen, and each screen loads with the library's own
// symbol table and has the fields screens/fields.txt names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "panelix.h"
#include "px_memdisp.h"

namespace {

// The configuration screens by number.
const char *const kConfigNames[] = {
    "cut",    "menu",    "memout",  "tempsed", "fieldbox", "sedbox",    "filebox",
    "global", "move",    "prompt",  "fldlist", "colorpop", "specchar",  "editbox",
    "user",   "color",   "gencode", "gensym",  "import",   "open",      "globfld",
    "edit",   "!bigsed", "pop",     "nohelp",  "mouse",    "mouprompt", "nouser"};

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Outcome {
  int status = -1;
  std::string out;
};

// Runs a command line through the shell (the paths are the build's own),
// standard error joined to the output.
Outcome run(const std::string &cmd) {
  Outcome r;
  FILE *p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    r.out.append(buf, n);
  const int ws = pclose(p);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  return r;
}

std::string quoted(const std::string &s) { return "'" + s + "'"; }

std::vector<std::string> block_names() {
  std::vector<std::string> names;
  bfile_type bf = bfile_Open(TSY_ZOR, SFILE_BLOCKSIZE, nullptr, 1);
  if (!bf) return names;
  for (int i = 0, n = bfile_NameCount(bf); i < n; ++i)
    names.emplace_back(bfile_NameAt(bf, i));
  bfile_Close(bf);
  return names;
}

TEST(TsyData, TheConfigurationFileIsSound) {
  const Outcome r = run(quoted(TSY_PROGRAM) + " check " + quoted(TSY_ZOR));
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_NE(std::string::npos, r.out.find(": sound, ")) << r.out;
  const std::string bytes = read_file(TSY_ZOR);
  EXPECT_EQ(0u, bytes.find("TSYVER 3.2 "));
}

TEST(TsyData, RawDumpsPackedAgainGiveTheSameBytes) {
  char tmpl[] = "/tmp/tsy_data_test.XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(tmpl));
  const std::string dir = tmpl;
  std::vector<std::string> files;
  for (const std::string &name : block_names()) {
    const std::string file = dir + "/" + name + ".scr";
    const Outcome r = run(quoted(TSY_PROGRAM) + " dump " + quoted(TSY_ZOR) + " " + quoted(name) +
                          " --raw > " + quoted(file));
    ASSERT_EQ(0, r.status) << name << ": " << r.out;
    files.push_back(file);
  }
  ASSERT_FALSE(files.empty());
  // The build packs its sources sorted by file name.
  std::sort(files.begin(), files.end());
  std::string cmd = quoted(TSY_PROGRAM) + " pack " + quoted(dir + "/again.zor");
  for (const std::string &f : files)
    cmd += " " + quoted(f);
  const Outcome r = run(cmd);
  ASSERT_EQ(0, r.status) << r.out;
  EXPECT_TRUE(read_file(dir + "/again.zor") == read_file(TSY_ZOR));
  (void)std::system(("rm -rf " + quoted(dir)).c_str());
}

TEST(TsyData, EveryConfigurationScreenIsABlockWithItsTag) {
  bfile_type bf = bfile_Open(TSY_ZOR, SFILE_BLOCKSIZE, nullptr, 1);
  ASSERT_NE(nullptr, bf);
  for (const char *name : kConfigNames) {
    EXPECT_TRUE(bfile_Exists(bf, name)) << name;
    EXPECT_EQ(BFILE_TAG_SCREEN, bfile_Tag(bf, name)) << name;
  }
  bfile_Close(bf);
}

int memory_mode(dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }

// One line of fields.txt: the screen and the names it must have, each with
// the field number asked for (-1: any).
struct Expected {
  std::string screen;
  std::vector<std::pair<std::string, int>> names;
  int line;
};

std::vector<Expected> read_expected() {
  std::vector<Expected> out;
  std::ifstream in(TSY_FIELDS);
  std::string l;
  for (int lineno = 1; std::getline(in, l); ++lineno) {
    if (l.empty() || l[0] == '#') continue;
    const size_t colon = l.find(':');
    if (colon == std::string::npos) {
      ADD_FAILURE() << "fields.txt line " << lineno << ": no colon";
      continue;
    }
    Expected e{l.substr(0, colon), {}, lineno};
    std::istringstream words(l.substr(colon + 1));
    for (std::string w; words >> w;) {
      const size_t eq = w.rfind('=');
      if (eq != std::string::npos && eq > 0 && eq + 1 < w.size())
        e.names.emplace_back(w.substr(0, eq), std::atoi(w.c_str() + eq + 1));
      else
        e.names.emplace_back(w, -1);
    }
    out.push_back(e);
  }
  return out;
}

TEST(TsyData, EveryScreenLoadsAndHasTheFieldsItMustHave) {
  const std::vector<Expected> expected = read_expected();
  ASSERT_FALSE(expected.empty());
  ASSERT_EQ(1, disp_Init(memory_mode, nullptr));
  sedwin_ClassInit();
  px_SetDefaultWindowClass(reinterpret_cast<VOID_FPTR>(sedwin_Class));
  sfile_type sf = sfile_Open(TSY_ZOR, fsym_LibraryTable, nullptr, SFILE_TITLE, 1);
  ASSERT_NE(nullptr, sf);
  std::map<std::string, bool> listed;
  for (const Expected &e : expected) {
    SCOPED_TRACE("fields.txt line " + std::to_string(e.line) + ": " + e.screen);
    listed[e.screen] = true;
    win_type w = sfile_LoadScreen(sf, e.screen.c_str(), 0);
    ASSERT_NE(nullptr, w) << sfile_Error(sf);
    ASSERT_TRUE(wobj_IsA(w, WID_SED));
    sed_type sed = reinterpret_cast<sed_type>(w);
    menu_type menu = sed_GetMenu(sed);
    int previous = -1;
    for (const auto &[name, number] : e.names) {
      const int n = menu_FindFieldName(menu, name.c_str());
      EXPECT_GE(n, 0) << "no field " << name;
      if (n < 0) continue;
      EXPECT_GT(n, previous) << name << " is out of field order";
      if (number >= 0) {
        EXPECT_EQ(number, n) << name;
      }
      previous = n;
    }
    sed_Close(sed);
  }
  // Every block of the file loads, listed or not.
  for (const std::string &name : block_names()) {
    if (listed.count(name)) continue;
    win_type w = sfile_LoadScreen(sf, name.c_str(), 0);
    EXPECT_NE(nullptr, w) << name << ": " << sfile_Error(sf);
    if (w && wobj_IsA(w, WID_SED)) sed_Close(reinterpret_cast<sed_type>(w));
  }
  sfile_Close(sf);
  disp_Close();
}

// The menu bar: every item of the designer's item table sits in one of its
// pull-downs, once, and leaving the bar on an item gives its number.
class ConfigMenuBar : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(1, disp_Init(memory_mode, nullptr));
    sedwin_ClassInit();
    px_SetDefaultWindowClass(reinterpret_cast<VOID_FPTR>(sedwin_Class));
    sf = sfile_Open(TSY_ZOR, fsym_LibraryTable, nullptr, SFILE_TITLE, 1);
    ASSERT_NE(nullptr, sf);
    win_type w = sfile_LoadScreen(sf, "menu", 0);
    ASSERT_NE(nullptr, w) << sfile_Error(sf);
    bar = reinterpret_cast<sed_type>(w);
  }
  void TearDown() override {
    if (bar) sed_Close(bar);
    if (sf) sfile_Close(sf);
    disp_Close();
  }
  sfile_type sf = nullptr;
  sed_type bar = nullptr;
};

TEST_F(ConfigMenuBar, EveryItemOfTheTableIsInAPullDownOnce) {
  const std::vector<int> table = {1,  2,  3,  4,  5,  6,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                  20, 21, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35, 40, 41, 42,
                                  43, 50, 51, 52, 53, 60, 61, 62, 63, 64, 70, 71, 80};
  std::vector<int> found;
  menu_type m = sed_GetMenu(bar);
  int pulldowns = 0;
  for (int i = 0; i < m->nfields; ++i) {
    field_type f = menu_GetField(m, i);
    if (!f->bob) continue;
    ++pulldowns;
    EXPECT_EQ(framer_funcs, f->funcs) << "bar item " << i;
    menu_type pm = sed_GetMenu(f->bob);
    for (int k = 0; k < pm->nfields; ++k) {
      field_type item = menu_GetField(pm, k);
      EXPECT_EQ(framer_funcs, item->funcs);
      ASSERT_GE(item->datacount, 2) << "bar item " << i << ", item " << k;
      ASSERT_NE(nullptr, item->data[1]) << "bar item " << i << ", item " << k;
      found.push_back(std::atoi(static_cast<const char *>(item->data[1])));
    }
  }
  EXPECT_GE(pulldowns, 6);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(table, found);
  // The mode field: six columns, not field 0, not one the user can land on.
  const int mode = menu_FindFieldName(m, "mode");
  ASSERT_GT(mode, 0);
  EXPECT_EQ(6, menu_GetField(m, mode)->width);
  EXPECT_TRUE(menu_GetField(m, mode)->flags & FLD_PROTECTED);
  int rows = 0, cols = 0;
  win_GetSize(&bar->w, &rows, &cols);
  EXPECT_EQ(1, rows);
  EXPECT_EQ(80, cols);
}

TEST_F(ConfigMenuBar, LeavingTheBarOnAnItemGivesItsNumber) {
  struct Case {
    const char *keys;
    int baton;
  } const cases[] = {
      {"{ENTER}{ENTER}", 1},                   // File, Load screen
      {"{DOWN}{UP}{ENTER}", 80},               // File, wrapping up to Quit
      {"{RIGHT}{ENTER}{DOWN}{ENTER}", 11},     // Screen, Properties
      {"{LEFT}{ENTER}{DOWN}{DOWN}{ENTER}", 6}, // wrapping left to Help, About
      {"{ENTER}{RIGHT}{RIGHT}{ENTER}", 20},    // from File's pull-down over to Field's
      {"oe", 52},                              // letters: Bob, Embed in screen below
      {"ps", 62},                              // Options, Settings...
      {"px", 0},                               // no item of Options has the letter x
      {"{ESC}", 0},
  };
  for (const Case &c : cases) {
    px::memdisp::clear_input();
    ASSERT_GT(px::memdisp::feed_script(c.keys), 0) << c.keys;
    px::memdisp::feed_script("{ESC}{ESC}{ESC}");
    sed_Repaint(bar);
    EXPECT_EQ(c.baton, sed_Go(bar)) << c.keys;
  }
}

} // namespace
