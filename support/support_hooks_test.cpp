// The upward hooks: library defaults, replacement and restoring.
#include "px_support.h"

#include <gtest/gtest.h>

namespace {

int seen_key = 0;
// Returning 1 reports the key as consumed, against 0 from the default. Storing the key lets the
// test see that it arrived unchanged.
int consuming_hook(void *, int key) {
  seen_key = key;
  return 1;
}
void some_class() {}
// The result depends on msg, so 4 coming back as 5 proves both that this function ran and that msg
// was passed in its place.
int placeholder(void *, int msg, void *, void *) { return msg + 1; }

TEST(Hooks, KeyHookDefaultsToConsumingNothing) {
  EXPECT_EQ(px_KeyHook(nullptr, 0x1C0D), 0);
  px_KeyHookFn def = px_SetKeyHook(consuming_hook);
  EXPECT_EQ(px_KeyHook(nullptr, 0x011B), 1);
  EXPECT_EQ(seen_key, 0x011B);
  EXPECT_EQ(px_SetKeyHook(nullptr), consuming_hook);
  EXPECT_EQ(px_KeyHook(nullptr, 0x011B), 0);
  EXPECT_EQ(px_SetKeyHook(def), def); // the default can be put back by value
}

TEST(Hooks, FallbacksAndPlaceholderAreSettable) {
  int funcs = 0;
  EXPECT_EQ(px_FallbackFieldFuncs(), nullptr);
  // The address of a local serves only as a recognizable pointer. It is taken out again below,
  // before funcs goes out of scope.
  EXPECT_EQ(px_SetFallbackFieldFuncs(&funcs), nullptr);
  EXPECT_EQ(px_FallbackFieldFuncs(), &funcs);
  EXPECT_EQ(px_SetFallbackFieldFuncs(nullptr), &funcs);

  EXPECT_EQ(px_DefaultWindowClass(), nullptr);
  px_SetDefaultWindowClass(some_class);
  EXPECT_EQ(px_DefaultWindowClass(), some_class);
  EXPECT_EQ(px_SetDefaultWindowClass(nullptr), some_class);

  EXPECT_EQ(px_UserFuncPlaceholder(), nullptr);
  px_SetUserFuncPlaceholder(placeholder);
  EXPECT_EQ(px_UserFuncPlaceholder()(nullptr, 4, nullptr, nullptr), 5);
  EXPECT_EQ(px_SetUserFuncPlaceholder(nullptr), placeholder);
}

} // namespace
