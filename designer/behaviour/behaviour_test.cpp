// The designer as its user meets it: the program runs on the memory display
// with a key script, in temporary home, temp and configuration folders, and
// each case checks the screen it ends on (the dump written when the keys run
// out) or its exit status and the files it leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "px_bfile.h"
#include "px_sfile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeysEnded = 75; // the memory display's status when the keys run out

std::string slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Result {
  int status = -1;
  std::vector<std::string> rows;  // the screen's rows (UTF-8), when a dump was written
  std::vector<std::string> attrs; // each row's attributes, two hex digits a cell
  std::string err;
  int attr(int col, int row) const {
    if (row < 0 || row >= static_cast<int>(attrs.size())) return -1;
    return std::stoi(attrs[static_cast<size_t>(row)].substr(static_cast<size_t>(col) * 2, 2),
                     nullptr, 16);
  }
  // The rows as one text, each ended by a newline.
  std::string text() const {
    std::string t;
    for (const std::string &r : rows)
      t += r + "\n";
    return t;
  }
  bool shows(const std::string &s) const { return text().find(s) != std::string::npos; }
};

// The size and time of change of a file, to tell that nobody wrote it.
struct Stamp {
  std::uintmax_t size = 0;
  fs::file_time_type time{};
  bool operator==(const Stamp &) const = default;
};
Stamp stamp_of(const fs::path &p) {
  std::error_code ec;
  Stamp s;
  s.size = fs::file_size(p, ec);
  s.time = fs::last_write_time(p, ec);
  return s;
}

// One designer in its own folders: home (and so the settings copy), temp
// (TMPDIR and TSYTMP: the work file), the data folder TSYPATH names with
// copies of the built configuration and help, and the folder it runs in.
// The built files themselves are never written: a case that saved settings
// into them would change what every other case starts from.
class Behaviour : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tsy_behaviour_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    root_ = tmpl;
    for (const char *d : {"home", "tmp", "data", "work"})
      fs::create_directories(root_ / d);
    for (const char *f : {"tsy.zor", "tsy.hlp"}) {
      fs::path from = fs::path(TSY_SHARE_DIR) / f;
      shared_[f] = stamp_of(from);
      if (!fs::exists(from)) continue; // the cases that need it say so
      fs::copy_file(from, data() / f);
      fs::permissions(data() / f, fs::perms::owner_read | fs::perms::owner_write);
    }
  }
  void TearDown() override {
    for (const auto &[f, before] : shared_)
      EXPECT_TRUE(before == stamp_of(fs::path(TSY_SHARE_DIR) / f))
          << "the built " << f << " changed";
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path data() const { return root_ / "data"; }
  fs::path tmp() const { return root_ / "tmp"; }
  fs::path work() const { return root_ / "work"; }

  // Runs the designer with the keys after those that close what start-up
  // shows first (the notice of a missing help file, the sign-on box, which
  // shows when no screen was opened).
  Result run(const std::string &keys, const std::vector<std::string> &args = {},
             bool signon = true) {
    fs::path script = root_ / "keys", dump = root_ / "screen", err = root_ / "stderr";
    std::string before = fs::exists(data() / "tsy.hlp") ? "" : "{ESC}";
    if (signon) before += "{ESC}";
    std::ofstream(script, std::ios::binary) << before << keys;
    fs::remove(dump);
    std::vector<std::string> env = {"PANELIX_DISPLAY=memory",
                                    "PANELIX_KEYS=" + script.string(),
                                    "PANELIX_SCREEN=" + dump.string(),
                                    "TSYPATH=" + data().string(),
                                    "TMPDIR=" + tmp().string(),
                                    "TSYTMP=" + tmp().string(),
                                    "HOME=" + (root_ / "home").string(),
                                    "XDG_CONFIG_HOME=" + (root_ / "home" / ".config").string(),
                                    "PATH=/usr/bin:/bin",
                                    "TERM=dumb"};
    std::vector<std::string> argv = {TSY_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(work().c_str()) != 0) _exit(126);
      int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(fd, 2);
      std::vector<char *> a, e;
      for (std::string &s : argv)
        a.push_back(s.data());
      for (std::string &s : env)
        e.push_back(s.data());
      a.push_back(nullptr);
      e.push_back(nullptr);
      execve(a[0], a.data(), e.data());
      _exit(127);
    }
    Result r;
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.err = slurp(err);
    std::istringstream in(slurp(dump));
    bool below = false;
    for (std::string line; std::getline(in, line);) {
      if (line == "--")
        below = true;
      else
        (below ? r.attrs : r.rows).push_back(line);
    }
    return r;
  }

  fs::path root_;
  std::map<std::string, Stamp> shared_;
};

