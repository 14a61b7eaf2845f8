// Test helpers for the text buffer: a minimal menu and sed standing in for
// the screen runtime's, registered through the buffer's hooks, and readers
// that turn a buffer into plain strings of characters and attributes.
#pragma once

#include "chunk_index.h"
#include "px_support.h"
#include "px_textbuf.h"
#include "support/testing/fatal_trap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tbtest {

// Owns its buffer: the constructor opens it and stores this object's address as the owner, and the
// destructor closes it.
struct FakeMenu {
  textbuf tb = nullptr;
  int rows = 1, width = 0, dirty = 0;
  // When false, the buffer hook answers null although tb is still open, so a test can play a menu
  // whose buffer cannot be had. The destructor still closes tb.
  bool valid = true;
  FakeMenu() : tb(tb_Open()) { tb->owner = this; }
  ~FakeMenu() {
    // A test that closes the buffer itself must set tb to null, or it is closed a second time
    // here.
    if (tb) tb_Close(tb);
  }
  // A copy would close the same buffer twice, and the buffer's owner would still point at the
  // first menu.
  FakeMenu(const FakeMenu &) = delete;
  FakeMenu &operator=(const FakeMenu &) = delete;
};

struct FakeSed {
  FakeMenu *menu = nullptr;
  int row = 0, col = 0;
  int repaints = 0, cursor_repaints = 0, scrolled = 0;
  // Logs every requested target in call order, including moves that leave the position as it was.
  std::vector<std::pair<int, int>> moves;
};

inline void install_hooks() {
  // The empty braces null every hook not assigned below; the writing code tests hooks such as rows
  // and width for null before it calls them.
  tb_menuhooks mh{};
  mh.buffer = [](void *m) -> textbuf {
    auto *fm = static_cast<FakeMenu *>(m);
    return fm && fm->valid ? fm->tb : nullptr;
  };
  mh.rows = [](void *m) { return static_cast<FakeMenu *>(m)->rows; };
  mh.set_rows = [](void *m, int r) { static_cast<FakeMenu *>(m)->rows = r; };
  mh.width = [](void *m) { return static_cast<FakeMenu *>(m)->width; };
  mh.set_width = [](void *m, int w) { static_cast<FakeMenu *>(m)->width = w; };
  mh.dirty = [](void *m) { ++static_cast<FakeMenu *>(m)->dirty; };
  tb_SetMenuHooks(&mh);
  tb_sedhooks sh{};
  sh.menu = [](void *s) -> void * { return static_cast<FakeSed *>(s)->menu; };
  sh.cursor = [](void *s, int *r, int *c) {
    *r = static_cast<FakeSed *>(s)->row;
    *c = static_cast<FakeSed *>(s)->col;
  };
  sh.move = [](void *s, int r, int c) {
    auto *fs = static_cast<FakeSed *>(s);
    fs->moves.emplace_back(r, c);
    // Must be compared before row and col are overwritten. With the sed at 2,3, a move to 2,3 is
    // logged but returns 0, while a move to 2,4 returns 1.
    bool moved = fs->row != r || fs->col != c;
    fs->row = r;
    fs->col = c;
    return moved ? 1 : 0;
  };
  sh.repaint = [](void *s) { ++static_cast<FakeSed *>(s)->repaints; };
  sh.repaint_cursor = [](void *s) { ++static_cast<FakeSed *>(s)->cursor_repaints; };
  sh.scrolled = [](void *s) { ++static_cast<FakeSed *>(s)->scrolled; };
  tb_SetSedHooks(&sh);
}

// Fatal errors become exceptions carrying the error number.
using Fatal = px::test::FatalError;
using px::test::throwing_trap;

inline std::string text_of(textbuf tb) {
  std::string s(static_cast<size_t>(tb_Length(tb)), '\0');
  tb_Read(tb, 0, s.data(), tb_Length(tb));
  return s;
}

// Gives one char per character, so index i here matches index i in text_of. Attributes are
// narrowed to a char: 300 would show up as 44.
inline std::string attrs_of(textbuf tb) {
  std::string s;
  for (long i = 0; i < tb_Length(tb); ++i)
    s += static_cast<char>(tb_AttrAt(tb, i));
  return s;
}

