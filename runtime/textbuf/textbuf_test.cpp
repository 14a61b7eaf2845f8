// Text buffer: lines and seeking, writing in its modes, deleting, copying,
// attributes, the size limit, wrapping, and the fatal errors.
#include "textbuf_testutil.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace tbtest;

namespace {

class TextBuffer : public TextbufTest {
protected:
  FakeMenu m;
  textbuf tb() { return m.tb; }
  // Writes a whole text at the start in insert mode with attribute attr.
  void load(const std::string &s, int attr = 0) {
    ASSERT_EQ(1, tb_InsertAt(tb(), 0, s.data(), static_cast<long>(s.size()), attr));
  }
  std::string text() { return text_of(tb()); }
  std::string attrs() { return attrs_of(tb()); }
};

TEST_F(TextBuffer, NewBufferHoldsOneEmptyLine) {
  EXPECT_EQ("\n", text());
  EXPECT_EQ(std::string(1, '\0'), attrs());
  EXPECT_EQ(TB_NEWLINE | TB_INLINE | TB_REPAINT | (2 << TB_KINDSHIFT), tb()->flags);
  EXPECT_EQ(TB_NOWRAP, tb()->wrapwidth);
  EXPECT_EQ(4, tb()->tabsize);
  EXPECT_EQ(TB_NOBLOCK, tb()->blockmode);
  EXPECT_EQ(1, tb_FindLine(tb(), 0));
  EXPECT_EQ(1, tb()->linelen);
  EXPECT_EQ(1, tb()->linewidth);
}

TEST_F(TextBuffer, SeekLineReportsTheLastLineWhenMissing) {
  load("ab\ncde\n\tx");
  ASSERT_EQ("ab\ncde\n\tx\n", text());
  struct {
    int n, result;
    long start, len, width;
  } cases[] = {
      {0, 1, 0, 3, 3},  {1, 1, 3, 4, 4},   {2, 1, 7, 3, 6}, // tab to column 4, x, line end
      {3, -2, 7, 3, 6}, {99, -2, 7, 3, 6}, {-1, -2, 7, 3, 6},
  };
  // The same with wrapping on (these lines are too short to wrap): a line
  // number below 0 does not exist either.
  for (int wrap : {TB_NOWRAP, 20}) {
    tb_SetWrapWidth(tb(), wrap);
    for (auto &c : cases) {
      SCOPED_TRACE(testing::Message() << "wrap " << wrap << " line " << c.n);
      EXPECT_EQ(c.result, tb_FindLine(tb(), c.n));
      EXPECT_EQ(c.start, tb()->linestart);
      EXPECT_EQ(c.len, tb()->linelen);
      EXPECT_EQ(c.width, tb()->linewidth);
      EXPECT_TRUE(tb()->flags & TB_NEWLINE);
    }
    EXPECT_EQ(3, tb_LineCount(tb()));
  }
  tb_SetWrapWidth(tb(), TB_NOWRAP);
  tb_Reset(tb());
  EXPECT_EQ(0, tb_FindLine(tb(), 5)); // one line only: -(0)
  EXPECT_EQ(1, tb_LineCount(tb()));
}

TEST_F(TextBuffer, SeekPositionCountsTabColumns) {
  load("a\tbc\n");
  struct {
    int col, result;
    long offset;
    int curcol;
  } cases[] = {
      {0, 1, 0, 0}, {1, 1, 1, 1},  {3, 1, 1, 1}, // inside the tab: the tab, at its column
      {4, 1, 2, 4}, {5, 1, 3, 5},  {6, 1, 4, 6}, // 6: the line end
      {7, 0, 4, 6}, {50, 0, 4, 6},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.col);
    EXPECT_EQ(c.result, tb_FindPosition(tb(), 0, c.col));
    EXPECT_EQ(c.offset, tb()->cursor);
    EXPECT_EQ(c.curcol, tb()->curcol);
    EXPECT_EQ(c.offset, tb_LineOffset(tb()));
    EXPECT_EQ(c.result == 1, (tb()->flags & TB_INLINE) != 0);
  }
  EXPECT_EQ(0, tb_FindPosition(tb(), 3, 0)); // no such row
}

