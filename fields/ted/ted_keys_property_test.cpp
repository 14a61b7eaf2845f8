// Random keys into a small ted over random texts (tabs, blank lines, long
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

class TedProperty : public TedTest {};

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
    for (int i = 0; i < count; ++i)
      script += kKeys[*rc::gen::inRange<size_t>(0, std::size(kKeys))];

    RC_LOG() << "text [" << start << "] wrap " << wrap << " insert " << insert << " past " << past
             << " keys " << script << "\n";
    px::memdisp::clear_input();
    open(start, 5, 12);
    if (wrap) ted_SetWrapWidth(sed, 9);
    if (past) ted_SetMoveMethod(sed, ted_Past);
    if (!insert) menu->tb->flags &= ~TB_INSERT;
    run(script);

    int row = sed->textrow, col = sed->textcol, srow = sed->srow, scol = sed->scol;
    RC_ASSERT(row >= srow && row < srow + 5);
    RC_ASSERT(col >= scol && col < scol + 12);
    if (!past) {
      textbuf t = menu->tb;
      RC_ASSERT(tb_FindLine(t, row) == 1);
      RC_ASSERT(col <= std::max(0L, t->linewidth - 1));
    }
    std::string scr = screen(0, 0, 12, 5), at = attrs(0, 0, 12, 5);
    sed_RepaintFlags(sed, SED_PAINTALL);
    RC_ASSERT(screen(0, 0, 12, 5) == scr);
    RC_ASSERT(attrs(0, 0, 12, 5) == at);
    sed_Close(sed);
    sed = nullptr;
  }));
}

} // namespace
