// Reading and writing a ted's text: files of display characters in UTF-8 and
// files of other bytes round-trip byte for byte (line ends, a final Ctrl-Z
// and a missing final newline included) and load as the right display codes;
// a failed read leaves the text, the cursor and the mode as they were; the
// file mode, the modified flag, and wrapped lines with and without join.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tedfile_fixture.h"

using namespace tft;

namespace {

constexpr size_t kMB = 1 << 20;

struct RoundTrip {
  const char *name;
  std::string file;
  int mode;
  std::string text; // the buffer's text, final newline included
};

std::vector<RoundTrip> round_trips() {
  std::string big(kMB - 1, 'a');
  return {
      {"box drawing and accents",
       "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9\n"
       "\xE2\x95\x9A\xC2\xBD na\xC3\xAF"
       "ve \xC2\xA0\n",
       TED_UTF8, "\xDA\xC4\xBF caf\x82\n\xC8\xAB na\x8bve \xFF\n"},
      {"no final newline", "abc\ndef", TED_UTF8, "abc\ndef\n"},
      {"empty file", "", TED_UTF8, "\n"},
      {"one newline", "\n", TED_UTF8, "\n"},
      {"two newlines", "\n\n", TED_UTF8, "\n\n"},
      {"CRLF line ends", "one\r\ntwo\r\n", TED_UTF8, "one\r\ntwo\r\n"},
      {"final Ctrl-Z", "text\r\n\x1A", TED_UTF8, "text\r\n\x1A\n"},
      {"controls and NUL", std::string("a\0b\tc\x7F\x01\n", 8), TED_UTF8,
       std::string("a\0b\tc\x7F\x01\n", 8)},
      {"Latin-1 byte", "caf\xE9\n", TED_RAW, "caf\xE9\n"},
      {"valid form beside a stray byte", "\xC3\xA9\x80\n", TED_RAW, "\xC3\xA9\x80\n"},
      {"sequence cut by the end", "ab\xE2\x94", TED_RAW, "ab\xE2\x94\n"},
      {"overlong form of a mapped letter", "\xE0\x83\xA9\n", TED_RAW, "\xE0\x83\xA9\n"},
      {"overlong slash", "\xC0\xAF\n", TED_RAW, "\xC0\xAF\n"},
      {"Greek beta look-alike", "\xCE\xB2\n", TED_RAW, "\xCE\xB2\n"},
      {"glyph of code 1", "\xE2\x98\xBA\n", TED_RAW, "\xE2\x98\xBA\n"},
      {"glyph of code 127", "\xE2\x8C\x82\n", TED_RAW, "\xE2\x8C\x82\n"},
      {"euro sign", "\xE2\x82\xAC 5\n", TED_RAW, "\xE2\x82\xAC 5\n"},
      {"four-byte character", "\xF0\x9F\x98\x80\n", TED_RAW, "\xF0\x9F\x98\x80\n"},
      {"surrogate", "\xED\xA0\x80\n", TED_RAW, "\xED\xA0\x80\n"},
      // A character across the reader's block boundary, cut after each byte.
      {"form across a block edge", big + "\xE2\x94\x80z\n", TED_UTF8, big + "\xC4z\n"},
      {"form across a block edge, later", big.substr(1) + "\xE2\x94\x80z\n", TED_UTF8,
       big.substr(1) + "\xC4z\n"},
      {"two-byte form across a block edge", big + "\xC3\xA9z", TED_UTF8, big + "\x82z\n"},
      {"stray byte far behind valid forms", big + "\xC3\xA9" + big + "\xFF\n", TED_RAW,
       big + "\xC3\xA9" + big + "\xFF\n"},
  };
}

class TedFile : public TedFileTest {};

TEST_F(TedFile, FilesRoundTripByteForByteAndLoadAsDisplayCodes) {
  for (const RoundTrip &c : round_trips()) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    ASSERT_EQ(static_cast<long>(text.size()) - (c.file.empty() || c.file.back() != '\n'),
              load(c.file));
    EXPECT_EQ(c.mode, ted_GetFileMode(sed));
    EXPECT_TRUE(text_of(tb) == text) << "text differs";
    EXPECT_EQ(0, ted_IsModified(sed));
    EXPECT_TRUE(save() == c.file) << "saved bytes differ";
  }
}