TEST_F(TextBuffer, WriteInNewRowPadsWithThePadAttribute) {
  ASSERT_EQ(1, tb_Write(&m, 2, 3, "ab", ' ', 2, 0x1F, 0x07, 0));
  EXPECT_EQ("\n\n   ab\n", text());
  EXPECT_EQ(std::string("\x07\x07\x07\x07\x07\x1f\x1f\x1f", 8), attrs());
  EXPECT_EQ(3, m.rows);
  EXPECT_EQ(5, m.width);
  EXPECT_EQ(2, tb_LineNumber(tb()));
  EXPECT_EQ(5, tb()->curcol); // behind the text
  // In mode 3 the new row's end keeps the pad attribute.
  FakeMenu m2;
  ASSERT_EQ(1, tb_Write(&m2, 1, 0, "x", ' ', 1, 0x1F, 0x07, 3));
  EXPECT_EQ(std::string("\x07\x1f\x00", 3), attrs_of(m2.tb)); // the final line end keeps its own
}

TEST_F(TextBuffer, OverwriteAndInsertModes) {
  struct {
    const char *text;
    bool insert;
    const char *result;
  } cases[] = {
      {"xyz", false, "axyz\n"},     // shorter than the rest: only its length
      {"vwxyz", false, "avwxyz\n"}, // longer: the rest and two inserted before the line end
      {"x", false, "axcd\n"},       {"xy", true, "axybcd\n"},
      {"p\nq", false, "ap\nq\n"}, // a newline splits the line
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.text);
    tb_Reset(tb());
    load("abcd");
    if (c.insert)
      tb()->flags |= TB_INSERT;
    else
      tb()->flags &= ~TB_INSERT;
    ASSERT_EQ(1, tb_Write(&m, 0, 1, c.text, ' ', static_cast<long>(strlen(c.text)), 0, 0, 0));
    EXPECT_EQ(c.result, text());
    EXPECT_TRUE(well_formed(tb()));
  }
}

TEST_F(TextBuffer, WriteAttributeModes) {
  // mode 0 gives the text the attribute; mode 1 keeps overwritten attributes
  // and gives inserted characters the attribute of the chunk they join.
  load("abcd", 0x20);
  ASSERT_EQ(1, tb_Write(&m, 0, 2, "XYZ", ' ', 3, 0x1E, 0x07, 1));
  EXPECT_EQ("abXYZ\n", text());
  EXPECT_EQ(std::string("\x20\x20\x20\x20\x20", 5) + '\0', attrs());
  ASSERT_EQ(1, tb_Write(&m, 0, 1, "Q", ' ', 1, 0x1E, 0x07, 0));
  EXPECT_EQ(std::string("\x20\x1e\x20\x20\x20", 5) + '\0', attrs());
  // A null text writes the fill character.
  ASSERT_EQ(1, tb_Write(&m, 0, 7, nullptr, '*', 3, 0x30, 0x07, 3));
  EXPECT_EQ("aQXYZ  ***\n", text());
  EXPECT_EQ(std::string("\x20\x1e\x20\x20\x20\x07\x07\x30\x30\x30", 10) + '\0', attrs());
  EXPECT_EQ(10, m.width);
  EXPECT_TRUE(well_formed(tb()));
}

TEST_F(TextBuffer, WriteAtCursorKeepsTheAttributesThere) {
  load("abcd", 0x20);
  tb_FindPosition(tb(), 0, 2);
  tb()->flags |= TB_INSERT;
  ASSERT_EQ(1, tb_WriteAtCursor(&m, "xy", 2));
  EXPECT_EQ("abxycd\n", text());
  EXPECT_EQ(std::string(6, '\x20') + '\0', attrs());
  EXPECT_EQ(4, tb()->curcol);
}

TEST_F(TextBuffer, DeleteWorksLineByLineAndKeepsTheFinalNewline) {
  load("ab\ncd"); // two lines
  m.rows = 2;
  EXPECT_EQ(5, tb_Delete(&m, 0, 0, 100)); // "ab\n" and "cd": the final newline stays
  EXPECT_EQ("\n", text());
  EXPECT_TRUE(well_formed(tb()));

  struct {
    int row, col;
    long n, deleted;
    const char *result;
    int rows;
  } cases[] = {
      {0, 1, 1, 1, "ac\nde\nf\n", 3}, {0, 1, 2, 2, "a\nde\nf\n", 3},
      {0, 1, 3, 3, "ade\nf\n", 2}, // through the line end: the lines join
      {1, 0, 9, 4, "abc\n\n", 2},  // "de\n", "f", never the final newline
      {2, 0, 1, 1, "abc\nde\n\n", 3}, {5, 0, 1, 0, "abc\nde\nf\n", 3}, // no such row
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.result);
    tb_Reset(tb());
    load("abc\nde\nf");
    m.rows = 3;
    EXPECT_EQ(c.deleted, tb_Delete(&m, c.row, c.col, c.n));
    EXPECT_EQ(c.result, text());
    EXPECT_EQ(c.rows, m.rows);
  }
  tb_Reset(tb());
  load("abc\nde");
  EXPECT_EQ(1, tb_DeleteToEnd(&m, 0, 1));
  EXPECT_EQ("ade\n", text());
  EXPECT_EQ(0, tb_DeleteToEnd(&m, 0, 3)); // only the final newline is left there
  EXPECT_EQ("ade\n", text());
}

