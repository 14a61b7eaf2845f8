// The one reader of the keystroke file format, shared by the memory display's
// key scripts and by playback in the window layer, and the writer of its
// tokens for recording.
//
// The format: a printable character (blank to '~') other than '{' stands for
// itself (its key code is the character with scan code 0); "{}" is a literal
// '{'; any other key is its name from the key-name table between braces; a
// mouse event is "{M}" followed at once by "(x,y,flags)" (x and y signed
// decimal, flags unsigned decimal); "{PAUSE}" and "{PROMPT}" are playback
// commands. Line ends (LF, and CR so that CRLF files read the same) are
// ignored.
//
// Malformed input never stops the program. The reader hands it back as a
// Kind::bad event with a message and the line it was on, and then goes on:
//   - an unknown name between braces is skipped by itself (playback turns it
//     into key code 0, as it always has);
//   - a brace group longer than 20 characters, a group cut by a line end, and
//     a malformed mouse position skip the rest of their line (the recorder
//     never writes any of them, so nothing on that line can be trusted);
//   - end of file inside braces ends the input (Kind::end, with a message).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "px_device.h"

namespace px::keys {

enum class Kind { key, mouse, pause, prompt, bad, end };

struct Event {
  Kind kind = Kind::end;
  int code = 0;          // key: its code; mouse: KEY_MOUSE; pause, prompt: KEY_PAUSE, KEY_PROMPT
  moupos_struct mouse{}; // mouse (and a bad mouse position): what was read of it
  int line = 1;          // the line the event started on, from 1
  std::string error;     // bad, or end inside braces: what was wrong
};

// Longest name between braces that the reader accepts.
constexpr int kMaxName = 20;

// A byte source: the next byte (0-255), or -1 at the end.
using ByteSource = std::function<int()>;

class Reader {
public:
  explicit Reader(ByteSource source);
  // A reader over a copy of the text.
  static Reader from_text(std::string_view text);
  // A reader over an open stream (getc); the stream stays the caller's.
  static Reader from_file(std::FILE *file);

  // The next event; Kind::end at the end of the input, and at every call after.
  Event next();
  int line() const { return line_; }

private:
  int get();
  void unget(int c) { pushback_ = c; }
  void skip_line();
  bool read_number(long &value, bool allow_sign);
  Event read_group(int start_line);

  ByteSource source_;
  int pushback_ = -2; // -2: none
  int line_ = 1;
  bool ended_ = false;
};

// Every event of a text, up to (not including) the end. Bad events are kept;
// callers that only want keys drop them.
std::vector<Event> parse(std::string_view text);

// The token that recording writes for one key (and its mouse event for
// KEY_MOUSE): the character, "{}", or the name between braces. Empty for a
// key that has no name and no printable character: it is not recorded.
std::string encode(int key, const moupos_struct *mouse = nullptr);

// The line-length rule of recording: the count each token adds.
// A line end is written when the count passes 70.
int encode_weight(int key);

} // namespace px::keys
