// The ted's clipboard driven by key scripts: stream and rectangular blocks
// marked, copied (GREYPLUS) and cut (GREYMINUS), then pasted (INS) in the
// middle of a line, at a line end and past the text; the cursor after a
// paste; ted_Paste on its own; the clipboard menu closed when the ted stores.
#include "fields/ted/ted_internal.h"
#include "ted_search_fixture.h"

using namespace tst;

namespace {

class TedClip : public TedTest {};

struct PasteCase {
  const char *name;
  move_fptr move;
  const char *text;
  int row, col;       // where the block starts
  const char *mark;   // keys that mark and cut or copy it
  const char *paste;  // keys that go where it is pasted, and paste
  const char *result; // the whole text afterwards
  int erow, ecol;     // the cursor afterwards
};

TEST_F(TedClip, BlocksAreCutOrCopiedAndPasted) {
  const char *three = "hello world\nsecond line\nend\n";
  const char *square = "abcd\nefgh\nijkl\n";
  const PasteCase cases[] = {
      // A stream copy leaves the text; pasting inserts it, the cursor behind it.
      {"stream copy, middle", ted_Follow, three, 0, 6,
       "{ALT_M}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{GREYPLUS}", "{DOWN}{HOME}{RIGHT}{RIGHT}{INS}",
       "hello world\nseworldcond line\nend", 1, 7},
      {"stream copy, line end", ted_Follow, three, 0, 6,
       "{ALT_M}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{GREYPLUS}", "{DOWN}{END}{INS}",
       "hello world\nsecond lineworld\nend", 1, 16},
      {"stream copy, past the text", ted_Past, three, 0, 6,
       "{ALT_M}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{GREYPLUS}",
       "{DOWN}{DOWN}{DOWN}{DOWN}{HOME}{RIGHT}{RIGHT}{RIGHT}{INS}",
       "hello world\nsecond line\nend\n\n   world", 4, 8},
      // A stream cut over a line end; pasted at a column beyond the end of
      // its last line, the cursor keeps that column.
      {"stream cut, two lines", ted_Follow, three, 0, 6,
       "{ALT_M}{DOWN}{LEFT}{LEFT}{LEFT}{GREYMINUS}", "{RIGHT}{RIGHT}{INS}",
       "hello ndworld\nseco line\nend", 1, 8},
      {"stream cut, pasted at the start", ted_Follow, three, 0, 0,
       "{ALT_M}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{GREYMINUS}", "{DOWN}{DOWN}{INS}",
       "world\nsecond line\nhello end", 2, 6},
      // A rectangle: each of its rows inserted at the cursor column of a row
      // of its own, rows missing at the end made.
      {"rectangle cut, line end", ted_Follow, square, 0, 1, "{ALT_C}{RIGHT}{DOWN}{GREYMINUS}",
       "{DOWN}{DOWN}{END}{INS}", "ad\neh\nijklbc\n    fg", 3, 6},
      {"rectangle copy, middle", ted_Follow, square, 0, 1, "{ALT_C}{RIGHT}{DOWN}{GREYPLUS}",
       "{INS}", "abcd\nefbcgh\nijfgkl", 2, 4},
      {"rectangle cut, past the text", ted_Past, square, 0, 1, "{ALT_C}{RIGHT}{DOWN}{GREYMINUS}",
       "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{RIGHT}{INS}", "ad\neh\nijkl\n\n\n  bc\n  fg", 6, 4},
      // Paste twice: the clipboard is kept.
      {"pasted twice", ted_Follow, square, 0, 0, "{ALT_M}{RIGHT}{GREYPLUS}", "{END}{INS}{INS}",
       "abcdabab\nefgh\nijkl", 0, 8},
  };
  for (const PasteCase &c : cases) {
    open(c.text, 8, 30, c.move);
    c.move(sed, c.row, c.col); // the goal column of vertical moves too
    run(std::string(c.mark) + c.paste + "{ESC}");
    EXPECT_EQ(c.result, text()) << c.name;
    EXPECT_EQ(std::make_pair(c.erow, c.ecol), cursor()) << c.name;
    EXPECT_EQ(TB_NOBLOCK, tb()->blockmode) << c.name;
    sed_Close(sed);
  }
}

TEST_F(TedClip, TheScreenShowsTheBlockThenThePaste) {
  open("abcd\nefgh\nijkl\n");
  ted_SetCursor(sed, 0, 1);
  run("{ALT_C}{RIGHT}{DOWN}{FN10}{GREYMINUS}{FN10}{DOWN}{DOWN}{END}{INS}{FN10}{ESC}");
  ASSERT_EQ(3u, snaps().size());
  // The rectangle in the selection colour while marked.
  EXPECT_EQ("0707707007", snap_attr(0, 1, 0, 5));
  EXPECT_EQ("0707707007", snap_attr(0, 2, 0, 5));
  EXPECT_EQ("0707070707", snap_attr(0, 3, 0, 5));
  EXPECT_EQ("ad", snap_inner(1, 1));
  EXPECT_EQ("eh", snap_inner(1, 2));
  EXPECT_EQ("0707070707", snap_attr(1, 1, 0, 5)) << "no block after the cut";
  EXPECT_EQ("ijklbc", snap_inner(2, 3));
  EXPECT_EQ("    fg", snap_inner(2, 4));
}

TEST_F(TedClip, NothingToCutCopyOrPaste) {
  open("abc\n");
  ted_SetCursor(sed, 0, 1);
  // No block: the grey keys do nothing, and with nothing cut INS neither.
  run("{GREYMINUS}{GREYPLUS}{INS}{ESC}");
  EXPECT_EQ("abc", text());
  EXPECT_EQ(std::make_pair(0, 1), cursor());

  menu_type empty = menu_Open();
  EXPECT_EQ(0, ted_Paste(sed, empty)) << "a menu that received no block";
  EXPECT_EQ(0, ted_Paste(sed, nullptr));
  EXPECT_EQ(0, ted_Paste(sed, sed_GetMenu(sed))) << "its own text";
  menu_Close(empty);
  EXPECT_EQ("abc", text());
}

// A clipboard menu holding "xy" as a copied stream.
menu_type stream_clipboard(const char *text) {
  menu_type m = menu_Open();
  menu_Printf(m, "%s", text);
  menu_Flush(m);
  textbuf t = m->tb;
  t->flags = static_cast<unsigned char>((t->flags & ~TB_KINDMASK) | (TB_STREAM << TB_KINDSHIFT));
  return m;
}

TEST_F(TedClip, PasteInsertsInOverwriteModeAndKeepsToTheSizeLimit) {
  open("abcd\n");
  menu_type clip = stream_clipboard("xy");
  tb()->flags &= static_cast<unsigned char>(~TB_INSERT);
  ted_SetCursor(sed, 0, 1);
  EXPECT_EQ(1, ted_Paste(sed, clip));
  EXPECT_EQ("axybcd", text());
  EXPECT_EQ(std::make_pair(0, 3), cursor());
  EXPECT_EQ(0, tb()->flags & TB_INSERT) << "the mode is given back";

  ted_SetMaxSize(sed, 8);
  EXPECT_EQ(0, ted_Paste(sed, clip)) << "would pass the limit";
  EXPECT_EQ("axybcd", text());
  menu_Close(clip);
}

TEST_F(TedClip, StoringClosesTheClipboard) {
  // A ted field with two data slots keeps the clipboard menu in slot 1.
  menu_type m = menu_Open();
  ASSERT_EQ(1, menu_Printf(m, "@fd2[]", nullptr, ted_funcs, nullptr, nullptr));
  menu_Flush(m);
  sed = sed_Open(m);
  ASSERT_NE(nullptr, sed);
  field_type f = sed_GetField(sed, 0);
  ASSERT_EQ(2, f->datacount);
  load("one two\n");
  menu_type seen = nullptr;
  ted_SetCursor(sed, 0, 0);
  tb_MarkBlock(sed, TB_STREAM);
  ted_SetCursor(sed, 0, 2);
  EXPECT_EQ(1, px::ted::clip_cut_copy(sed, true));
  seen = static_cast<menu_type>(f->data[1]);
  ASSERT_NE(nullptr, seen);
  EXPECT_EQ(1, menu_IsValid(seen));
  EXPECT_EQ(" two", text());
  run("{END}{INS}{ESC}");
  EXPECT_EQ(" twoone", text());
  EXPECT_EQ(nullptr, f->data[1]);
  EXPECT_EQ(0, menu_IsValid(seen));
}

} // namespace