// A screen file holding each (name, screen record file of the designer's own
// screens) and a "__work" block that lists them, so the designer opens them.
bool make_screen_file(const fs::path &path,
                      const std::vector<std::pair<std::string, std::string>> &screens) {
  bfile_type bf = bfile_Open(path.c_str(), 500, SFILE_TITLE, 0);
  if (!bf) return false;
  std::string work;
  bool ok = true;
  for (const auto &[name, record] : screens) {
    std::string bytes = slurp(fs::path(PX_SOURCE_DIR) / "data" / "screens" / record);
    ok = ok && !bytes.empty() && bfile_OpenBlock(bf, name.c_str(), BFILE_TAG_SCREEN) &&
         bfile_Write(bf, bytes.data(), static_cast<int>(bytes.size()));
    work += name + "\n";
  }
  ok = ok && bfile_OpenBlock(bf, "__work", BFILE_TAG_SCREEN) &&
       bfile_Write(bf, work.data(), static_cast<int>(work.size()));
  bfile_Close(bf);
  return ok;
}

size_t files_in(const fs::path &dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir))
    ++n;
  return n;
}

// ---- Quitting ------------------------------------------------------------------------

TEST_F(Behaviour, CtrlQQuitsAndRemovesTheWorkFile) {
  // While it runs the work file is there; a quit removes it.
  Result up = run("");
  ASSERT_EQ(kKeysEnded, up.status) << up.err;
  EXPECT_EQ(1u, files_in(tmp())) << "the work file while the designer runs";
  fs::remove_all(tmp());
  fs::create_directories(tmp());

  Result r = run("{CTRL_Q}");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(0u, files_in(tmp()));
  EXPECT_EQ("", r.err);
}

// A special character typed from the Ctrl-C picker modifies the blank screen,
// which has no file name: a quit asks, and saving it is refused.
TEST_F(Behaviour, CtrlQAsksAboutModifiedScreens) {
  const std::string modify = "{CTRL_C}{ENTER}";
  struct Case {
    std::string keys;
    int status;
    const char *shown;     // on the last row ("" for no check)
    const char *not_shown; // nowhere on the screen
  } cases[] = {
      {modify, kKeysEnded, "*bigsed", "Save modified"},
      {modify + "{CTRL_Q}", kKeysEnded, "Save modified screen(s)? ", ""},
      {modify + "{CTRL_Q}N", 0, "", ""},
      {modify + "{CTRL_Q}{ESC}", kKeysEnded, "*bigsed", "Save modified"},
      {modify + "{CTRL_Q}Y", kKeysEnded, "Screen must have a name.", ""},
      {modify + "{CTRL_Q}Y{ESC}", kKeysEnded, "*bigsed", "Save modified"},
      {modify + "{CTRL_Q}Y{ESC}{CTRL_Q}N", 0, "", ""},
  };
  for (const Case &c : cases) {
    Result r = run(c.keys);
    EXPECT_EQ(c.status, r.status) << c.keys << " " << r.err;
    if (c.status == 0) {
      EXPECT_EQ(0u, files_in(tmp())) << c.keys;
    }
    if (c.status != kKeysEnded) continue;
    ASSERT_FALSE(r.rows.empty()) << c.keys;
    if (*c.shown) {
      EXPECT_NE(std::string::npos, r.rows.back().find(c.shown)) << c.keys << "\n" << r.rows.back();
    }
    if (*c.not_shown) {
      EXPECT_FALSE(r.shows(c.not_shown)) << c.keys;
    }
    fs::remove_all(tmp());
    fs::create_directories(tmp());
  }
}

