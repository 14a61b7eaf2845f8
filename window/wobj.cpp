// Window-layer objects: creation through the class's sizes and init messages
// in one tagged block (header, object part, class data), message sending, the
// is-a test, and closing with the live-object registry kept up to date.
#include <cstddef>
#include <cstring>
#include <exception>

#include "wmgr_internal.h"

using namespace px::wm;

namespace {
// Rounds n up to the strictest standard alignment. If that is 16, n = 40 gives 55 / 16 * 16 = 48.
size_t align_up(size_t n) {
  constexpr size_t a = alignof(std::max_align_t);
  return (n + a - 1) / a * a;
}
} // namespace

extern "C" {

void *wobj_Open(class_fptr cls, void *arg) {
  if (!cls) return nullptr;
  // These starting values mark fields the class has not filled in; each one left unchanged raises
  // its own error below.
  wsizes_struct sz{-1, -1, 0};
  if (!cls(nullptr, WMSG_SIZES, arg, &sz)) return nullptr;
  if (sz.cdsize == -1) zor_Error(0, WERR_SIZES_CD, 0);
  if (sz.objsize == -1) zor_Error(0, WERR_SIZES_OBJ, 0);
  if (sz.id == 0) zor_Error(0, WERR_SIZES_ID, 0);
  size_t objsize = static_cast<size_t>(sz.objsize) < sizeof(wobj_struct)
                       ? sizeof(wobj_struct)
                       : static_cast<size_t>(sz.objsize);
  // Class data needs room for at least one pointer, because its first slot holds the link back to
  // the object.
  size_t cdsize = static_cast<size_t>(sz.cdsize) < sizeof(void *) ? sizeof(void *)
                                                                  : static_cast<size_t>(sz.cdsize);
  size_t cdoff = align_up(objsize);
  auto *block = static_cast<unsigned char *>(
      mem_Calloc(static_cast<unsigned>(sz.id & 0xFFFF), 1, cdoff + cdsize));
  if (!block) return nullptr;
  auto *o = reinterpret_cast<wobj_struct *>(block);
  o->cls = cls;
  o->cd = block + cdoff;
  o->tag = static_cast<unsigned short>(sz.id);
  o->name = -1;
  *static_cast<void **>(o->cd) = o;
  try { // the registry may not be able to grow
    // Registering before WMSG_INIT lets the class's init code pass liveness checks on its own
    // object.
    live()[o] = st().generation;
  } catch (const std::exception &) {
    mem_Free(o->tag, block);
    return nullptr;
  }
  // A failed init undoes the registration and frees the block; WMSG_CLOSE is not sent, so the
  // class must release whatever it acquired itself.
  if (!cls(o->cd, WMSG_INIT, arg, &sz)) {
    live().erase(o);
    mem_Free(o->tag, block);
    return nullptr;
  }
  return o;
}

int wobj_Send(void *obj, int msg, void *in, void *out) {
  auto *o = static_cast<wobj_struct *>(obj);
  if (!o || !o->cls) return 0;
  return o->cls(o->cd, msg, in, out);
}

int wobj_IsA(void *obj, int id) {
  if (!obj || !wobj_IsLive(obj)) return 0;
  int want = id;
  return wobj_Send(obj, WMSG_ISA, &want, nullptr);
}

void wobj_Close(void *obj) {
  if (!obj) return;
  if (!wobj_IsLive(obj)) zor_Error(0, WERR_CLOSE_STALE, 0);
  auto *o = static_cast<wobj_struct *>(obj);
  if (o->name >= 0) win_ClearName(static_cast<win_type>(obj));
  if (o->aux) {
    // The pointer is cleared before the call, so messages sent during the detach cannot reach the
    // aux function again.
    aux_fptr a = o->aux;
    o->aux = nullptr;
    a(static_cast<win_type>(obj), AUX_DETACH, nullptr, nullptr);
  }
  // The object is still registered here, so liveness checks made while the class handles the close
  // succeed.
  o->cls(o->cd, WMSG_CLOSE, nullptr, nullptr);
  // The tag is saved because the field is zeroed before mem_Free needs it.
  unsigned tag = o->tag;
  live().erase(o);
  o->cls = nullptr;
  o->cd = nullptr;
  o->tag = 0;
  mem_Free(tag, o);
}

} // extern "C"
