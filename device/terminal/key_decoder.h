// Terminal input decoder: turns the bytes an xterm-like terminal sends into PC
// key codes (scan code high, character low) and mouse reports. It parses by
// the grammar of the sequences (CSI with parameters and modifiers, SS3, CSI u,
// CSI 27;m;c~, SGR and X10 mouse, bracketed paste) rather than by matching a
// list of known strings, so sequences of any terminal that follows the grammar
// decode, and any unknown one is skipped whole.
#pragma once
#include <cstddef>
#include <cstdint>

namespace px::term {

// Modifier bits of a decoded key or mouse report.
enum : uint8_t { kModShift = 1, kModAlt = 2, kModCtrl = 4 };

struct MouseReport {
  int col = 0, row = 0; // 0-based cell
  int button = 0;       // 0 left, 1 middle, 2 right, 3 none; 64+ wheel; 128+ buttons 8-11
  bool release = false; // a button went up
  bool motion = false;  // moved (with button held, or none)
};

struct InputEvent {
  enum Kind : uint8_t {
    NeedMore, // the bytes are the start of a sequence: wait for the rest
    Key,
    Mouse,
    Ignore, // consumed, nothing for the program (unknown sequence, paste marks...)
  } kind = NeedMore;
  size_t consumed = 0;
  uint16_t key = 0;
  uint8_t mods = 0;
  MouseReport mouse;
};

class KeyDecoder {
public:
  // Decodes the event at the front of the bytes. `more` tells whether further
  // bytes may still complete a sequence; once the lone-Esc time has passed it
  // is false, and then every call with bytes consumes at least one of them.
  InputEvent decode(const uint8_t *p, size_t n, bool more);
  bool in_paste() const { return paste_; }
  // Ends a paste whose end mark never came (the device does this after a
  // pause in the input), so that keys act as keys again.
  void end_paste() { paste_ = false; }

  // Sequences longer than this without a final byte are discarded.
  static constexpr size_t kMaxSequence = 64;

private:
  InputEvent decode_escape(const uint8_t *p, size_t n, bool more);
  InputEvent decode_csi(const uint8_t *p, size_t n);
  InputEvent decode_ss3(const uint8_t *p, size_t n);
  InputEvent decode_paste(const uint8_t *p, size_t n, bool more);
  bool paste_ = false;
};

// The PC key code of a character (CP437 byte or ASCII) typed with modifiers,
// with US-keyboard scan codes.
uint16_t char_key(int ch, uint8_t mods);

} // namespace px::term