// The value a dialog shows on the row of a label (the settings dialog's
// layout: labels on the left, values further right).
std::string setting_shown(const Result &r, const std::string &label) {
  for (const std::string &row : r.rows) {
    size_t at = row.find(label);
    if (at == std::string::npos) continue;
    std::string rest = row.substr(at + label.size());
    size_t b = rest.find_first_not_of(' ');
    size_t e = rest.find(' ', b == std::string::npos ? 0 : b);
    return b == std::string::npos ? "" : rest.substr(b, e - b);
  }
  return "<no " + label + ">";
}

// A file of two screens: "main" (a dialog with yes/no fields, shown under
// design as "###") and "second" (a small blank box), opened in that order,
// so "second" is current at first.
class BehaviourScreens : public Behaviour {
protected:
  void SetUp() override {
    Behaviour::SetUp();
    file_ = (root_ / "form.tsy").string();
    ASSERT_TRUE(make_screen_file(file_, {{"main", "global.scr"}, {"second", "tempsed.scr"}}));
  }
  Result open(const std::string &keys) { return run(keys, {file_}, false); }
  static std::string last_row(const Result &r) { return r.rows.empty() ? "" : r.rows.back(); }
  std::string file_;
};

// Ctrl-N goes round the list; F9 tests "main" (its yes/no fields show their
// values) and F9 or Esc ends the test.
TEST_F(BehaviourScreens, NextScreenAndTestMode) {
  struct Case {
    const char *keys;
    const char *resting; // the status line starts with it
    const char *field;   // what the "Insert mode" field shows
    const char *mode;
  } cases[] = {
      {"", " second ", "###", " EDIT "},
      {"{CTRL_N}", " main ", "###", " EDIT "},
      {"{CTRL_N}{CTRL_N}", " second ", "###", " EDIT "},
      {"{CTRL_N}{FN9}", " main ", "No", "  GO  "},
      {"{CTRL_N}{FN9}{ESC}", " main ", "###", " EDIT "},
      {"{CTRL_N}{FN9}{FN9}", " main ", "###", " EDIT "},
      {"{CTRL_N}{CTRL_FN9}", " main ", "No", "  GO  "},
      {"{FN9}", " second ", "###", " EDIT "}, // no fields: stays under design
  };
  for (const Case &c : cases) {
    Result r = open(c.keys);
    ASSERT_EQ(kKeysEnded, r.status) << c.keys << " " << r.err;
    EXPECT_EQ(0u, last_row(r).find(c.resting)) << c.keys << "\n" << last_row(r);
    EXPECT_EQ(c.field, setting_shown(r, "Insert mode")) << c.keys;
    EXPECT_NE(std::string::npos, r.rows[0].find(c.mode)) << c.keys << "\n" << r.rows[0];
  }
}

// Quitting with "Yes" saves the modified screen into its file; the next
// start shows what was typed (the special character at the cursor).
TEST_F(BehaviourScreens, QuitSavesModifiedScreensIntoTheirFile) {
  Result r = open("{CTRL_N}{CTRL_C}{ENTER}{CTRL_Q}Y");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(0u, files_in(tmp()));
  Result next = open("{CTRL_N}");
  ASSERT_EQ(kKeysEnded, next.status) << next.err;
  EXPECT_TRUE(next.shows("\xE2\x98\xBA")) << next.text(); // character 1, the picker's first
  EXPECT_EQ(0u, last_row(next).find(" main ")) << "not marked modified";
  // "No" leaves the file as it was.
  Result no = open("{CTRL_N}{CTRL_C}{DOWN}{ENTER}{CTRL_Q}N");
  EXPECT_EQ(0, no.status) << no.err;
  EXPECT_FALSE(open("{CTRL_N}").shows("\xE2\x99\xA5")); // character 3, its second
}

// Paths longer than the designer's name tables keep (99 characters) save
// whole: a screen file and a text file in a deep folder, saved by the quit.
TEST_F(Behaviour, QuitSavesFilesOfLongPaths) {
  fs::path deep = root_;
  for (char c : {'a', 'b', 'c'})
    deep /= std::string(40, c);
  fs::create_directories(deep);
  const fs::path form = deep / "form.tsy", notes = deep / "notes.txt";
  ASSERT_GT(form.string().size(), 120u);
  ASSERT_TRUE(make_screen_file(form, {{"main", "tempsed.scr"}}));
  std::ofstream(notes, std::ios::binary) << "notes\n";

  Result r = run("{CTRL_C}{ENTER}{CTRL_Q}Y", {form.string()}, false);
  EXPECT_EQ(0, r.status) << r.err << "\n" << r.text();
  Result again = run("", {form.string()}, false);
  EXPECT_TRUE(again.shows("\xE2\x98\xBA")) << again.text(); // the picker's first character

  r = run("{CTRL_C}{ENTER}{CTRL_Q}Y", {notes.string()}, false);
  EXPECT_EQ(0, r.status) << r.err << "\n" << r.text();
  EXPECT_EQ("\x01notes\n", slurp(notes));
}

