// Recording and playback of all input. Either one stands in for the device's
// read-input slot: the recorder passes every event through and writes it to
// the keystroke file; the player hands out the events of the file instead of
// real input, with the PAUSE and PROMPT commands, until the file ends. Both
// use the keystroke-file reader and token writer of px_keys.h (the ones the
// memory display reads its key scripts with), so a file recorded here replays
// on the memory display and the other way round.
#include <memory>

#include "kb_state.h"
#include "px_keys.h"

namespace px::kb {

namespace {

struct CloseReader {
  void operator()(keyscript_type r) const { keyscript_Close(r); }
};

using ReadFn = int (*)(dig_struct *, moupos_struct *);
using WaitFn = int (*)(dig_struct *, int);

struct Recorder {
  int mode = KB_RECOFF;
  std::FILE *file = nullptr;
  int pace = 0;
  int count = 0; // characters on the current line, by the recorder's weights
  bool installed = false;
  dig_struct *dev = nullptr;
  ReadFn saved_read = nullptr;
  WaitFn saved_wait = nullptr;
  unsigned char saved_typeahead = 0;
  std::unique_ptr<keyscript_struct, CloseReader> reader;
};

Recorder &rs() {
  static Recorder r;
  return r;
}

void write_event(int key, const moupos_struct *ev) {
  Recorder &r = rs();
  char token[64];
  if (keyscript_Token(key, ev, token, sizeof token) == 0 || !r.file) return;
  std::fputs(token, r.file);
  r.count += keyscript_TokenWeight(key);
  if (r.count > 70) {
    std::fputc('\n', r.file);
    r.count = 0;
  }
  // Every event reaches the file at once, so a recording survives a crash.
  std::fflush(r.file);
}

void end_playback() {
  rs().mode = KB_RECOFF;
  rs().reader.reset();
}

// Real input, skipping mouse events, for the answer to PROMPT.
int real_key(dig_struct *d) {
  Recorder &r = rs();
  moupos_struct ev{0, 0, MOU_NOEVENT};
  int k;
  do {
    k = r.saved_read(d, &ev);
  } while (k == KEY_MOUSE);
  return k;
}

void pace(dig_struct *d) {
  if (rs().pace > 0 && d->delay) d->delay(d, rs().pace);
}

int play(dig_struct *d, moupos_struct *ev) {
  Recorder &r = rs();
  for (;;) {
    keyscript_event e;
    switch (keyscript_Next(r.reader.get(), &e)) {
    case KEYSCRIPT_END:
      end_playback();
      return r.saved_read(d, ev);
    case KEYSCRIPT_KEY:
      pace(d);
      return e.code;
    case KEYSCRIPT_MOUSE:
      if (ev) *ev = e.mouse;
      pace(d);
      return KEY_MOUSE;
    case KEYSCRIPT_PAUSE:
      pace(d);
      break;
    case KEYSCRIPT_PROMPT: {
      if (r.saved_wait) {
        moupos_struct junk{};
        while (r.saved_wait(d, 0) != KEY_NONE)
          r.saved_read(d, &junk);
      }
      if (real_key(d) == KEY_ESC) {
        end_playback();
        return r.saved_read(d, ev);
      }
      break;
    }
    case KEYSCRIPT_UNKNOWN:
      // An unknown name plays back as key code 0.
      pace(d);
      return 0;
    default:
      // A malformed group (the recorder never writes one) is skipped with the
      // rest of its line.
      break;
    }
  }
}

int rec_read(dig_struct *d, moupos_struct *ev) {
  Recorder &r = rs();
  if (r.mode == KB_PLAYBACK && r.reader) return play(d, ev);
  const int k = r.saved_read(d, ev);
  if (r.mode == KB_RECORD) write_event(k, ev);
  return k;
}

int rec_wait(dig_struct *d, int limit) {
  Recorder &r = rs();
  if (r.mode == KB_RECOFF) return r.saved_wait ? r.saved_wait(d, limit) : KEY_NONE;
  return KEY_IGNORE; // input is always waiting: the next read supplies it
}

} // namespace

void record_reset(dig_struct *d) {
  Recorder &r = rs();
  if (r.installed && d && d == r.dev) {
    d->read_input = r.saved_read;
    d->wait_input = r.saved_wait;
    d->flags = static_cast<unsigned char>((d->flags & ~DIG_TYPEAHEAD) | r.saved_typeahead);
  }
  r = Recorder{};
}

} // namespace px::kb

using namespace px::kb;

extern "C" {

void kb_Record(FILE *file, int mode, int pace) {
  dig_struct *d = disp_IsOpen() ? disp_Device() : nullptr;
  if (!d) zor_Error(0, ERR_RECORD_CLOSED, 0);
  if (mode != KB_RECORD && mode != KB_PLAYBACK) {
    record_reset(d);
    return;
  }
  if (!file) return;
  // A new start first gives the device its own slots back, so that the saved
  // slots are never the recorder's own.
  record_reset(d);
  Recorder &r = rs();
  r.mode = mode;
  r.file = file;
  r.pace = pace;
  r.count = 0;
  r.dev = d;
  r.saved_read = d->read_input;
  r.saved_wait = d->wait_input;
  r.saved_typeahead = d->flags & DIG_TYPEAHEAD;
  d->flags = static_cast<unsigned char>(d->flags & ~DIG_TYPEAHEAD);
  if (mode == KB_RECORD)
    std::rewind(file);
  else
    r.reader.reset(keyscript_Open(file));
  d->read_input = rec_read;
  d->wait_input = rec_wait;
  r.installed = true;
}

int kb_RecordMode(void) { return rs().mode; }

void kb_Reattach(void) {
  Recorder &r = rs();
  dig_struct *d = disp_IsOpen() ? disp_Device() : nullptr;
  if (!r.installed || !d || d->read_input == rec_read) return;
  // The device was opened again with its own slots: stand in for them anew.
  r.dev = d;
  r.saved_read = d->read_input;
  r.saved_wait = d->wait_input;
  r.saved_typeahead = d->flags & DIG_TYPEAHEAD;
  d->flags = static_cast<unsigned char>(d->flags & ~DIG_TYPEAHEAD);
  d->read_input = rec_read;
  d->wait_input = rec_wait;
}

} // extern "C"
