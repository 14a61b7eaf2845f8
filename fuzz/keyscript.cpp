// Fuzz target: the keystroke file reader never crashes or loops on any input,
// reports every malformed token with a message that holds no control byte (the
// script's bytes are quoted), and whatever key it reads encodes to a token
// that reads back as the same key.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "device/keys/keyscript.h"
#include "px_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  px::keys::Reader reader = px::keys::Reader::from_text(text);
  size_t events = 0;
  for (;;) {
    const px::keys::Event ev = reader.next();
    if (ev.kind == px::keys::Kind::end) break;
    // Every event takes at least one byte.
    if (++events > size) std::abort();
    if (ev.kind == px::keys::Kind::bad && ev.error.empty()) std::abort();
    if (ev.unknown && ev.kind != px::keys::Kind::bad) std::abort();
    for (const char ch : ev.error)
      if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) std::abort();
    if (ev.kind == px::keys::Kind::key || ev.kind == px::keys::Kind::mouse) {
      const std::string token = px::keys::encode(ev.code, &ev.mouse);
      if (token.empty()) continue; // a raw control byte: recording skips it
      const auto back = px::keys::parse(token);
      if (back.size() != 1 || back[0].kind != ev.kind) std::abort();
      const int want = token[0] != '{' || token == "{}" ? kb_Ascii(ev.code) : ev.code;
      if (back[0].code != want) std::abort();
      if (ev.kind == px::keys::Kind::mouse &&
          (back[0].mouse.x != ev.mouse.x || back[0].mouse.y != ev.mouse.y ||
           back[0].mouse.event != ev.mouse.event))
        std::abort();
    }
  }
  return 0;
}