TEST_F(TextBuffer, CopyKeepsAttributesRunByRun) {
  FakeMenu src;
  tb_InsertAt(src.tb, 0, "hello world\nsecond", 18, 0x11);
  tb_SetAttr(src.tb, 0, 6, 5, 0x22);
  ASSERT_EQ(1, tb_Copy(&m, 1, 2, src.tb, 0, 4, TB_TO_END));
  EXPECT_EQ("\n  o world\nsecond\n", text());
  EXPECT_EQ(std::string("\0\0\0\x11\x11\x22\x22\x22\x22\x22\x11\x11\x11\x11\x11\x11\x11\0", 18),
            attrs());
  // A counted copy, and a copy of a buffer into itself.
  tb_Reset(tb());
  load("abcdef");
  tb()->flags |= TB_INSERT;
  ASSERT_EQ(1, tb_Copy(&m, 0, 3, tb(), 0, 1, 3));
  EXPECT_EQ("abcbcddef\n", text());
  EXPECT_EQ(0, tb_Copy(&m, 0, 0, src.tb, 7, 0, 1)); // no such source row
  EXPECT_TRUE(well_formed(tb()));
}

TEST_F(TextBuffer, SetAttributeSplitsAndJoinsChunks) {
  load("aaaaaaaaaa");
  ASSERT_EQ(1, tb_SetAttr(tb(), 0, 3, 4, 0x40));
  EXPECT_EQ(std::string("\0\0\0\x40\x40\x40\x40\0\0\0\0", 11), attrs());
  EXPECT_EQ(3, tb()->chunks->nchunks);
  ASSERT_EQ(1, tb_SetAttr(tb(), 0, 0, 100, 0)); // to the end of the text
  EXPECT_EQ(1, tb()->chunks->nchunks);
  EXPECT_EQ(0, tb_SetAttr(tb(), 4, 0, 1, 0x40));
  EXPECT_TRUE(well_formed(tb()));
}

TEST_F(TextBuffer, CountSpan) {
  load("ab\tcdef\nxy");
  struct {
    int row, col, width;
    long count;
    int eol;
  } cases[] = {
      {0, 0, 2, 2, 0}, {0, 1, 4, 3, 0},  {0, 1, 3, 2, 0}, // b, the tab (columns 2-3), c at 4
      {0, 4, 4, 4, 0}, {0, 6, 5, 2, 1},  {0, 8, 3, 0, 1},
      {0, 9, 3, 0, 0}, {1, 0, 80, 2, 1}, {2, 0, 80, 0, 0},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col << "," << c.width);
    int eol = -1;
    EXPECT_EQ(c.count, tb_CountSpan(tb(), c.row, c.col, c.width, &eol));
    EXPECT_EQ(c.eol, eol);
  }
}

