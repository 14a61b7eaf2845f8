// Runs the address form demo (examples/address_form.c, built as C) on the
// memory display with a key script, the way a user would drive it: once
// stopping inside the form, whose screen dump must match the golden file, and
// once to the end, where the values it prints must be the ones typed; the key
// scripts are UTF-8 and so is what the demo prints.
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
  std::string out, dump;
};

DemoRun run_demo(const std::string &keys) {
  std::string dir = PX_BINARY_DIR;
  std::string bin = dir + "/examples/address_form";
  std::string tag = std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::string dump = ::testing::TempDir() + "af_" + tag + ".dump";
  std::string out = ::testing::TempDir() + "af_" + tag + ".out";
  std::remove(dump.c_str());
  std::string cmd = "env PANELIX_DISPLAY=memory PANELIX_KEYS='" + std::string(PX_SOURCE_DIR) +
                    "/fields/testdata/" + keys + "' PANELIX_SCREEN='" + dump + "' '" + bin +
                    "' >'" + out + "' 2>/dev/null";
  int rc = std::system(cmd.c_str());
  DemoRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(out), slurp(dump)};
  std::remove(dump.c_str());
  std::remove(out.c_str());
  return r;
}

TEST(AddressFormDemo, StoppedOnAnInvalidEntryMatchesTheGoldenDump) {
  std::string bin = std::string(PX_BINARY_DIR) + "/examples/address_form";
  ASSERT_TRUE(std::ifstream(bin).good()) << "build the demo first: " << bin;
  DemoRun r = run_demo("address_form_invalid.keys");
  EXPECT_EQ(75, r.status) << "the key script ends while the form waits";
  std::string golden =
      slurp(std::string(PX_SOURCE_DIR) + "/fields/testdata/address_form_invalid.golden");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(golden, r.dump);
}

TEST(AddressFormDemo, RunToTheEndPrintsTheTypedValues) {
  DemoRun r = run_demo("address_form_done.keys");
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("baton 7\n"
            "name [Jane Doe]\n"
            "street [12 High Street]\n"
            "zip [0150]\n"
            "city [Oslo]\n"
            "country [NO]\n"
            "phone [+47 22 00 00 00]\n",
            r.out);
}

TEST(AddressFormDemo, AClickInAFieldMovesTheCursorThere) {
  // Clicks on the city field, then on the name field, typing into each; the
  // fields in between are never entered.
  DemoRun r = run_demo("address_form_click.keys");
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("baton 0\n"
            "name [Jane Doe]\n"
            "street []\n"
            "zip []\n"
            "city [Oslo]\n"
            "country []\n"
            "phone []\n",
            r.out);
}

TEST(AddressFormDemo, LettersBeyondAsciiAreTypedAndPrintedAsUtf8) {
  // The script types "Åse Ödegård" as UTF-8; the name field holds it in the display's
  // character set (CP437 8F 73 65 20 99 64 65 67 86 72 64) and the demo prints it as
  // UTF-8 again.
  DemoRun r = run_demo("address_form_utf8.keys");
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("baton 7\n"
            "name [\xC3\x85se \xC3\x96"
            "deg\xC3\xA5rd]\n"
            "street [12 High Street]\n"
            "zip [0150]\n"
            "city [Oslo]\n"
            "country [NO]\n"
            "phone [+47 22 00 00 00]\n",
            r.out);
}

} // namespace