// Ctrl-Y closes the current screen, asking first when it is modified;
// closing the last one leaves a blank screen.
TEST_F(BehaviourScreens, CtrlYClosesTheCurrentScreen) {
  struct Case {
    const char *keys;
    const char *resting;
    bool main_shown;
  } cases[] = {
      {"{CTRL_Y}", " main ", true},
      {"{CTRL_Y}{CTRL_Y}", " bigsed ", false},
      {"{CTRL_C}{ENTER}{CTRL_Y}", "Screen modified, save it? ", true},
      {"{CTRL_C}{ENTER}{CTRL_Y}{ESC}", "*second ", true},
      {"{CTRL_C}{ENTER}{CTRL_Y}N", " main ", true},
  };
  for (const Case &c : cases) {
    Result r = open(c.keys);
    ASSERT_EQ(kKeysEnded, r.status) << c.keys << " " << r.err;
    EXPECT_EQ(0u, last_row(r).find(c.resting)) << c.keys << "\n" << last_row(r);
    EXPECT_EQ(c.main_shown, r.shows("Insert mode")) << c.keys;
  }
}

// Ctrl-F10 asks for a screen of the demo file and runs it as a program would.
TEST_F(BehaviourScreens, DemoScreenOfTheDemoFile) {
  struct Case {
    std::string demo, keys;
    const char *last_row; // the status line starts with it
    const char *insert;   // the "Insert mode" field, "" when not shown
  } cases[] = {
      {file_, "{CTRL_FN10}", "demo scr: ", ""},
      {file_, "{CTRL_FN10}main{ENTER}", " bigsed ", "No"},
      {file_, "{CTRL_FN10}main{ENTER}{ESC}", " bigsed ", ""},
      {file_, "{CTRL_FN10}nosuch{ENTER}", " bigsed ", ""},
      {file_, "{CTRL_FN10}{ESC}", " bigsed ", ""},
      {(root_ / "missing.tsy").string(), "{CTRL_FN10}", " bigsed ", ""},
  };
  for (const Case &c : cases) {
    Result r = run(c.keys, {"-d" + c.demo});
    ASSERT_EQ(kKeysEnded, r.status) << c.keys << " " << r.err;
    EXPECT_EQ(0u, last_row(r).find(c.last_row)) << c.keys << "\n" << last_row(r);
    if (*c.insert) {
      EXPECT_EQ(c.insert, setting_shown(r, "Insert mode")) << c.keys;
    } else {
      EXPECT_FALSE(r.shows("Insert mode")) << c.keys;
    }
  }
}

// ---- The about box ----------------------------------------------------------------------

TEST_F(Behaviour, AboutBoxFromTheHelpMenu) {
  const std::string about = "{FN10}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{DOWN}A";
  Result r = run(about);
  ASSERT_EQ(kKeysEnded, r.status) << r.err;
  for (const char *text : {"About Tessary", "Tessary", "Version 3.2", " Ok "})
    EXPECT_TRUE(r.shows(text)) << text << "\n" << r.text();
  EXPECT_NE(std::string::npos, r.rows[0].find("WAIT"));
  // Enter on "Ok" closes it; F1 there shows the help of a screen under design.
  Result closed = run(about + "{ENTER}");
  EXPECT_FALSE(closed.shows("About Tessary"));
  EXPECT_NE(std::string::npos, closed.rows[0].find("EDIT"));
  EXPECT_EQ(run("{FN1}").text(), run(about + "{FN1}").text());
}

// ---- Help -------------------------------------------------------------------------------

