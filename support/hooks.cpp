// The settable entries through which the library calls upward into the
// designer or an application. Each starts at a library default so that a
// program built from generated code runs on its own.
#include "px_support.h"

namespace {

int default_key_hook(void *, int) { return 0; } // consumes nothing

px_KeyHookFn key_hook = default_key_hook;
void *fallback_field_funcs = nullptr;
VOID_FPTR default_window_class = nullptr;
px_UserFuncFn user_func_placeholder = nullptr;

} // namespace

extern "C" {

px_KeyHookFn px_SetKeyHook(px_KeyHookFn fn) {
  px_KeyHookFn old = key_hook;
  key_hook = fn ? fn : default_key_hook;
  return old;
}

int px_KeyHook(void *sed, int key) { return key_hook(sed, key); }

void *px_SetFallbackFieldFuncs(void *funcs) {
  void *old = fallback_field_funcs;
  fallback_field_funcs = funcs;
  return old;
}

void *px_FallbackFieldFuncs(void) { return fallback_field_funcs; }

VOID_FPTR px_SetDefaultWindowClass(VOID_FPTR cls) {
  VOID_FPTR old = default_window_class;
  default_window_class = cls;
  return old;
}

VOID_FPTR px_DefaultWindowClass(void) { return default_window_class; }

px_UserFuncFn px_SetUserFuncPlaceholder(px_UserFuncFn fn) {
  px_UserFuncFn old = user_func_placeholder;
  user_func_placeholder = fn;
  return old;
}

px_UserFuncFn px_UserFuncPlaceholder(void) { return user_func_placeholder; }

} // extern "C"
