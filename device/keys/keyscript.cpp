// Keystroke file reader and token writer (see keyscript.h for the format and
// how malformed input is handled).
#include "keyscript.h"

#include <memory>

#include "../terminal/cp437_utf8.h"
#include "../utf8.h"
#include "px_keys.h"

namespace px::keys {

// Turns the bytes of a keystroke script into events, and keys back into script tokens. next()
// draws bytes through get(), which serves bytes given back before new ones, and passes a brace to
// read_group() and a byte from 0x80 up to read_utf8(). Errors come back as events, so a caller
// loops until Kind::end. On the writing side, encode() and encode_weight() sort a key by the same
// tests in the same order and have to change together.
Reader::Reader(ByteSource source) : source_(std::move(source)) {}

Reader Reader::from_text(std::string_view text) {
  // The text and the position live behind shared pointers because std::function needs a callable
  // it can copy. Copies of the reader therefore share one read position.
  auto buf = std::make_shared<std::string>(text);
  auto pos = std::make_shared<size_t>(0);
  return Reader([buf, pos]() -> int {
    if (*pos >= buf->size()) return -1;
    // Without the cast a byte such as 0xFF could turn negative where char is signed and be taken
    // for the end of the text.
    return static_cast<unsigned char>((*buf)[(*pos)++]);
  });
}

Reader Reader::from_file(std::FILE *file) {
  return Reader([file]() -> int { return file ? std::getc(file) : -1; });
}

int Reader::get() {
  // Bytes given back bypass the line count: a '\n' was counted when it came from the source and
  // must not count twice. They also come before the ended_ test, so bytes given back at the end of
  // the input are still delivered.
  if (npending_ > 0) return pending_[--npending_];
  if (ended_) return -1;
  int c = source_ ? source_() : -1;
  if (c < 0) {
    // Remembered so that the source is not called again once it has reported its end.
    ended_ = true;
    return -1;
  }
  c &= 0xFF;
  if (c == '\n') ++line_;
  return c;
}

// Takes the '\n' as well, so the next event starts on the following line.
void Reader::skip_line() {
  for (int c = get(); c >= 0 && c != '\n'; c = get()) {
  }
}

// A decimal number as the position group writes it: blanks before it are
// allowed, a sign only for the coordinates. False when no digit came.
bool Reader::read_number(long &value, bool allow_sign) {
  int c = get();
  while (c == ' ' || c == '\t')
    c = get();
  bool negative = false;
  if (allow_sign && (c == '-' || c == '+')) {
    negative = c == '-';
    c = get();
  }
  if (c < '0' || c > '9') {
    unget(c);
    return false;
  }
  long v = 0;
  // Further digits are read but no longer added once v reaches 1000000, so v stays at or below
  // 9999999 and cannot overflow, yet is still too large for the range check in read_group().
  // 12345678 stops at 1234567.
  for (; c >= '0' && c <= '9'; c = get())
    if (v < 1000000) v = v * 10 + (c - '0');
  unget(c);
  value = negative ? -v : v;
  return true;
}

// Entered with the '{' already read. The event carries the line of that brace, whatever line the
// reader has reached by the time it returns.
Event Reader::read_group(int start_line) {
  Event ev;
  ev.line = start_line;
  std::string name;
  for (;;) {
    int c = get();
    if (c < 0) {
      ev.kind = Kind::end;
      ev.error = "end of file inside braces";
      return ev;
    }
    if (c == '}') break;
    if (c == '\n' || c == '\r') {
      // The '\n' of a CRLF is still unread here and goes with the skipped rest. After a plain '\n'
      // there is nothing left to skip.
      if (c == '\r') skip_line();
      ev.kind = Kind::bad;
      ev.error = "key name not closed before the end of the line";
      return ev;
    }
    // Tested before the byte is added, so a name of exactly 20 bytes may still meet its '}' and
    // only a 21st byte ends the group. That byte is no line end, since those were handled above.
    if (static_cast<int>(name.size()) == kMaxName) {
      skip_line();
      ev.kind = Kind::bad;
      ev.error = "key name longer than 20 characters";
      return ev;
    }
    name.push_back(static_cast<char>(c));
  }
  if (name.empty()) {
    ev.kind = Kind::key;
    ev.code = '{';
    return ev;
  }
  const int code = key_Code(name.c_str());
  // Zero is key_Code()'s answer for a miss. The closing brace has been read, so reading goes on
  // right behind it.
  if (code == 0) {
    ev.kind = Kind::bad;
    ev.unknown = true;
    ev.error = "unknown key name \"" + quote(name) + "\"";
    return ev;
  }
  ev.code = code;
  if (code == KEY_PAUSE) {
    ev.kind = Kind::pause;
    return ev;
  }
  if (code == KEY_PROMPT) {
    ev.kind = Kind::prompt;
    return ev;
  }
  if (code != KEY_MOUSE) {
    ev.kind = Kind::key;
    return ev;
  }
  // {M} and its position group "(x,y,flags)".
  auto bad_mouse = [&](const char *what) {
    // If the fault was a line end, expect() or read_number() has given it back, and this takes
    // just that line end. In "{M}(1,\n2,3)" the second line is therefore read as ordinary keys.
    skip_line();
    ev.kind = Kind::bad;
    ev.code = 0;
    ev.error = std::string("malformed mouse position: ") + what;
    return ev;
  };
  // A character that is not the expected one stays unread, so that a line
  // end is not skipped past.
  auto expect = [&](int want) {
    const int c = get();
    if (c == want) return true;
    unget(c);
    return false;
  };
  if (!expect('(')) return bad_mouse("'(' expected after {M}");
  long x = 0, y = 0, flags = 0;
  if (!read_number(x, true)) return bad_mouse("column expected");
  ev.mouse.x = static_cast<short>(x);
  if (!expect(',')) return bad_mouse("',' expected after the column");
  if (!read_number(y, true)) return bad_mouse("row expected");
  ev.mouse.y = static_cast<short>(y);
  if (!expect(',')) return bad_mouse("',' expected after the row");
  if (!read_number(flags, false)) return bad_mouse("event flags expected");
  // Flags above 32767 turn negative in the short: 65535 is kept as -1. encode() goes through
  // unsigned short to write 65535 again.
  ev.mouse.event = static_cast<short>(flags);
  if (!expect(')')) return bad_mouse("')' expected after the event flags");
  // The check uses the long values because the shorts have already been narrowed: a column of
  // 70000 would sit in mouse.x as 4464 and look valid.
  if (x < -32768 || x > 32767 || y < -32768 || y > 32767 || flags > 65535)
    return bad_mouse("number out of range");
  ev.kind = Kind::mouse;
  return ev;
}

Event Reader::next() {
  for (;;) {
    // Taken anew in each round, before the byte is read, because get() raises line_ as soon as it
    // meets a '\n'.
    const int start_line = line_;
    int c = get();
    if (c < 0) {
      Event ev;
      ev.line = line_;
      return ev;
    }
    if (c == '\n' || c == '\r') continue;
    if (c == '{') return read_group(start_line);
    if (c >= 0x80) return read_utf8(c, start_line);
    Event ev;
    ev.kind = Kind::key;
    ev.code = kb_Ascii(c);
    ev.line = start_line;
    return ev;
  }
}

// A byte from 0x80 up: a UTF-8 sequence when one starts here, else the CP437
// code itself. The ranges are those of well-formed UTF-8, so overlong forms,
// surrogates and values past U+10FFFF are not sequences.
Event Reader::read_utf8(int lead, int start_line) {
  Event ev;
  ev.line = start_line;
  ev.kind = Kind::key;
  ev.code = lead;
  const px::dev::Utf8Lead shape = px::dev::utf8_lead(static_cast<unsigned>(lead));
  if (shape.more <= 0) return ev;
  const int more = shape.more;
  int lo = static_cast<int>(shape.lo), hi = static_cast<int>(shape.hi); // first continuation byte
  char32_t u = shape.bits;
  int got[3];
  for (int i = 0; i < more; ++i) {
    // The end of the input, -1, lies below lo and so breaks the sequence like a wrong byte does.
    // It is given back too, behind the real bytes.
    const int c = get();
    got[i] = c;
    if (c < lo || c > hi) {
      // Not a sequence: the lead byte stands for itself, the rest is read again.
      for (int j = i; j >= 0; --j)
        unget(got[j]);
      return ev;
    }
    // Each continuation byte adds six bits: for C3 85 the lead leaves 3, and 3 * 64 + 5 is 0xC5,
    // the letter Å, which becomes key 0x8F.
    u = (u << 6) | static_cast<char32_t>(c & 0x3F);
    // Only the first continuation byte can have a narrower range, as after ED, where A0 is
    // refused. The later ones take the full 80 to BF.
    lo = 0x80;
    hi = 0xBF;
  }
  // The key the terminal gives when the character is typed.
  const int code = px::term::typed_cp437(u);
  if (code >= 0) {
    ev.code = code;
    return ev;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "no key for the character U+%04X", static_cast<unsigned>(u));
  ev.kind = Kind::bad;
  ev.code = 0;
  ev.error = buf;
  return ev;
}

std::string quote(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    // Unsigned, so that bytes from 0x80 up fail the printable test and index kHex correctly: 0x85
    // gives digits 8 and 5.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c <= 0x7E) {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::vector<Event> parse(std::string_view text) {
  std::vector<Event> out;
  Reader r = Reader::from_text(text);
  // The closing event is not stored, so its message about an open brace is not visible to callers
  // of parse().
  for (Event ev = r.next(); ev.kind != Kind::end; ev = r.next())
    out.push_back(std::move(ev));
  return out;
}

std::string encode(int key, const moupos_struct *mouse) {
  key &= 0xFFFF;
  const int c = kb_Ascii(key);
  if (c == '{') return "{}";
  // These keys carry the characters '+' and '-', so they must be caught before the printable case,
  // which would write the bare character and lose the scan code.
  if (key == KEY_GREYPLUS || key == KEY_GREYMINUS) return std::string("{") + key_Name(key) + "}";
  if (c < ' ' || c > '~') {
    const char *name = key_Name(key);
    if (!*name) return "";
    std::string out = std::string("{") + name + "}";
    if (key == KEY_MOUSE) {
      moupos_struct m = mouse ? *mouse : moupos_struct{};
      // The reader accepts no sign on the flags, hence the unsigned value: 0xF000 is written as
      // 61440.
      out += "(" + std::to_string(m.x) + "," + std::to_string(m.y) + "," +
             std::to_string(static_cast<unsigned short>(m.event)) + ")";
    }
    return out;
  }
  return std::string(1, static_cast<char>(c));
}

// The counts are fixed per class of token and not its real length: "{FN10}" has six characters but
// counts 7, and a mouse token counts 15 whatever its numbers are.
int encode_weight(int key) {
  key &= 0xFFFF;
  const int c = kb_Ascii(key);
  if (c == '{') return 2;
  if (key == KEY_GREYPLUS || key == KEY_GREYMINUS) return 8;
  if (c < ' ' || c > '~') {
    if (!*key_Name(key)) return 0;
    return key == KEY_MOUSE ? 15 : 7;
  }
  return 1;
}

} // namespace px::keys
