// The one reader of the keystroke file format, shared by the memory display's
// key scripts and by playback in the window layer, and the writer of its
// tokens for recording. C callers reach it through the keyscript_ functions
// of px_keys.h.
//
// The format: a printable character (blank to '~') other than '{' stands for
// itself (its key code is the character with scan code 0); "{}" is a literal
// '{'; any other key is its name from the key-name table between braces; a
// mouse event is "{M}" followed at once by "(x,y,flags)" (x and y signed
// decimal, flags unsigned decimal); "{PAUSE}" and "{PROMPT}" are playback
// commands. Line ends (LF, and CR so that CRLF files read the same) are
// ignored.
//
// Characters beyond ASCII: a script is UTF-8 text. A well-formed UTF-8
// sequence stands for the character of the display's character set (CP437)
// that shows it, with scan code 0: "Å" (C3 85) types the key 0x008F, as the
// terminal does when Å is typed. A character the set has no key for (one it
// lacks, such as "€", or one of the glyphs that the set shows for its control
// codes, such as "☺") is reported as bad and skipped. Any other byte from 0x80
// up stands for that CP437 code itself, so scripts written in the display's
// own character set read as before. Recording writes ASCII only: a key
// without a name and without a printable ASCII character is not recorded.
//
// Malformed input never stops the program. The reader hands it back as a
// Kind::bad event with a message and the line it was on, and then goes on:
//   - an unknown name between braces is skipped by itself (the event has
//     unknown set; playback turns it into key code 0, as it always has);
//   - a brace group longer than 20 characters, a group cut by a line end, and
//     a malformed mouse position skip the rest of their line (the recorder
//     never writes any of them, so nothing on that line can be trusted);
//   - end of file inside braces ends the input (Kind::end, with a message).
// Messages quote the script's bytes with quote(), so that a script cannot send
// control sequences to the terminal through a warning.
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
  bool unknown = false;  // bad: an unknown name between braces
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
  Event read_utf8(int lead, int start_line);
  void unget(int c) {
    if (npending_ < kPending) pending_[npending_++] = c;
  }
  void skip_line();
  bool read_number(long &value, bool allow_sign);
  Event read_group(int start_line);

  ByteSource source_;
  // Bytes given back, read again last first: a UTF-8 sequence that turns out
  // malformed gives back up to three.
  static constexpr int kPending = 4;
  int pending_[kPending] = {};
  int npending_ = 0;
  int line_ = 1;
  bool ended_ = false;
};

// Every event of a text, up to (not including) the end. Bad events are kept;
// callers that only want keys drop them.
std::vector<Event> parse(std::string_view text);

// Bytes fit to show in a message: printable ASCII stays, a backslash becomes
// "\\" and every other byte "\xHH".
std::string quote(std::string_view bytes);

// Largest key script read_file() accepts.
constexpr long kMaxScriptBytes = 256L << 20;

// Reads a whole key script file. Only regular files are read: a FIFO, a device
// or a directory is refused without waiting on it (the file is opened with
// O_NONBLOCK), and so is a file larger than kMaxScriptBytes. On failure, false
// with error set to "cannot read the key script PATH: REASON" (PATH quoted).
bool read_file(const char *path, std::string &text, std::string &error);

// The token that recording writes for one key (and its mouse event for
// KEY_MOUSE): the character, "{}", or the name between braces. Empty for a
// key that has no name and no printable character: it is not recorded.
std::string encode(int key, const moupos_struct *mouse = nullptr);

// The line-length rule of recording: the count each token adds.
// A line end is written when the count passes 70.
int encode_weight(int key);

} // namespace px::keys
