// The low-memory handler: the memory wrappers call it after every attempt.
// After a failure it frees the memory reserve and then, one step at a time,
// something the designer can do without (a cached dialog, a screen the user
// lets go, a screen dumped to a file), so that the attempt can be tried
// again; when nothing is left it gives up until the next success.
//
// Nothing the interrupted command holds is freed: the dialogs in use (told
// by the designer flags) and the busy screen (tsy_SetBusy) stay, and no list
// screen closes while the list itself is being changed or walked (an add
// growing it, a close, the work sets, the hangup dump). The handler
// allocates nothing but the reserve again, and messages are built on the
// stack.
#include <cstdio>
#include <cstring>

#include "state_internal.h"

namespace {

enum Result { kRetry = 0, kRetryFreed = 1, kGiveUp = 2 };

// Set when the handler could not take the reserve back: the next success
// tries again, so that one bad moment does not leave the designer without a
// handler for good.
bool reserve_lost = false;

// Frees a cached dialog: it is loaded again when next needed.
bool drop_dialog(sed_type &member, int slot) {
  sed_type s = member;
  if (!s) return false;
  if (slot >= 0 && slot < TSY_CACHE && tsy.cache[slot] == &s->w) tsy.cache[slot] = nullptr;
  member = nullptr;
  if (sed_IsValid(s)) sed_Close(s);
  return true;
}

// Step 4: the first dialog that is loaded and not in use.
bool free_dialog() {
  if (tsy.specchar && !(tsy.flags & TSY_F_SPECCHAR)) return drop_dialog(tsy.specchar, 12);
  if (tsy.colorpick && !(tsy.flags & TSY_F_COLOR)) return drop_dialog(tsy.colorpick, 11);
  if (tsy.fieldbox && !(tsy.flags & TSY_F_FIELDBOX)) return drop_dialog(tsy.fieldbox, TSY_FIELDBOX);
  if (tsy.sedbox && !(tsy.flags & TSY_F_SEDBOX)) return drop_dialog(tsy.sedbox, TSY_SEDBOX);
  return false;
}

// Whether the list screen at i may be closed or dumped.
bool may_free(int i) {
  return !statepart::list_guarded() && i != tsy.current && !statepart::holds_busy(scrlist_Get(i));
}

// The out-of-memory dialog's answer (1: go on freeing screens), 0 without it.
int ask_user(bool *shown) {
  sed_type d = tsy.memout;
  if (!d || !sed_IsValid(d)) return 0;
  sed_Repaint(d);
  win_Employ(&d->w, nullptr);
  *shown = true;
  return sed_Go(d);
}

// Step 6: dumps the first screen after the current one that may go, and
// closes it once its dump is whole. 1 when a screen went, 0 when its dump
// failed (said so; the screen stays), -1 when no screen may go.
int dump_one() {
  for (int k = 1; k < tsy.count; ++k) {
    int i = (tsy.current + k) % tsy.count;
    if (!may_free(i)) continue;
    sed_type s = scrlist_Get(i);
    const bool text = (sedwin_Data(s)->flags & SEDWIN_TEXTFILE) != 0;
    // The dump's path (a fallback folder's included) and the message naming it.
    char file[TSY_PATHMAX];
    char msg[TSY_PATHMAX + 96];
    if (!tsy_DumpScreen(s, file, sizeof file)) {
      // The screen stays: nothing was freed, so the request fails.
      std::snprintf(msg, sizeof msg, "Out of memory; unable to save %s, it stays open.",
                    text ? scrlist_ScreenName(i) : statepart::record_name(s));
      tsy_Message(msg, 0);
      tsy_Tone();
      return 0;
    }
    std::snprintf(msg, sizeof msg, "%s%s",
                  text ? "Memory allocation error, file saved to "
                       : "Memory allocation error, screen saved to file ",
                  file);
    tsy_Message(msg, 0);
    tsy_Tone();
    scrlist_Close(i);
    return 1;
  }
  return -1;
}

} // namespace

extern "C" {

int tsy_LowMemory(void *block, size_t size) {
  if (tsy.flags & TSY_F_LOWMEM) return kGiveUp;
  if (!tsy.reserve && reserve_lost && block) {
    tsy.flags |= TSY_F_LOWMEM;
    tsy.reserve = mem_Alloc(TSY_TAG_PATH, TSY_RESERVE);
    tsy.flags &= static_cast<unsigned char>(~TSY_F_LOWMEM);
    reserve_lost = !tsy.reserve;
  }
  if (!tsy.reserve) return kGiveUp;
  if (block) {
    tsy.lowmem = 0;
    return kGiveUp;
  }
  if (tsy.lowmem) {
    tsy_Message("Out of memory.", 0);
    return kGiveUp;
  }
  tsy.flags |= TSY_F_LOWMEM;
  mem_Free(TSY_TAG_PATH, tsy.reserve);
  tsy.reserve = nullptr;

  int result = kRetry;
  bool shown = false;
  if (!free_dialog()) {
    result = kRetryFreed;
    // While the list is being changed no screen may go: nothing to ask.
    int answer = tsy.count >= 2 && !statepart::list_guarded() ? ask_user(&shown) : 0;
    bool closed = false;
    if (answer == 1)
      for (int i = tsy.count - 1; i >= 0; --i)
        if (may_free(i) && !tsy_IsModified(scrlist_Get(i))) {
          scrlist_Close(i);
          closed = true;
        }
    if (!closed) {
      int dumped = tsy.count > 1 && answer == 1 ? dump_one() : -1;
      if (dumped < 0) {
        tsy_Message("Out of memory.", 0);
        tsy_Tone();
      }
      if (dumped <= 0) {
        // Nothing was freed: the request fails, and so do the next ones
        // until one succeeds.
        result = kGiveUp;
        tsy.lowmem = size ? size : 1;
      }
    }
  }
  if (shown && tsy.memout && sed_IsValid(tsy.memout)) win_Unemploy(&tsy.memout->w);
  tsy.reserve = mem_Alloc(TSY_TAG_PATH, TSY_RESERVE);
  reserve_lost = !tsy.reserve;
  tsy.flags &= static_cast<unsigned char>(~TSY_F_LOWMEM);
  return result;
}

} // extern "C"
