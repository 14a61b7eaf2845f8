// Memory running out inside the screen runtime's C calls: each call is run
// with its first, second, third ... allocation attempt failing (the tagged
// wrappers and operator new alike, so the std:: containers behind the
// registries, the markup reader and the painter fail too) until it makes
// fewer attempts than the one chosen. Every run must answer the call's
// failure value or succeed, never throw, and leave no half-made object; the
// sanitizer build's leak check sees anything a failed call forgets to free.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../testing/rt_fixture.h"

using namespace rtt;

namespace {

field_funcs_struct dummy_funcs[1] = {{nullptr, nullptr, nullptr, nullptr, nullptr, -15}};

// Runs call with attempt n failing, for n = 1, 2, ... until a run does not
// reach attempt n; check(ok, failed) judges each run (failed: attempt n was
// reached, so a failure was injected). Answers the number of runs with an
// injected failure.
int sweep(const std::function<bool()> &call, const std::function<void(bool, bool, long)> &check) {
  int failures = 0;
  for (long n = 1;; ++n) {
    if (n > 2000) {
      ADD_FAILURE() << "the call never runs without a failure";
      return failures;
    }
    mem_FailNth(n);
    bool ok = call();
    bool failed = mem_Attempts() >= n;
    mem_FailOff();
    check(ok, failed, n);
    if (!failed) return failures;
    ++failures;
  }
}

// Every field of a menu is linked into its row and, when named, found by its
// name: what a half-made field would break.
void expect_whole(menu_type m, long n) {
  ASSERT_TRUE(menu_IsValid(m)) << "attempt " << n;
  for (int i = 0; i < m->nfields; ++i) {
    field_type f = menu_GetField(m, i);
    bool linked = false;
    for (int j = menu_FieldRowOf(m, f->row); j >= 0; j = menu_GetField(m, j)->next)
      linked = linked || j == i;
    EXPECT_TRUE(linked) << "field " << i << " at attempt " << n;
    if (const char *name = menu_GetFieldName(m, i)) {
      EXPECT_EQ(i, menu_FindFieldName(m, name)) << "attempt " << n;
    }
  }
}

using MemoryFailure = RuntimeTest;

TEST_F(MemoryFailure, MenuAndSedOpenAnswerNull) {
  std::vector<menu_type> menus;
  menus.reserve(4000);
  int failures = sweep(
      [&] {
        menu_type m = menu_Open();
        if (m) menus.push_back(m);
        return m != nullptr;
      },
      [](bool ok, bool failed, long n) { EXPECT_TRUE(ok || failed) << n; });
  EXPECT_GE(failures, 6) << "record, scratch, text buffer, three arrays and the registry";
  for (menu_type m : menus)
    menu_Close(m);

  menu_type m = menu_Open();
  ASSERT_EQ(1, menu_Printf(m, "name @f[####]", nullptr, dummy_funcs));
  std::vector<sed_type> seds;
  seds.reserve(4000);
  sweep(
      [&] {
        sed_type s = sed_Open(m);
        if (s) seds.push_back(s);
        return s != nullptr;
      },
      [&](bool ok, bool failed, long n) {
        EXPECT_TRUE(ok || failed) << n;
        EXPECT_TRUE(menu_IsValid(m)) << n;
      });
  ASSERT_FALSE(seds.empty());
  // Only the last sed opened holds the menu; the others are closed without it.
  for (size_t i = 0; i + 1 < seds.size(); ++i) {
    seds[i]->menu = nullptr;
    wobj_Close(&seds[i]->w);
  }
  sed_Close(seds.back());
}

TEST_F(MemoryFailure, MarkupReadersAnswerTheirFailureValues) {
  // Conversions, a repeat, a named field with a repeated template: the printf
  // layer's specification string, the repeat's text and the field name are
  // std:: strings, the rest the menu's own blocks.
  struct Case {
    const char *what;
    std::function<int(menu_type)> call;
    int ok_value, fail_value;
  };
  char v[16] = "";
  const Case cases[] = {
      {"menu_Printf",
       [&](menu_type t) {
         return menu_Printf(t, "%-8s|%5.2f@p[3,2]@[3,ab]@f{name}w9h1[@[6,#]]", "txt", 1.5, v,
                            dummy_funcs);
       },
       1, 0},
      {"menu_ReadMarkup",
       [](menu_type t) {
         int made = -1;
         return menu_ReadMarkup(t, "@p[4,1]@a[0x1e]@[4,xy]%%@f{other}h0w7[@[5,#]-]", nullptr,
                                dummy_funcs, &made);
       },
       0, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<menu_type> menus;
    menus.reserve(2000);
    int failures = sweep(
        [&] {
          menu_type t = menu_Open();
          if (!t) return false;
          menus.push_back(t);
          int r = c.call(t);
          EXPECT_TRUE(r == c.ok_value || r == c.fail_value) << r;
          return r == c.ok_value;
        },
        [&](bool ok, bool failed, long n) {
          EXPECT_TRUE(ok || failed) << n;
          if (menus.empty()) return;
          expect_whole(menus.back(), n);
          if (ok) {
            EXPECT_EQ(1, menus.back()->nfields) << n;
          }
        });
    EXPECT_GE(failures, 10);
    for (menu_type t : menus)
      menu_Close(t);
  }
}

TEST_F(MemoryFailure, FieldMarkupAndCopiesFailWithoutAHalfField) {
  char v[8] = "";
  menu_type from = menu_Open(), to = menu_Open();
  ASSERT_EQ(1, menu_Printf(from, "@p[1,4]@f{long_name}w12h2[%%%%@[20,#]]", v, dummy_funcs));
  std::vector<char> buf(static_cast<size_t>(menu_FieldMarkupSize(from, 0)));
  const std::string whole = menu_GetFieldMarkup(from, 0, buf.data(), -1, -1, MARKUP_STORAGE);
  sweep(
      [&] {
        buf[0] = 'x';
        char *r = menu_GetFieldMarkup(from, 0, buf.data(), -1, -1, MARKUP_STORAGE);
        EXPECT_TRUE(r == nullptr ? buf[0] == '\0' : whole == r);
        return r != nullptr;
      },
      [](bool ok, bool failed, long n) { EXPECT_TRUE(ok || failed) << n; });

  int copies = 0;
  sweep(
      [&] {
        int k = menu_CopyField(to, 2, 0, from, 0);
        copies += k >= 0;
        return k >= 0;
      },
      [&](bool ok, bool failed, long n) {
        EXPECT_TRUE(ok || failed) << n;
        expect_whole(to, n);
        EXPECT_EQ(copies, to->nfields) << n;
      });
  menu_Close(from);
  menu_Close(to);
}

TEST_F(MemoryFailure, APaintWithoutMemoryLeavesTheScreen) {
  char v[16] = "";
  menu_type m = menu_Open();
  ASSERT_EQ(1, menu_Printf(m, "Name: @f[##########]\nmore text here", v, dummy_funcs));
  sed_type s = sed_Open(m);
  ASSERT_NE(nullptr, s);
  sed_Repaint(s);
  win_Employ(&s->w, wmgr_Employed());
  const std::string shown = screen(0, 0, 20, 2);
  // A repaint that cannot have its row buffer leaves the screen as it was.
  sweep(
      [&] {
        sed_Repaint(s);
        return true;
      },
      [&](bool, bool, long n) { EXPECT_EQ(shown, screen(0, 0, 20, 2)) << n; });
  sed_Close(s);
}

} // namespace
