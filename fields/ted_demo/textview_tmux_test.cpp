// The text-editor demo in a real terminal: examples/textview runs on the
// terminal display in a private tmux server; text with accented letters and
// line-drawing characters is typed as the terminal sends it (UTF-8), Ctrl-S
// saves, Esc leaves, and the file holds the same text in UTF-8. A terminal
// that goes away with unsaved changes leaves them in FILE.save.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "device/terminal/tmux_testutil.h"

namespace {

namespace fs = std::filesystem;
using px::tmuxtest::Server;

std::string slurp(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TextviewTerminal, TypedUtf8IsSavedAsUtf8) {
  if (!px::tmuxtest::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("textview_tmux_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "notes.txt";
  std::ofstream(file, std::ios::binary) << "first line\n";

  Server tmux("px-textview");
  tmux.start("cd " + dir.string() +
                 " && env -u PANELIX_DISPLAY -u PANELIX_KEYS -u PANELIX_SCREEN LC_ALL=C.UTF-8 " +
                 std::string(PX_BINARY_DIR) + "/examples/textview notes.txt",
             80, 25, /*extended_keys=*/true, /*keep_dead=*/true);
  ASSERT_TRUE(tmux.shows({"notes.txt", "first line", "Ctrl-S save"})) << tmux.capture();

  // To the end of the text, a new line, then the characters as UTF-8 bytes.
  tmux("send-keys -t t C-End Enter");
  const std::string typed = "Åse Ødegård: café, naïve ─┌┐└┘│ ½ ß";
  tmux("send-keys -t t -H " + px::tmuxtest::hex(typed));
  // Ø has no code in the display's character set: it is not typed.
  const std::string shown = "Åse degård: café, naïve ─┌┐└┘│ ½ ß";
  ASSERT_TRUE(tmux.shows({shown})) << tmux.capture();
  tmux("send-keys -t t C-s");
  ASSERT_TRUE(tmux.shows({"Saved "})) << tmux.capture();
  tmux("send-keys -t t Escape");
  EXPECT_EQ(0, tmux.wait_exit()) << tmux.capture();

  EXPECT_EQ("first line\n" + shown + "\n", slurp(file));
  fs::remove_all(dir);
}

TEST(TextviewTerminal, AHangupKeepsUnsavedChangesBesideTheFile) {
  if (!px::tmuxtest::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("textview_hup_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "notes.txt";
  std::ofstream(file, std::ios::binary) << "kept as it was\n";

  {
    Server tmux("px-textview-hup");
    tmux.start("cd " + dir.string() +
                   " && env -u PANELIX_DISPLAY -u PANELIX_KEYS -u PANELIX_SCREEN LC_ALL=C.UTF-8 " +
                   std::string(PX_BINARY_DIR) + "/examples/textview notes.txt",
               80, 25);
    ASSERT_TRUE(tmux.shows({"kept as it was"})) << tmux.capture();
    tmux("send-keys -t t C-End Enter");
    tmux("send-keys -t t -l 'typed, never saved'");
    ASSERT_TRUE(tmux.shows({"typed, never saved"})) << tmux.capture();
    tmux("kill-pane -t t"); // the terminal goes away: the program gets SIGHUP
  }
  const fs::path rescue = dir / "notes.txt.save";
  EXPECT_TRUE(Server::poll_until([&] { return fs::exists(rescue); })) << "no " << rescue;
  EXPECT_EQ("kept as it was\ntyped, never saved\n", slurp(rescue));
  EXPECT_EQ("kept as it was\n", slurp(file)); // the file itself is not touched
  fs::remove_all(dir);
}

} // namespace