TEST_F(TextBuffer, SizeLimit) {
  load("abcdef"); // 7 characters with the final newline
  EXPECT_EQ(0, tb_SetSizeLimit(tb(), 6));
  EXPECT_FALSE(tb()->flags & TB_LIMIT);
  EXPECT_EQ(1, tb_SetSizeLimit(tb(), 9));
  EXPECT_TRUE(tb()->flags & TB_LIMIT);
  tb()->flags |= TB_INSERT;
  EXPECT_EQ(0, tb_Write(&m, 0, 0, "xyz", ' ', 3, 0, 0, 0)); // 10 > 9: nothing written
  EXPECT_EQ("abcdef\n", text());
  EXPECT_EQ(1, tb_Write(&m, 0, 0, "xy", ' ', 2, 0, 0, 0));
  EXPECT_EQ("xyabcdef\n", text());
  EXPECT_EQ(0, tb_Write(&m, 3, 0, "", ' ', 0, 0, 0, 0)); // the padding would pass it too
  tb()->flags &= ~TB_INSERT;
  EXPECT_EQ(1, tb_Write(&m, 0, 0, "123", ' ', 3, 0, 0, 0)); // overwriting adds nothing
  EXPECT_EQ("123bcdef\n", text());
  EXPECT_EQ(1, tb_SetSizeLimit(tb(), 0));
  EXPECT_FALSE(tb()->flags & TB_LIMIT);
  // A fill longer than any string fails the write instead of ending the
  // program, and takes back the rows it had added.
  EXPECT_EQ(0, tb_Write(&m, 5, 2, nullptr, '*', 0x7fffffffffffffffL, 0, 0, 0));
  EXPECT_EQ("123bcdef\n", text());
  EXPECT_EQ(1, tb_Write(&m, 3, 0, "", ' ', 0, 0, 0, 0));
  // A reset keeps the limit, insert and repaint flags only.
  tb_SetSizeLimit(tb(), 50);
  tb()->flags |= TB_INSERT | TB_EXTENDING;
  tb()->flags &= ~TB_NEWLINE;
  tb_Reset(tb());
  EXPECT_EQ(TB_LIMIT | TB_INSERT | TB_REPAINT | TB_NEWLINE | TB_INLINE | (2 << TB_KINDSHIFT),
            tb()->flags);
  EXPECT_GT(m.dirty, 0); // the owning menu recomputes its extent
}

TEST_F(TextBuffer, WrapRule) {
  struct {
    int width;
    const char *text;
    std::vector<std::string> lines;
  } cases[] = {
      {10, "abcdefghijkl", {"abcdefghij", "kl\n"}},
      {10, "aaaa bbbb cccc", {"aaaa bbbb ", "cccc\n"}},
      {10, "aaaa bbbb  cc", {"aaaa bbbb  ", "cc\n"}}, // blanks taken while under w + 3 columns
      {4, "ab      cd", {"ab     ", " cd\n"}},        // the blank at column 7 ends the line
      {10, "short\nline two", {"short\n", "line two\n"}},
      {5, "a\tbcdefg", {"a\t", "bcdef", "g\n"}}, // the tab takes columns 1-3
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.text);
    tb_Reset(tb());
    tb_SetWrapWidth(tb(), c.width);
    load(c.text);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(1, tb_FindLine(tb(), static_cast<int>(i)));
      std::string got(static_cast<size_t>(tb()->linelen), '\0');
      tb_Read(tb(), tb()->linestart, got.data(), tb()->linelen);
      EXPECT_EQ(c.lines[i], got) << "line " << i;
      EXPECT_EQ(c.lines[i].back() == '\n', (tb()->flags & TB_NEWLINE) != 0);
    }
    EXPECT_EQ(-static_cast<int>(c.lines.size() - 1),
              tb_FindLine(tb(), static_cast<int>(c.lines.size())));
    EXPECT_EQ(static_cast<int>(c.lines.size()), tb_LineCount(tb()));
  }
}

TEST_F(TextBuffer, WrapEditsKeepLinesRight) {
  tb_SetWrapWidth(tb(), 10);
  load("aaaa bbbb cccc dddd");
  ASSERT_EQ(1, tb_FindLine(tb(), 1)); // "cccc dddd\n", marks remembered on the way
  tb()->flags |= TB_INSERT;
  ASSERT_EQ(1, tb_Write(&m, 0, 0, "zzzzzz ", ' ', 7, 0, 0, 0));
  // zzzzzz aaaa|bbbb cccc |dddd
  std::vector<std::string> want = {"zzzzzz ", "aaaa bbbb ", "cccc dddd\n"};
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(1, tb_FindLine(tb(), static_cast<int>(i)));
    std::string got(static_cast<size_t>(tb()->linelen), '\0');
    tb_Read(tb(), tb()->linestart, got.data(), tb()->linelen);
    EXPECT_EQ(want[i], got);
  }
  EXPECT_GT(m.dirty, 0);
}

