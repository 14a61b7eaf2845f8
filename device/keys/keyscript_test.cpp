// The keystroke file reader and the recording token writer.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "keyscript.h"
#include "px_keys.h"

using px::keys::Event;
using px::keys::Kind;

namespace {

// A compact picture of an event list: "k:0078 m:10,5,2 p r bad@2 end!".
std::string picture(const std::vector<Event> &events) {
  std::string out;
  char buf[64];
  for (const Event &e : events) {
    if (!out.empty()) out += ' ';
    switch (e.kind) {
    case Kind::key:
      std::snprintf(buf, sizeof buf, "k:%04X", e.code);
      break;
    case Kind::mouse:
      // Printed without a sign, so flags of 65535 show as that number and not as -1.
      std::snprintf(buf, sizeof buf, "m:%d,%d,%d", e.mouse.x, e.mouse.y,
                    static_cast<unsigned short>(e.mouse.event));
      break;
    case Kind::pause:
      std::snprintf(buf, sizeof buf, "p");
      break;
    case Kind::prompt:
      std::snprintf(buf, sizeof buf, "r");
      break;
    case Kind::bad:
      // Only the line is shown. Tests that care about the message or the code look at the event
      // itself.
      std::snprintf(buf, sizeof buf, "bad@%d", e.line);
      break;
    case Kind::end:
      std::snprintf(buf, sizeof buf, "end");
      break;
    }
    out += buf;
  }
  return out;
}

} // namespace