// Help fills the display, so the menu bar is hidden while it is open.
TEST_F(Behaviour, F1ShowsHelpFollowsAReferenceAndGoesBack) {
  ASSERT_TRUE(fs::exists(data() / "tsy.hlp")) << "the built help file";
  const std::string bar = "File  Screen";
  Result start = run("");
  ASSERT_EQ(kKeysEnded, start.status) << start.err;
  ASSERT_TRUE(start.shows(bar));

  Result help = run("{FN1}");
  ASSERT_EQ(kKeysEnded, help.status) << help.err;
  EXPECT_FALSE(help.shows(bar)) << help.text();
  Result followed = run("{FN1}{ENTER}");
  EXPECT_FALSE(followed.shows(bar)) << followed.text();
  EXPECT_NE(help.text(), followed.text()) << "Enter on a reference shows its screen";

  struct Case {
    const char *keys;
    const Result &same_as;
  } cases[] = {{"{FN1}{ENTER}{BACKSPACE}", help},
               {"{FN1}{ESC}", start},
               {"{FN1}{ENTER}{ESC}", start},
               {"{FN1}{ESC}{FN1}", help},
               {"{FN1}{ESC}{HELP_KEY}", help},
               {"{FN1}{M}(40,20,1){M}(40,20,4){M}(40,20,0)", start}}; // a click off references
  for (const Case &c : cases) {
    Result r = run(c.keys);
    EXPECT_EQ(kKeysEnded, r.status) << c.keys << r.err;
    EXPECT_EQ(c.same_as.text(), r.text()) << c.keys;
  }

  // Other chapters: the keys (Ctrl-H), and a dialog's own (the settings).
  Result keys = run("{CTRL_H}");
  EXPECT_FALSE(keys.shows(bar));
  EXPECT_NE(help.text(), keys.text());
  EXPECT_EQ(start.text(), run("{CTRL_H}{ESC}").text());
  const std::string settings = "{FN10}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{DOWN}{ENTER}";
  Result dialog = run(settings + "{FN1}");
  EXPECT_FALSE(dialog.shows(bar));
  EXPECT_FALSE(dialog.shows("\xE2\x94\x80Settings\xE2\x94\x80"))
      << dialog.text(); // its frame's title
  EXPECT_TRUE(dialog.shows("Insert mode")) << "the help of the dialog's first field";
  EXPECT_NE(help.text(), dialog.text());
  EXPECT_NE(keys.text(), dialog.text());
  EXPECT_EQ(run(settings).text(), run(settings + "{FN1}{ESC}").text());
}

// ---- The menu bar -------------------------------------------------------------------------

TEST_F(Behaviour, F10OpensTheMenuBarAndItsItemsActAsTheirKeys) {
  Result start = run("");
  ASSERT_EQ(kKeysEnded, start.status) << start.err;
  ASSERT_FALSE(start.rows.empty());
  const int file = static_cast<int>(start.rows[0].find("File"));
  ASSERT_GE(file, 0);
  const int regular = start.attr(file, 0);

  struct Case {
    const char *keys;
    int status;
    bool file_selected; // the bar's first item shows selected
    const char *shown;  // a text the screen shows ("" for none)
  } cases[] = {
      {"{FN10}", kKeysEnded, true, ""},       {"{FN10}{DOWN}", kKeysEnded, true, "Load screen..."},
      {"{FN10}{ESC}", kKeysEnded, false, ""}, {"{FN10}{DOWN}{ESC}{ESC}", kKeysEnded, false, ""},
      {"{FN10}{ESC}{CTRL_Q}", 0, false, ""}, // back on the screen: Ctrl-Q quits
      {"{FN10}{DOWN}Q", 0, false, ""},       // the item "Quit" is Ctrl-Q
  };
  for (const Case &c : cases) {
    Result r = run(c.keys);
    EXPECT_EQ(c.status, r.status) << c.keys << " " << r.err;
    if (c.status != kKeysEnded) continue;
    EXPECT_EQ(c.file_selected, r.attr(file, 0) != regular) << c.keys;
    if (*c.shown) {
      EXPECT_TRUE(r.shows(c.shown)) << c.keys;
    }
    if (!c.file_selected) {
      EXPECT_FALSE(r.shows("Load screen...")) << c.keys;
    }
  }
}

