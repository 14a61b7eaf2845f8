// The user-function class (703): a small window-layer object that is no
// window. It holds a function and a 16-bit value; a field carries it as its
// bob, and running it (WMSG_GO) calls the function with the caller's
// argument and the value.
#include "px_sedwin.h"

namespace {

ufunc_recordfptr g_load = nullptr, g_save = nullptr;

ufunccd_struct *cd_of(const void *uf) {
  if (!ufunc_IsUfunc(uf)) return nullptr;
  return static_cast<ufunccd_struct *>(static_cast<const ufunc_struct *>(uf)->cd);
}

} // namespace

extern "C" {

ufunc_fptr ufunc_DefaultFunc = nullptr;

int ufunc_Class(void *cd, int msg, void *in, void *out) {
  if (msg == WMSG_SIZES) {
    auto *sz = static_cast<wsizes_struct *>(out);
    if (!sz) return 0;
    sz->objsize = sizeof(ufunc_struct);
    sz->cdsize = sizeof(ufunccd_struct);
    sz->id = WID_USERFUNC;
    return 1;
  }
  if (!cd) return 0;
  auto *c = static_cast<ufunccd_struct *>(cd);
  auto *o = static_cast<ufunc_struct *>(c->obj);
  switch (msg) {
  case WMSG_INIT:
    o->clip &= static_cast<unsigned char>(~WCLIP_PARENT);
    o->parent = nullptr;
    o->reserved = -1;
    o->fname = -1;
    return 1;
  case WMSG_OPEN:
    if (auto *info = static_cast<const ufunc_info *>(in)) {
      c->func = info->func;
      c->value = static_cast<short>(info->value);
    }
    return 1;
  case WMSG_CLOSE:
    // Like a closing window, it leaves the field of a sed that still lives.
    if (o->parent && win_IsValid(o->parent)) wobj_Send(o->parent, WMSG_CHILDCLOSED, o, nullptr);
    return 1;
  case WMSG_LOAD:
    return g_load ? g_load(o, in, out) : 0;
  case WMSG_SAVE:
    return g_save ? g_save(o, in, out) : 0;
  case WMSG_ISA: {
    int id = in ? *static_cast<int *>(in) : 0;
    return id == WID_USERFUNC || id == WID_BASE2;
  }
  case WMSG_GO: {
    int r = c->func ? c->func(in, c->value) : c->value;
    if (out) *static_cast<int *>(out) = r;
    return 1;
  }
  case UMSG_INFO:
    if (auto *info = static_cast<ufunc_info *>(out)) {
      info->func = c->func;
      info->value = c->value;
    }
    return 1;
  default:
    return 1;
  }
}

void *ufunc_Open(ufunc_fptr fn, int value) {
  void *uf = wobj_Open(ufunc_Class, nullptr);
  if (!uf) return nullptr;
  ufunc_info info{fn, value};
  wobj_Send(uf, WMSG_OPEN, &info, nullptr);
  return uf;
}

int ufunc_IsUfunc(const void *obj) {
  return obj && wobj_IsA(const_cast<void *>(obj), WID_USERFUNC) ? 1 : 0;
}

ufunc_fptr ufunc_GetFunc(const void *uf) {
  ufunccd_struct *c = cd_of(uf);
  return c ? c->func : nullptr;
}

int ufunc_GetValue(const void *uf) {
  ufunccd_struct *c = cd_of(uf);
  return c ? c->value : 0;
}

int ufunc_GetNameHandle(const void *uf) {
  return ufunc_IsUfunc(uf) ? static_cast<const ufunc_struct *>(uf)->fname : -1;
}

void ufunc_SetNameHandle(void *uf, int handle) {
  if (ufunc_IsUfunc(uf)) static_cast<ufunc_struct *>(uf)->fname = static_cast<short>(handle);
}

void ufunc_SetRecordHooks(ufunc_recordfptr load, ufunc_recordfptr save) {
  g_load = load;
  g_save = save;
}

} // extern "C"