TEST_F(TextBuffer, WrapEditBehindALineStartMovesIt) {
  // "aaaa " wraps because the b at column 10 does not fit; the line mark of
  // "bbbbbb" lies in the chunk before the one edited (the attributes split
  // the chunks), and deleting a b must still move that line start.
  tb_SetWrapWidth(tb(), 10);
  load("aaaa b", 1);
  ASSERT_EQ(1, tb_InsertAt(tb(), 6, "bbbbb", 5, 2));
  ASSERT_EQ(1, tb_FindLine(tb(), 1));
  ASSERT_EQ(5, tb()->linestart);
  ASSERT_EQ(1, tb()->chunks->nmarks);
  ASSERT_EQ(1, tb_DeleteAt(tb(), 8, 1));
  EXPECT_EQ(0, tb_FindLine(tb(), 1)); // "aaaa bbbbb" fits one line now
  std::vector<long> starts = {0};
  EXPECT_TRUE(well_formed(tb(), &starts));
}

TEST_F(TextBuffer, SettingsOutOfRangeAreSafe) {
  // Tab sizes outside 1-32 are taken as 4; wrap widths outside 1-31999 mean
  // no wrapping (rather than a division by zero or a scan that never ends).
  for (int size : {0, -3, 33, 1000}) {
    tb_SetTabSize(tb(), size);
    EXPECT_EQ(4, tb()->tabsize);
  }
  tb_SetTabSize(tb(), 8);
  EXPECT_EQ(8, tb()->tabsize);
  tb()->tabsize = 0; // even when set directly
  load("\tx");
  EXPECT_EQ(1, tb_FindPosition(tb(), 0, 4));
  EXPECT_EQ(1, tb()->cursor);
  for (int width : {0, -1, 32000, 40000}) {
    tb_SetWrapWidth(tb(), width);
    EXPECT_EQ(TB_NOWRAP, tb()->wrapwidth);
    EXPECT_EQ(0, tb_FindLine(tb(), 1)); // one line: no wrapping
  }
  tb_SetWrapWidth(tb(), 1);
  EXPECT_EQ(1, tb()->wrapwidth);
  EXPECT_EQ(1, tb_FindLine(tb(), 1)); // the tab, then x on a line of its own
}

TEST_F(TextBuffer, ManyLinesAndLongLines) {
  // More lines than a 16-bit count holds, and a line longer than one.
  std::string big;
  for (int i = 0; i < 40000; ++i)
    big += "line " + std::to_string(i) + "\n";
  load(big);
  ASSERT_EQ(1, tb_FindLine(tb(), 40000)); // the empty line after the last newline
  EXPECT_EQ(-40000, tb_FindLine(tb(), 40001));
  ASSERT_EQ(1, tb_Write(&m, 35000, 5, "X", ' ', 1, 0, 0, 0));
  ASSERT_EQ(1, tb_FindLine(tb(), 35000));
  char got[9] = {};
  tb_Read(tb(), tb()->linestart, got, 8);
  EXPECT_STREQ("line X50", got);
  EXPECT_EQ(35001, m.rows);
  EXPECT_EQ(35000, tb_LineNumber(tb()));

  tb_Reset(tb());
  std::string longline(100000, 'q');
  load(longline);
  ASSERT_EQ(1, tb_Write(&m, 0, 70000, "Z", ' ', 1, 0, 0, 0));
  EXPECT_EQ('Z', tb_CharAt(tb(), 70000));
  EXPECT_EQ(70001, tb()->curcol);
  EXPECT_EQ(100001, tb()->linewidth);
  ASSERT_EQ(1, tb_Write(&m, 0, 100005, "E", ' ', 1, 0, 0, 0)); // padded past the end
  EXPECT_EQ(100006, tb_Length(tb()) - 1);
  EXPECT_EQ(3, tb_Delete(&m, 0, 99999, 3));
  EXPECT_EQ(100004, tb()->linelen);
  EXPECT_TRUE(well_formed(tb()));
}

