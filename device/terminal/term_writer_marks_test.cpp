// Frames from a cell grid's row marks: the grid marks exactly the rows its
// painting touches, a frame then examines only those rows, and its bytes are
// always those of a frame that compares the whole grid (random painting
// against a second writer fed the whole grid every time).
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <string>
#include <vector>

#include "../cell_grid.h"
#include "screen_writer.h"

using px::dev::CellGrid;
using px::dev::Rect;
using CellRun = px::dev::Run;
using namespace px::term;

namespace {

std::string marks(const CellGrid &g) {
  std::string s;
  for (int y = 0; y < g.rows(); ++y)
    s += g.row_dirty(y) ? '#' : '.';
  return s;
}

// Two writers on the same terminal: `whole` gets a copy of the whole grid
// every frame (the comparison of every cell), `marked` the grid itself.
struct Pair {
  ScreenWriter whole, marked;
  std::string a, b;
  Pair(int cols, int rows, WriterOptions o = {}) {
    whole.reset(cols, rows, o);
    marked.reset(cols, rows, o);
  }
  void put(CellGrid &g, CursorWant cur = {}) {
    a.clear();
    b.clear();
    whole.frame(Grid::of(g), cur, a);
    marked.frame(g, cur, b);
  }
};

void write_text(CellGrid &g, int col, int row, const char *s) {
  g.write(CellRun{col, row, 0, int(std::char_traits<char>::length(s))}, s, 0, 0x1E);
}

} // namespace

// Each painting operation marks the rows it changed and no other; one that
// changes nothing marks nothing.
TEST(CellGridMarks, OperationsMarkTheRowsTheyTouch) {
  struct Case {
    const char *what;
    void (*op)(CellGrid &);
    const char *want;
  };
  const Case cases[] = {
      {"write", [](CellGrid &g) { write_text(g, 2, 3, "abc"); }, "...#.."},
      {"fill run",
       [](CellGrid &g) {
         g.write(CellRun{0, 5, 0, 8}, nullptr, '*', 7);
       },
       ".....#"},
      {"write outside",
       [](CellGrid &g) {
         g.write(CellRun{6, 1, 0, 3}, "abc", 0, 7);
       },
       "......"},
      {"empty write",
       [](CellGrid &g) {
         g.write(CellRun{0, 1, 0, 0}, "", 0, 7);
       },
       "......"},
      {"fill",
       [](CellGrid &g) {
         g.fill(Rect{1, 4, 1, 3}, ' ', 0x17);
       },
       ".##..."},
      {"empty fill",
       [](CellGrid &g) {
         g.fill(Rect{3, 3, 0, 6}, ' ', 0x17);
       },
       "......"},
      {"scroll rows",
       [](CellGrid &g) {
         g.scroll_rows(Rect{0, 8, 2, 5}, 1);
       },
       "..###."},
      {"scroll rows by 0",
       [](CellGrid &g) {
         g.scroll_rows(Rect{0, 8, 2, 5}, 0);
       },
       "......"},
      {"scroll too far",
       [](CellGrid &g) {
         g.scroll_rows(Rect{0, 8, 2, 5}, -3);
       },
       "......"},
      {"scroll cols",
       [](CellGrid &g) {
         g.scroll_cols(Rect{1, 6, 0, 2}, -2);
       },
       "##...."},
      {"ref", [](CellGrid &g) { g.ref(7, 4).ch = 'x'; }, "....#."},
  };
  for (const Case &c : cases) {
    CellGrid g(8, 6);
    EXPECT_EQ(marks(g), "######") << "a new grid is all marked";
    g.take_marks();
    c.op(g);
    EXPECT_EQ(marks(g), c.want) << c.what;
  }
  CellGrid g(8, 6);
  g.take_marks();
  g.resize(8, 6);
  EXPECT_EQ(marks(g), "######") << "resize";
}

