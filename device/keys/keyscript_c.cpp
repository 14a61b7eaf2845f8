// The C interface of the keystroke file reader and token writer (px_keys.h),
// over the C++ reader of keyscript.h.
#include <cstring>
#include <new>

#include "keyscript.h"
#include "px_keys.h"

// Puts the C++ reader behind an opaque handle for C callers. One of the two open functions makes
// the handle, keyscript_Next draws events from it until KEYSCRIPT_END, and keyscript_Close frees
// it. The handle owns the last message, so an event's error pointer holds only until the next
// keyscript_Next or keyscript_Close on that handle.
struct keyscript_struct {
  px::keys::Reader reader;
  std::string error; // the last event's message, kept for the caller's pointer
};

namespace {

int kind_code(const px::keys::Event &ev) {
  switch (ev.kind) {
  case px::keys::Kind::key:
    return KEYSCRIPT_KEY;
  case px::keys::Kind::mouse:
    return KEYSCRIPT_MOUSE;
  case px::keys::Kind::pause:
    return KEYSCRIPT_PAUSE;
  case px::keys::Kind::prompt:
    return KEYSCRIPT_PROMPT;
  case px::keys::Kind::bad:
    return ev.unknown ? KEYSCRIPT_UNKNOWN : KEYSCRIPT_BAD;
  case px::keys::Kind::end:
    break;
  }
  return KEYSCRIPT_END;
}

} // namespace

extern "C" {

keyscript_type keyscript_Open(FILE *file) {
  if (!file) return nullptr;
  try {
    return new keyscript_struct{px::keys::Reader::from_file(file), {}};
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

keyscript_type keyscript_OpenText(const char *text, size_t size) {
  // A null text is accepted as an empty script when size is 0; with a size there would be nothing
  // to read from.
  if (!text && size > 0) return nullptr;
  try {
    return new keyscript_struct{
        px::keys::Reader::from_text(std::string_view(text ? text : "", size)), {}};
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

int keyscript_Next(keyscript_type reader, keyscript_event *event) {
  // A fresh Event is of Kind::end, so a null reader answers KEYSCRIPT_END with an empty message.
  px::keys::Event ev;
  const char *error = "";
  if (reader) {
    try {
      ev = reader->reader.next();
      // The local event dies on return, so its message moves into the handle before the pointer is
      // taken.
      reader->error = std::move(ev.error);
      error = reader->error.c_str();
    } catch (const std::bad_alloc &) {
      // Only building a message allocates: the token it was about is lost.
      ev = px::keys::Event{};
      ev.kind = px::keys::Kind::bad;
      ev.line = reader->reader.line();
      error = "out of memory";
    }
  }
  const int kind = kind_code(ev);
  if (event) {
    event->kind = kind;
    event->code = ev.code;
    event->mouse = ev.mouse;
    event->line = ev.line;
    event->error = error;
  }
  return kind;
}

void keyscript_Close(keyscript_type reader) { delete reader; }

size_t keyscript_Token(int key, const moupos_struct *mouse, char *buf, size_t size) {
  const std::string token = px::keys::encode(key, mouse);
  if (buf && size > 0) {
    // Leaves room for the terminator: a token of 16 characters in a buffer of 6 is cut to 5. The
    // return value stays 16, which tells the caller that it was cut.
    const size_t n = token.size() < size ? token.size() : size - 1;
    std::memcpy(buf, token.data(), n);
    buf[n] = '\0';
  }
  return token.size();
}

int keyscript_TokenWeight(int key) { return px::keys::encode_weight(key); }

} // extern "C"