// A real text editor: the loaded file shows its characters, typing marks it
// modified, and the save writes the typed letters in UTF-8.
TEST_F(TedFile, AnEditorShowsEditsAndSavesTheFile) {
  menu_type m = menu_Open();
  menu_Printf(m, "@f[]", nullptr, ted_funcs);
  menu_Flush(m);
  sed_type ted = sed_Open(m);
  sed_SetPosition(ted, 0, 0);
  sed_SetHeight(ted, 3);
  sed_SetWidth(ted, 12);
  sed_SetColors(ted, 0x07, 0x07, 0x70);
  const std::string file = "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9\n"
                           "\xE2\x95\x9A\xC2\xBD\n";
  spit(path("box.txt"), file);
  ASSERT_EQ(12, ted_ReadFile(ted, path("box.txt").c_str()));
  sed_Repaint(ted);
  EXPECT_EQ("\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9    \n"
            "\xE2\x95\x9A\xC2\xBD          \n"
            "            \n",
            px::memdisp::text(0, 0, 12, 3));
  EXPECT_EQ(0, ted_IsModified(ted));
  keys("{DOWN}\xC3\xA0\xE2\x94\x80{ESC}");
  sed_Go(ted);
  EXPECT_EQ(1, ted_IsModified(ted));
  EXPECT_EQ("\xC3\xA0\xE2\x94\x80\xE2\x95\x9A\xC2\xBD        ", rtt::RuntimeTest::screen(0, 1, 12));
  ASSERT_GT(ted_SaveFile(ted, path("box.txt").c_str(), 1), 0);
  EXPECT_EQ(0, ted_IsModified(ted));
  EXPECT_EQ("\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9\n"
            "\xC3\xA0\xE2\x94\x80\xE2\x95\x9A\xC2\xBD\n",
            slurp(path("box.txt")));
  sed_Close(ted);
}

TEST_F(TedFile, ReadingPutsTheCursorAtTheStartAndFollowsThePipe) {
  load(std::string(200, 'x') + "\nlast\n");
  ASSERT_EQ(1, sed->movemethod(sed, 1, 3));
  FILE *p = popen("printf 'piped\\nlines'", "r");
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(11, ted_Read(sed, p)); // a pipe cannot be rewound; it is read from where it is
  pclose(p);
  EXPECT_EQ("piped\nlines\n", text_of(tb));
  EXPECT_EQ(0, sed->textrow);
  EXPECT_EQ(0, sed->textcol);
  EXPECT_EQ(0, tb->cursor);
}

