// Test fixture for the C source generator: the memory display, the
// library's lookup, screens built with menu_Printf and sed_Open, names given
// to their fields, and the generator run into memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "panelix.h"
#include "runtime/testing/rt_fixture.h"

namespace cgent {

struct Opts {
  bool testcode = false, ansi = false, quotenp = false;
  FILE *tmpl = nullptr;
  const char *routine = "make_screen";
  const char *outname = "/src/screen.c";
  const char *screenfile = "forms.tsy";
  const fsym_tables *lookup = nullptr; // NULL: the fixture's
};

class CgenTest : public rtt::RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_EQ(1, fsym_Build(fsym_LibraryTable, &lookup_));
    date_.tm_year = 2026 - 1900;
    date_.tm_mon = 2;
    date_.tm_mday = 7;
  }
  void TearDown() override {
    for (sed_type s : seds_)
      if (sed_IsValid(s)) sed_Close(s);
    fsym_Free(&lookup_);
    RuntimeTest::TearDown();
  }

  // A sed on a menu built by the caller; closed at the end of the test.
  sed_type keep(sed_type s) {
    seds_.push_back(s);
    return s;
  }
  void names(sed_type s, int n, const char *funcs, const char *var, const char *type) {
    ASSERT_EQ(1, sfile_SetFieldNames(&lookup_, s->menu, n, funcs, var, type));
  }
  // A sed of text lines (markup) without fields.
  sed_type text_sed(const char *markup) {
    menu_type m = menu_Open();
    menu_Printf(m, "%s", markup);
    return keep(sed_Open(m));
  }

  // The generated source, or "FAILED: " and the error (with the number of
  // bytes written when there were any).
  std::string gen(sed_type s, const Opts &o = {}) {
    char *buf = nullptr;
    size_t len = 0;
    FILE *out = open_memstream(&buf, &len);
    ctx_ = cgen_context{};
    ctx_.out = out;
    ctx_.outname = o.outname;
    ctx_.routine = o.routine;
    ctx_.tmpl = o.tmpl;
    ctx_.sed = s;
    ctx_.screenfile = o.screenfile;
    ctx_.testcode = o.testcode;
    ctx_.quotenp = o.quotenp;
    ctx_.ansi = o.ansi;
    ctx_.lookup = o.lookup ? o.lookup : &lookup_;
    ctx_.date = &date_;
    int ok = cgen_Generate(&ctx_);
    std::fclose(out);
    std::string text(buf, len);
    std::free(buf);
    if (!ok)
      return "FAILED: " + std::string(ctx_.error) +
             (text.empty() ? "" : " (wrote " + std::to_string(text.size()) + ")");
    EXPECT_STREQ("", ctx_.error);
    return text;
  }

  fsym_tables lookup_{};
  std::tm date_{};
  cgen_context ctx_{};
  std::vector<sed_type> seds_;
  char var_[8][100] = {};
};

// The part of s from the first `from` up to (not including) the next `to`
// after it; "" when from is missing.
inline std::string between(const std::string &s, const std::string &from, const std::string &to) {
  size_t a = s.find(from);
  if (a == std::string::npos) return "";
  size_t b = s.find(to, a + from.size());
  return s.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// The menu_Printf statements of the text (between the menu's opening and
// the first field or flush), each literal's contents on a line of its own.
inline std::string text_literals(const std::string &src) {
  std::string out;
  size_t at = src.find("menu = menu_Open();\n\n");
  if (at == std::string::npos) return "<no menu>";
  at += 21;
  const std::string head = "\tmenu_Printf(menu, \"";
  while (src.compare(at, head.size(), head) == 0 && src.compare(at + head.size(), 3, "@p[") != 0) {
    size_t end = src.find("\");\n", at);
    if (end == std::string::npos) break;
    out += src.substr(at + head.size(), end - at - head.size()) + "\n";
    at = end + 4;
  }
  return out;
}

} // namespace cgent
