// Runs the text-editor demo (examples/textview.c, built as C) on the memory
// display with key scripts, the way a user drives it: the file's bytes after
// the session (edits saved with Ctrl-S, a new file, the second Esc leaving
// unsaved changes, a read-only file kept, raw bytes and CR LF line ends kept),
// the screen of a session stopped midway against a golden dump, and the
// command lines that end at once with a message.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spew(const fs::path &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

const std::string kBinary = std::string(PX_BINARY_DIR) + "/examples/textview";

struct Outcome {
  int status;
  std::string err, dump;
};

// A scratch directory per test; the demo runs inside it, so that the file
// name it shows in its title is the same in every run.
class TextviewDemo : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kBinary)) << "build the demo first: " << kBinary;
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->name());
    for (char &c : name)
      if (c == '/') c = '_';
    dir_ = fs::path(::testing::TempDir()) / ("textview_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_ / "notes.txt", fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }

  // Runs the demo with the key script on the arguments (a shell word list).
  Outcome run(const std::string &keys, const std::string &args = "notes.txt") {
    spew(dir_ / "run.keys", keys);
    fs::remove(dir_ / "run.dump");
    std::string cmd = "cd '" + dir_.string() +
                      "' && env PANELIX_DISPLAY=memory PANELIX_KEYS=run.keys "
                      "PANELIX_SCREEN=run.dump '" +
                      kBinary + "' " + args + " >/dev/null 2>run.err";
    int rc = std::system(cmd.c_str());
    return Outcome{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir_ / "run.err"),
                   slurp(dir_ / "run.dump")};
  }

  // Row r of a screen dump.
  static std::string dump_row(const std::string &dump, int r) {
    std::istringstream in(dump);
    std::string line;
    for (int i = 0; i <= r && std::getline(in, line); ++i) {
    }
    return line;
  }

  fs::path dir_;
};

struct Session {
  const char *name;
  std::optional<std::string> before; // the file before the run; none: no file
  bool read_only;
  std::string keys;
  int status;         // 75: the keys ran out while the editor waited
  std::string after;  // the file's bytes afterwards
  const char *prompt; // with status 75: the prompt row shows it
};

const Session kSessions[] = {
    {"MoveTypeSaveLeave", "Hello world\nsecond line\n\tthird\n", false,
     "{DOWN}{END} added{CTRL_S}{ESC}", 0, "Hello world\nsecond line added\n\tthird\n", nullptr},
    {"NewFileCreatedByTheFirstSave", std::nullopt, false, "first line{ENTER}second{CTRL_S}{ESC}", 0,
     "first line\nsecond\n", nullptr},
    {"SecondEscLeavesWithoutSaving", "keep me\n", false, "xyz{ESC}{ESC}", 0, "keep me\n", nullptr},
    {"FirstEscWithChangesOnlyWarns", "keep me\n", false, "xyz{ESC}", 75, "keep me\n",
     "Unsaved changes: Ctrl-S saves, Esc again leaves without saving."},
    // A key between the two Escapes: the next Esc warns again.
    {"AKeyBetweenTheEscapesWarnsAgain", "keep me\n", false, "x{ESC}{RIGHT}{ESC}", 75, "keep me\n",
     "Unsaved changes"},
    {"SavedChangesLeaveAtOnce", "a\n", false, "b{CTRL_S}{ESC}", 0, "ba\n", nullptr},
    {"SaveReportsTheBytesWritten", "a\n", false, "bc{CTRL_S}", 75, "bca\n", "Saved 4 bytes."},
    {"ReadOnlyFileIsNotOverwritten", "abc\n", true, "x{CTRL_S}", 75, "abc\n",
     "Not saved: the file is read-only."},
    {"ReadOnlyFileLeftWithTwoEscapes", "abc\n", true, "x{CTRL_S}{ESC}{ESC}", 0, "abc\n", nullptr},
    // Bytes that are not UTF-8 stay the same bytes around the typed one.
    {"RawBytesKept", std::string("caf\xE9\n\x01\xFF", 7), false, "{END}!{CTRL_S}{ESC}", 0,
     std::string("caf\xE9!\n\x01\xFF", 8), nullptr},
    {"RawFileSaysSo", std::string("caf\xE9\n", 5), false, "", 75, std::string("caf\xE9\n", 5),
     "Not UTF-8: edited and saved byte for byte."},
    // UTF-8 in and out, CR LF line ends kept (the CR is the line's last character).
    {"Utf8AndCrLfKept", "\xC3\x85se\r\nline\r\n", false, "{END}{LEFT}\xC3\xA9{CTRL_S}{ESC}", 0,
     "\xC3\x85se\xC3\xA9\r\nline\r\n", nullptr},
    {"KeyHelpOnEntry", "text\n", false, "", 75, "text\n",
     "Ctrl-S save  Esc leave  Alt-S find  Alt-R replace  Alt-M mark  ^X ^C ^V"},
    // A message stays until the next key, which brings the key help back.
    {"KeyHelpAfterAMessage", "text\n", false, "x{CTRL_S}{RIGHT}", 75, "xtext\n", "Ctrl-S save"},
    // Ctrl-X, Ctrl-C and Ctrl-V stand for the keypad's cut and copy keys and Ins
    // (a block covers the character under the cursor too).
    {"CutAndPasteWithControlKeys", "abc def\n", false,
     "{ALT_M}{RIGHT}{RIGHT}{CTRL_X}{END}{CTRL_V}{CTRL_S}{ESC}", 0, " defabc\n", nullptr},
    {"CopyAndPasteWithControlKeys", "abc def\n", false,
     "{ALT_M}{RIGHT}{CTRL_C}{END}{CTRL_V}{CTRL_S}{ESC}", 0, "abc defab\n", nullptr},
    {"NewFileSaysSo", std::nullopt, false, "", 75, "", "New file: Ctrl-S creates it, Esc leaves."},
};