// A '}' outside a group is an ordinary character. In "\xC4 " the first byte could start a UTF-8
// sequence, but the blank cannot continue it, so both are read as single keys.
TEST(KeyScript, Tokens) {
  struct Case {
    const char *text, *expected;
  } cases[] = {
      {"ab", "k:0061 k:0062"},
      {"x{}y", "k:0078 k:007B k:0079"},
      {"{ENTER}{FN10}", "k:1C0D k:4400"},
      {"}", "k:007D"},
      {"\xC4 ", "k:00C4 k:0020"},
      {"{M}(10,5,2)", "m:10,5,2"},
      {"{M}(-3,+4,0){M}( 7, 8, 65535)", "m:-3,4,0 m:7,8,65535"},
      {"{PAUSE}{PROMPT}", "p r"},
      {"", ""},
      {"\n\r\n", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(picture(px::keys::parse(c.text)), c.expected) << c.text;
}

TEST(KeyScript, LineEndsAreIgnoredAndCounted) {
  const auto lf = px::keys::parse("a\n{ENTER}\nb{M}(1,2,4)\n");
  const auto crlf = px::keys::parse("a\r\n{ENTER}\r\nb{M}(1,2,4)\r\n");
  EXPECT_EQ(picture(lf), "k:0061 k:1C0D k:0062 m:1,2,4");
  EXPECT_EQ(picture(crlf), picture(lf));
  // Stops the test before the indexing below if an event is missing.
  ASSERT_EQ(crlf.size(), 4u);
  EXPECT_EQ(crlf[0].line, 1);
  EXPECT_EQ(crlf[1].line, 2);
  // The mouse event stands behind 'b' on the third line. Its number shows that each CRLF counted
  // as one line end.
  EXPECT_EQ(crlf[3].line, 3);
}

// What is lost depends on the fault. An unknown name costs only its token, so the 'a' after {NOPE}
// survives, while a name of 21 letters or a bad position also costs the rest of the line, as the
// missing 'x', 'z' and 'q' show.
TEST(KeyScript, MalformedTokensAreReportedAndSkipped) {
  struct Case {
    const char *what, *text, *expected, *error;
  } cases[] = {
      {"unknown name: only the token", "{NOPE}a", "bad@1 k:0061", "unknown key name \"NOPE\""},
      {"names are case-sensitive", "{home}", "bad@1", "unknown key name \"home\""},
      {"group cut by a line end", "{ENTER\nb", "bad@1 k:0062", "not closed"},
      {"group cut by CRLF", "{ENTER\r\nb", "bad@1 k:0062", "not closed"},
      {"group too long: rest of the line", "{ABCDEFGHIJKLMNOPQRSTU}x\ny", "bad@1 k:0079",
       "longer than 20"},
      {"mouse without position", "{M}x\nq", "bad@1 k:0071", "'(' expected"},
      {"mouse with two numbers", "{M}(1,2)z\nq", "bad@1 k:0071", "',' expected after the row"},
      {"mouse with a signed flag", "{M}(1,2,-1)\nq", "bad@1 k:0071", "event flags expected"},
      {"mouse out of range", "{M}(1,2,70000)q\nr", "bad@1 k:0072", "out of range"},
      {"mouse cut by a line end after a number", "{M}(1\nq", "bad@1 k:0071",
       "',' expected after the column"},
      {"mouse cut by a line end", "{M}(1,\n2,3)", "bad@1 k:0032 k:002C k:0033 k:0029",
       "row expected"},
      {"error on a later line", "ab\n{X}", "k:0061 k:0062 bad@2", "unknown key name \"X\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const auto events = px::keys::parse(c.text);
    EXPECT_EQ(picture(events), c.expected);
    // Without this flag a row whose text produced no bad event would pass the message check
    // unnoticed.
    bool found = false;
    for (const Event &e : events)
      if (e.kind == Kind::bad) {
        found = true;
        EXPECT_NE(e.error.find(c.error), std::string::npos) << e.error;
        // A failed mouse group has already been given the code of {M} when the fault is found, so
        // this shows that it is cleared again.
        EXPECT_EQ(e.code, 0);
      }
    EXPECT_TRUE(found);
  }
  // A name exactly 20 characters long is still read (and is unknown).
  EXPECT_EQ(picture(px::keys::parse("{ABCDEFGHIJKLMNOPQRST}x")), "bad@1 k:0078");
}

TEST(KeyScript, EndOfFileInsideBracesEndsTheInput) {
  px::keys::Reader r = px::keys::Reader::from_text("a{ENTE");
  EXPECT_EQ(r.next().code, 'a');
  Event e = r.next();
  // The letters read before the end are dropped: no key or bad event comes out for them, only the
  // end with its message.
  EXPECT_EQ(e.kind, Kind::end);
  EXPECT_NE(e.error.find("end of file"), std::string::npos);
  EXPECT_EQ(r.next().kind, Kind::end); // and stays ended
  // Once {M} is closed, the end of the input is a fault in the position and no longer an open
  // brace. It is therefore a bad event, and the plain end follows on the next call.
  EXPECT_EQ(picture(px::keys::parse("{M}(1,2")), "bad@1");
}

TEST(KeyScript, ReadsAnOpenStreamAsItGoes) {
  std::FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs("ab{ESC}\r\n{M}(0,24,8)", f);
  // The stream was just written; it has to be repositioned before the reader may read from it.
  std::rewind(f);
  px::keys::Reader r = px::keys::Reader::from_file(f);
  std::vector<Event> got;
  for (Event e = r.next(); e.kind != Kind::end; e = r.next())
    got.push_back(e);
  EXPECT_EQ(picture(got), "k:0061 k:0062 k:011B m:0,24,8");
  // The reader holds only the pointer, so the stream can be closed once no further next() follows.
  std::fclose(f);
}

// The scan code of a printable key is dropped, so 0x1E61 is written as "a". The last three rows
// have neither a name nor a printable ASCII character: the token is empty and counts 0, so such
// keys do not move the line length.
TEST(KeyScript, EncodeWritesTheRecordingTokens) {
  moupos_struct m{10, 5, 2};
  struct Case {
    int key;
    const moupos_struct *mouse;
    const char *token;
    int weight;
  } cases[] = {
      {0x1E61, nullptr, "a", 1},
      {0x1A7B, nullptr, "{}", 2},
      {KEY_GREYPLUS, nullptr, "{GREYPLUS}", 8},
      {KEY_GREYMINUS, nullptr, "{GREYMINUS}", 8},
      {KEY_ENTER, nullptr, "{ENTER}", 7},
      {KEY_FN10, nullptr, "{FN10}", 7},
      {HELP_KEY, nullptr, "{HELP_KEY}", 7},
      {KEY_MOUSE, &m, "{M}(10,5,2)", 15},
      {0x6100, nullptr, "", 0},
      {0x4501, nullptr, "", 0},
      {0x00E9, nullptr, "", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(px::keys::encode(c.key, c.mouse), c.token) << std::hex << c.key;
    EXPECT_EQ(px::keys::encode_weight(c.key), c.weight) << std::hex << c.key;
  }
}

// What recording writes, playback reads back: printable keys lose their scan
// code, named keys and mouse events come back whole, whatever the line ends.
RC_GTEST_PROP(KeyScript, RecordingReadsBack, ()) {
  // The upper bound of inRange is excluded, so a script has 0 to 59 tokens. The empty script is
  // covered as well.
  const auto n = *rc::gen::inRange(0, 60);
  std::string lf, crlf;
  std::vector<std::string> expected;
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const int pick = *rc::gen::inRange(0, 3);
    int key;
    moupos_struct m{};
    if (pick == 0) {
      int scan = *rc::gen::inRange(0, 256);
      // With one of these high bytes kb_Ascii gives 0 whatever the low byte is. A key such as
      // 0x4541 would then have no token and fail the assertion below.
      if (scan == 0x3A || scan == 0x45 || scan == 0x46) scan = 0; // the library's own codes
      // Gives blank to '~'. A random scan code may hit a grey key, for example 0x4A2D: that one is
      // written as {GREYMINUS} and comes back whole, which the choice of the expected code below
      // allows for.
      key = (scan << 8) | *rc::gen::inRange(0x20, 0x7F);
    } else if (pick == 1) {
      // The row may also be that of KEY_MOUSE. Then m is still all zeros and the expected event is
      // a mouse event at 0,0.
      key = key_NameTable[*rc::gen::inRange(0, KEY_NAME_ROWS)].code;
      // These two would be read back as playback commands and not as keys, so another named key
      // takes their place.
      if (key == KEY_PAUSE || key == KEY_PROMPT) key = KEY_ESC;
    } else {
      key = KEY_MOUSE;
      // Any 16 bits will do for the flags. A negative value is written without a sign, and the
      // reader narrows it to the same short again.
      m = moupos_struct{*rc::gen::arbitrary<short>(), *rc::gen::arbitrary<short>(),
                        *rc::gen::arbitrary<short>()};
    }
    const std::string token = px::keys::encode(key, &m);
    RC_ASSERT(!token.empty());
    lf += token;
    crlf += token;
    count += px::keys::encode_weight(key);
    // A line end is added only between whole tokens, since one inside braces would make the group
    // malformed. It must leave no trace in the events.
    if (count > 70) {
      lf += "\n";
      crlf += "\r\n";
      count = 0;
    }
    Event e;
    if (key == KEY_MOUSE) {
      e.kind = Kind::mouse;
      e.mouse = m;
    } else {
      e.kind = Kind::key;
      // A character token comes back as the character; a name as the key.
      e.code = token[0] != '{' || token == "{}" ? kb_Ascii(key) : key;
    }
    // Event has no comparison of its own, so both sides are compared as pictures. The line
    // numbers, which depend on where the breaks fell, stay out of it that way.
    expected.push_back(picture({e}));
  }
  std::string want;
  for (const auto &s : expected)
    want += (want.empty() ? "" : " ") + s;
  RC_ASSERT(picture(px::keys::parse(lf)) == want);
  RC_ASSERT(picture(px::keys::parse(crlf)) == want);
}

// Some literals are split because a hex escape takes every hex digit that follows: the 'b' of
// "berg" would otherwise become part of the byte before it. For the sequence E2 94 followed by
// 'A', the 'A' fails as third byte, so 94 and 'A' are given back and each is read as its own key.
TEST(KeyScript, CharactersBeyondAscii) {
  struct Case {
    const char *what, *text, *expected;
  } cases[] = {
      {"UTF-8 letters give their CP437 keys",
       "\xC3\x85se \xC3\x96"
       "berg",
       "k:008F k:0073 k:0065 k:0020 k:0099 k:0062 k:0065 k:0072 k:0067"},
      {"CP437 has no O with stroke", "\xC3\x98", "bad@1"},
      {"three-byte sequence", "\xE2\x94\x80\xE2\x96\x91", "k:00C4 k:00B0"},
      {"no-break space is the last code", "\xC2\xA0", "k:00FF"},
      {"a CP437 byte on its own", "\x8F\x9D", "k:008F k:009D"},
      {"lead byte without its continuation", "\xC3 ", "k:00C3 k:0020"},
      {"cut sequence: every byte read again",
       "\xE2\x94"
       "A",
       "k:00E2 k:0094 k:0041"},
      {"cut sequence at the end", "\xF0\x9F\x98", "k:00F0 k:009F k:0098"},
      {"overlong form is not a sequence", "\xC0\x80", "k:00C0 k:0080"},
      {"surrogate is not a sequence", "\xED\xA0\x80", "k:00ED k:00A0 k:0080"},
      {"past U+10FFFF is not a sequence", "\xF4\x90\x80\x80", "k:00F4 k:0090 k:0080 k:0080"},
      {"a sequence cut by a line end", "\xC3\nx", "k:00C3 k:0078"},
      {"a brace after a lead byte", "\xC3{ENTER}", "k:00C3 k:1C0D"},
      {"a character CP437 lacks",
       "a\xE2\x82\xAC"
       "b",
       "k:0061 bad@1 k:0062"},
      {"a glyph of a control code is no key", "\xE2\x98\xBA\xE2\x8C\x82", "bad@1 bad@1"},
      {"a C1 control is no key", "\xC2\x85", "bad@1"},
      {"four-byte character", "\xF0\x9F\x98\x80", "bad@1"},
  };
  // A cut or ill-formed sequence gives one key per byte, while a well-formed one without a key
  // gives a single bad event. F4 90 belongs to the first group, because the first byte after F4
  // may not pass 8F.
  for (const Case &c : cases)
    EXPECT_EQ(picture(px::keys::parse(c.text)), c.expected) << c.what;
  const auto euro = px::keys::parse("\xE2\x82\xAC");
  ASSERT_EQ(euro.size(), 1u);
  // The bits of E2 82 AC add up to 0x2000 + 0x80 + 0x2C, which is the 20AC in the message.
  EXPECT_EQ(euro[0].error, "no key for the character U+20AC");
  EXPECT_EQ(euro[0].code, 0);
}

TEST(KeyScript, MessagesQuoteTheScriptsBytes) {
  struct Case {
    const char *bytes, *quoted;
  } cases[] = {
      {"plain text ~", "plain text ~"},
      {"\x1B[2J", "\\x1B[2J"},
      {"a\\b", "a\\\\b"},
      {"\x7F\x80\xFF\t", "\\x7F\\x80\\xFF\\x09"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(px::keys::quote(c.bytes), c.quoted);
  // The length is given so that the NUL in the middle is part of the text and does not end it.
  EXPECT_EQ(px::keys::quote(std::string_view("a\0b", 3)), "a\\x00b");

  // A name with an escape sequence, a NUL and a raw byte comes back quoted.
  const auto events = px::keys::parse(std::string_view("{\x1B[2J}{a\0b}{\xC3\x85}", 15));
  // The three groups take 6, 5 and 4 bytes, the 15 given above. None of them disturbs the next, as
  // an unknown name is skipped by itself.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].error, "unknown key name \"\\x1B[2J\"");
  EXPECT_EQ(events[1].error, "unknown key name \"a\\x00b\"");
  // Bytes between braces are not decoded as UTF-8, so the two bytes of one letter are quoted
  // separately.
  EXPECT_EQ(events[2].error, "unknown key name \"\\xC3\\x85\"");
  for (const Event &e : events)
    EXPECT_TRUE(e.unknown);
  // Other malformed tokens are not unknown names.
  const auto bad = px::keys::parse("{M}x");
  // One event only: the 'x' is the character found in place of '(' and is skipped with the rest of
  // its line.
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_FALSE(bad[0].unknown);
}
