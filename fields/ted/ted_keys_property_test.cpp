// Random keys and mouse events into a small ted over random texts (tabs, blank lines, long
// lines), with and without wrapping, in insert and overwrite mode, with both
// move methods: the screen is always what a full repaint paints, the text
// cursor is always in the view, and a cursor that keeps to the text stands
// on it.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <string>
#include <vector>

#include "fields/ted/testing/ted_fixture.h"

using namespace tedt;

namespace {

const char *const kKeys[] = {"{LEFT}",      "{RIGHT}", "{UP}",    "{DOWN}",      "{HOME}",
                             "{END}",       "{PGUP}",  "{PGDN}",  "{CTRL_HOME}", "{CTRL_END}",
                             "{BACKSPACE}", "{DEL}",   "{TAB}",   "{ENTER}",     "x",
                             "yz",          " ",       "{ALT_M}", "{ALT_C}",     "{GREYPLUS}",
                             "{GREYMINUS}", "{INS}"};

class TedProperty : public TedTest {
protected:
  void SetUp() override {
    TedTest::SetUp();
    ASSERT_NE(0, hard_InitMouse());
  }
};

TEST_F(TedProperty, RandomKeysKeepScreenAndCursorRight) {
  EXPECT_TRUE(rc::check([this] {
    std::string start;
    const char pieces[] = {'a', 'b', ' ', '\t', '\n'};
    int n = *rc::gen::inRange(0, 120);
    for (int i = 0; i < n; ++i)
      start += pieces[*rc::gen::inRange<size_t>(0, sizeof pieces)];
    bool wrap = *rc::gen::arbitrary<bool>();
    bool insert = *rc::gen::arbitrary<bool>();
    bool past = *rc::gen::arbitrary<bool>();
    std::string script;
    int count = *rc::gen::inRange(0, 40);
    auto ev = [](int x, int y, int flags) {
      return "{M}(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(flags) +
             ")";
    };
    for (int i = 0; i < count; ++i) {
      size_t k = *rc::gen::inRange<size_t>(0, std::size(kKeys) + 3);
      int x = *rc::gen::inRange(0, 12), y = *rc::gen::inRange(0, 5);
      if (k < std::size(kKeys))
        script += kKeys[k];
      else if (k == std::size(kKeys)) // a click
        script += ev(x, y, MOU_LHOLD) + ev(x, y, 0);
      else if (k == std::size(kKeys) + 1) // a drag from there to the middle
        script += ev(x, y, MOU_LHOLD) + ev(6, 2, MOU_LDRAG) + ev(6, 2, 0);
      else
        script += ev(x, y, *rc::gen::arbitrary<bool>() ? MOU_WHEELUP : MOU_WHEELDOWN);
    }

    RC_LOG() << "text [" << start << "] wrap " << wrap << " insert " << insert << " past " << past
             << " keys " << script << "\n";
    px::memdisp::clear_input();
    open(start, 5, 12);
    if (wrap) ted_SetWrapWidth(sed, 9);
    if (past) ted_SetMoveMethod(sed, ted_Past);
    if (!insert) menu->tb->flags &= ~TB_INSERT;
    // Every key was read: a run that ended early or waited for more keys
    // leaves input or throws.
    bool read_all = true;
    try {
      run(script);
      read_all = px::memdisp::pending() == 0;
    } catch (const rtt::KeysEnded &) {
      read_all = false;
    }
    int row = sed->textrow, col = sed->textcol, srow = sed->srow, scol = sed->scol;
    textbuf t = menu->tb;
    bool on_text = past || (tb_FindLine(t, row) == 1 && col <= std::max(0L, t->linewidth - 1));
    std::string scr = screen(0, 0, 12, 5), at = attrs(0, 0, 12, 5);
    sed_RepaintFlags(sed, SED_PAINTALL);
    bool painted = screen(0, 0, 12, 5) == scr && attrs(0, 0, 12, 5) == at;
    sed_Close(sed); // closed before any assertion, so that a failed case leaves nothing behind
    sed = nullptr;
    RC_ASSERT(read_all);
    RC_ASSERT(row >= srow && row < srow + 5);
    RC_ASSERT(col >= scol && col < scol + 12);
    RC_ASSERT(on_text);
    RC_ASSERT(painted);
  }));
}

} // namespace
