// Border painting on the memory display: every border class with its title
// and prompt against a picture of the text and the attributes, margins, the
// scroll indicators and bars, and the border under another window's shadow.
#include "bd_testutil.h"

using namespace px;
using namespace px::kbtest;

namespace {

// Checks what borders put on an in-memory text screen by comparing its cells with pictures written
// out in the source. A test opens a window at a content position, attaches a border class and
// employs the window; later changes to title, prompt, attribute, scroll position or border must
// then show on the screen. picture() reads back text and attributes, memdisp::text() the text
// alone, both for a rectangle given as column, row, width and height. The display is shared by all
// windows, so loops over separate cases call reopen() first. The last two tests make allocations
// fail and check what is left behind.
class BorderPaint : public BorderTest {};

// One table entry: a border class and the screen it must give for the same window, title and
// prompt. A class with no place for one of the two must accept it and draw nothing for it, as the
// pictures of bd_1 and bd_2 show.
struct Style {
  // Used as the label of a failed check, as the loop runs through many classes in a single test.
  const char *name;
  class_fptr cls;
  int col, row; // where the content starts
  // The raw string opens with a line break so that the rows line up in the source; the test drops
  // that one character. Every row must keep its 20 text cells and 20 attributes, because the
  // comparison is exact.
  const char *picture;
};

// Each picture row: the screen text between bars, then the attributes:
// '.' the bare screen (07), 'c' the content (1f), 'B' the border (4e).
const Style kStyles[] = {
    {"bd_1", bd_1, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|                    | ....................
|    ┌────────────┐  | ....BBBBBBBBBBBBBB..
|    │content     │  | ....BccccccccccccB..
|    │            │  | ....BccccccccccccB..
|    │            │  | ....BccccccccccccB..
|    └────────────┘  | ....BBBBBBBBBBBBBB..
|                    | ....................
|                    | ....................
)"},
    {"bd_2", bd_2, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|                    | ....................
|    ╔════════════╗  | ....BBBBBBBBBBBBBB..
|    ║content     ║  | ....BccccccccccccB..
|    ║            ║  | ....BccccccccccccB..
|    ║            ║  | ....BccccccccccccB..
|    ╚════════════╝  | ....BBBBBBBBBBBBBB..
|                    | ....................
|                    | ....................
)"},
    {"bd_123", bd_123, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|                    | ....................
|                    | ....................
|     content        | .....cccccccccccc...
|                    | .....cccccccccccc...
|                    | .....cccccccccccc...
|     Prompt         | .....BBBBBBBBBBBB...
|                    | ....................
|                    | ....................
)"},
    {"bd_bar", bd_bar, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|                    | ....................
|    ┌────────────┐  | ....BBBBBBBBBBBBBB..
|    │content     ▒  | ....BccccccccccccB..
|    │            ▒  | ....BccccccccccccB..
|    │            ▒  | ....BccccccccccccB..
|    └────────────┘  | ....BBBBBBBBBBBBBB..
|                    | ....................
|                    | ....................
)"},
    {"bd_box", bd_box, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|                    | ....................
|    ┌───Title────┐  | ....BBBBBBBBBBBBBB..
|    │content     │  | ....BccccccccccccB..
|    │            │  | ....BccccccccccccB..
|    │            │  | ....BccccccccccccB..
|    └────────────┘  | ....BBBBBBBBBBBBBB..
|                    | ....................
|                    | ....................
)"},
    {"bd_boxlight", bd_boxlight, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|                    | ....................
|    ┌───Title────┐  | ....BBBBBBBBBBBBBB..
|    │content     │  | ....BccccccccccccB..
|    │            │  | ....BccccccccccccB..
|    │            │  | ....BccccccccccccB..
|    └────────────┘  | ....BBBBBBBBBBBBBB..
|                    | ....................
|                    | ....................
)"},
    {"bd_head", bd_head, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|     Title          | .....BBBBBBBBBBBB...
|     ────────────   | .....BBBBBBBBBBBB...
|     content        | .....cccccccccccc...
|                    | .....cccccccccccc...
|                    | .....cccccccccccc...
|                    | ....................
|                    | ....................
|                    | ....................
)"},
    {"bd_mouse", bd_mouse, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|                    | ....................
|    ┌───Title────┐  | ....BBBBBBBBBBBBBB..
|    │content     │  | ....BccccccccccccB..
|    │            ░  | ....BccccccccccccB..
|    │            │  | ....BccccccccccccB..
|    └Prompt      ┘  | ....BBBBBBBBBBBBBB..
|                    | ....................
|                    | ....................
)"},
    {"bd_mouse2", bd_mouse2, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|                    | ....................
|    ┌───Title────┐  | ....BBBBBBBBBBBBBB..
|    │content     │  | ....BccccccccccccB..
|    │            ░  | ....BccccccccccccB..
|    │            │  | ....BccccccccccccB..
|    ├Prompt      ┤  | ....BBBBBBBBBBBBBB..
|    └─░░░░░░░░░░─┘  | ....BBBBBBBBBBBBBB..
|                    | ....................
)"},
    {"bd_null", bd_null, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|                    | ....................
|                    | ....................
|     content        | .....cccccccccccc...
|                    | .....cccccccccccc...
|                    | .....cccccccccccc...
|                    | ....................
|                    | ....................
|                    | ....................
)"},
    {"bd_plain", bd_plain, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|                    | ....................
|    ┌────────────╖  | ....BBBBBBBBBBBBBB..
|    │content     ║  | ....BccccccccccccB..
|    │            ║  | ....BccccccccccccB..
|    │            ║  | ....BccccccccccccB..
|    ╘════════════╝  | ....BBBBBBBBBBBBBB..
|                    | ....................
|                    | ....................
)"},
    {"bd_prompt", bd_prompt, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|                    | ....................
|    ┌───Title────┐  | ....BBBBBBBBBBBBBB..
|    │content     │  | ....BccccccccccccB..
|    │            │  | ....BccccccccccccB..
|    │            │  | ....BccccccccccccB..
|    └Prompt      ┘  | ....BBBBBBBBBBBBBB..
|                    | ....................
|                    | ....................
)"},
    {"bd_sidebar", bd_sidebar, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|                    | ....................
|                    | ....................
|     content        | .....ccccccccccccB..
|                 ░  | .....ccccccccccccB..
|                    | .....ccccccccccccB..
|                    | ....................
|                    | ....................
|                    | ....................
)"},
    {"bd_std", bd_std, 5, 4,
     R"(
|                    | ....................
|  ┌──────────────╖  | ..BBBBBBBBBBBBBBBB..
|  │Title         ║  | ..BBBBBBBBBBBBBBBB..
|  ├──────────────╢  | ..BBBBBBBBBBBBBBBB..
|  │ │content     ║  | ..BBBccccccccccccB..
|  │ │            ║  | ..BBBccccccccccccB..
|  │ │            ║  | ..BBBccccccccccccB..
|  ├──────────────╢  | ..BBBBBBBBBBBBBBBB..
|  │Prompt        ║  | ..BBBBBBBBBBBBBBBB..
|  ╘══════════════╝  | ..BBBBBBBBBBBBBBBB..
)"},
    {"bd_title", bd_title, 5, 4,
     R"(
|                    | ....................
|  ┌──────────────╖  | ..BBBBBBBBBBBBBBBB..
|  │Title         ║  | ..BBBBBBBBBBBBBBBB..
|  ├──────────────╢  | ..BBBBBBBBBBBBBBBB..
|  │ │content     ║  | ..BBBccccccccccccB..
|  │ │            ║  | ..BBBccccccccccccB..
|  │ │            ║  | ..BBBccccccccccccB..
|  ╘══════════════╝  | ..BBBBBBBBBBBBBBBB..
|                    | ....................
|                    | ....................
)"},
    {"bd_xref", bd_xref, 5, 4,
     R"(
|                    | ....................
|                    | ....................
|     Title          | .....BBBBBBBBBBBB...
|     ────────────   | .....BBBBBBBBBBBB...
|     content        | .....cccccccccccc...
|                    | .....cccccccccccc...
|                    | .....cccccccccccc...
|     ────────────   | .....BBBBBBBBBBBB...
|     Prompt         | .....BBBBBBBBBBBB...
|                    | ....................
)"},
};

// Gives each class the same content, title, prompt and attribute before the window is employed, so
// the picture shows the first full painting. Repainting after a change on a shown window is tested
// separately below.
TEST_F(BorderPaint, EveryStyleWithTitleAndPrompt) {
  for (const Style &s : kStyles) {
    // Without a fresh display the windows of earlier entries would still be on the screen and show
    // around a smaller border.
    reopen();
    // The position leaves just enough room for the largest border. With a title and prompt bd_std
    // takes 3 columns on the left and 3 rows above and below: content rows 4 to 6 put its frame on
    // rows 1 to 9, and row 9 is the last one compared.
    win_type w = open_text_window(s.col, s.row, 12, 3, 0x1F);
    text_of(w) = "content";
    ASSERT_TRUE(win_SetBorder(w, s.cls)) << s.name;
    bd_SetAttr(w, 0x4E);
    bd_SetTitle(w, "Title");
    bd_SetPrompt(w, "Prompt");
    win_Employ(w, wmgr_Employed());
    // substr(1) removes the line break that opens the raw string.
    EXPECT_EQ(picture(0, 0, 20, 10), std::string(s.picture).substr(1)) << s.name;
    EXPECT_TRUE(wobj_IsA(w->border, BID_BASE)) << s.name;
    // Row 24 lies outside the 10 rows compared above, so this prompt needs a picture of its own.
    // Eight cells are read for a six-letter prompt to show that the line goes on in the border
    // attribute after the text.
    if (s.cls == bd_null) { // its prompt is a text line over the last display row
      EXPECT_EQ(picture(0, 24, 8, 1), "|Prompt  | BBBBBBBB\n");
    }
  }
}

// Border widths in character cells, counted outwards from the content. The order is left, top,
// right, bottom, unlike opbox, which holds both x values before the y values.
struct Margins {
  int left, top, right, bottom;
  // Lets a test compare all four widths in one EXPECT_EQ.
  bool operator==(const Margins &) const = default;
};

Margins margins_of(win_type w) {
  Margins m{};
  win_GetCharMargins(w, &m.left, &m.top, &m.right, &m.bottom);
  return m;
}

// The top margin of bd_std is 1 for the bare frame; a title adds its lines and a separator. Two
// lines give 1 + 2 + 1 = 4. The border must grow upwards, away from the content, and shrink back
// when the title is removed.
TEST_F(BorderPaint, StdTitleGrowsTheTopMarginAndKeepsTheContentInPlace) {
  win_type w = open_text_window(10, 6, 12, 3, 0x1F);
  win_SetBorder(w, bd_std);
  win_Employ(w, wmgr_Employed());
  EXPECT_EQ(margins_of(w), (Margins{3, 1, 1, 3}));
  opbox before;
  // Taken before the title is set, to be compared with the box afterwards: margins may change, the
  // content box may not.
  win_ContentBox(w, &before);
  ASSERT_EQ(bd_SetTitle(w, "First line second"), 1); // wraps at 13 into two lines
  EXPECT_EQ(margins_of(w), (Margins{3, 4, 1, 3}));
  opbox after;
  win_ContentBox(w, &after);
  EXPECT_TRUE(opbox_Equal(&before, &after));
  // The corner follows from the margins: content column 10 less 3 is 7, content row 6 less 4 is 2.
  // The width is 3 + 12 + 1 = 16.
  EXPECT_EQ(memdisp::text(7, 2, 16, 5), "┌──────────────╖\n"
                                        "│First line    ║\n"
                                        "│second        ║\n"
                                        "├──────────────╢\n"
                                        "│ │            ║\n");
  bd_SetTitle(w, nullptr);
  EXPECT_EQ(margins_of(w), (Margins{3, 1, 1, 3}));
}

// A short title is centred: in the table above, 5 letters over 12 columns start at (12 - 5) / 2 =
// 3. Here 19 letters meet 8 columns, where the same sum would be negative, so the title must start
// at the first column and lose its end, without touching the corners.
TEST_F(BorderPaint, BoxTitleLongerThanTheContentIsCutAndStartsAtColumnZero) {
  win_type w = open_text_window(5, 4, 8, 1, 0x1F);
  win_SetBorder(w, bd_box);
  bd_SetTitle(w, "A much longer title");
  win_Employ(w, wmgr_Employed());
  EXPECT_EQ(memdisp::text(4, 3, 10, 1), "┌A much l┐\n");
}

TEST_F(BorderPaint, BoxlightShowsArrowsOnlyWhileThereIsMoreToSee) {
  // Ten rows in a view of 4 allow view tops from 0 to 6. Column 15, read below, is the right side
  // of the frame: content column 5 plus width 10.
  win_type w = open_scroller(5, 4, 10, 4, bd_boxlight, 10, 10);
  EXPECT_EQ(memdisp::text(15, 4, 1, 4), "│\n│\n│\n↓\n");
  // The point is a distance to scroll, x before y. Top 3 leaves rows hidden on both sides, so both
  // arrows must show.
  opoint some{0, 3};
  wobj_Send(w, WMSG_SCROLLVIEW, &some, nullptr);
  EXPECT_EQ(memdisp::text(15, 4, 1, 4), "↑\n│\n│\n↓\n");
  // Asks for more than is left: 3 + 10 would be 13, but the view stops at 6. The lower arrow gives
  // way to the frame line again.
  opoint down{0, 10};
  wobj_Send(w, WMSG_SCROLLVIEW, &down, nullptr);
  EXPECT_EQ(memdisp::text(15, 4, 1, 4), "↑\n│\n│\n│\n");
}

TEST_F(BorderPaint, StdShowsTrianglesForMoreAboveAndBelow) {
  // The last argument is the first row in view. With top 4 and a view of 3, four rows are hidden
  // above and three below, so both triangles show in column 3, the strip between the frame and the
  // inner line.
  win_type w = open_scroller(5, 4, 10, 3, bd_std, 10, 10, 4);
  EXPECT_EQ(memdisp::text(3, 4, 1, 3), "▲\n \n▼\n");
  opoint up{0, -4};
  wobj_Send(w, WMSG_SCROLLVIEW, &up, nullptr);
  EXPECT_EQ(memdisp::text(3, 4, 1, 3), " \n \n▼\n");
}

// The bar has an arrow cell at each end, blank when nothing is hidden on that side, and the track
// between them. The largest view top is 20 - 6 = 14, where the thumb must touch the end of the
// track.
TEST_F(BorderPaint, ScrollBarThumbsFollowTheView) {
  // 20 rows in a view of 6: track rows 1..4, a thumb one cell long.
  struct Case {
    // The expected thumb places agree with top * 4 / 20 rounded to the nearest cell: 0 gives 0, 7
    // gives 1.4 and so 1, 14 gives 2.8 and so 3. Track cell 0 is row 1 of the bar.
    int top;
    const char *bar;
  } cases[] = {
      {0, " \n▓\n░\n░\n░\n▼\n"},
      {7, "▲\n░\n▓\n░\n░\n▼\n"},
      {14, "▲\n░\n░\n░\n▓\n \n"},
  };
  for (const Case &c : cases) {
    reopen();
    // The view starts at its top when the window opens, so this checks the bar as first painted,
    // not after a scroll message.
    open_scroller(5, 4, 10, 6, bd_sidebar, 20, 10, c.top);
    EXPECT_EQ(memdisp::text(15, 4, 1, 6), c.bar) << "view top " << c.top;
  }
}

TEST_F(BorderPaint, Mouse2HasBothBars) {
  // Eight rows and 30 columns seen through 10 by 4 cells, from row 0 and column 10. The lower bar
  // has a track of 8 cells; the expected thumb agrees with 8 * 10 / 30 = 2.67 rounded to 3, both
  // for its length and its start. The vertical bar has no upper arrow because the view is at the
  // top.
  open_scroller(5, 4, 10, 4, bd_mouse2, 8, 30, 0, 10);
  EXPECT_EQ(picture(4, 3, 12, 7), "|┌──────────┐| BBBBBBBBBBBB\n"
                                  "|│          │| BccccccccccB\n"
                                  "|│          ▓| BccccccccccB\n"
                                  "|│          ░| BccccccccccB\n"
                                  "|│          ▼| BccccccccccB\n"
                                  "|├          ┤| BBBBBBBBBBBB\n"
                                  "|└◄░░░▓▓▓░░►┘| BBBBBBBBBBBB\n");
}

// The kept length is observed through the count of cells written: a prompt equal to the kept one
// must cause no painting, a different one must.
TEST_F(BorderPaint, APromptKeepsItsFirst80Characters) {
  win_type w = open_text_window(5, 4, 12, 3, 0x1F);
  win_SetBorder(w, bd_std);
  win_Employ(w, wmgr_Employed());
  const std::string longer(100, 'p');
  bd_SetPrompt(w, longer.c_str());
  // Counting has to start after the long prompt was painted, or its cells would be counted too.
  memdisp::reset_counters();
  bd_SetPrompt(w, longer.substr(0, 80).c_str()); // the same text as kept: nothing to do
  EXPECT_EQ(memdisp::cells_written(), 0);
  // One character shorter than the kept text, so it is a real change. This also shows that the
  // zero above came from the comparison and not from a prompt that is never painted.
  bd_SetPrompt(w, longer.substr(0, 79).c_str());
  EXPECT_GT(memdisp::cells_written(), 0);
}

TEST_F(BorderPaint, MarginsUnderAShadowUseTheShadowAttribute) {
  win_type a = open_text_window(5, 4, 6, 2, 0x1F);
  win_SetBorder(a, bd_1);
  bd_SetAttr(a, 0x4E);
  // Differs from the border attribute 4E, so that shadowed border cells show up as 's' in the
  // picture.
  a->shadow_attr = 0x08;
  win_Employ(a, wmgr_Employed());
  // This window covers columns 2 to 7 on rows 2 and 3, and its shadow lies one cell further right
  // and down, on columns 3 to 8 and rows 3 and 4. The border of the first window runs along row 3
  // and down column 4, so the cells at column 8, row 3 and column 4, row 4 are the ones in shadow.
  win_type b = open_text_window(2, 2, 6, 2, 0x70);
  win_SetShadow(b, 1);
  win_Employ(b, wmgr_Employed());
  // b's shadow falls on a's top line (one cell) and left side (one cell).
  EXPECT_EQ(picture(1, 1, 12, 7), "|            | ............\n"
                                  "|            | .wwwwww.....\n"
                                  "|       ───┐ | .wwwwwwsBBB.\n"
                                  "|   │      │ | ...sccccccB.\n"
                                  "|   │      │ | ...BccccccB.\n"
                                  "|   └──────┘ | ...BBBBBBBB.\n"
                                  "|            | ............\n");
}

// Goes through each kind of change in turn on a single window: none to a frame, frame to frame,
// narrow to wide, and wide to none. The steps build on each other, as each must also clear what
// the previous border left.
TEST_F(BorderPaint, ChangingTheBorderOfAShownWindowRepaintsIt) {
  // The window is shown before each change: the new border must appear and
  // the cells an old one leaves must show what lies below again.
  win_type w = open_text_window(5, 3, 6, 2, 0x1F);
  text_of(w) = "abc";
  win_Employ(w, wmgr_Employed());
  ASSERT_TRUE(win_SetBorder(w, bd_1));
  bd_SetAttr(w, 0x4E);
  EXPECT_EQ(picture(3, 1, 10, 6), "|          | ..........\n"
                                  "| ┌──────┐ | .BBBBBBBB.\n"
                                  "| │abc   │ | .BccccccB.\n"
                                  "| │      │ | .BccccccB.\n"
                                  "| └──────┘ | .BBBBBBBB.\n"
                                  "|          | ..........\n")
      << "a frame given to a shown window";
  ASSERT_TRUE(win_SetBorder(w, bd_2));
  EXPECT_EQ(memdisp::text(3, 1, 10, 6), "          \n"
                                        " ╔══════╗ \n"
                                        " ║abc   ║ \n"
                                        " ║      ║ \n"
                                        " ╚══════╝ \n"
                                        "          \n")
      << "one frame replaced by another";
  // Without a title the top margin stays 1, while left and bottom grow to 3. The frame therefore
  // starts at column 5 - 3 = 2, and its lowest line falls on row 7, just below the rows read here.
  ASSERT_TRUE(win_SetBorder(w, bd_std));
  EXPECT_EQ(memdisp::text(1, 1, 12, 6), "            \n"
                                        " ┌────────╖ \n"
                                        " │ │abc   ║ \n"
                                        " │ │      ║ \n"
                                        " ├────────╢ \n"
                                        " │        ║ \n")
      << "a wider border: the content keeps its place";
  // Seven rows are read this time, one more than before, to take in row 7, where the bottom line
  // of bd_std was.
  ASSERT_TRUE(win_SetBorder(w, nullptr));
  EXPECT_EQ(memdisp::text(1, 1, 12, 7), "            \n"
                                        "            \n"
                                        "    abc     \n"
                                        "            \n"
                                        "            \n"
                                        "            \n"
                                        "            \n")
      << "the border taken away";
}

// Closing the border object directly goes round win_SetBorder. The window must still drop its
// pointer and its margins, or later painting would use a freed object.
TEST_F(BorderPaint, ABorderClosedByItselfLeavesItsWindowWithoutOne) {
  win_type w = open_text_window(5, 3, 6, 2, 0x1F);
  text_of(w) = "abc";
  win_SetBorder(w, bd_1);
  win_Employ(w, wmgr_Employed());
  wobj_Close(w->border);
  EXPECT_EQ(w->border, nullptr);
  // Null is accepted for widths the caller does not want; the result alone tells that no margin is
  // left.
  EXPECT_EQ(win_GetMargins(w, nullptr, nullptr, nullptr, nullptr), 0);
  // Margins given again are painted by nobody, not by the freed border.
  win_SetMargins(w, -1, -1, 1, 1);
  // Asks for the margins to be painted. With no border attached the cells around the content must
  // stay blank.
  win_PaintOuter(w);
  EXPECT_EQ(memdisp::text(4, 2, 8, 4), "        \n"
                                       " abc    \n"
                                       "        \n"
                                       "        \n");
}

// Run for a class whose margins do not depend on the title and for one whose top margin grows with
// it.
TEST_F(BorderPaint, ATitleWithoutMemoryLeavesNoTitle) {
  for (class_fptr cls : {bd_box, bd_std}) {
    reopen();
    win_type w = open_text_window(10, 6, 12, 3, 0x1F);
    win_SetBorder(w, cls);
    win_Employ(w, wmgr_Employed());
    // Every allocation from the first one on fails until mem_FailOff, so the title cannot be
    // stored by any route.
    mem_FailFrom(1);
    // The message is sent directly to see the border's own answer, 0 for failure.
    const int r = bd_Send(w, BMSG_TITLE, const_cast<char *>("Title"), nullptr);
    mem_FailOff();
    EXPECT_EQ(r, 0);
    EXPECT_EQ(bd_GetTitle(w), nullptr);
    int l, t, rr, b;
    win_GetCharMargins(w, &l, &t, &rr, &b);
    // For bd_std a one-line title would give 1 + 1 + 1 = 3, so 1 shows that the margin did not
    // grow for a title that was not kept. For bd_box it is 1 either way.
    EXPECT_EQ(t, 1);
  }
}

// Attaching this class takes several allocations, and a failure at each of them in turn must leave
// the window without a border. The second half follows the text line from its first prompt to its
// removal.
TEST_F(BorderPaint, NullBorderFailsToAttachWithoutItsTextLine) {
  win_type w = open_text_window(10, 6, 12, 3, 0x1F);
  long n = 0;
  for (;; ++n) { // fail the k-th allocation until the attach goes through
    // One allocation fails per round, the first in round 0, the second in round 1. The attach
    // succeeds once the failing number lies beyond what it needs, so n ends as the number of
    // allocations it makes.
    mem_FailNth(n + 1);
    const int ok = win_SetBorder(w, bd_null);
    // Switched off before the result is looked at, so that it is off on leaving the loop as well.
    mem_FailOff();
    if (ok) break;
    EXPECT_EQ(w->border, nullptr);
    // Ends the test if the attach never succeeds; otherwise the loop would not stop.
    ASSERT_LT(n, 10);
  }
  EXPECT_GE(n, 2) << "the border object and its text line each need memory";
  win_Employ(w, wmgr_Employed());
  bd_SetPrompt(w, "Status");
  EXPECT_EQ(memdisp::text(0, 24, 6, 1), "Status\n");
  bd_SetAttr(w, 0x4E); // the text line shows the prompt in the border attribute
  EXPECT_EQ(picture(0, 24, 6, 1), "|Status| BBBBBB\n");
  win_SetBorder(w, nullptr); // detaching closes the text line
  EXPECT_EQ(memdisp::text(0, 24, 6, 1), "      \n");
  // Attached a second time because the step before took the border away, and the closing check
  // needs one in place.
  win_SetBorder(w, bd_null);
  win_Employ(w, wmgr_Employed()); // the window now lies above its text line
  reopen();                       // closing the display closes both, in either order
}

} // namespace
