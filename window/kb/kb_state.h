// Input state of the keyboard and mouse layer, shared by its own files: the
// pending-key words, the stored mouse event, the input flags, the re-entry
// counters and the dispatch's mouse records.
#pragma once

#include <cstdio>

#include "px_kb.h"

namespace px::kb {

// Errors of the input layer (zor_Error class 0).
constexpr int ERR_KB_REENTERED = 1023;    // kb_Read or kb_Ready inside one of them
constexpr int ERR_MOUSE_REENTERED = 1024; // a mouse read or wait inside itself
constexpr int ERR_RECORD_CLOSED = 1007;   // kb_Record with the display closed

struct State {
  int pending[2] = {KEY_IGNORE, KEY_IGNORE};
  moupos_struct stored{0, 0, MOU_NOEVENT}; // event MOU_NOEVENT: none stored
  unsigned flags = 0;                      // KBF_*
  unsigned char kb_entry = 0;              // kb_Read / kb_Ready
  unsigned char read_entry = 0;            // mouse_Read
  unsigned char wait_entry = 0;            // mouse_WaitHeld / mouse_WaitDouble
  bool running = false;                    // the mouse dispatch is installed
  win_type capture = nullptr;
  int double_time = 30;
  int threshold = 1;
  mouse_struct cur{0, 0, MOU_NOEVENT, nullptr, 0};  // the event being dispatched
  mouse_struct last{0, 0, MOU_NOEVENT, nullptr, 0}; // the event before it
};

State &st();

// Counts one entry into a guarded routine; ends the program through zor_Error
// when the routine is already running. The count drops again on every way
// out, so an error trapped in a test leaves the layer usable.
class Entry {
public:
  Entry(unsigned char &counter, int error);
  ~Entry() {
    if (counter_ > 0) --counter_; // kb_Stop may have reset it on the way out
  }
  Entry(const Entry &) = delete;
  Entry &operator=(const Entry &) = delete;

private:
  unsigned char &counter_;
};

// The open device record, or NULL while the display is closed.
dig_struct *device();

// Fills a mouse record for a window from a display event (state bits for the
// current window, the content and the box).
void fill_record(win_type win, const moupos_struct &ev, mouse_struct *rec);

// The stored-event step of kb_Read: after a change of what lies under the
// mouse, runs the dispatch on the stored event. KEY_IGNORE when it made
// nothing of it.
int refresh_step();

// Keeps a device event as the stored one, the state of the mouse the refresh
// replays: a wheel turn belongs to its moment only and is left out, so that a
// refresh after a dialog or a repaint does not turn the wheel once more.
void store_event(const moupos_struct &ev);

// Recording and playback: stops them and gives the device back its slots.
void record_reset(dig_struct *d);

} // namespace px::kb