TEST_F(TextBuffer, MemoryFailureLosesNothing) {
  // Each allocation of each operation is failed in turn: the operation then
  // reports 0 and the text and attributes are as before it.
  struct Op {
    const char *name;
    std::function<int(FakeMenu &)> run;
  };
  std::string long_text(1500, 'w');
  std::vector<Op> ops = {
      {"insert inside",
       [](FakeMenu &fm) {
         fm.tb->flags |= TB_INSERT;
         return tb_Write(&fm, 1, 3, "0123456789", ' ', 10, 0x05, 0, 0);
       }},
      {"insert long",
       [&](FakeMenu &fm) {
         fm.tb->flags |= TB_INSERT;
         return tb_Write(&fm, 0, 200, long_text.data(), ' ', 1500, 0x05, 0, 1);
       }},
      {"overwrite with attribute",
       [](FakeMenu &fm) { return tb_Write(&fm, 1, 2, "ZZZZ", ' ', 4, 0x06, 0, 0); }},
      {"pad new rows", [](FakeMenu &fm) { return tb_Write(&fm, 9, 4, "r", ' ', 1, 0x1F, 7, 0); }},
      {"set attribute", [](FakeMenu &fm) { return tb_SetAttr(fm.tb, 0, 100, 50, 0x33); }},
      {"copy",
       [](FakeMenu &fm) {
         return tb_Copy(&fm, 2, 1, fm.tb, 0, 10, 300);
       }}, // one run: copies of several runs may stop part way
  };
  for (auto &op : ops) {
    int refused = 0;
    for (long nth = 1; nth < 40; ++nth) {
      SCOPED_TRACE(testing::Message() << op.name << " failing attempt " << nth);
      FakeMenu fm;
      std::string base;
      for (int i = 0; i < 3; ++i)
        base += std::string(480, static_cast<char>('a' + i)) + "\n";
      tb_InsertAt(fm.tb, 0, base.data(), static_cast<long>(base.size()), 0x01);
      tb_SetAttr(fm.tb, 1, 100, 30, 0x02);
      std::string t0 = text_of(fm.tb), a0 = attrs_of(fm.tb);
      mem_FailNth(nth);
      int r = op.run(fm);
      bool failed = mem_Attempts() >= nth;
      mem_FailOff();
      ASSERT_TRUE(well_formed(fm.tb));
      if (failed && r == 0) {
        ++refused;
        EXPECT_EQ(t0, text_of(fm.tb));
        EXPECT_EQ(a0, attrs_of(fm.tb));
      } else {
        EXPECT_EQ(1, r);
      }
      if (!failed) break; // every attempt of this operation has been failed once
    }
    EXPECT_GT(refused, 0) << op.name;
  }
}

TEST_F(TextBuffer, FatalErrors) {
  auto number = [](auto &&fn) {
    try {
      fn();
    } catch (const Fatal &f) {
      return f.number;
    }
    return 0;
  };
  EXPECT_EQ(170, number([] { tb_Close(nullptr); }));
  EXPECT_EQ(175, number([&] { tb_Write(&m, -1, 0, "a", ' ', 1, 0, 0, 0); }));
  EXPECT_EQ(175, number([&] { tb_Delete(&m, 0, -2, 1); }));
  FakeMenu bad;
  bad.valid = false;
  EXPECT_EQ(176, number([&] { tb_Write(&bad, 0, 0, "a", ' ', 1, 0, 0, 0); }));
}

TEST_F(TextBuffer, OpenFailsCleanly) {
  // Every allocation of an open fails in turn: the open answers null (what it
  // took is freed, which the leak check of the sanitizer build sees), until
  // the first attempt past them gives a buffer holding its one empty line.
  long failures = 0;
  for (long nth = 1;; ++nth) {
    ASSERT_LT(nth, 50) << "an open that never succeeds";
    mem_FailNth(nth);
    textbuf t = tb_Open();
    const bool reached = mem_Attempts() >= nth;
    mem_FailOff();
    if (!reached) {
      ASSERT_NE(nullptr, t) << "no failure injected, still no buffer";
      EXPECT_EQ(1, tb_Length(t));
      EXPECT_EQ("\n", text_of(t));
      tb_Close(t);
      break;
    }
    EXPECT_EQ(nullptr, t) << "allocation " << nth << " failed, yet the open succeeded";
    if (t) tb_Close(t);
    ++failures;
  }
  EXPECT_GE(failures, 2) << "the buffer record and its chunk list each need memory";
}

