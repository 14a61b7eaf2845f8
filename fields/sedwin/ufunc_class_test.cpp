// User-function objects: the class's answers, the accessors, and a
// user-function bob in a field (called with the sed's caller data on Enter,
// never handled as a window by the runtime, closed with its sed).
#include <gtest/gtest.h>

#include "px_fields.h"
#include "px_sedwin.h"
#include "runtime/testing/rt_fixture.h"

using namespace rtt;

namespace {

void *g_caller = nullptr;
int g_calls = 0;
int plus_one(void *caller, int value) {
  g_caller = caller;
  ++g_calls;
  return value + 1;
}

int g_hook_calls = 0;
int load_hook(void *uf, void *in, void *) {
  ++g_hook_calls;
  return uf && in ? 7 : 0;
}

TEST(UfuncClass, AnswersItsMessages) {
  ASSERT_EQ(1, disp_Init(mem_mode, nullptr)); // wobj needs no display, ISA no manager
  void *bare = ufunc_Open(nullptr, 41);
  void *fn = ufunc_Open(plus_one, 9);
  ASSERT_TRUE(bare && fn);
  int r = -5, caller = 0;
  // Without a function GO answers the value; with one, its result.
  EXPECT_EQ(1, wobj_Send(bare, WMSG_GO, &caller, &r));
  EXPECT_EQ(41, r);
  g_calls = 0;
  wobj_Send(fn, WMSG_GO, &caller, &r);
  EXPECT_EQ(10, r);
  EXPECT_EQ(&caller, g_caller);
  EXPECT_EQ(1, g_calls);
  // Identity and is-a.
  struct {
    int id, yes;
  } const isa[] = {{WID_USERFUNC, 1}, {WID_BASE2, 1}, {WID_BASE, 0}, {WID_SED, 0}};
  for (auto c : isa)
    EXPECT_EQ(c.yes, wobj_IsA(fn, c.id)) << c.id;
  wsizes_struct sz{-1, -1, 0};
  ufunc_Class(nullptr, WMSG_SIZES, nullptr, &sz);
  EXPECT_EQ(WID_USERFUNC, sz.id);
  EXPECT_EQ(static_cast<int>(sizeof(ufunc_struct)), sz.objsize);
  // Info, accessors, name handle, reserved word and clip after init.
  ufunc_info info{nullptr, 0};
  EXPECT_EQ(1, wobj_Send(fn, UMSG_INFO, nullptr, &info));
  EXPECT_EQ(plus_one, info.func);
  EXPECT_EQ(9, info.value);
  EXPECT_EQ(plus_one, ufunc_GetFunc(fn));
  EXPECT_EQ(41, ufunc_GetValue(bare));
  EXPECT_EQ(-1, ufunc_GetNameHandle(fn));
  ufunc_SetNameHandle(fn, 12);
  EXPECT_EQ(12, ufunc_GetNameHandle(fn));
  auto *o = static_cast<ufunc_struct *>(fn);
  EXPECT_EQ(-1, o->reserved);
  EXPECT_EQ(0, o->clip & WCLIP_PARENT);
  EXPECT_EQ(nullptr, o->parent);
  // Other messages do nothing and answer 1.
  for (int msg : {WMSG_PAINT, WMSG_SHOW, WMSG_EMPLOY, WMSG_UNEMPLOY, WMSG_MOVE, 999})
    EXPECT_EQ(1, wobj_Send(fn, msg, nullptr, nullptr)) << msg;
  // Records go through the hooks; without them the load fails.
  EXPECT_EQ(0, wobj_Send(fn, WMSG_LOAD, &r, nullptr));
  ufunc_SetRecordHooks(load_hook, nullptr);
  g_hook_calls = 0;
  EXPECT_EQ(7, wobj_Send(fn, WMSG_LOAD, &r, nullptr));
  EXPECT_EQ(0, wobj_Send(fn, WMSG_SAVE, &r, nullptr));
  EXPECT_EQ(1, g_hook_calls);
  ufunc_SetRecordHooks(nullptr, nullptr);
  // What is not a user-function object.
  win_type w = win_Open(plainwin_Class, nullptr, nullptr, nullptr);
  for (const void *p : {static_cast<const void *>(w), static_cast<const void *>(nullptr)}) {
    EXPECT_EQ(0, ufunc_IsUfunc(p));
    EXPECT_EQ(nullptr, ufunc_GetFunc(p));
    EXPECT_EQ(0, ufunc_GetValue(p));
    EXPECT_EQ(-1, ufunc_GetNameHandle(p));
  }
  EXPECT_EQ(1, ufunc_IsUfunc(fn));
  wobj_Close(w);
  wobj_Close(bare);
  wobj_Close(fn);
  disp_Close();
}

class UfuncBob : public RuntimeTest {
protected:
  void TearDown() override {
    if (s && sed_IsValid(s)) sed_Close(s);
    RuntimeTest::TearDown();
  }
  // A screen of the designer class: a string field, then a field of the
  // given kind carrying a user-function object (value 41) at column 10.
  void open(field_funcs_ptr kind, ufunc_fptr fn = plus_one) {
    uf = ufunc_Open(fn, 41);
    menu_type m = menu_Open();
    menu_Printf(m, "@f[####]@p[0,10]@fb[ok]", rec, string_funcs, nullptr, kind, uf);
    menu_Flush(m);
    s = sed_OpenClass(m, sedwin_Class);
    sed_SetCallerData(s, &data);
  }
  char rec[8] = "";
  int data = 0;
  void *uf = nullptr;
  sed_type s = nullptr;
};

TEST_F(UfuncBob, EnterCallsItWithTheCallerData) {
  // The bob field and a menu item that runs its bob end the sed with the
  // function's result.
  for (field_funcs_ptr kind : {bob_funcs, slug_funcs}) {
    open(kind);
    g_calls = 0;
    g_caller = nullptr;
    sed_Repaint(s);
    sed_GotoField(s, 1);
    keys("{ENTER}");
    EXPECT_EQ(42, sed_Go(s));
    EXPECT_EQ(1, g_calls);
    EXPECT_EQ(&data, g_caller);
    sed_Close(s);
    s = nullptr;
  }
}

TEST_F(UfuncBob, AMenuBarItemCallsItOnEnterButNotOnDown) {
  uf = ufunc_Open(plus_one, 41);
  menu_type m = menu_Open();
  menu_Printf(m, "@fb[File]", nullptr, framer_funcs, uf);
  menu_Flush(m);
  s = sed_Open(m);
  sed_SetCallerData(s, &data);
  sed_Repaint(s);
  struct {
    const char *keys;
    int baton, calls;
  } const cases[] = {{"{DOWN}{ESC}", 0, 0}, {"{ENTER}", 42, 1}};
  for (const auto &c : cases) {
    g_calls = 0;
    keys(c.keys);
    EXPECT_EQ(c.baton, sed_Go(s)) << c.keys;
    EXPECT_EQ(c.calls, g_calls) << c.keys;
  }
}

TEST_F(UfuncBob, TheRuntimeNeverTreatsItAsAWindow) {
  // Everything the runtime does with bobs, under ASan: attach, employ,
  // paint, move, scroll, navigate across, unemploy, delete, close.
  open(bob_funcs, nullptr);
  auto *o = static_cast<ufunc_struct *>(uf);
  EXPECT_EQ(&s->w, o->parent);
  const int value_before = ufunc_GetValue(uf);
  sed_SetPosition(s, 3, 5);
  sed_Repaint(s);
  sed_SetPosition(s, 4, 6);
  sed_Scroll(s, 0, 1);
  sed_Scroll(s, 0, -1);
  keys("{TAB}{TAB}{ESC}");
  EXPECT_EQ(0, sed_Go(s));
  win_Unemploy(&s->w);
  sed_Repaint(s);
  // Nothing wrote a window's members into it: what it holds is as it was
  // (in every build, not only under ASan).
  EXPECT_EQ(&s->w, o->parent);
  EXPECT_EQ(0, o->clip);
  EXPECT_EQ(-1, o->reserved);
  EXPECT_EQ(-1, o->fname);
  EXPECT_EQ(WID_USERFUNC, o->tag);
  EXPECT_EQ(ufunc_GetValue(uf), value_before);
  // Closed by itself, it leaves its field.
  wobj_Close(uf);
  EXPECT_EQ(nullptr, sed_GetField(s, 1)->bob);
  EXPECT_EQ(0, s->menu->nbobs);
  // Closed with its field, and with its sed.
  void *second = ufunc_Open(nullptr, 3);
  menu_Printf(s->menu, "@p[1,0]@fb[x]", nullptr, bob_funcs, second);
  menu_DeleteField(s->menu, 2);
  EXPECT_FALSE(wobj_IsLive(second));
  void *third = ufunc_Open(nullptr, 3);
  menu_Printf(s->menu, "@p[1,0]@fb[x]", nullptr, bob_funcs, third);
  sed_Close(s);
  s = nullptr;
  EXPECT_FALSE(wobj_IsLive(third));
}

} // namespace
