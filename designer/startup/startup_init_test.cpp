// Initialisation failures give the start-up codes, each with its message:
// memory first, then a configuration file that is not there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "startup/startup_internal.h"
#include "tsy.h"

namespace {

TEST(StartupInit, FailureCodesAndTheirMessages) {
  const struct {
    int code;
    const char *text;
  } table[] = {
      {1, "TSY: Not enough memory."},
      {2, "TSY: Unable to find 'tsy.zor' configuration file."},
      {3, "TSY: Unable to initialize."},
      {4, "TSY: Unable to use temporary file."},
  };
  for (auto &t : table)
    EXPECT_STREQ(tsy_StartupMessage(t.code), t.text);
}

TEST(StartupInit, NoMemoryIsCodeOneAndAMissingConfigurationCodeTwo) {
  mem_FailFrom(1);
  EXPECT_EQ(tsy_Init(0, 0, "tsy.zor", "tsy.hlp", nullptr), 1);
  mem_FailOff();
  EXPECT_EQ(tsy.work, nullptr); // nothing was created on the way

  setenv("TSYPATH", "/nonexistent-tsy-dir", 1);
  setenv("PATH", "/nonexistent-tsy-dir", 1);
  EXPECT_EQ(tsy_Init(0, 0, "no-such-config.zor", "tsy.hlp", nullptr), 2);
  // The second line says where it looked, naming the file asked for.
  EXPECT_NE(tsy_startup::detail().find("no-such-config.zor"), std::string::npos);
  EXPECT_EQ(tsy.work, nullptr);
  EXPECT_STREQ(tsy.workpath, "");
}

} // namespace
