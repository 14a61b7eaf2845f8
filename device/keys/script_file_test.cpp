// Reading key script files: only regular files are read, and the memory
// display reports an unreadable script once and quotes what it warns about.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "keyscript.h"
#include "px_device.h"
#include "px_memdisp.h"

namespace {

std::string temp_path(const std::string &name) {
  return ::testing::TempDir() + "script_file_" + std::to_string(getpid()) + "_" + name;
}

std::string write_file(const std::string &name, const std::string &bytes) {
  const std::string path = temp_path(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

int count(const std::string &text, const std::string &what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

} // namespace

TEST(ScriptFile, ReadsRegularFilesOnly) {
  const std::string regular = write_file("regular", std::string("ab\0{ENTER}\xC3\x85", 13));
  const std::string empty = write_file("empty", "");
  const std::string fifo = temp_path("fifo");
  ::unlink(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    bool ok;
    std::string text_or_error;
  } cases[] = {
      {regular, true, std::string("ab\0{ENTER}\xC3\x85", 13)},
      {empty, true, ""},
      {temp_path("missing"), false, "No such file or directory"},
      {::testing::TempDir(), false, "it is a directory"},
      {"/dev/zero", false, "not a regular file"},
      {fifo, false, "not a regular file"}, // no writer: must not wait for one
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    std::string text = "old", error;
    EXPECT_EQ(px::keys::read_file(c.path.c_str(), text, error), c.ok);
    if (c.ok) {
      EXPECT_EQ(text, c.text_or_error);
      EXPECT_EQ(error, "");
    } else {
      EXPECT_EQ(text, "");
      EXPECT_EQ(error, "cannot read the key script " + c.path + ": " + c.text_or_error);
    }
  }
  std::string text, error;
  EXPECT_FALSE(px::keys::read_file("", text, error));
  EXPECT_FALSE(px::keys::read_file(nullptr, text, error));
  // A name with control bytes is quoted in the message.
  EXPECT_FALSE(px::keys::read_file("/nonexistent/\x1B[2J", text, error));
  EXPECT_EQ(error, "cannot read the key script /nonexistent/\\x1B[2J: No such file or directory");
  for (const auto &p : {regular, empty, fifo})
    ::unlink(p.c_str());
}

// The memory display opened the way a program opens it (def_ModeText with
// PANELIX_DISPLAY=memory), with PANELIX_KEYS naming the script.
class ScriptOpen : public ::testing::Test {
protected:
  void SetUp() override {
    px::memdisp::force(false);
    ::setenv("PANELIX_DISPLAY", "memory", 1);
    ::unsetenv("PANELIX_SCREEN");
  }
  void TearDown() override {
    px::memdisp::close();
    ::unsetenv("PANELIX_KEYS");
    ::unsetenv("PANELIX_DISPLAY");
  }
  // Opens with the script; returns what went to stderr.
  std::string open_with(const std::string &keys, int *ok) {
    ::setenv("PANELIX_KEYS", keys.c_str(), 1);
    ::testing::internal::CaptureStderr();
    *ok = def_ModeText(&record_);
    return ::testing::internal::GetCapturedStderr();
  }
  dig_struct record_{};
};

TEST_F(ScriptOpen, AnUnreadableScriptFailsTheOpenWithOneMessage) {
  for (const char *path : {"/dev/zero", "/nonexistent-key-script"}) {
    int ok = -1;
    const std::string err = open_with(path, &ok);
    EXPECT_EQ(ok, 0) << path;
    EXPECT_EQ(count(err, "cannot read the key script"), 1) << err;
    EXPECT_NE(err.find(path), std::string::npos) << err;
  }
}

TEST_F(ScriptOpen, WarningsQuoteTheScriptsBytes) {
  const std::string path = write_file("warn", std::string("{\x1B[2J}x{a\0b}\xE2\x82\xAC", 15));
  int ok = 0;
  const std::string err = open_with(path, &ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(px::memdisp::pending(), 1) << "only the x is a key";
  EXPECT_EQ(err.find('\x1B'), std::string::npos) << "no raw escape reaches the terminal";
  const std::string where = "panelix: key script " + path + " line 1: ";
  EXPECT_EQ(err, where + "unknown key name \"\\x1B[2J\"; skipped\n" + where +
                     "unknown key name \"a\\x00b\"; skipped\n" + where +
                     "no key for the character U+20AC; skipped\n");
  ::unlink(path.c_str());
}

// Opening builds the key queue and the script's text in std:: containers:
// each allocation that fails makes the open fail (no exception reaches the
// C caller), the display stays closed, and a later open works.
TEST_F(ScriptOpen, AnOpenThatRunsOutOfMemoryFailsAndLeavesTheDisplayClosed) {
  const std::string path = write_file("oom", "abc{ENTER}");
  ::setenv("PANELIX_KEYS", path.c_str(), 1);
  int failures = 0;
  for (long n = 1; n <= 64; ++n) {
    mem_FailNth(n);
    const int ok = def_ModeText(&record_);
    mem_FailOff();
    if (ok) {
      EXPECT_EQ(px::memdisp::pending(), 4) << "attempt " << n;
      record_.close(&record_);
      break;
    }
    ++failures;
    EXPECT_FALSE(px::memdisp::is_open()) << "attempt " << n;
  }
  EXPECT_GT(failures, 0) << "the open allocates nothing: the loop tests nothing";
  ASSERT_EQ(def_ModeText(&record_), 1);
  EXPECT_EQ(px::memdisp::pending(), 4);
  record_.close(&record_);
  ::unlink(path.c_str());
}