// Every taking of marks has its own generation, across grids; a copy keeps
// the generation of the grid it copies.
TEST(CellGridMarks, GenerationsAreUnique) {
  CellGrid a(4, 2), b(4, 2);
  const unsigned long ga = a.take_marks(), gb = b.take_marks();
  EXPECT_NE(ga, gb);
  EXPECT_EQ(a.mark_generation(), ga);
  EXPECT_NE(a.take_marks(), ga);
  CellGrid c = a;
  EXPECT_EQ(c.mark_generation(), a.mark_generation());
}

// One typed character: the frame copies and compares the one row painted,
// does not search for moved rows, and writes what the whole comparison
// writes. Nothing painted: nothing examined, nothing written.
TEST(TermWriterMarks, OneRowPaintedIsTheOnlyRowExamined) {
  CellGrid g(80, 25);
  g.fill(Rect{0, 80, 0, 25}, ' ', 0x17);
  for (int y = 0; y < 25; ++y)
    write_text(g, 2, y, "Name: Customer");
  Pair p(80, 25);
  CursorWant cur{true, 20, 7, 3};
  p.put(g, cur);
  EXPECT_EQ(p.a, p.b);
  EXPECT_EQ(p.marked.last_frame().rows_compared, 25);

  write_text(g, 20, 7, "J");
  cur.col = 21;
  p.put(g, cur);
  EXPECT_EQ(p.b, "J");
  EXPECT_EQ(p.a, p.b);
  const FrameStats &s = p.marked.last_frame();
  EXPECT_EQ(s.rows_loaded, 1);
  EXPECT_EQ(s.rows_compared, 1);
  EXPECT_FALSE(s.band_search);
  EXPECT_EQ(p.whole.last_frame().rows_compared, 25);

  cur.col = 22;
  p.put(g, cur);
  EXPECT_EQ(p.b, "\x1b[C") << "only the cursor moved";
  EXPECT_EQ(p.marked.last_frame().rows_compared, 0);
  p.put(g, cur);
  EXPECT_EQ(p.b, "");
  EXPECT_EQ(p.marked.last_frame().rows_loaded, 0);
  EXPECT_EQ(p.marked.last_frame().rows_compared, 0);

  // A row repainted with what it held is compared but writes nothing.
  write_text(g, 2, 9, "Name: Customer");
  p.put(g, cur);
  EXPECT_EQ(p.b, "");
  EXPECT_EQ(p.marked.last_frame().rows_compared, 1);
}

// Whenever the marks cannot be trusted the frame copies and compares every
// row, and the bytes stay those of the whole comparison.
TEST(TermWriterMarks, FallsBackToEveryRow) {
  struct Case {
    const char *what;
    void (*between)(CellGrid &, ScreenWriter &);
  };
  const Case cases[] = {
      {"marks taken by someone else",
       [](CellGrid &g, ScreenWriter &) {
         g.ref(3, 4) = px::dev::Cell{'q', 0x4E};
         g.take_marks();
       }},
      {"a frame from a plain grid",
       [](CellGrid &g, ScreenWriter &w) {
         std::string o;
         w.frame(Grid::of(g), CursorWant{}, o);
       }},
      {"the grid resized", [](CellGrid &g, ScreenWriter &) { g.resize(50, 12); }},
      {"a new notice", [](CellGrid &, ScreenWriter &w) { w.set_clip_notice("too small"); }},
      {"the writer reset",
       [](CellGrid &, ScreenWriter &w) { w.reset(w.cols(), w.rows(), w.options()); }},
  };
  for (const Case &c : cases) {
    CellGrid g(40, 10);
    write_text(g, 5, 5, "text");
    Pair p(40, 10);
    p.put(g);
    c.between(g, p.whole);
    c.between(g, p.marked);
    write_text(g, 0, 0, "x");
    p.put(g);
    EXPECT_EQ(p.marked.last_frame().rows_loaded, 10) << c.what;
    EXPECT_EQ(p.a, p.b) << c.what;
    if (g.at(3, 4).ch == 'q') {
      EXPECT_NE(p.b.find('q'), std::string::npos) << c.what;
    }
  }
}