// Every text of display codes is written in UTF-8 and reads back as the same
// text in UTF-8 mode; any bytes at all read back and write out unchanged.
TEST_F(TedFile, TheCodecIsABijection) {
  EXPECT_TRUE(rc::check("display text -> UTF-8 -> the same text", [this] {
    auto chars = *rc::gen::container<std::string>(rc::gen::inRange<char>(-128, 127));
    tb_Reset(tb);
    RC_ASSERT(tb_InsertAt(tb, 0, chars.data(), static_cast<long>(chars.size()), -1) == 1);
    ted_SetFileMode(sed, TED_UTF8);
    FILE *f = tmpfile();
    RC_ASSERT(ted_Write(sed, f, 1) >= 0);
    RC_ASSERT(ted_Read(sed, f) >= 0);
    fclose(f);
    RC_ASSERT(ted_GetFileMode(sed) == TED_UTF8);
    RC_ASSERT(text_of(tb) == chars + "\n");
  }));
  // Bytes drawn so that valid forms, their pieces and stray bytes all occur.
  const std::vector<std::string> pieces = {"a",        "\n",
                                           "\r",       "\x1A",
                                           "\xC3\xA9", "\xE2\x94\x80",
                                           "\xC3",     "\xE2\x94",
                                           "\x94",     "\xCE\xB2",
                                           "\xC2\xA0", "\xE2\x98\xBA",
                                           "\xFF",     "\xF0\x9F\x98\x80"};
  EXPECT_TRUE(rc::check("bytes -> text -> the same bytes", [&] {
    auto picks =
        *rc::gen::container<std::vector<size_t>>(rc::gen::inRange<size_t>(0, pieces.size()));
    std::string bytes;
    for (size_t i : picks)
      bytes += pieces[i];
    FILE *in = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), in);
    RC_ASSERT(ted_Read(sed, in) >= 0);
    fclose(in);
    FILE *out = tmpfile();
    long n = ted_Write(sed, out, 1);
    RC_ASSERT(n == static_cast<long>(bytes.size()));
    rewind(out);
    std::string back(bytes.size(), '\0');
    RC_ASSERT(fread(back.data(), 1, back.size(), out) == back.size());
    fclose(out);
    RC_ASSERT(back == bytes);
  }));
}

TEST_F(TedFile, AFailedReadLeavesTextCursorAndModeAsTheyWere) {
  ASSERT_EQ(9, load("caf\xE9\nold\n"));
  ASSERT_EQ(1, sed->movemethod(sed, 1, 2));
  ted_SetModified(sed, 1);
  mkdir(path("subdir").c_str(), 0755);
  ASSERT_EQ(0, mkfifo(path("fifo").c_str(), 0644));
  spit(path("locked"), "secret\n");
  chmod(path("locked").c_str(), 0);

  auto unchanged = [&](const char *what) {
    SCOPED_TRACE(what);
    EXPECT_EQ("caf\xE9\nold\n", text_of(tb));
    EXPECT_EQ(TED_RAW, ted_GetFileMode(sed));
    EXPECT_EQ(1, sed->textrow);
    EXPECT_EQ(2, sed->textcol);
    EXPECT_EQ(1, ted_IsModified(sed));
  };
  struct Case {
    const char *name;
    std::string file;
    int err;
  } cases[] = {{"missing file", path("nothing"), ENOENT},
               {"directory", path("subdir"), EISDIR},
               {"empty name", "", ENOENT},
               {"FIFO without a writer", path("fifo"), EINVAL}};
  for (const Case &c : cases) {
    errno = 0;
    EXPECT_EQ(-1, ted_ReadFile(sed, c.file.c_str())) << c.name;
    EXPECT_EQ(c.err, errno) << c.name;
    unchanged(c.name);
  }

  Outcome o = as_unprivileged([&] {
    Outcome r;
    errno = 0;
    r.result = ted_ReadFile(sed, path("locked").c_str());
    r.err = errno;
    r.flags = text_of(tb) == "caf\xE9\nold\n" && sed->textrow == 1 ? 1 : 0;
    return r;
  });
  ASSERT_TRUE(o.ran);
  EXPECT_EQ(-1, o.result);
  EXPECT_EQ(EACCES, o.err);
  EXPECT_EQ(1, o.flags) << "the text stays after an unreadable file";

  FILE *w = fopen(path("writeonly").c_str(), "w"); // reading it is a stream error
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(-1, ted_Read(sed, w));
  fclose(w);
  unchanged("stream error");

  tb_SetSizeLimit(tb, 20);
  spit(path("long"), std::string(50, 'y'));
  errno = 0;
  EXPECT_EQ(-1, ted_ReadFile(sed, path("long").c_str()));
  EXPECT_EQ(EFBIG, errno);
  unchanged("size limit");
  tb_SetSizeLimit(tb, 0);
}