// The seek index: leaves at one depth holding the chunks in list order,
// sound parent links, every entry's counts those of what lies below it, the
// node and chunk counts the list keeps; or no index at all (which a failed
// allocation leaves). And the remembered chunk's start and newlines before
// it as the list has them.
inline ::testing::AssertionResult index_sound(chunklist l) {
  using tb::IndexNode;
  const auto *root = static_cast<const IndexNode *>(l->lookup);
  if (!root && l->nlookup != 0)
    return ::testing::AssertionFailure() << "no index, yet chunks in it";
  std::vector<chunk> order;
  long nodes = 0;
  int leafdepth = -1;
  struct Sums {
    long len, nl;
  };
  // Recursion goes through std::function because a lambda cannot name itself. A fault is thrown as
  // a string, which leaves all levels at once and becomes the failure message below.
  std::function<Sums(const IndexNode *, const IndexNode *, int)> walk =
      [&](const IndexNode *n, const IndexNode *up, int depth) -> Sums {
    ++nodes;
    if (n->up != up) throw std::string("broken parent link");
    if (n->n < 1 || n->n > tb::kIndexWidth) throw std::string("node of ") + std::to_string(n->n);
    Sums s{0, 0};
    for (int i = 0; i < n->n; ++i) {
      Sums below{0, 0};
      if (n->leaf) {
        // The first leaf reached sets the depth that all later leaves must share.
        if (leafdepth >= 0 && depth != leafdepth) throw std::string("leaves at two depths");
        leafdepth = depth;
        auto c = static_cast<chunk>(n->child[i]);
        if (c->leaf != n) throw std::string("chunk names another leaf");
        order.push_back(c);
        below = {c->used, c->newlines};
      } else {
        below = walk(static_cast<const IndexNode *>(n->child[i]), n, depth + 1);
      }
      // For a leaf over chunks of 5 and 3 characters with 1 and 0 newlines, the entries must read
      // 5/1 and 3/0; the leaf returns 8/1, which its parent's entry must hold in turn.
      if (n->len[i] != below.len || n->nl[i] != below.nl) throw std::string("entry counts");
      s.len += below.len;
      s.nl += below.nl;
    }
    return s;
  };
  if (root) {
    try {
      Sums all = walk(root, nullptr, 0);
      if (all.len != l->length || all.nl != l->newlines) throw std::string("root counts");
    } catch (const std::string &e) {
      return ::testing::AssertionFailure() << "seek index: " << e;
    }
    if (static_cast<long>(order.size()) != l->nchunks || l->nlookup != l->nchunks)
      return ::testing::AssertionFailure()
             << "seek index holds " << order.size() << " of " << l->nchunks << " chunks";
    // Despite its name, caplookup is compared with the number of index nodes, while nlookup above
    // counts chunks.
    if (nodes != l->caplookup)
      return ::testing::AssertionFailure() << nodes << " index nodes, " << l->caplookup << " kept";
  }
  long pos = 0, lines = 0, i = 0;
  for (chunk c = l->first; c; c = c->next, ++i) {
    if (root && order[static_cast<size_t>(i)] != c)
      return ::testing::AssertionFailure() << "seek index out of list order at chunk " << i;
    // Checked before this chunk's sizes are added, so curpos is the offset of its first character:
    // behind a single chunk of 5 it must be 5.
    if (c == l->current && (l->curpos != pos || l->curlines != lines))
      return ::testing::AssertionFailure() << "current chunk at " << l->curpos << " is at " << pos;
    pos += c->used;
    lines += c->newlines;
  }
  return ::testing::AssertionSuccess();
}

// Structural checks: chunk sizes, counts, links, and remembered line marks
// against a fresh scan (given the line starts the caller computes).
inline ::testing::AssertionResult well_formed(textbuf tb,
                                              const std::vector<long> *line_starts = nullptr) {
  chunklist l = tb->chunks;
  long len = 0, nl = 0, n = 0, marks = 0;
  chunk prev = nullptr;
  for (chunk c = l->first; c; prev = c, c = c->next) {
    if (c->prev != prev) return ::testing::AssertionFailure() << "broken back link";
    if (c->used == 0) return ::testing::AssertionFailure() << "empty chunk";
    // Comes before the scan below, which trusts used as its bound on storage.
    if (c->used > c->capacity || c->used > CHUNK_LARGEST)
      return ::testing::AssertionFailure() << "chunk of " << c->used;
    long k = 0;
    for (int i = 0; i < c->used; ++i)
      k += c->storage[i] == '\n';
    if (k != c->newlines) return ::testing::AssertionFailure() << "newline count";
    // A negative linemark means the chunk remembers no line.
    if (c->linemark >= 0) {
      ++marks;
      if (line_starts) {
        // The mark's offset is relative to its chunk: with 100 characters before the chunk and
        // markoff 12, the marked line must start at 112.
        long pos = len + c->markoff;
        if (c->linemark >= static_cast<long>(line_starts->size()) ||
            (*line_starts)[c->linemark] != pos)
          return ::testing::AssertionFailure()
                 << "line mark " << c->linemark << " at " << pos << " is wrong";
      }
    }
    len += c->used;
    nl += k;
    ++n;
  }
  // After the loop prev is the last chunk visited, or null for an empty list, which the final
  // newline check then rejects.
  if (l->last != prev) return ::testing::AssertionFailure() << "last chunk";
  if (auto idx = index_sound(l); !idx) return idx;
  if (len != l->length || len != tb->textlen) return ::testing::AssertionFailure() << "length";
  if (nl != l->newlines) return ::testing::AssertionFailure() << "newline total";
  if (n != l->nchunks || marks != l->nmarks) return ::testing::AssertionFailure() << "counts";
  // The length test comes first so that an empty buffer is not read at offset -1.
  if (len == 0 || tb_CharAt(tb, len - 1) != '\n')
    return ::testing::AssertionFailure() << "final newline missing";
  return ::testing::AssertionSuccess();
}

class TextbufTest : public ::testing::Test {
protected:
  void SetUp() override {
    install_hooks();
    // The previous trap is kept so that TearDown can put it back; until then fatal errors in the
    // test arrive as exceptions.
    old_trap = zor_SetTrap(throwing_trap);
  }
  void TearDown() override {
    // Googletest runs this even after a failed assertion in the test body, so the settings do not
    // carry over to the next test.
    mem_FailOff();
    zor_SetTrap(old_trap);
  }
  zor_TrapFn old_trap = nullptr;
};

} // namespace tbtest
