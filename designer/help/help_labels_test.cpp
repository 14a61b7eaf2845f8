// The shipped help file against the designer: every chapter the code asks
// for and every help label of the shipped configuration screens (each
// screen's label and the label of each choice list, data item 5) has a help
// screen, every screen the index and the references name exists, and every
// screen's markup builds.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "designer/help/help_index.h"
#include "designer/help/testing/help_fixture.h"
#include "px_bfile.h"
#include "px_sfile.h"

using namespace helptest;

namespace {

const std::string kHelp = std::string(TSY_SHARE_DIR) + "/tsy.hlp";
const std::string kConfig = std::string(TSY_SHARE_DIR) + "/tsy.zor";

class ShippedHelp : public HelpTest {
protected:
  void SetUp() override {
    HelpTest::SetUp();
    FILE *fp = std::fopen(kHelp.c_str(), "rb");
    ASSERT_NE(nullptr, fp) << kHelp;
    ASSERT_EQ(0, tsy_HelpInit(fp, count_display, TSY_HELPTEXT, &tsy_HelpColors));
    // The viewer leaves when the keys run out: a shown screen answers 1.
    px::memdisp::set_on_keys_ended([] {});
  }
  static bool has_help(int chapter, int paragraph = 0) { return tsy_Help(chapter, paragraph) == 1; }
};

// The help labels a screen and its bobs carry: the screen's own, and the
// number in data item 5 of fields with a choice list.
void collect_labels(sed_type s, const std::string &where,
                    std::set<std::pair<int, std::string>> &out, int depth = 0) {
  if (!s || depth > 8 || !sed_IsValid(s)) return;
  if (sed_GetLabel(s) > 0) out.insert({sed_GetLabel(s), where});
  menu_type m = sed_GetMenu(s);
  for (int i = 0; i < menu_FieldCount(m); ++i) {
    field_type f = menu_GetField(m, i);
    if (f->datacount > 5 && f->data[5]) {
      const int label = std::atoi(static_cast<const char *>(f->data[5]));
      if (label > 0) out.insert({label, where + " field " + std::to_string(i)});
    }
    if (f->bob)
      collect_labels(f->bob, where + " bob of field " + std::to_string(i), out, depth + 1);
  }
}

TEST_F(ShippedHelp, EveryChapterTheCodeAsksForHasAScreen) {
  const int chapters[] = {1,  2,  3,  4,  16, 17, 18, 22, 23, 24, 25, 26, 27, 28, 29, 45,
                          46, 47, 48, 50, 59, 40, 41, 42, 43, 44, 49, 51, 52, 53, 54, 6,
                          7,  8,  9,  10, 11, 12, 13, 14, 15, 19, 20, 21, 30, 31, 32};
  for (int c : chapters)
    EXPECT_TRUE(has_help(c)) << "chapter " << c;
}

TEST_F(ShippedHelp, EveryLabelOfTheConfigurationScreensHasAScreen) {
  std::ifstream probe(kConfig);
  if (!probe) GTEST_SKIP() << "no " << kConfig << " built yet";
  sfile_type sf = sfile_Open(kConfig.c_str(), tsy_SymbolTable(), nullptr, SFILE_TITLE, 1);
  ASSERT_NE(nullptr, sf);
  sfile_SetOwnFile(sf, 1);
  std::set<std::pair<int, std::string>> labels;
  for (int i = 0; i < bfile_NameCount(sf->bf); ++i) {
    const std::string name = bfile_NameAt(sf->bf, i);
    win_type w = sfile_LoadScreen(sf, name.c_str(), 0);
    if (!w) continue;
    sed_type s = reinterpret_cast<sed_type>(w);
    if (sed_IsValid(s)) {
      collect_labels(s, name, labels);
      sed_Close(s);
    }
  }
  sfile_Close(sf);
  EXPECT_FALSE(labels.empty()) << "the configuration screens carry help labels";
  for (const auto &[label, where] : labels)
    EXPECT_TRUE(has_help(label)) << "label " << label << " of " << where;
  // The dialog paragraphs: one per field (field number + 1) where the file has them.
  EXPECT_TRUE(has_help(8, 10)) << "the settings dialog's \"save\" field";
}

// The item's name as the pull-down shows it: the text before the key column
// (two or more blanks), without a trailing "...".
std::string item_name(field_type f) {
  const char *t = field_DisplayText(f);
  std::string s = t ? t : "";
  const size_t gap = s.find("  ", s.find_first_not_of(' '));
  if (gap != std::string::npos) s.erase(gap);
  s.erase(0, s.find_first_not_of(' '));
  while (!s.empty() && s.back() == ' ')
    s.pop_back();
  if (s.size() > 3 && s.compare(s.size() - 3, 3, "...") == 0) s.erase(s.size() - 3);
  return s;
}

// F1 on the menu bar asks for the bar's label, on an open pull-down for that
// pull-down's own label: each pull-down needs a label of its own, and each
// item (paragraph = item number + 1) a screen of its own that names it.
TEST_F(ShippedHelp, EveryMenuItemHasAScreenOfItsOwn) {
  std::ifstream probe(kConfig);
  if (!probe) GTEST_SKIP() << "no " << kConfig << " built yet";
  sfile_type sf = sfile_Open(kConfig.c_str(), tsy_SymbolTable(), nullptr, SFILE_TITLE, 1);
  ASSERT_NE(nullptr, sf);
  sfile_SetOwnFile(sf, 1);
  win_type w = sfile_LoadScreen(sf, "menu", 0);
  sfile_Close(sf);
  ASSERT_NE(nullptr, w);
  sed_type bar = reinterpret_cast<sed_type>(w);
  ASSERT_TRUE(sed_IsValid(bar));
  tsyhelp::Index *ix = tsyhelp::current();
  ASSERT_NE(nullptr, ix);
  const int bar_label = sed_GetLabel(bar);
  EXPECT_GT(bar_label, 0);
  std::set<int> labels, item_screens;
  int pulldowns = 0;
  menu_type m = sed_GetMenu(bar);
  for (int i = 0; i < menu_FieldCount(m); ++i) {
    field_type f = menu_GetField(m, i);
    if (!f->bob || !sed_IsValid(f->bob)) continue;
    ++pulldowns;
    const std::string menu_name = item_name(f);
    sed_type pd = f->bob;
    const int label = sed_GetLabel(pd);
    SCOPED_TRACE(menu_name);
    EXPECT_GT(label, 0);
    EXPECT_NE(bar_label, label);
    EXPECT_TRUE(labels.insert(label).second) << "label " << label << " is shared";
    // The bar's item and the pull-down's own paragraph 0 show the menu's screen.
    const int overview = tsyhelp::lookup(*ix, label, 0);
    ASSERT_GT(overview, 0);
    EXPECT_EQ(overview, tsyhelp::lookup(*ix, bar_label, i + 1));
    ASSERT_TRUE(tsyhelp::read_screen(*ix, overview));
    EXPECT_EQ(menu_name + " menu", std::string(ix->title));
    menu_type pm = sed_GetMenu(pd);
    for (int j = 0; j < menu_FieldCount(pm); ++j) {
      const std::string item = item_name(menu_GetField(pm, j));
      const int n = tsyhelp::lookup(*ix, label, j + 1);
      EXPECT_NE(overview, n) << item << " falls back to the menu's screen";
      EXPECT_TRUE(item_screens.insert(n).second) << item << " shares screen " << n;
      ASSERT_TRUE(tsyhelp::read_screen(*ix, n)) << item;
      EXPECT_EQ(menu_name + ": " + item, std::string(ix->title)) << "paragraph " << j + 1;
    }
  }
  EXPECT_EQ(8, pulldowns);
  sed_Close(bar);
}

// The viewer's border shows no prompt line, so every screen says how to
// leave help, and fits the display below the border's two title rows.
TEST_F(ShippedHelp, EveryScreenSaysHowToLeaveAndFitsTheDisplay) {
  std::ifstream in(kHelp, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  size_t at = text.find("%%");
  at = text.find("%%", at + 2);
  ASSERT_NE(std::string::npos, at);
  std::istringstream lines(text.substr(at));
  std::string line;
  std::map<int, std::vector<std::string>> screens;
  int cur = 0;
  bool title = false;
  while (std::getline(lines, line)) {
    if (line.size() > 1 && line[0] == '.' && line[1] != '!') {
      cur = std::atoi(line.c_str() + 1);
      title = true;
      continue;
    }
    if (cur <= 0) continue;
    if (title) {
      title = false;
      continue;
    }
    screens[cur].push_back(line);
  }
  ASSERT_FALSE(screens.empty());
  for (const auto &[n, body] : screens) {
    std::string joined;
    for (const auto &l : body) {
      // A reference shows its text only.
      std::string shown;
      for (size_t k = 0; k < l.size(); ++k) {
        if (l[k] == '@' && k + 1 < l.size() &&
            (std::isdigit(static_cast<unsigned char>(l[k + 1])) || l[k + 1] == '-')) {
          const size_t open = l.find('[', k);
          if (open != std::string::npos) {
            k = open;
            continue;
          }
        }
        if (l[k] != ']') shown += l[k];
      }
      EXPECT_LE(shown.size(), 80u) << "screen " << n << ": " << l;
      joined += l + "\n";
    }
    EXPECT_LE(body.size(), 23u) << "screen " << n;
    EXPECT_NE(std::string::npos, joined.find("Esc to leave help")) << "screen " << n;
    EXPECT_NE(std::string::npos, joined.find("Backspace")) << "screen " << n;
  }
}

// Every screen listed in the index and every reference target exists and
// builds, so a reference never ends the viewer.
TEST_F(ShippedHelp, EveryScreenNamedExistsAndItsMarkupIsSound) {
  std::ifstream in(kHelp, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::istringstream lines(all.str());
  std::string line;
  int separators = 0;
  std::vector<std::pair<int, int>> entries;
  std::set<int> named, defined;
  while (std::getline(lines, line)) {
    if (line.rfind("%%", 0) == 0) {
      ++separators;
      continue;
    }
    int c, p, s;
    if (separators == 1 && line[0] != '!' &&
        std::sscanf(line.c_str(), "%d,%d:%d", &c, &p, &s) == 3) {
      entries.push_back({c, p});
      named.insert(s);
    }
    if (separators == 2 && line.size() > 1 && line[0] == '.' && line[1] != '!')
      defined.insert(std::atoi(line.c_str() + 1));
  }
  ASSERT_EQ(2, separators);
  ASSERT_FALSE(entries.empty());
  tsyhelp::Index *ix = tsyhelp::current();
  ASSERT_NE(nullptr, ix);
  std::set<int> checked;
  std::vector<int> todo(named.begin(), named.end());
  while (!todo.empty()) {
    const int n = todo.back();
    todo.pop_back();
    if (n <= 0 || !checked.insert(n).second) continue;
    EXPECT_TRUE(defined.count(n)) << "screen " << n << " is named but not in the file";
    std::vector<int> targets;
    EXPECT_TRUE(tsyhelp::screen_is_sound(*ix, n, &targets)) << "screen " << n;
    todo.insert(todo.end(), targets.begin(), targets.end());
  }
  for (int n : defined)
    EXPECT_TRUE(checked.count(n)) << "screen " << n << " cannot be reached";
  for (const auto &[c, p] : entries)
    EXPECT_TRUE(has_help(c, p)) << c << "," << p;
}

} // namespace