TEST_F(TedFile, RunningOutOfMemoryAnywhereInAReadLeavesTheText) {
  std::string file = std::string(3 * kMB, 'q') + "\n\xE2\x94\x80 end\n";
  const std::string big = path("big");
  spit(big, file);
  ASSERT_EQ(6, load("before"));
  long n = -1;
  // Every one of the first attempts, then attempts spread over the rest.
  for (long k = 1; n < 0 && k < 1000000; k += k < 64 ? 1 : k / 16) {
    mem_FailNth(k);
    n = ted_ReadFile(sed, big.c_str());
    mem_FailOff();
    if (n < 0) {
      ASSERT_EQ(ENOMEM, errno) << "attempt " << k;
      ASSERT_EQ("before\n", text_of(tb)) << "attempt " << k;
    }
  }
  ASSERT_EQ(static_cast<long>(file.size()) - 2, n); // the form is one character
  EXPECT_EQ(TED_UTF8, ted_GetFileMode(sed));
  EXPECT_TRUE(save() == file);
}

TEST_F(TedFile, FileModeAndModifiedFlag) {
  EXPECT_EQ(TED_UTF8, ted_GetFileMode(sed)); // a new ted writes UTF-8
  EXPECT_EQ(0, ted_IsModified(sed));
  load("x\xE9y\n");
  EXPECT_EQ(TED_RAW, ted_GetFileMode(sed));
  ted_SetFileMode(sed, TED_UTF8); // the same text written as UTF-8 instead
  EXPECT_EQ("x\xCE\x98y\n", save());
  ted_SetFileMode(sed, 7); // not a mode: ignored
  EXPECT_EQ(TED_UTF8, ted_GetFileMode(sed));

  EXPECT_EQ(0, ted_IsModified(sed));
  tb_InsertAt(tb, 0, "z", 1, -1);
  EXPECT_EQ(1, ted_IsModified(sed));
  ted_SetModified(sed, 0);
  EXPECT_EQ(0, ted_IsModified(sed));
  ted_SetModified(sed, 1);
  EXPECT_EQ(1, ted_IsModified(sed));
  tb_InsertAt(tb, 0, "z", 1, -1); // another edit after setting the flag keeps it set
  EXPECT_EQ(1, ted_IsModified(sed));
  save();
  EXPECT_EQ(0, ted_IsModified(sed));

  // A text started afresh in the same ted is a new document: it is written
  // as UTF-8 with a final newline, whatever the file read before was.
  load("raw \xE9 and no final newline");
  ASSERT_EQ(TED_RAW, ted_GetFileMode(sed));
  tb_Reset(tb);
  tb_InsertAt(tb, 0, "\x82", 1, -1); // the display code of e acute
  EXPECT_EQ(TED_UTF8, ted_GetFileMode(sed));
  EXPECT_EQ("\xC3\xA9\n", save());
}

TEST_F(TedFile, WrappedLinesGetNewlinesUnlessJoined) {
  load("aaaa bbbb cccc dd\nshort\nnone at the end");
  tb_SetWrapWidth(tb, 10);
  ASSERT_EQ(1, sed->movemethod(sed, 2, 1));
  long cursor = tb->cursor;
  EXPECT_EQ("aaaa bbbb \ncccc dd\nshort\nnone at \nthe end", save("split.txt", 0));
  EXPECT_EQ("aaaa bbbb cccc dd\nshort\nnone at the end", save("joined.txt", 1));
  EXPECT_EQ(cursor, tb->cursor); // writing leaves the cursor where it was
  EXPECT_EQ(2, tb_LineNumber(tb));
}

TEST_F(TedFile, WriteErrorsAreReported) {
  load("some text\n");
  FILE *full = fopen("/dev/full", "w");
  ASSERT_NE(nullptr, full);
  errno = 0;
  EXPECT_EQ(-1, ted_Write(sed, full, 1));
  EXPECT_EQ(ENOSPC, errno);
  fclose(full);
  FILE *ro = fopen(path("in.txt").c_str(), "r");
  EXPECT_EQ(-1, ted_Write(sed, ro, 1));
  fclose(ro);
  EXPECT_EQ("some text\n", text_of(tb));
}

} // namespace
