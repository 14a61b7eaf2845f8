// End to end in a real terminal: the address form demo runs in a private
// tmux server; the test types into it as a user would (letters, Enter, an
// entry the validation refuses, Home and Delete to correct it) and reads the
// screen back with capture-pane, then checks the values the demo prints when
// the form ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::string run(const std::string &cmd) {
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char b[4096];
  size_t n;
  while ((n = fread(b, 1, sizeof b, p)) > 0)
    out.append(b, n);
  pclose(p);
  return out;
}

struct Tmux {
  std::string name, base;
  Tmux()
      : name("pxform-test-" + std::to_string(getpid())), base("tmux -L " + name + " -f /dev/null") {
  }
  ~Tmux() {
    run(base + " kill-server 2>/dev/null");
    run("rm -f \"${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/" + name + "\"");
  }
  std::string operator()(const std::string &args) { return run(base + " " + args + " 2>&1"); }
  // The pane with its history, since the demo's last lines may scroll.
  std::string capture() { return (*this)("capture-pane -p -S -100 -t t"); }
  // Polls until the pane shows the text somewhere.
  bool shows(const std::string &text, int ms = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (capture().find(text) != std::string::npos) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
};

TEST(AddressFormTmux, TypingIntoTheFormInARealTerminal) {
  if (run("command -v tmux").find("tmux") == std::string::npos) GTEST_SKIP() << "no tmux";
  const std::string bin = std::string(PX_BINARY_DIR) + "/examples/address_form";
  ASSERT_TRUE(std::ifstream(bin).good()) << "build the demo first: " << bin;
  Tmux t;
  // The pane stays after the demo ends, so that what it prints can be read.
  t("start-server \\; set -s escape-time 10 \\; new-session -d -s t -x 80 -y 25 "
    "\"env -u PANELIX_DISPLAY '" +
    bin + "'\" \\; set -t t remain-on-exit on");
  ASSERT_TRUE(t.shows("Customer no: C-10442")) << t.capture();
  EXPECT_TRUE(t.shows("First and last name")) << "the first field's prompt\n" << t.capture();

  t("send-keys -t t -l 'jane doe'");
  t("send-keys -t t Enter");
  EXPECT_TRUE(t.shows("Name:    Jane Doe")) << "the format gives proper case\n" << t.capture();
  t("send-keys -t t -l '12 High Street'");
  t("send-keys -t t Enter");
  t("send-keys -t t -l 0a150");
  t("send-keys -t t Enter");
  EXPECT_TRUE(t.shows("Zip:     0150")) << "a digit field ignores letters\n" << t.capture();
  t("send-keys -t t -l Oslo");
  t("send-keys -t t Enter");
  t("send-keys -t t -l xx");
  t("send-keys -t t Enter");
  EXPECT_TRUE(t.shows("Invalid Entry")) << t.capture();
  t("send-keys -t t Space");
  EXPECT_TRUE(t.shows("Country code: NO, SE, DK or FI")) << t.capture();
  t("send-keys -t t Home DC DC");
  t("send-keys -t t -l no");
  t("send-keys -t t Enter");
  EXPECT_TRUE(t.shows("Phone number with country prefix")) << t.capture();
  t("send-keys -t t -l '+47 1234'");
  t("send-keys -t t Enter");

  // Enter on the last field ends the form; the demo prints the values.
  EXPECT_TRUE(t.shows("baton 7\n"
                      "name [Jane Doe]\n"
                      "street [12 High Street]\n"
                      "zip [0150]\n"
                      "city [Oslo]\n"
                      "country [NO]\n"
                      "phone [+47 1234]\n"))
      << t.capture();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (t("display -p -t t '#{pane_dead}'") != "1\n" && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ("1\n", t("display -p -t t '#{pane_dead}'")) << "the demo has ended";
}

} // namespace