TEST_F(TextBuffer, EditCounterCountsEveryChange) {
  // Each operation from the same starting text: whether the counter moved.
  struct {
    const char *name;
    std::function<void(FakeMenu &)> run;
    bool counts;
  } cases[] = {
      {"insert", [](FakeMenu &fm) { tb_InsertAt(fm.tb, 2, "xy", 2, 0); }, true},
      {"delete", [](FakeMenu &fm) { tb_DeleteAt(fm.tb, 1, 3); }, true},
      {"attribute", [](FakeMenu &fm) { tb_SetAttr(fm.tb, 0, 1, 2, 0x44); }, true},
      {"overwrite",
       [](FakeMenu &fm) {
         chunk_Put(fm.tb->chunks, 0, const_cast<char *>("Q"), 1, CHUNK_OVERWRITE, 0);
       },
       true},
      {"write", [](FakeMenu &fm) { tb_Write(&fm, 3, 2, "w", ' ', 1, 0, 0, 0); }, true},
      {"reset", [](FakeMenu &fm) { tb_Reset(fm.tb); }, true},
      {"reset when empty",
       [](FakeMenu &fm) {
         tb_Reset(fm.tb);
         unsigned long before = fm.tb->chunks->changes;
         tb_Reset(fm.tb);
         EXPECT_NE(before, fm.tb->chunks->changes);
       },
       true},
      {"reading and seeking",
       [](FakeMenu &fm) {
         char buf[4];
         tb_Read(fm.tb, 0, buf, 4);
         tb_FindPosition(fm.tb, 1, 2);
         tb_FindOffset(fm.tb, 5);
         tb_CountSpan(fm.tb, 0, 0, 5, nullptr);
         tb_SetWrapWidth(fm.tb, 3);
         tb_LineCount(fm.tb);
       },
       false},
      {"nothing to delete", [](FakeMenu &fm) { tb_DeleteAt(fm.tb, 0, 0); }, false},
      {"over the size limit",
       [](FakeMenu &fm) {
         tb_SetSizeLimit(fm.tb, tb_Length(fm.tb));
         tb_InsertAt(fm.tb, 0, "z", 1, 0);
       },
       false},
      {"memory failure",
       [](FakeMenu &fm) {
         std::string big(2000, 'm');
         mem_FailNth(1);
         tb_InsertAt(fm.tb, 3, big.data(), 2000, 0);
         mem_FailOff();
       },
       false},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    FakeMenu fm;
    ASSERT_EQ(1, tb_InsertAt(fm.tb, 0, "abcd\nefgh", 9, 0));
    unsigned long before = fm.tb->chunks->changes;
    c.run(fm);
    EXPECT_EQ(c.counts, fm.tb->chunks->changes != before);
  }
}

TEST_F(TextBuffer, FarLinesOfALargeText) {
  // 100,000 lines; line 50,000 holds 100,000 characters (a tab first). Line
  // numbers, columns and counts past 16 bits, found and edited at the far end.
  const int kLines = 100000, kLong = 50000;
  std::string big;
  std::vector<long> starts;
  for (int i = 0; i < kLines; ++i) {
    starts.push_back(static_cast<long>(big.size()));
    if (i == kLong)
      big += "\t" + std::string(99999, 'L');
    else
      big += "line " + std::to_string(i);
    if (i + 1 < kLines) big += '\n'; // the buffer's own newline ends the last line
  }
  load(big);
  const long longstart = starts[kLong];
  EXPECT_EQ(kLines, tb_LineCount(tb()));
  ASSERT_EQ(1, tb_FindLine(tb(), kLines - 1));
  EXPECT_EQ(starts.back(), tb()->linestart);
  EXPECT_EQ(-(kLines - 1), tb_FindLine(tb(), kLines));
  ASSERT_EQ(1, tb_FindLine(tb(), kLong));
  EXPECT_EQ(longstart, tb()->linestart);
  EXPECT_EQ(100001, tb()->linelen);
  EXPECT_EQ(100004, tb()->linewidth); // the tab takes 4 columns
  struct {
    int row, col, result;
    long offset;
  } positions[] = {
      {kLong, 100002, 1, longstart + 99999},  // the last L
      {kLong, 100003, 1, longstart + 100000}, // the line end
      {kLong, 100004, 0, longstart + 100000}, // past it
      {kLines - 1, 4, 1, starts.back() + 4},
  };
  for (auto &p : positions) {
    SCOPED_TRACE(p.col);
    EXPECT_EQ(p.result, tb_FindPosition(tb(), p.row, p.col));
    EXPECT_EQ(p.offset, tb()->cursor);
  }
  EXPECT_EQ(kLong, tb_FindOffset(tb(), longstart + 99998));
  EXPECT_EQ(100001, tb()->curcol);
  EXPECT_EQ(kLines - 1, tb_FindOffset(tb(), tb_Length(tb()) - 1));
  int eol = 0;
  EXPECT_EQ(4, tb_CountSpan(tb(), kLong, 99999, 10, &eol)); // 99,999 .. 100,002 and the end
  EXPECT_EQ(1, eol);
  EXPECT_EQ(10, tb_CountSpan(tb(), kLong, 50000, 10, &eol));
  EXPECT_EQ(0, eol);

  // Edits at the far end: an insert in the last line, a delete at the end of
  // the long line, a line end put into it.
  tb()->flags |= TB_INSERT;
  ASSERT_EQ(1, tb_Write(&m, kLines - 1, 2, "XY", ' ', 2, 0, 0, 0));
  ASSERT_EQ(1, tb_FindLine(tb(), kLines - 1));
  char got[12] = {};
  tb_Read(tb(), tb()->linestart, got, 11);
  EXPECT_STREQ("liXYne 9999", got);
  EXPECT_EQ(5, tb_Delete(&m, kLong, 99990, 5));
  ASSERT_EQ(1, tb_FindLine(tb(), kLong));
  EXPECT_EQ(99996, tb()->linelen);
  ASSERT_EQ(1, tb_InsertAt(tb(), longstart + 70000, "\n", 1, 0));
  EXPECT_EQ(kLines + 1, tb_LineCount(tb()));
  ASSERT_EQ(1, tb_FindLine(tb(), kLong + 1));
  EXPECT_EQ(longstart + 70001, tb()->linestart);
  EXPECT_EQ(29996, tb()->linelen);
  ASSERT_EQ(1, tb_FindLine(tb(), kLines));
  EXPECT_EQ(starts.back() - 5 + 1, tb()->linestart);
  EXPECT_TRUE(well_formed(tb()));
}

