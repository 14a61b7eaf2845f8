// The input decoder on byte sequences recorded from xterm 379 and tmux 3.3a
// (and the kitty keyboard protocol), plus split reads, broken sequences,
// mouse reports and bracketed paste.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_decoder.h"

using namespace px::term;

namespace {
struct Decoded {
  std::vector<uint16_t> keys;
  std::vector<uint8_t> mods;
  std::vector<MouseReport> mice;
};

// Decodes everything, as the device does once the lone-Esc time has passed.
Decoded run(KeyDecoder &d, const std::string &s) {
  Decoded out;
  const auto *p = reinterpret_cast<const uint8_t *>(s.data());
  size_t n = s.size();
  while (n > 0) {
    InputEvent e = d.decode(p, n, false);
    EXPECT_GE(e.consumed, 1u);
    if (e.consumed == 0) break;
    if (e.kind == InputEvent::Key) out.keys.push_back(e.key), out.mods.push_back(e.mods);
    if (e.kind == InputEvent::Mouse) out.mice.push_back(e.mouse);
    p += e.consumed;
    n -= e.consumed;
  }
  return out;
}
Decoded run(const std::string &s) {
  KeyDecoder d;
  return run(d, s);
}

struct Case {
  const char *what;
  std::string bytes;
  uint16_t key;
  uint8_t mods;
};
} // namespace