// A click on the menu bar opens it like F10; once it is closed again the
// screen's own commands that end the run still work (Ctrl-Q quits, Ctrl-Y
// closes), though the pointer's last position is sent again with no button
// down when the screen runs anew.
TEST_F(Behaviour, CommandsWorkAfterAClickOnTheMenuBar) {
  const std::string click = "{M}(3,0,4){M}(3,0,0)";
  struct Case {
    std::string keys;
    int status;
  } cases[] = {
      {click + "{ESC}{ESC}{CTRL_Q}", 0},
      {click + "{ESC}{ESC}{CTRL_Y}{CTRL_Q}", 0},
      {click + "{ESC}{ESC}{FN10}{ESC}{CTRL_Q}", 0},
  };
  for (const Case &c : cases) {
    Result r = run(c.keys);
    EXPECT_EQ(c.status, r.status) << c.keys << " " << r.err << "\n" << r.text();
  }
  // The click did open the bar: its first pull-down shows.
  Result open = run(click + "{DOWN}");
  EXPECT_TRUE(open.shows("Load screen...")) << open.text();
}

// ---- Settings ----------------------------------------------------------------------------

// F10, then the "Options" pull-down of the menu bar and its "Settings..." item.
const std::string kSettings = "{FN10}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{DOWN}{ENTER}";

TEST_F(Behaviour, SettingsChangedAndSavedAreReadAtTheNextStart) {
  Result open = run(kSettings);
  ASSERT_EQ(kKeysEnded, open.status) << open.err;
  EXPECT_EQ("Yes", setting_shown(open, "Insert mode")) << open.text();
  // The menu bar's mode field blinks " WAIT " while the dialog is open.
  ASSERT_FALSE(open.rows.empty());
  size_t wait = open.rows[0].find("WAIT");
  ASSERT_NE(std::string::npos, wait) << open.rows[0];
  EXPECT_TRUE(open.attr(static_cast<int>(wait), 0) & 0x80);

  struct Case {
    const char *keys; // in the dialog, from its first field ("Insert mode")
    const char *insert_next_time;
  } cases[] = {
      {"N{ESC}", "Yes"},          // Esc: nothing applied, nothing saved
      {"N{ENTER}{ENTER}", "Yes"}, // accepted on another field: applied, not saved
      {"N{END}{ENTER}", "No"},    // accepted on "save": written to the file
      {"Y{END}{ENTER}", "Yes"},
  };
  for (const Case &c : cases) {
    Result r = run(kSettings + c.keys + "{CTRL_Q}");
    EXPECT_EQ(0, r.status) << c.keys << r.err;
    Result next = run(kSettings);
    EXPECT_EQ(c.insert_next_time, setting_shown(next, "Insert mode")) << c.keys;
  }
  // After the dialog the mode is EDIT again, not blinking.
  Result after = run(kSettings + "{ESC}");
  size_t edit = after.rows.empty() ? std::string::npos : after.rows[0].find("EDIT");
  ASSERT_NE(std::string::npos, edit);
  EXPECT_FALSE(after.attr(static_cast<int>(edit), 0) & 0x80);
}

// Text typed into "Tab size" that is no number is refused: the in-place
// editor stays open with it, Esc there gives the field its old value back,
// and nothing else reaches the settings.
TEST_F(Behaviour, TabSizeRefusesTextThatIsNoNumber) {
  Result open = run(kSettings);
  ASSERT_EQ(kKeysEnded, open.status) << open.err;
  const std::string tab = setting_shown(open, "Tab size");
  ASSERT_NE("x", tab);
  const std::string to_tab = "{DOWN}{DOWN}{DOWN}";
  Result typed = run(kSettings + to_tab + "x{ENTER}");
  ASSERT_EQ(kKeysEnded, typed.status) << typed.err;
  EXPECT_EQ("\xE2\x94\x82x", setting_shown(typed, "Tab size")) << "the editor's frame, again\n"
                                                               << typed.text();
  Result back = run(kSettings + to_tab + "x{ENTER}{ESC}");
  EXPECT_EQ(tab, setting_shown(back, "Tab size")) << back.text();
  EXPECT_TRUE(back.shows("Insert mode")) << "the dialog stays open";
  // A number passes.
  Result number = run(kSettings + to_tab + "4{ENTER}");
  EXPECT_EQ("4", setting_shown(number, "Tab size")) << number.text();
}

} // namespace
