// Test fixture of the clipboard and search tests: a ted of a few rows inside
// a prompt border on the memory display, loaded with a text, run on a key
// script; the buffer's whole text, the cursor, and snapshots of the screen
// taken while the ted (or a dialog it opened) waits for a key.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "px_border.h"
#include "px_ted.h"
#include "runtime/testing/rt_fixture.h"

namespace tst {

// The whole text of a buffer without its final newline.
inline std::string text_of(textbuf t) {
  std::string s(static_cast<size_t>(tb_Length(t)), '\0');
  tb_Read(t, 0, s.data(), static_cast<long>(s.size()));
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

// {FN10} in a script takes a snapshot of the whole screen, text and
// attributes, when it is read, wherever the program reads it; the program
// itself never sees it.
constexpr int kSnapKey = 0x4400;

class TedTest : public rtt::RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    snaps().clear();
    snap_attrs().clear();
    dig_struct *d = px::memdisp::device();
    ASSERT_NE(nullptr, d);
    real_read() = d->read_input;
    d->read_input = snap_read;
  }
  void TearDown() override {
    if (sed && sed_IsValid(sed)) sed_Close(sed);
    if (dig_struct *d = px::memdisp::device()) d->read_input = real_read();
    RuntimeTest::TearDown();
  }

  // A ted of `rows` x `cols` cells whose border's top-left corner is at
  // screen row 0, column 0 (the text starts at row 1, column 1).
  void open(const std::string &text, int rows = 6, int cols = 30, move_fptr move = ted_Follow) {
    menu_type m = menu_Open();
    ASSERT_NE(nullptr, m);
    ASSERT_EQ(1, menu_Printf(m, "@f[]", nullptr, ted_funcs));
    menu_Flush(m);
    sed = sed_Open(m);
    ASSERT_NE(nullptr, sed);
    sed_SetBorder(sed, bd_prompt);
    sed_SetHeight(sed, rows);
    sed_SetWidth(sed, cols);
    sed_SetPosition(sed, 0, 0);
    ted_SetMoveMethod(sed, move);
    load(text);
  }
  void load(const std::string &text) {
    if (!text.empty()) {
      FILE *f = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
      ASSERT_NE(nullptr, f);
      ASSERT_LE(0, ted_Read(sed, f));
      fclose(f);
    }
    sed_Repaint(sed);
  }
  // Runs the ted on the keys; the script should end by leaving it.
  int run(const std::string &script) {
    keys(script);
    int baton = sed_Go(sed);
    EXPECT_EQ(0, px::memdisp::pending()) << "every key was read: " << script;
    return baton;
  }
  textbuf tb() const { return sed_GetMenu(sed)->tb; }
  std::string text() const { return text_of(tb()); }
  std::pair<int, int> cursor() const { return {sed->textrow, sed->textcol}; }
  // Sounds made since the ted was opened: the beeps of refused steps.
  static size_t beeps() { return px::memdisp::sounds().size(); }

  static std::vector<std::string> &snaps() {
    static std::vector<std::string> v;
    return v;
  }
  // The same row between the ted's side borders, trailing blanks cut.
  static std::string snap_inner(size_t i, int r) {
    std::string row = snap_row(i, r);
    const std::string side = "│";
    size_t a = row.find(side), b = row.rfind(side);
    if (a == std::string::npos || b == a) return "<no borders>";
    row = row.substr(a + side.size(), b - a - side.size());
    while (!row.empty() && row.back() == ' ')
      row.pop_back();
    return row;
  }
  static std::vector<std::string> &snap_attrs() {
    static std::vector<std::string> v;
    return v;
  }
  // Hex attributes of cells col .. col + width - 1 of row r in snapshot i.
  static std::string snap_attr(size_t i, int r, int col, int width) {
    if (i >= snap_attrs().size()) return "<no snapshot>";
    const std::string &all = snap_attrs()[i];
    size_t line = static_cast<size_t>(px::memdisp::cols()) * 2 + 1;
    return all.substr(static_cast<size_t>(r) * line + static_cast<size_t>(col) * 2,
                      static_cast<size_t>(width) * 2);
  }
  // Screen row r of snapshot i, trailing blanks cut.
  static std::string snap_row(size_t i, int r) {
    if (i >= snaps().size()) return "<no snapshot>";
    const std::string &all = snaps()[i];
    size_t at = 0;
    for (int k = 0; k < r && at != std::string::npos; ++k)
      at = all.find('\n', at) + 1;
    std::string row = all.substr(at, all.find('\n', at) - at);
    while (!row.empty() && row.back() == ' ')
      row.pop_back();
    return row;
  }

  sed_type sed = nullptr;

private:
  using ReadFn = int (*)(dig_struct *, moupos_struct *);
  static ReadFn &real_read() {
    static ReadFn fn = nullptr;
    return fn;
  }
  static int snap_read(dig_struct *d, moupos_struct *ev) {
    for (;;) {
      int key = real_read()(d, ev);
      if (key != kSnapKey) return key;
      snaps().push_back(px::memdisp::text());
      snap_attrs().push_back(px::memdisp::attrs());
    }
  }
};

} // namespace tst
