// Random edits against plain models: the text buffer against a string of
// characters with a string of attributes (lines found by a direct reading of
// the line rule), and the chunk list with wide elements against a vector.
#include "textbuf_internal.h"
#include "textbuf_testutil.h"

#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace tbtest;

namespace {

// A line as the model sees it. length counts the characters with the newline when there is one,
// and width counts that newline as one column, so "ab\n" has length 3 and width 3. newline is
// false for a line that wrapping ended.
struct RefLine {
  long start, length, width;
  bool newline;
};

// A tab reaches to the next multiple of tab, so its width depends on where it stands: with tab 4
// it takes 3 columns at column 1 and 4 columns at column 4.
long ref_width(char ch, long col, int tab) { return ch == '\t' ? tab - col % tab : 1; }

// The line rule read straight off its description, over a plain string.
std::vector<RefLine> ref_lines(const std::string &s, int wrap, int tab) {
  // A wrap of 0 turns wrapping off. Otherwise a line breaks after its last blank, or, when it has
  // none, before the character that no longer fits. With wrap 10, "aaaa bbbb cccc" reaches the
  // first c at column 10 with cut at 10, so the first line is "aaaa bbbb " and the next starts at
  // offset 10.
  std::vector<RefLine> out;
  long pos = 0, n = static_cast<long>(s.size());
  while (pos < n) {
    // cut is the offset just behind the latest blank of this line and cutcol the column there; -1
    // means no blank so far. Both start afresh for each line, since a blank of an earlier line is
    // no place to break this one.
    long col = 0, cut = -1, cutcol = 0, i = pos;
    RefLine ln{pos, 0, 0, false};
    for (;; ++i) {
      if (i == n) {
        ln.length = i - pos, ln.width = col;
        break;
      }
      char ch = s[i];
      // The newline is tested before the wrap limit, so it stays on its line even when the text
      // already fills the width. Ten letters and a newline at wrap 10 make one line of width 11.
      if (ch == '\n') {
        ln.length = i + 1 - pos, ln.width = col + 1, ln.newline = true;
        break;
      }
      if (wrap) {
        if (ch == ' ' || ch == '\t') {
          // Blanks may run past the limit, but only while they start before column wrap + 3. With
          // wrap 4, "ab" and six blanks keep the five blanks at columns 2 to 6; the one at column
          // 7 begins the next line.
          if (col >= wrap + 3) {
            ln.length = i - pos, ln.width = col;
            break;
          }
          col += ref_width(ch, col, tab);
          cut = i + 1, cutcol = col;
          continue;
        }
        // A line has taken at least one character by the time this holds, because wrap is at least
        // 1 and col starts at 0. The length is therefore above 0 and the outer loop moves on.
        if (col >= wrap) {
          if (cut > pos)
            ln.length = cut - pos, ln.width = cutcol;
          else
            ln.length = i - pos, ln.width = col;
          break;
        }
      }
      col += ref_width(ch, col, tab);
    }
    out.push_back(ln);
    pos += ln.length;
  }
  return out;
}

struct Model {
  std::string text = "\n", attrs = std::string(1, '\0');
  int wrap = 0, tab = 4;
  bool insert = false;
  std::vector<RefLine> lines() const { return ref_lines(text, wrap, tab); }
  void ins(long at, const std::string &t, int a) {
    text.insert(static_cast<size_t>(at), t);
    attrs.insert(static_cast<size_t>(at), t.size(), static_cast<char>(a));
  }
  // Offset of the line's newline, or, for a wrapped line, the start of the line after it; text
  // added to the end of a row goes in here.
  long content_end(const RefLine &l) const { return l.start + l.length - (l.newline ? 1 : 0); }
  // Offset of the character covering col in line row, or the line's last.
  long at(int row, int col) const {
    // The row must exist, as the index is not checked. Columns within a tab yield the tab itself:
    // in "a\tbc\n" with tab 4, column 3 gives offset 1, and column 7, past the end, gives offset
    // 4, the newline.
    RefLine l = lines()[static_cast<size_t>(row)];
    long c0 = 0;
    for (long i = l.start; i < l.start + l.length; ++i) {
      long w = ref_width(text[static_cast<size_t>(i)], c0, tab);
      if (col < c0 + w) return i;
      c0 += w;
    }
    return l.start + l.length - 1;
  }
  // Works in the order rows, columns, text: add missing rows, pad the row with blanks up to col,
  // then overwrite and insert. Each of the first two steps can move line bounds, so the lines are
  // read again after it.
  void write(int row, int col, const std::string &t, int a, int pad, int mode) {
    auto ls = lines();
    if (row >= static_cast<int>(ls.size())) {
      // The new newlines go in front of the final one. Writing to row 2 of a one-line text gives
      // missing = 2, and each inserted newline adds one row, with wrapping on as well.
      long missing = row - static_cast<long>(ls.size() - 1);
      ins(static_cast<long>(text.size()) - 1, std::string(static_cast<size_t>(missing), '\n'), pad);
      // The final newline now ends the new row. Mode 0 gives it the text's attribute, provided
      // that differs from the pad attribute; in the other modes it keeps its own.
      if (mode == 0 && a != pad) attrs.back() = static_cast<char>(a);
      ls = lines();
    }
    RefLine l = ls[static_cast<size_t>(row)];
    // The column where the row's text ends, leaving out the one column its newline counts for.
    long endcol = l.newline ? l.width - 1 : l.width;
    if (col > endcol) ins(content_end(l), std::string(static_cast<size_t>(col - endcol), ' '), pad);
    long p = at(row, col);
    // The padding made the row longer and may have wrapped it, so its end is taken again before
    // the rest is measured.
    l = lines()[static_cast<size_t>(row)];
    long rest = std::max(0L, content_end(l) - p);
    long n = static_cast<long>(t.size());
    // Overwriting stops at the row's end and what remains of t is inserted there. Writing "XYZ" at
    // column 2 of "abcd" gives rest 2 and ow 2: X and Y replace c and d, and Z goes in at offset
    // 4, before the newline.
    long ow = insert ? 0 : std::min(n, rest);
    long ip = p + ow;
    // In mode 1 inserted characters take the attribute of the character before them, or of the
    // first character at offset 0.
    int ia = mode == 1 ? attrs[static_cast<size_t>(ip > 0 ? ip - 1 : 0)] : a;
    ins(ip, t.substr(static_cast<size_t>(ow)), static_cast<unsigned char>(ia));
    for (long i = 0; i < ow; ++i) {
      text[static_cast<size_t>(p + i)] = t[static_cast<size_t>(i)];
      if (mode != 1) attrs[static_cast<size_t>(p + i)] = static_cast<char>(a);
    }
  }
};

std::vector<long> starts_of(const std::vector<RefLine> &ls) {
  std::vector<long> v;
  for (auto &l : ls)
    v.push_back(l.start);
  return v;
}

// Compares everything the buffer shows of its text with the model.
void check(textbuf tb, const Model &md) {
  RC_ASSERT(text_of(tb) == md.text);
  RC_ASSERT(attrs_of(tb) == md.attrs);
  auto ls = md.lines();
  auto starts = starts_of(ls);
  auto wf = well_formed(tb, &starts);
  if (!wf) RC_FAIL(wf.message());
  int last = static_cast<int>(ls.size()) - 1;
  // Some lines in a random order, the last and one past it.
  std::vector<int> rows = {last, 0, last + 1};
  for (int i = 0; i < 6; ++i)
    rows.push_back(*rc::gen::inRange(0, last + 1));
  for (int r : rows) {
    int got = tb_FindLine(tb, r);
    int want_row = std::min(r, last);
    // A missing row answers minus the last row's number and leaves the last line current, which is
    // why the fields are compared with want_row. For a one-line text that answer is 0, still
    // distinct from 1.
    RC_ASSERT(got == (r <= last ? 1 : -last));
    const RefLine &l = ls[static_cast<size_t>(want_row)];
    RC_ASSERT(tb->linestart == l.start);
    RC_ASSERT(tb->linelen == l.length);
    RC_ASSERT(tb->linewidth == l.width);
    RC_ASSERT(((tb->flags & TB_NEWLINE) != 0) == l.newline);
  }
  long off = *rc::gen::inRange(0L, static_cast<long>(md.text.size()));
  int row = tb_FindOffset(tb, off);
  const RefLine &ol = ls[static_cast<size_t>(row)];
  RC_ASSERT(ol.start <= off);
  RC_ASSERT(off < ol.start + ol.length);
  long col = 0; // the display column of off, tabs included
  for (long i = ol.start; i < off; ++i)
    col += ref_width(md.text[static_cast<size_t>(i)], col, md.tab);
  RC_ASSERT(tb->curcol == col);
  // A column of a line, often far out on the long ones: the cursor lands on
  // the character covering it, or on the line's last one past its end.
  int prow = *rc::gen::inRange(0, last + 1);
  const RefLine &pl = ls[static_cast<size_t>(prow)];
  // Goes up to two columns past the end. width includes the newline's column, so column width - 1
  // still counts as inside and column width is the first outside.
  int pcol = *rc::gen::inRange(0, static_cast<int>(pl.width) + 3);
  int inside = tb_FindPosition(tb, prow, pcol);
  long want = md.at(prow, pcol);
  RC_ASSERT(tb->cursor == want);
  long wcol = 0;
  for (long i = pl.start; i < want; ++i)
    wcol += ref_width(md.text[static_cast<size_t>(i)], wcol, md.tab);
  RC_ASSERT(tb->curcol == wcol);
  RC_ASSERT((inside == 1) == (pcol < pl.width));
}

// Applies each random edit to the buffer and to the model, compares the call's result with what
// the model predicts, then compares the whole state. The expected offsets and counts are taken
// from the model before it is changed.
RC_GTEST_PROP(TextbufProperty, RandomEditsMatchAStringModel, ()) {
  install_hooks();
  FakeMenu m;
  Model md;
  // So few characters make blanks, tabs and newlines frequent, and with them wraps, tab columns
  // and split rows.
  const auto piece = rc::gen::container<std::string>(rc::gen::element('a', 'b', ' ', '\t', '\n'));
  int steps = *rc::gen::inRange(1, 60);
  for (int s = 0; s < steps; ++s) {
    long len = static_cast<long>(md.text.size());
    int op = *rc::gen::inRange(0, 7);
    if (op == 0) { // insert at an offset, large ones across several chunks
      long at = *rc::gen::inRange(0L, len);
      std::string t = *piece;
      if (*rc::gen::inRange(0, 8) == 0) t = std::string(*rc::gen::inRange(400, 1500), 'x') + t;
      int a = *rc::gen::inRange(0, 3);
      RC_ASSERT(tb_InsertAt(m.tb, at, t.data(), static_cast<long>(t.size()), a) == 1);
      md.ins(std::min(at, len - 1), t, a);
    } else if (op == 1) { // delete by offset
      long at = *rc::gen::inRange(0L, len);
      long n = *rc::gen::inRange(0L, 600L);
      // The final newline is not deletable: with len 10, a delete of 5 at offset 7 takes 2
      // characters, and one at offset 9 takes none.
      long want = at < len - 1 ? std::min(n, len - 1 - at) : 0;
      RC_ASSERT(tb_DeleteAt(m.tb, at, n) == want);
      md.text.erase(static_cast<size_t>(at), static_cast<size_t>(want));
      md.attrs.erase(static_cast<size_t>(at), static_cast<size_t>(want));
    } else if (op == 2) { // write through the menu in any mode
      int lines = static_cast<int>(md.lines().size());
      // Reaches two rows past the last one, so that some writes have to add rows first.
      int row = *rc::gen::inRange(0, lines + 2);
      int col = *rc::gen::inRange(0, 20);
      std::string t = *piece;
      int a = *rc::gen::inRange(0, 3), pad = *rc::gen::inRange(0, 3);
      int mode = *rc::gen::element(0, 1, 3);
      // The mode is drawn anew for each write and must be set on both sides before it, since it
      // decides between overwriting and inserting.
      md.insert = *rc::gen::arbitrary<bool>();
      if (md.insert)
        m.tb->flags |= TB_INSERT;
      else
        m.tb->flags &= ~TB_INSERT;
      RC_ASSERT(tb_Write(&m, row, col, t.data(), ' ', static_cast<long>(t.size()), a, pad, mode) ==
                1);
      md.write(row, col, t, a, pad, mode);
    } else if (op == 3) { // delete through the menu
      int lines = static_cast<int>(md.lines().size());
      int row = *rc::gen::inRange(0, lines);
      int col = *rc::gen::inRange(0, 12);
      long n = *rc::gen::inRange(0L, 40L);
      // Past the row's end this is the row's last character, so such a delete starts at the
      // newline and joins the next row on.
      long at = md.at(row, col);
      long want = std::min(n, len - 1 - at);
      RC_ASSERT(tb_Delete(&m, row, col, n) == std::max(0L, want));
      if (want > 0) {
        md.text.erase(static_cast<size_t>(at), static_cast<size_t>(want));
        md.attrs.erase(static_cast<size_t>(at), static_cast<size_t>(want));
      }
    } else if (op == 4) { // attributes of a range
      int lines = static_cast<int>(md.lines().size());
      int row = *rc::gen::inRange(0, lines);
      int col = *rc::gen::inRange(0, 12);
      long n = *rc::gen::inRange(0L, 700L);
      int a = *rc::gen::inRange(0, 3);
      long at = md.at(row, col);
      RefLine l = md.lines()[static_cast<size_t>(row)];
      // A column past the row's end changes nothing and answers 0. From a column inside, the range
      // runs on over line ends and may include the final newline, hence the bound len and not len
      // - 1.
      bool inside = tb_FindPosition(m.tb, row, col) == 1;
      RC_ASSERT(tb_SetAttr(m.tb, row, col, n, a) == (inside ? 1 : 0));
      if (inside)
        for (long i = at; i < std::min(len, at + n); ++i)
          md.attrs[static_cast<size_t>(i)] = static_cast<char>(a);
      (void)l;
    } else if (op == 5) { // change the layout
      md.wrap = *rc::gen::element(0, 0, 1, 3, 6, 10);
      // The model's 0 becomes 32000, a width the buffer takes as no wrapping.
      tb_SetWrapWidth(m.tb, md.wrap == 0 ? 32000 : md.wrap);
    } else {
      md.tab = *rc::gen::element(1, 2, 4, 8);
      tb_SetTabSize(m.tb, md.tab);
    }
    check(m.tb, md);
  }
}

// A text long enough for a seek index: random edits far apart, each
// followed by seeks to random lines checked against the model.
RC_GTEST_PROP(TextbufProperty, LongTextEditsKeepSeeksRight, ()) {
  install_hooks();
  FakeMenu m;
  Model md;
  std::string base;
  for (int i = 0; base.size() < 90000; ++i)
    base += "row " + std::to_string(i) + " of the text\n";
  tb_InsertAt(m.tb, 0, base.data(), static_cast<long>(base.size()), 0);
  md.ins(0, base, 0);
  int steps = *rc::gen::inRange(1, 40);
  for (int s = 0; s < steps; ++s) {
    long len = static_cast<long>(md.text.size());
    long at = *rc::gen::inRange(0L, len);
    int op = *rc::gen::inRange(0, 4);
    if (op == 0) {
      std::string t = *rc::gen::container<std::string>(rc::gen::element('z', '\n'));
      if (*rc::gen::inRange(0, 4) == 0) t += std::string(*rc::gen::inRange(100, 3000), 'y');
      RC_ASSERT(tb_InsertAt(m.tb, at, t.data(), static_cast<long>(t.size()), 0) == 1);
      md.ins(std::min(at, len - 1), t, 0);
    } else if (op == 1) {
      long n = *rc::gen::inRange(0L, 5000L);
      long want = at < len - 1 ? std::min(n, len - 1 - at) : 0;
      RC_ASSERT(tb_DeleteAt(m.tb, at, n) == want);
      md.text.erase(static_cast<size_t>(at), static_cast<size_t>(want));
      md.attrs.erase(static_cast<size_t>(at), static_cast<size_t>(want));
    } else if (op == 2) {
      long n = *rc::gen::inRange(1L, 2000L);
      int a = *rc::gen::inRange(0, 2);
      RC_ASSERT(chunk_SetAttr(m.tb->chunks, at, n, a) == 1);
      // A range reaching past the end of the text is cut there, and the call still answers 1.
      for (long i = at; i < std::min(len, at + n); ++i)
        md.attrs[static_cast<size_t>(i)] = static_cast<char>(a);
    } else {
      std::string t = *rc::gen::container<std::string>(rc::gen::element('q', '\n'));
      long n = static_cast<long>(t.size());
      RC_ASSERT(chunk_Put(m.tb->chunks, at, t.data(), n, CHUNK_OVERWRITE, 0) == n || n == 0);
      // chunk_Put works on the list beneath the buffer, so the buffer's own length has to be
      // brought in line by hand.
      m.tb->textlen = m.tb->chunks->length;
      // Overwritten characters keep their attributes and those past the end get 0. With len 10, at
      // 8 and n 5, two characters are replaced and three appended, so attrs grows by 3.
      md.text.replace(static_cast<size_t>(at), static_cast<size_t>(std::min(n, len - at)), t);
      if (at + n > len) md.attrs.append(static_cast<size_t>(at + n - len), '\0');
      if (md.text.back() != '\n') { // the final newline was overwritten: give one back
        chunk_Put(m.tb->chunks, m.tb->chunks->length, const_cast<char *>("\n"), 1, CHUNK_INSERT, 0);
        m.tb->textlen = m.tb->chunks->length;
        md.text += '\n';
        md.attrs += '\0';
      }
    }
    // Wrapping stays off in this property, so lines start only at 0 and behind newlines. The final
    // newline ends the last line without opening another, hence the bound i + 1.
    std::vector<long> starts = {0};
    for (size_t i = 0; i + 1 < md.text.size(); ++i)
      if (md.text[i] == '\n') starts.push_back(static_cast<long>(i + 1));
    auto wf = well_formed(m.tb, &starts);
    if (!wf) RC_FAIL(wf.message());
    // Without this the property could pass on a list that had no index at all.
    RC_ASSERT(m.tb->chunks->nlookup > 0);
    for (int i = 0; i < 8; ++i) {
      int row = *rc::gen::inRange(0, static_cast<int>(starts.size()));
      RC_ASSERT(tb_FindLine(m.tb, row) == 1);
      RC_ASSERT(m.tb->linestart == starts[static_cast<size_t>(row)]);
      long off = *rc::gen::inRange(0L, static_cast<long>(md.text.size()));
      int r = tb_FindOffset(m.tb, off);
      RC_ASSERT(starts[static_cast<size_t>(r)] <= off);
      // The last row has no following start, so it is ruled out before starts is read at r + 1.
      RC_ASSERT(r + 1 == static_cast<int>(starts.size()) ||
                off < starts[static_cast<size_t>(r) + 1]);
    }
    RC_ASSERT(text_of(m.tb) == md.text);
    RC_ASSERT(attrs_of(m.tb) == md.attrs);
  }
}

// The chunk list with 4-byte elements and small chunks, as tables use it.
RC_GTEST_PROP(TextbufProperty, WideElementListMatchesAVector, ()) {
  chunklist l = chunk_Open(4, 50, 10);
  RC_ASSERT(l != nullptr);
  std::vector<int32_t> v;
  std::vector<int> a;
  int steps = *rc::gen::inRange(1, 50);
  // Each inserted or overwriting element gets a fresh number, so one that lands in the wrong place
  // cannot match by chance.
  int32_t next = 0;
  for (int s = 0; s < steps; ++s) {
    long len = static_cast<long>(v.size());
    int op = *rc::gen::inRange(0, 5);
    // Includes len itself, the position for appending, which also keeps the range from being empty
    // for an empty list.
    long pos = *rc::gen::inRange(0L, len + 1);
    long n = *rc::gen::inRange(1L, 130L);
    if (op <= 1) { // insert in either mode
      std::vector<int32_t> e(static_cast<size_t>(n));
      for (auto &x : e)
        x = next++;
      int attr = *rc::gen::inRange(0, 2);
      RC_ASSERT(chunk_Put(l, pos, e.data(), n, op == 0 ? CHUNK_INSERT : CHUNK_INSERT_NEXT, attr) ==
                n);
      v.insert(v.begin() + pos, e.begin(), e.end());
      a.insert(a.begin() + pos, static_cast<size_t>(n), attr);
    } else if (op == 2) { // overwrite, growing the list at its end
      std::vector<int32_t> e(static_cast<size_t>(n));
      for (auto &x : e)
        x = next++;
      RC_ASSERT(chunk_Put(l, pos, e.data(), n, CHUNK_OVERWRITE, 1) == n);
      for (long i = 0; i < n; ++i) {
        // v grows inside this loop, yet the test stays right: after each push its size is pos + i
        // + 1, so the next element is again past the end.
        if (pos + i < static_cast<long>(v.size())) {
          v[static_cast<size_t>(pos + i)] = e[static_cast<size_t>(i)];
        } else {
          v.push_back(e[static_cast<size_t>(i)]); // the part past the end is inserted
          a.push_back(1);
        }
      }
    } else if (op == 3) {
      long want = pos < len ? std::min(n, len - pos) : 0;
      RC_ASSERT(chunk_Delete(l, pos, n) == want);
      v.erase(v.begin() + pos, v.begin() + pos + want);
      a.erase(a.begin() + pos, a.begin() + pos + want);
    } else {
      int attr = *rc::gen::inRange(0, 3);
      RC_ASSERT(chunk_SetAttr(l, pos, n, attr) == 1);
      for (long i = pos; i < std::min(len, pos + n); ++i)
        a[static_cast<size_t>(i)] = attr;
    }
    RC_ASSERT(chunk_Length(l) == static_cast<long>(v.size()));
    std::vector<int32_t> got(v.size());
    if (!v.empty())
      RC_ASSERT(chunk_Put(l, 0, got.data(), static_cast<long>(v.size()), CHUNK_READ, 0) ==
                static_cast<long>(v.size()));
    RC_ASSERT(got == v);
    long p = 0;
    for (chunk c = l->first; c; c = c->next) {
      // An attribute belongs to a whole chunk, so each element of a chunk must share it in the
      // model. No chunk may be left empty, and the used counts must add up to the length.
      RC_ASSERT(c->used > 0 && c->used <= 50);
      for (int i = 0; i < c->used; ++i)
        RC_ASSERT(a[static_cast<size_t>(p + i)] == c->attr);
      p += c->used;
    }
    RC_ASSERT(p == static_cast<long>(v.size()));
  }
  chunk_Close(l);
}

// A list of tiny chunks (three elements each), so that thousands of them
// make a seek index several levels deep: bulk inserts split nodes at every
// level, bulk deletes empty and free them; seeks by offset and by newline
// are checked against a string after every step.
RC_GTEST_PROP(TextbufProperty, DeepSeekIndexMatchesAString, ()) {
  chunklist l = chunk_Open(1, 3, 1);
  RC_ASSERT(l != nullptr);
  std::string v;
  int steps = *rc::gen::inRange(1, 40);
  for (int s = 0; s < steps; ++s) {
    long len = static_cast<long>(v.size());
    int op = *rc::gen::inRange(0, 5);
    long pos = *rc::gen::inRange(0L, len + 1);
    if (op <= 1) { // often large: thousands of chunks at once
      // At three characters a chunk, 14000 of them need at least 4667 chunks.
      long n = *rc::gen::element(1L, 7L, 400L, 6000L, 14000L);
      std::string e(static_cast<size_t>(n), 'x');
      for (auto &ch : e)
        ch = *rc::gen::element('x', 'y', '\n');
      RC_ASSERT(chunk_Put(l, pos, e.data(), n, op == 0 ? CHUNK_INSERT : CHUNK_INSERT_NEXT, 0) == n);
      v.insert(static_cast<size_t>(pos), e);
    } else if (op == 2) {
      long n = *rc::gen::element(1L, 5L, 300L, 9000L, 40000L);
      long want = pos < len ? std::min(n, len - pos) : 0;
      RC_ASSERT(chunk_Delete(l, pos, n) == want);
      v.erase(static_cast<size_t>(pos), static_cast<size_t>(want));
    } else if (op == 3) {
      std::string e = *rc::gen::container<std::string>(rc::gen::element('q', '\n'));
      long n = static_cast<long>(e.size());
      RC_ASSERT(chunk_Put(l, pos, e.data(), n, CHUNK_OVERWRITE, 0) == n);
      v.replace(static_cast<size_t>(pos), static_cast<size_t>(std::min(n, len - pos)), e);
    } else {
      long n = *rc::gen::inRange(1L, 3000L);
      // Attributes are not compared in this property; setting them is here because it splits and
      // joins chunks, which the index has to follow.
      RC_ASSERT(chunk_SetAttr(l, pos, n, *rc::gen::inRange(0, 2)) == 1);
    }
    auto idx = index_sound(l);
    if (!idx) RC_FAIL(idx.message());
    if (l->nchunks >= 5000) RC_ASSERT(l->nlookup == l->nchunks); // a seek built the index
    len = static_cast<long>(v.size());
    RC_ASSERT(chunk_Length(l) == len);
    std::vector<long> nls;
    for (long i = 0; i < len; ++i)
      if (v[static_cast<size_t>(i)] == '\n') nls.push_back(i);
    RC_ASSERT(l->newlines == static_cast<long>(nls.size()));
    for (int i = 0; i < 10 && len > 0; ++i) {
      long at = *rc::gen::inRange(0L, len);
      void *run;
      int a;
      RC_ASSERT(chunk_Run(l, at, &run, &a) > 0);
      RC_ASSERT(*static_cast<char *>(run) == v[static_cast<size_t>(at)]);
      // Counts the newlines strictly before at: with newlines at 2 and 5, offset 5 gives 1 and
      // offset 6 gives 2.
      long before = static_cast<long>(std::lower_bound(nls.begin(), nls.end(), at) - nls.begin());
      RC_ASSERT(chunk_NewlinesBefore(l, at) == before);
      if (!nls.empty()) {
        // Newlines are numbered from 1, so the k-th one is entry k - 1 of nls.
        long k = *rc::gen::inRange(1L, static_cast<long>(nls.size()) + 1);
        RC_ASSERT(chunk_FindNewline(l, k) == nls[static_cast<size_t>(k - 1)]);
      }
    }
    long o;
    // Seeking to the very end must give the last chunk with the offset just behind its last
    // character. An empty list has no such chunk, so the offset is left unchecked then.
    chunk last = chunk_Seek(l, len, &o);
    RC_ASSERT(last == l->last);
    if (last) RC_ASSERT(o == static_cast<long>(last->used));
  }
  chunk_Close(l);
}

} // namespace