TEST(KeyDecoder, RecordedSequences) {
  const uint8_t S = kModShift, A = kModAlt, C = kModCtrl;
  const Case cases[] = {
      // tmux 3.3a send-keys
      {"tmux F1", "\x1bOP", 0x3B00, 0},
      {"tmux F5", "\x1b[15~", 0x3F00, 0},
      {"tmux S-F1", "\x1b[1;2P", 0x5400, S},
      {"tmux C-F5", "\x1b[15;5~", 0x6200, C},
      {"tmux M-F10", "\x1b[21;3~", 0x7100, A},
      {"tmux F11", "\x1b[23~", 0x8500, 0},
      {"tmux S-F12", "\x1b[24;2~", 0x8800, S},
      {"tmux C-F4 (no name, still a key)", "\x1b[1;5S", 0x6100, C},
      {"tmux C-Up", "\x1b[1;5A", 0x8D00, C},
      {"tmux C-PgUp", "\x1b[5;5~", 0x8400, C},
      {"tmux Home", "\x1b[1~", 0x4700, 0},
      {"tmux End", "\x1b[4~", 0x4F00, 0},
      {"tmux Up", "\x1b[A", 0x4800, 0},
      {"tmux Up (cursor keys mode)", "\x1bOA", 0x4800, 0},
      {"tmux BTab", "\x1b[Z", 0x0F00, S},
      {"tmux M-x", "\x1bx", 0x2D00, A},
      {"tmux M-X", "\x1bX", 0x2D00, A},
      {"tmux M-1",
       "\x1b"
       "1",
       0x7800, A},
      {"tmux M-0",
       "\x1b"
       "0",
       0x8100, A},
      {"tmux M-=", "\x1b=", 0x8300, A},
      {"tmux C-a", "\x01", 0x1E01, C},
      {"tmux C-s", "\x13", 0x1F13, C},
      {"tmux C-q", "\x11", 0x1011, C},
      {"tmux C-z", "\x1a", 0x2C1A, C},
      {"tmux C-c", "\x03", 0x2E03, C},
      {"tmux C-Tab (extended-keys)", "\x1b[9;5u", 0x9400, C},
      {"tmux C-Enter (extended-keys)", "\x1b[13;5u", 0x1C0A, C},
      {"tmux C-BSpace (extended-keys)", "\x1b[127;5u", 0x0E7F, C},
      {"tmux S-Left", "\x1b[1;2D", 0x4B00, S},
      {"tmux C-S-Right", "\x1b[1;6C", 0x7400, uint8_t(C | S)},
      {"tmux M-Del", "\x1b[3;3~", 0xA300, A},
      {"tmux Ins", "\x1b[2~", 0x5200, 0},
      // xterm 379
      {"xterm Home", "\x1b[H", 0x4700, 0},
      {"xterm End", "\x1b[F", 0x4F00, 0},
      {"xterm Home (application mode)", "\x1bOH", 0x4700, 0},
      {"xterm BSpace", "\x7f", 0x0E08, 0},
      {"xterm C-BSpace", "\x08", 0x0E08, 0},
      {"xterm C-Tab", "\x1b[27;5;9~", 0x9400, C},
      {"xterm C-Enter", "\x1b[27;5;13~", 0x1C0A, C},
      {"xterm C-m (modifyOtherKeys 2)", "\x1b[27;5;109~", 0x320D, C},
      {"xterm C-i (modifyOtherKeys 2)", "\x1b[27;5;105~", 0x1709, C},
      {"xterm C-h (modifyOtherKeys 2)", "\x1b[27;5;104~", 0x2308, C},
      {"xterm M-x (modifyOtherKeys 2)", "\x1b[27;3;120~", 0x2D00, A},
      {"xterm S-F3", "\x1b[1;2R", 0x5600, S},
      {"xterm A-F1", "\x1b[1;3P", 0x6800, A},
      {"xterm F12 with Ctrl+Alt", "\x1b[24;7~", 0x8C00, uint8_t(A | C)},
      {"xterm keypad Enter (application)", "\x1bOM", 0x1C0D, 0},
      // kitty keyboard protocol, disambiguate mode
      {"kitty Esc", "\x1b[27u", 0x011B, 0},
      {"kitty C-a", "\x1b[97;5u", 0x1E01, C},
      {"kitty C-m", "\x1b[109;5u", 0x320D, C},
      {"kitty C-2", "\x1b[50;5u", 0x0300, C},
      {"kitty M-a", "\x1b[97;3u", 0x1E00, A},
      {"kitty S-Tab", "\x1b[9;2u", 0x0F00, S},
      {"kitty keypad Enter", "\x1b[57414u", 0x1C0D, 0},
      {"kitty keypad 7", "\x1b[57406u", 0x4737, 0},
      {"kitty keypad Up with Ctrl", "\x1b[57419;5u", 0x8D00, C},
      {"kitty caps lock key alone", "\x1b[57358u", 0, 0},
      {"kitty C-S-a with alternate key", "\x1b[97:65;6u", 0x1E01, uint8_t(C | S)},
      {"kitty F3", "\x1b[13~", 0x3D00, 0},
      {"kitty caps lock on, C-a", "\x1b[97;69u", 0x1E01, C},
      // plain characters with their scan codes, and CP437 from UTF-8
      {"a", "a", 0x1E61, 0},
      {"A", "A", 0x1E41, 0},
      {"1", "1", 0x0231, 0},
      {"!", "!", 0x0221, 0},
      {"space", " ", 0x3920, 0},
      {"Enter", "\r", 0x1C0D, 0},
      {"Tab", "\t", 0x0F09, 0},
      {"C-j", "\n", 0x240A, C},
      {"C-space", std::string(1, '\0'), 0x0300, C},
      {"C-6", "\x1e", 0x071E, C},
      {"C-backslash", "\x1c", 0x2B1C, C},
      {"e acute", "\xc3\xa9", 0x0082, 0},
      {"box corner", "\xe2\x95\x94", 0x00C9, 0},
      {"linux console F2", "\x1b[[B", 0x3C00, 0},
      {"Alt-Enter", "\x1b\r", 0x1C00, A},
      {"Alt-Backspace", "\x1b\x7f", 0x0E00, A},
  };
  for (const Case &c : cases) {
    Decoded d = run(c.bytes);
    if (c.key == 0) { // a key the program never sees
      EXPECT_TRUE(d.keys.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(d.keys.size(), 1u) << c.what;
    EXPECT_EQ(d.keys[0], c.key) << c.what << std::hex << " got 0x" << d.keys[0];
    EXPECT_EQ(d.mods[0], c.mods) << c.what;
  }
}

// The application keypad (ESC =): tmux 3.3a and xterm send ESC O final,
// with modifiers ESC O m final (old xterm), ESC O 1;m final or CSI 1;m final.
// The grey keys are keys of their own, Ctrl and Alt with them the PC's codes;
// digits and the point type their characters whatever the modifiers.
TEST(KeyDecoder, ApplicationKeypad) {
  const uint8_t S = kModShift, A = kModAlt, C = kModCtrl;
  const Case cases[] = {
      {"KP-", "\x1bOm", 0x4A2D, 0},
      {"KP+", "\x1bOk", 0x4E2B, 0},
      {"KP*", "\x1bOj", 0x372A, 0},
      {"KP/", "\x1bOo", 0x352F, 0},
      {"KP Enter", "\x1bOM", 0x1C0D, 0},
      {"KP=", "\x1bOX", 0x0D3D, 0},
      {"KP.", "\x1bOn", 0x532E, 0},
      {"KP0", "\x1bOp", 0x5230, 0},
      {"KP1", "\x1bOq", 0x4F31, 0},
      {"KP5", "\x1bOu", 0x4C35, 0},
      {"KP9", "\x1bOy", 0x4939, 0},
      {"S-KP-", "\x1bO2m", 0x4A2D, S},
      {"C-KP- (old xterm)", "\x1bO5m", 0x8E00, C},
      {"C-KP-", "\x1bO1;5m", 0x8E00, C},
      {"C-KP- (CSI)", "\x1b[1;5m", 0x8E00, C},
      {"M-KP- (CSI)", "\x1b[1;3m", 0x4A00, A},
      {"C-KP+", "\x1b[1;5k", 0x9000, C},
      {"M-KP+", "\x1bO3k", 0x4E00, A},
      {"C-KP*", "\x1b[1;5j", 0x9600, C},
      {"M-KP/", "\x1b[1;3o", 0xA400, A},
      {"C-KP Enter", "\x1b[1;5M", 0x1C0A, C},
      {"M-KP Enter", "\x1bO1;3M", 0x1C00, A},
      {"M-KP=", "\x1b[1;3X", 0x8300, A},
      {"C-KP5", "\x1bO1;5u", 0x4C35, C}, // (CSI 1;5u is CSI u)
      {"Super-C-S-KP7 (two-digit modifier)", "\x1bO1;14w", 0x4737, uint8_t(C | S)},
      {"kitty KP-", "\x1b[57412u", 0x4A2D, 0},
      {"kitty C-KP+", "\x1b[57413;5u", 0x9000, C},
      {"kitty KP/", "\x1b[57410u", 0x352F, 0},
      {"kitty KP,", "\x1b[57416u", 0x332C, 0},
      // The main keyboard's minus and plus stay the characters.
      {"-", "-", 0x0C2D, 0},
      {"+", "+", 0x0D2B, 0},
      // Not keypad keys: a status reply and a keypad final without the 1;m form.
      {"CSI 0 n (status reply)", "\x1b[0n", 0, 0},
      {"CSI m", "\x1b[m", 0, 0},
      {"CSI 2;5 m", "\x1b[2;5m", 0, 0},
  };
  for (const Case &c : cases) {
    Decoded d = run(c.bytes);
    if (c.key == 0) {
      EXPECT_TRUE(d.keys.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(d.keys.size(), 1u) << c.what;
    EXPECT_EQ(d.keys[0], c.key) << c.what << std::hex << " got 0x" << d.keys[0];
    EXPECT_EQ(d.mods[0], c.mods) << c.what;
  }
  // A keypad sequence split across reads waits for its final byte.
  KeyDecoder dec;
  const uint8_t part[] = {0x1b, 'O', '1', ';', '5'};
  EXPECT_EQ(dec.decode(part, sizeof part, true).kind, InputEvent::NeedMore);
}

TEST(KeyDecoder, LoneEscWaitsForTheRestOnlyWhileMoreMayCome) {
  KeyDecoder d;
  const uint8_t esc[] = {0x1b};
  EXPECT_EQ(d.decode(esc, 1, true).kind, InputEvent::NeedMore);
  InputEvent e = d.decode(esc, 1, false);
  EXPECT_EQ(e.kind, InputEvent::Key);
  EXPECT_EQ(e.key, 0x011B);

  // A sequence split across reads waits, then decodes whole.
  const std::string f5 = "\x1b[15;5~";
  for (size_t cut = 1; cut < f5.size(); ++cut) {
    auto *p = reinterpret_cast<const uint8_t *>(f5.data());
    EXPECT_EQ(d.decode(p, cut, true).kind, InputEvent::NeedMore) << cut;
  }
  // Esc [ alone after the timeout is Alt-[ ; a longer fragment is dropped.
  EXPECT_EQ(run("\x1b[").keys, std::vector<uint16_t>{0x1A00});
  EXPECT_TRUE(run("\x1b[15;").keys.empty());
  // Esc twice, then a key: two Escs stay two Escs.
  EXPECT_EQ(run("\x1b\x1b[A").keys, (std::vector<uint16_t>{0x011B, 0x4800}));
}

TEST(KeyDecoder, BrokenAndUnknownSequencesAreSkippedWhole) {
  // Focus reports, device replies, unknown finals: nothing, and what follows
  // still decodes.
  EXPECT_EQ(run("\x1b[I\x1b[O\x1b[?1;2c\x1b[>0;95;0cq").keys, std::vector<uint16_t>{0x1071});
  // A control byte inside a sequence ends it; the control byte counts.
  EXPECT_EQ(run("\x1b[12\x03").keys, std::vector<uint16_t>{0x2E03});
  // A sequence without a final byte is cut at the length limit.
  std::string longseq = "\x1b[" + std::string(200, '1') + "~x";
  EXPECT_EQ(run(longseq).keys.back(), 0x2D78);
  // Invalid UTF-8 and characters outside code page 437 give nothing.
  EXPECT_TRUE(run("\xff\xc3\x28\xe2\x82").keys.size() == 1); // only '(' survives
  EXPECT_TRUE(run("\xe4\xb8\xad").keys.empty());             // a CJK character
}

TEST(KeyDecoder, MouseReports) {
  // xterm SGR: press, drag, release; right button; wheel; motion, no button.
  Decoded d = run("\x1b[<0;9;3M\x1b[<32;15;3M\x1b[<0;15;3m\x1b[<2;1;1M\x1b[<64;5;5M\x1b[<35;7;8M");
  ASSERT_EQ(d.mice.size(), 6u);
  EXPECT_EQ(d.mice[0].col, 8);
  EXPECT_EQ(d.mice[0].row, 2);
  EXPECT_EQ(d.mice[0].button, 0);
  EXPECT_FALSE(d.mice[0].release);
  EXPECT_TRUE(d.mice[1].motion);
  EXPECT_EQ(d.mice[1].col, 14);
  EXPECT_TRUE(d.mice[2].release);
  EXPECT_EQ(d.mice[3].button, 2);
  EXPECT_EQ(d.mice[4].button, 64);
  EXPECT_EQ(d.mice[5].button, 3);
  EXPECT_TRUE(d.mice[5].motion);
  // X10 fallback: button 1 press at column 10, row 5 (1-based + 32).
  d = run(std::string("\x1b[M") + char(32) + char(32 + 10) + char(32 + 5));
  ASSERT_EQ(d.mice.size(), 1u);
  EXPECT_EQ(d.mice[0].col, 9);
  EXPECT_EQ(d.mice[0].row, 4);
  d = run(std::string("\x1b[M") + char(35) + char(40) + char(40));
  ASSERT_EQ(d.mice.size(), 1u);
  EXPECT_TRUE(d.mice[0].release);
  // Coordinates out of range are dropped.
  EXPECT_TRUE(run("\x1b[<0;0;3M").mice.empty());
  // The extra buttons 8-11 (back, forward...) never read as the first three,
  // pressed, dragged or released, in either form.
  d = run("\x1b[<128;4;4M\x1b[<129;4;4M\x1b[<160;5;4M\x1b[<128;5;4m" + std::string("\x1b[M") +
          char(32 + 128) + char(40) + char(40));
  ASSERT_EQ(d.mice.size(), 5u);
  for (const MouseReport &m : d.mice) {
    EXPECT_GE(m.button, 128);
    EXPECT_FALSE(m.release && m.button < 3);
  }
}

TEST(KeyDecoder, PastedTextIsOnlyCharacters) {
  KeyDecoder dec;
  // Esc, Ctrl-Q and an F-key sequence inside the paste are not commands;
  // line ends are Enter, and the text after the paste decodes normally again.
  Decoded d = run(dec, "\x1b[200~ab\x1b\x11\x1b[21~\r\nc\xc3\xa9\x1b[201~\x11");
  // The Esc bytes and Ctrl-Q are dropped; "[21~" stays as the characters it
  // is made of; the Ctrl-Q after the paste is a key again.
  std::vector<uint16_t> want = {0x1E61, 0x3062, 0x1A5B, 0x0332, 0x0231,
                                0x297E, 0x1C0D, 0x2E63, 0x0082, 0x1011};
  EXPECT_EQ(d.keys, want);
  EXPECT_FALSE(dec.in_paste());
}