TEST_F(TextBuffer, MemoryFailureKeepsTheSeekIndex) {
  // A text of some 450 chunks, so that it has a seek index of full nodes;
  // each allocation of each edit in its middle fails in turn, alone or with
  // every later one. A failed edit leaves text, attributes and edit counter
  // as they were. A failed index node alone leaves the edit done (the index
  // dropped and built again by the next seek). Either way the index is then
  // sound and lines are found where the text has them.
  std::string base;
  for (int i = 0; base.size() < 200000; ++i)
    base += "row " + std::to_string(i) + " of a long text\n";
  std::string wide(3000, 'w');
  struct Op {
    const char *name;
    std::function<bool(textbuf)> run;
  };
  std::vector<Op> ops = {
      {"long insert", [&](textbuf t) { return tb_InsertAt(t, 100003, wide.data(), 3000, 2) == 1; }},
      {"short insert", [](textbuf t) { return tb_InsertAt(t, 150007, "ab\ncd", 5, 3) == 1; }},
      {"attribute", [](textbuf t) { return chunk_SetAttr(t->chunks, 50011, 2500, 4) == 1; }},
  };
  for (auto &op : ops)
    for (bool from : {false, true}) {
      int refused = 0, dropped = 0;
      for (long nth = 1; nth < 40; ++nth) {
        SCOPED_TRACE(testing::Message()
                     << op.name << (from ? " failing from attempt " : " failing attempt ") << nth);
        FakeMenu fm;
        tb_InsertAt(fm.tb, 0, base.data(), static_cast<long>(base.size()), 0);
        std::string t0 = text_of(fm.tb), a0 = attrs_of(fm.tb);
        unsigned long c0 = fm.tb->chunks->changes;
        if (from)
          mem_FailFrom(nth);
        else
          mem_FailNth(nth);
        bool ok = op.run(fm.tb);
        bool failed = mem_Attempts() >= nth;
        mem_FailOff();
        ASSERT_TRUE(well_formed(fm.tb));
        if (!ok) {
          ASSERT_TRUE(failed);
          ++refused;
          EXPECT_EQ(t0, text_of(fm.tb));
          EXPECT_EQ(a0, attrs_of(fm.tb));
          EXPECT_EQ(c0, fm.tb->chunks->changes);
        } else if (failed) {
          ++dropped; // the allocation that failed was an index node's
        }
        std::string now = text_of(fm.tb);
        for (long row : {0L, 2000L, 5000L, 8000L}) {
          long start = 0;
          for (long r = 0; r < row; ++r)
            start = static_cast<long>(now.find('\n', static_cast<size_t>(start))) + 1;
          ASSERT_EQ(1, tb_FindLine(fm.tb, static_cast<int>(row)));
          EXPECT_EQ(start, fm.tb->linestart);
        }
        EXPECT_NE(nullptr, fm.tb->chunks->lookup);
        EXPECT_TRUE(well_formed(fm.tb));
        if (!failed) break;
      }
      EXPECT_GT(refused, 0) << op.name;
      if (!from) {
        EXPECT_GT(dropped, 0) << op.name;
      }
    }
}

} // namespace
