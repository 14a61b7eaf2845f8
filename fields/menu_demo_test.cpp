// Runs the all-fields demo (examples/all_fields.c, built as C) on the memory
// display with key scripts holding keys and mouse events: its menu bar is
// reached with F10 and by a click from the running form, its pull-downs pick
// with keys and clicks, and what the program prints tells the choice.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct DemoRun {
  int status;
  std::string out;
};

DemoRun run_demo(const std::string &script) {
  const std::string bin = std::string(PX_BINARY_DIR) + "/examples/all_fields";
  const std::string base = ::testing::TempDir() + "allf_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string keys = base + ".keys", out = base + ".out";
  std::ofstream(keys, std::ios::binary) << script;
  const std::string cmd = "env PANELIX_DISPLAY=memory PANELIX_KEYS='" + keys + "' '" + bin +
                          "' >'" + out + "' 2>/dev/null";
  const int rc = std::system(cmd.c_str());
  DemoRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(out)};
  std::remove(keys.c_str());
  std::remove(out.c_str());
  return r;
}

// A click (move, press, release) at a screen cell.
std::string click(int x, int y) {
  const std::string p = "(" + std::to_string(x) + "," + std::to_string(y);
  return "{M}" + p + ",1){M}" + p + ",4){M}" + p + ",0)";
}

// The bar: " File " at columns 0-5, " Edit " at 7-12; the pull-downs open
// under them in a box, their first item on row 3.
TEST(AllFieldsDemo, TheMenuBarByKeysAndByMouse) {
  ASSERT_TRUE(std::ifstream(std::string(PX_BINARY_DIR) + "/examples/all_fields").good());
  struct Case {
    const char *what;
    std::string script;
    const char *starts; // the printed output begins so
  } const cases[] = {
      {"F10, File, Save", "{FN10}{ENTER}{ENTER}", "saved\nname [Ada Lovelace] initials [AL]"},
      {"F10, File, Quit", "{FN10}{DOWN}{DOWN}{ENTER}", "not saved\n"},
      {"typed, then Save", "Bob{FN10}{DOWN}{ENTER}", "saved\nname [Bob]"},
      {"Edit Clear by clicks, then Save by keys",
       click(9, 0) + click(10, 3) + "{FN10}{ENTER}{ENTER}", "saved\nname [] initials [] zip []"},
      {"across from File to Edit and back", "{FN10}{DOWN}{RIGHT}{LEFT}{DOWN}{ENTER}",
       "not saved\n"},
      {"File Save by clicks", click(2, 0) + click(3, 3), "saved\n"},
      {"Esc in the form", "{ESC}", "not saved\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const DemoRun r = run_demo(c.script);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(c.starts, r.out.substr(0, std::string(c.starts).size())) << r.out;
  }
}

} // namespace