// After the terminal is forgotten (a stop and continue) every row is painted
// again, from the rows the grid holds now.
TEST(TermWriterMarks, InvalidatePaintsEveryRow) {
  CellGrid g(20, 6);
  Pair p(20, 6);
  p.put(g);
  write_text(g, 1, 1, "abc");
  p.whole.invalidate();
  p.marked.invalidate();
  p.put(g);
  EXPECT_EQ(p.a, p.b);
  EXPECT_EQ(p.marked.last_frame().rows_loaded, 1);
  EXPECT_EQ(p.marked.last_frame().rows_compared, 6);
}

// Random painting through every operation of the grid, on a terminal of the
// grid's size or another (clipped with a notice, or padded), with stops and
// continues: every frame from the marks writes the bytes of the whole
// comparison, and compares only marked rows unless the screen was cleared
// or a band of rows was moved.
RC_GTEST_PROP(TermWriterMarksProperty, SameBytesAsTheWholeComparison, ()) {
  const int cols = *rc::gen::inRange(1, 50), rows = *rc::gen::inRange(1, 20);
  const bool other_size = *rc::gen::weightedElement<bool>({{1, true}, {3, false}});
  const int tcols = other_size ? *rc::gen::inRange(1, 50) : cols;
  const int trows = other_size ? *rc::gen::inRange(1, 20) : rows;
  WriterOptions o;
  o.mono = *rc::gen::weightedElement<bool>({{1, true}, {4, false}});
  o.blink_bright = *rc::gen::arbitrary<bool>();
  o.exact_blanks = *rc::gen::weightedElement<bool>({{1, true}, {3, false}});
  Pair p(tcols, trows, o);
  p.whole.set_clip_notice("cut off");
  p.marked.set_clip_notice("cut off");
  CellGrid g(cols, rows);
  auto gen_rect = [&] {
    const int x0 = *rc::gen::inRange(0, cols), y0 = *rc::gen::inRange(0, rows);
    return Rect{x0, *rc::gen::inRange(x0, cols + 1), y0, *rc::gen::inRange(y0, rows + 1)};
  };
  // A small palette, so that rows repeat and bands of moved rows are found.
  auto gen_attr = [] { return *rc::gen::element<int>(0x07, 0x17, 0x1E, 0x70, 0x4F, 0xCE); };
  const int frames = *rc::gen::inRange(1, 30);
  bool searched = false, moved = false, partial = false;
  for (int f = 0; f < frames; ++f) {
    const int ops = *rc::gen::inRange(0, 5);
    for (int i = 0; i < ops; ++i) {
      switch (*rc::gen::weightedElement<int>(
          {{3, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 5}, {2, 6}, {1, 7}, {2, 8}, {3, 9}})) {
      case 0: { // a run of text
        const int row = *rc::gen::inRange(0, rows), col = *rc::gen::inRange(0, cols);
        const int n = *rc::gen::inRange(1, cols - col + 1);
        std::string t = *rc::gen::container<std::string>(
            size_t(n), rc::gen::element<char>('a', 'b', ' ', '\xB3', '\xFF', '\0'));
        g.write(CellRun{col, row, 0, n}, t.data(), 0, gen_attr());
        break;
      }
      case 1: { // a run of one character
        const int row = *rc::gen::inRange(0, rows), col = *rc::gen::inRange(0, cols);
        g.write(CellRun{col, row, 0, *rc::gen::inRange(1, cols - col + 1)}, nullptr,
                *rc::gen::element<int>(' ', 0xB0, 'x'), gen_attr());
        break;
      }
      case 2:
        g.fill(gen_rect(), ' ', uint8_t(gen_attr()));
        break;
      case 3:
        g.scroll_rows(gen_rect(), *rc::gen::inRange(-3, 4));
        break;
      case 4:
        g.scroll_cols(gen_rect(), *rc::gen::inRange(-3, 4));
        break;
      case 5: // the whole width moved up by a line through writes, not a scroll
        for (int y = 0; y + 1 < rows; ++y)
          for (int x = 0; x < cols; ++x) {
            const px::dev::Cell c = g.at(x, y + 1);
            const char ch = char(c.ch);
            g.write(CellRun{x, y, 0, 1}, &ch, 0, c.attr);
          }
        break;
      case 6:
        g.ref(*rc::gen::inRange(0, cols), *rc::gen::inRange(0, rows)) =
            px::dev::Cell{uint8_t(*rc::gen::inRange(0, 256)), uint8_t(*rc::gen::inRange(0, 256))};
        break;
      case 7:
        p.whole.invalidate();
        p.marked.invalidate();
        break;
      case 8: // every row full of text, as a text window that will scroll
        for (int y = 0; y < rows; ++y) {
          std::string t = *rc::gen::container<std::string>(
              size_t(cols), rc::gen::element<char>('a', 'b', 'c', ' ', '\xB3'));
          g.write(CellRun{0, y, 0, cols}, t.data(), 0, gen_attr());
        }
        break;
      case 9: { // a band of whole rows scrolled
        const int y0 = *rc::gen::inRange(0, rows);
        g.scroll_rows(Rect{0, cols, y0, *rc::gen::inRange(y0, rows + 1)},
                      *rc::gen::element(-2, -1, 1, 2));
        break;
      }
      }
    }
    CursorWant cur;
    cur.visible = *rc::gen::arbitrary<bool>();
    cur.col = *rc::gen::inRange(0, cols);
    cur.row = *rc::gen::inRange(0, rows);
    cur.shape = *rc::gen::element(0, 1, 3, 5);
    std::vector<bool> marked(static_cast<size_t>(rows));
    for (int y = 0; y < rows; ++y)
      marked[size_t(y)] = g.row_dirty(y);
    p.put(g, cur);
    RC_ASSERT(p.a == p.b);
    const FrameStats &s = p.marked.last_frame();
    searched |= s.band_search;
    moved |= p.b.find("\x1b[r") != std::string::npos;
    partial |= s.rows_compared < trows && f > 0;
    if (f > 0 && s.rows_compared < trows) {
      // Only marked rows of the grid were compared (a clipped grid's notice
      // row and the padding beyond it never are).
      int n = 0;
      for (int y = 0; y < rows && y < trows; ++y)
        n += marked[size_t(y)];
      RC_ASSERT(s.rows_compared <= n);
    }
  }
  RC_CLASSIFY(searched, "search");
  RC_CLASSIFY(moved, "moved");
  RC_CLASSIFY(partial, "partial");
}
// The frame skips the search for moved rows only where no band can pay: three
// rows of a W-wide screen move up by one and a new row comes in; the band of
// two rows saves 2W cells against the move's cost of 24, so it is moved from
// a width of 13 on. Every row changed, so the whole comparison and the marks
// see the same; the band is moved (or not) either way.
TEST(TermWriterMarks, BandMovedExactlyWhereItPays) {
  for (int w : {11, 12, 13, 14, 40}) {
    CellGrid g(w, 3);
    auto fill_row = [&](int y, char ch) {
      const std::string t(size_t(w), ch);
      g.write(CellRun{0, y, 0, w}, t.data(), 0, 0x1E);
    };
    for (int y = 0; y < 3; ++y)
      fill_row(y, char('a' + y));
    Pair p(w, 3);
    p.put(g);
    g.scroll_rows(Rect{0, w, 0, 3}, 1);
    fill_row(2, 'z');
    p.put(g);
    EXPECT_EQ(p.a, p.b) << w;
    EXPECT_EQ(p.b.find("\x1b[1;3r\x1b[S\x1b[r") != std::string::npos, w >= 13) << w << ": " << p.b;
    EXPECT_EQ(p.marked.last_frame().band_search, w >= 13) << w;
  }
}