void PrintTo(const Session &s, std::ostream *os) { *os << s.name; }

class TextviewSession : public TextviewDemo, public ::testing::WithParamInterface<Session> {};

TEST_P(TextviewSession, LeavesTheFileAsExpected) {
  const Session &s = GetParam();
  const fs::path file = dir_ / "notes.txt";
  if (s.before) {
    spew(file, *s.before);
    if (s.read_only) fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
  }
  Outcome r = run(s.keys);
  EXPECT_EQ(s.status, r.status) << r.err;
  if (s.before || s.status == 0) {
    EXPECT_EQ(s.after, slurp(file));
  } else {
    EXPECT_FALSE(fs::exists(file)) << "only a save creates the file";
  }
  if (s.prompt) {
    EXPECT_NE(std::string::npos, dump_row(r.dump, 23).find(s.prompt)) << r.dump;
  }
  // No temporary file is left beside the file.
  int entries = 0;
  for (auto &e : fs::directory_iterator(dir_))
    if (e.path().filename().string().rfind(".notes.txt", 0) == 0) ++entries;
  EXPECT_EQ(0, entries);
}

INSTANTIATE_TEST_SUITE_P(Sessions, TextviewSession, ::testing::ValuesIn(kSessions),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TextviewDemo, StoppedMidSessionMatchesTheGoldenDump) {
  // UTF-8 text with accents and line drawing, a tab, a line typed to, a
  // stream block marked over it, and the prompt after a save.
  const std::string data = std::string(PX_SOURCE_DIR) + "/fields/ted_demo/testdata/";
  fs::copy_file(data + "edit_session.txt", dir_ / "notes.txt");
  Outcome r = run(slurp(data + "edit_session.keys"));
  EXPECT_EQ(75, r.status) << r.err;
  const std::string golden = slurp(data + "edit_session.golden");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(golden, r.dump);
  EXPECT_EQ("Gr\xC3\xBC\xC3\x9F"
            "e aus K\xC3\xB6ln \xE2\x94\x80 \xE2\x94\x8C\xE2\x94\x90 \xE2\x94\x94\xE2\x94\x98\n"
            "\tindented by a tab added\nthird line\n",
            slurp(dir_ / "notes.txt"));
}

TEST_F(TextviewDemo, TheTitleIsThePathOnOneRow) {
  // A path longer than the border shows its end; one in UTF-8 shows its letters.
  std::string deep;
  for (int i = 0; i < 1000; ++i)
    deep += "./";
  struct Case {
    std::string path, file, title;
  } cases[] = {
      {deep + "notes.txt", "notes.txt", "\xE2\x94\x82..././"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e.txt",
       "Gr\xC3\xBC\xC3\x9F"
       "e.txt",
       "\xE2\x94\x82Gr\xC3\xBC\xC3\x9F"
       "e.txt   "},
  };
  for (const Case &c : cases) {
    spew(dir_ / c.file, "abc\n");
    Outcome r = run("x{CTRL_S}", "'" + c.path + "'");
    EXPECT_EQ(75, r.status) << r.err;
    EXPECT_EQ(0u, dump_row(r.dump, 1).rfind(c.title, 0)) << dump_row(r.dump, 1);
    EXPECT_NE(std::string::npos, dump_row(r.dump, 1).find(c.file + " ")) << dump_row(r.dump, 1);
    EXPECT_EQ(0u, dump_row(r.dump, 3).rfind("\xE2\x94\x82 \xE2\x94\x82xabc", 0)) << r.dump;
    EXPECT_EQ("xabc\n", slurp(dir_ / c.file));
  }
}

TEST_F(TextviewDemo, CommandLinesThatEndAtOnce) {
  fs::create_directory(dir_ / "adir");
  struct Case {
    const char *args;
    int status;
    const char *err;
  } cases[] = {
      {"adir", 1, "textview: cannot read adir: Is a directory\n"},
      {"", 2, "usage: textview FILE\n"},
      {"a b", 2, "usage: textview FILE\n"},
  };
  for (const Case &c : cases) {
    Outcome r = run("", c.args);
    EXPECT_EQ(c.status, r.status) << c.args;
    EXPECT_EQ(c.err, r.err) << c.args;
  }
}

} // namespace
