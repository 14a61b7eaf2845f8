// The C interface of the keystroke file reader and token writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "px_keys.h"

namespace {

// "kind:code@line" per event up to the end, then "end" and its message.
std::string events_of(keyscript_type r) {
  std::string out;
  keyscript_event ev;
  char buf[64];
  // The call that answers KEYSCRIPT_END fills ev too, which is why its message can be read after
  // the loop.
  while (keyscript_Next(r, &ev) != KEYSCRIPT_END) {
    std::snprintf(buf, sizeof buf, "%d:%04X@%d ", ev.kind, ev.code, ev.line);
    out += buf;
    if (ev.kind == KEYSCRIPT_MOUSE) {
      std::snprintf(buf, sizeof buf, "(%d,%d,%d) ", ev.mouse.x, ev.mouse.y, ev.mouse.event);
      out += buf;
    }
    if (*ev.error) out += std::string("[") + ev.error + "] ";
  }
  out += "end";
  if (*ev.error) out += std::string(" [") + ev.error + "]";
  return out;
}

} // namespace

TEST(KeyScriptC, ReadsTextAndStreams) {
  // The length is passed because the text holds a NUL, where a plain C string would end. The
  // reader takes that NUL as a key with code 0.
  const std::string text("a{ENTER}\n{PAUSE}{PROMPT}{M}(3,-4,2){NOPE}{M}x\n\0{ENT", 52);
  const std::string want = "1:0061@1 1:1C0D@1 3:4612@2 4:4613@2 2:4601@2 (3,-4,2) "
                           "6:0000@2 [unknown key name \"NOPE\"] "
                           "5:0000@2 [malformed mouse position: '(' expected after {M}] "
                           "1:0000@3 end [end of file inside braces]";
  keyscript_type r = keyscript_OpenText(text.data(), text.size());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(events_of(r), want);
  keyscript_event ev;
  EXPECT_EQ(keyscript_Next(r, &ev), KEYSCRIPT_END) << "stays ended";
  keyscript_Close(r);

  std::FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // fwrite with the size, since fputs would stop at the NUL.
  std::fwrite(text.data(), 1, text.size(), f);
  // Moves back to the start, and is also required between writing to a stream and reading from it.
  std::rewind(f);
  r = keyscript_Open(f);
  EXPECT_EQ(events_of(r), want);
  keyscript_Close(r);
  // The reader has used up the stream, so EOF is the right answer. The call itself needs a FILE
  // that keyscript_Close has left open.
  EXPECT_EQ(std::fgetc(f), EOF) << "the stream stays open for its owner";
  std::fclose(f);
}

TEST(KeyScriptC, NullAndEmptyReaders) {
  EXPECT_EQ(keyscript_Open(nullptr), nullptr);
  EXPECT_EQ(keyscript_OpenText(nullptr, 3), nullptr);
  // Unlike the null text with size 3 above, this is a valid empty script and yields a real handle,
  // which has to be closed.
  keyscript_type r = keyscript_OpenText(nullptr, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(events_of(r), "end");
  keyscript_Close(r);
  keyscript_event ev;
  EXPECT_EQ(keyscript_Next(nullptr, &ev), KEYSCRIPT_END);
  EXPECT_STREQ(ev.error, "");
  EXPECT_EQ(keyscript_Next(nullptr, nullptr), KEYSCRIPT_END);
  keyscript_Close(nullptr);
}

TEST(KeyScriptC, TokensLikeSnprintf) {
  // The widest values of each field: 0xF000 is negative as a short but is written without a sign,
  // which makes 23 characters in all.
  const moupos_struct m{-32768, 32767, static_cast<short>(0xF000)};
  char buf[32];
  EXPECT_EQ(keyscript_Token(KEY_MOUSE, &m, buf, sizeof buf), 23u);
  EXPECT_STREQ(buf, "{M}(-32768,32767,61440)");
  EXPECT_EQ(keyscript_TokenWeight(KEY_MOUSE), 15);
  // Without a mouse event the position is written as zeros, so the token can still be read back.
  EXPECT_EQ(keyscript_Token(KEY_MOUSE, nullptr, buf, sizeof buf), 10u);
  EXPECT_STREQ(buf, "{M}(0,0,0)");
  // Cut to fit, always ended; the length is still the whole token's.
  EXPECT_EQ(keyscript_Token(KEY_CTRL_BACKSPACE, nullptr, buf, 6), 16u);
  // Five characters and the terminator fill the six bytes exactly.
  EXPECT_STREQ(buf, "{CTRL");
  buf[0] = 'z';
  EXPECT_EQ(keyscript_Token('a', nullptr, buf, 0), 1u);
  EXPECT_EQ(buf[0], 'z') << "size 0 writes nothing";
  // With no buffer the call only measures, so a caller can ask for the length first.
  EXPECT_EQ(keyscript_Token('a', nullptr, nullptr, 0), 1u);
  // Not recorded: no name, no printable ASCII character.
  buf[0] = 'z';
  // The character 0x8F lies beyond '~' and the key has no name. The buffer is still ended, which
  // the 'z' placed there before makes visible.
  EXPECT_EQ(keyscript_Token(0x008F, nullptr, buf, sizeof buf), 0u);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(keyscript_TokenWeight(0x008F), 0);
}
