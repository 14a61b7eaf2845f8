// The chunk list's seek index (see chunk_index.h): entering and taking out
// chunks with node splits and frees, count changes, the descents by offset
// and by newline, and building the whole index from the list at once.
#include "chunk_index.h"

#include "px_support.h"

#include <cstring>

namespace tb {

namespace {

constexpr int kMaxSplits = 32;  // deeper than any index built from a real text
constexpr long kIndexFrom = 32; // chunks: a shorter list is walked

IndexNode *root(chunklist l) { return static_cast<IndexNode *>(l->lookup); }
IndexNode *leaf_of(const chunk_struct *c) { return static_cast<IndexNode *>(c->leaf); }

IndexNode *new_node(chunklist l, bool leaf) {
  auto *n = static_cast<IndexNode *>(mem_Alloc(TB_TAG_INDEX, sizeof(IndexNode)));
  if (!n) return nullptr;
  n->up = nullptr;
  n->slot = 0;
  n->n = 0;
  n->leaf = leaf;
  ++l->caplookup;
  return n;
}

void free_node(chunklist l, IndexNode *n) {
  mem_Free(TB_TAG_INDEX, n);
  --l->caplookup;
}

void free_tree(chunklist l, IndexNode *n) {
  if (!n->leaf)
    for (int i = 0; i < n->n; ++i)
      free_tree(l, static_cast<IndexNode *>(n->child[i]));
  free_node(l, n);
}

int slot_of(const IndexNode *n, const void *child) {
  for (int i = 0; i < n->n; ++i)
    if (n->child[i] == child) return i;
  return 0; // cannot happen while the links are right
}

// The entry of node n in its parent p, through the hint n keeps.
int slot_in(const IndexNode *p, IndexNode *n) {
  if (n->slot >= p->n || p->child[n->slot] != n) n->slot = slot_of(p, n);
  return n->slot;
}

void adopt(IndexNode *n, int i) {
  if (n->leaf)
    static_cast<chunk>(n->child[i])->leaf = n;
  else
    static_cast<IndexNode *>(n->child[i])->up = n;
}

// Adds to the entries above n, from its parent's entry for it to the root.
void add_up(IndexNode *n, long dlen, long dnl) {
  for (IndexNode *p = n->up; p; n = p, p = p->up) {
    int i = slot_in(p, n);
    p->len[i] += dlen;
    p->nl[i] += dnl;
  }
}

void sums(const IndexNode *n, long *len, long *nl) {
  *len = *nl = 0;
  for (int i = 0; i < n->n; ++i) {
    *len += n->len[i];
    *nl += n->nl[i];
  }
}

// Puts an entry for child at slot `at` of n (which has room) and counts it
// in the entries above.
void put_entry(IndexNode *n, int at, void *child, long len, long nl) {
  int move = n->n - at;
  std::memmove(&n->len[at + 1], &n->len[at], sizeof(long) * static_cast<size_t>(move));
  std::memmove(&n->nl[at + 1], &n->nl[at], sizeof(long) * static_cast<size_t>(move));
  std::memmove(&n->child[at + 1], &n->child[at], sizeof(void *) * static_cast<size_t>(move));
  n->len[at] = len;
  n->nl[at] = nl;
  n->child[at] = child;
  ++n->n;
  adopt(n, at);
  add_up(n, len, nl);
}

// Takes entry i out of n without counting it out above.
void cut_slot(IndexNode *n, int i) {
  int move = n->n - i - 1;
  std::memmove(&n->len[i], &n->len[i + 1], sizeof(long) * static_cast<size_t>(move));
  std::memmove(&n->nl[i], &n->nl[i + 1], sizeof(long) * static_cast<size_t>(move));
  std::memmove(&n->child[i], &n->child[i + 1], sizeof(void *) * static_cast<size_t>(move));
  --n->n;
}

// Moves entry i of n to slot `at` of its neighbour m.
void move_entry(IndexNode *n, int i, IndexNode *m, int at) {
  long len = n->len[i], nl = n->nl[i];
  void *child = n->child[i];
  cut_slot(n, i);
  add_up(n, -len, -nl);
  put_entry(m, at, child, len, nl);
}

// The neighbours of n under its parent that have room.
void roomy_neighbours(const IndexNode *n, IndexNode **left, IndexNode **right) {
  *left = *right = nullptr;
  const IndexNode *p = n->up;
  if (!p) return;
  int j = slot_in(p, const_cast<IndexNode *>(n));
  if (j + 1 < p->n && static_cast<IndexNode *>(p->child[j + 1])->n < kIndexWidth)
    *right = static_cast<IndexNode *>(p->child[j + 1]);
  if (j > 0 && static_cast<IndexNode *>(p->child[j - 1])->n < kIndexWidth)
    *left = static_cast<IndexNode *>(p->child[j - 1]);
}

// Makes room in the full leaf n for an entry at slot *at by handing an end
// entry to a neighbour with room, or the new entry itself when it goes at
// that end (*into is then the neighbour and *at its slot there). False when
// neither neighbour has room.
bool lend(IndexNode *n, int *at, IndexNode **into) {
  IndexNode *left, *right;
  roomy_neighbours(n, &left, &right);
  if (right) {
    if (*at == n->n) {
      *into = right;
      *at = 0;
    } else {
      move_entry(n, n->n - 1, right, 0);
      *into = n;
    }
    return true;
  }
  if (left) {
    if (*at == 0) {
      *into = left;
      *at = left->n;
    } else {
      move_entry(n, 0, left, left->n);
      --*at;
      *into = n;
    }
    return true;
  }
  return false;
}

// The same for a node that may be full: a neighbour with room takes an
// entry, else the node is split with one of the spare nodes (a full root
// gets a new root from them too).
void insert_entry(chunklist l, IndexNode *n, int at, void *child, long len, long nl,
                  IndexNode **spare, int *nspare) {
  if (n->n < kIndexWidth) {
    put_entry(n, at, child, len, nl);
    return;
  }
  IndexNode *into = nullptr;
  if (n->leaf && lend(n, &at, &into)) {
    put_entry(into, at, child, len, nl);
    return;
  }
  IndexNode *m = spare[--*nspare];
  m->leaf = n->leaf;
  // An entry added at or near the end (a text growing at its end, or just
  // before its final line end) leaves the node nearly full; elsewhere the
  // node is halved.
  int keep = at >= kIndexWidth - 1 ? at : kIndexWidth / 2;
  m->n = kIndexWidth - keep;
  std::memcpy(m->len, &n->len[keep], sizeof(long) * static_cast<size_t>(m->n));
  std::memcpy(m->nl, &n->nl[keep], sizeof(long) * static_cast<size_t>(m->n));
  std::memcpy(m->child, &n->child[keep], sizeof(void *) * static_cast<size_t>(m->n));
  n->n = keep;
  for (int i = 0; i < m->n; ++i)
    adopt(m, i);
  long mlen, mnl;
  sums(m, &mlen, &mnl);
  add_up(n, -mlen, -mnl); // what moved to m is counted again when m is entered
  if (at < keep || (at == keep && keep == kIndexWidth / 2)) {
    put_entry(n, at, child, len, nl);
  } else {
    m->up = nullptr; // not in the tree yet: nothing above it to count in
    put_entry(m, at - keep, child, len, nl);
  }
  sums(m, &mlen, &mnl);
  IndexNode *p = n->up;
  if (!p) { // a new root over n and m
    p = spare[--*nspare];
    p->leaf = false;
    p->n = 1;
    sums(n, &p->len[0], &p->nl[0]);
    p->child[0] = n;
    n->up = p;
    l->lookup = p;
  }
  insert_entry(l, p, slot_of(p, n) + 1, m, mlen, mnl, spare, nspare);
}

void remove_entry(chunklist l, IndexNode *n, int i) {
  add_up(n, -n->len[i], -n->nl[i]);
  cut_slot(n, i);
  if (n->n > 0) return;
  IndexNode *p = n->up;
  if (p) {
    remove_entry(l, p, slot_of(p, n));
  } else {
    l->lookup = nullptr;
  }
  free_node(l, n);
}

} // namespace

void index_drop(chunklist l) {
  if (root(l)) free_tree(l, root(l));
  l->lookup = nullptr;
  l->nlookup = 0;
}

void index_link(chunklist l, chunk c) {
  if (!root(l)) return; // no index: a seek builds one when the list is long
  IndexNode *n = c->prev ? leaf_of(c->prev) : leaf_of(c->next);
  int at = c->prev ? slot_of(n, c->prev) + 1 : 0;
  // The nodes a split needs are had first, so that a failure finds the index
  // unchanged; it is dropped then (seeks still work, walking the chunks).
  IndexNode *spare[kMaxSplits + 1];
  int need = 0;
  IndexNode *left = nullptr, *right = nullptr;
  if (n->n == kIndexWidth) roomy_neighbours(n, &left, &right);
  if (!left && !right)
    for (IndexNode *k = n; k && k->n == kIndexWidth; k = k->up)
      need += k->up ? 1 : 2;
  bool ok = need <= kMaxSplits;
  int got = 0;
  for (; ok && got < need; ++got)
    if (!(spare[got] = new_node(l, false))) ok = false;
  if (!ok) {
    for (int i = 0; i < got; ++i)
      if (spare[i]) free_node(l, spare[i]);
    index_drop(l);
    return;
  }
  insert_entry(l, n, at, c, c->used, c->newlines, spare, &got);
  while (got > 0) // not needed after all
    free_node(l, spare[--got]);
  ++l->nlookup;
}

void index_unlink(chunklist l, chunk c) {
  if (!root(l)) return;
  IndexNode *n = leaf_of(c);
  remove_entry(l, n, slot_of(n, c));
  --l->nlookup;
  // A root with one inner node below it gives way to that node.
  for (IndexNode *r = root(l); r && !r->leaf && r->n == 1; r = root(l)) {
    auto *only = static_cast<IndexNode *>(r->child[0]);
    only->up = nullptr;
    l->lookup = only;
    free_node(l, r);
  }
}

void index_resized(chunklist l, chunk c) {
  if (!root(l)) return;
  IndexNode *n = leaf_of(c);
  int i = slot_of(n, c);
  long dlen = c->used - n->len[i], dnl = c->newlines - n->nl[i];
  if (dlen == 0 && dnl == 0) return;
  n->len[i] += dlen;
  n->nl[i] += dnl;
  add_up(n, dlen, dnl);
}

// A list without an index gets one once it is long enough to need it.
bool have_index(chunklist l) { return root(l) || (l->nchunks >= kIndexFrom && index_build(l)); }

chunk index_find_pos(chunklist l, long pos, long *start, long *lines) {
  if (!have_index(l)) return nullptr;
  IndexNode *n = root(l);
  long base = 0, nls = 0;
  for (;;) {
    int i = 0;
    for (; i < n->n - 1 && pos >= base + n->len[i]; ++i) {
      base += n->len[i];
      nls += n->nl[i];
    }
    if (n->leaf) {
      *start = base;
      *lines = nls;
      return static_cast<chunk>(n->child[i]);
    }
    n = static_cast<IndexNode *>(n->child[i]);
  }
}

chunk index_find_newline(chunklist l, long k, long *start, long *lines) {
  if (!have_index(l)) return nullptr;
  IndexNode *n = root(l);
  long base = 0, nls = 0;
  for (;;) {
    int i = 0;
    for (; i < n->n - 1 && k > nls + n->nl[i]; ++i) {
      base += n->len[i];
      nls += n->nl[i];
    }
    if (n->leaf) {
      *start = base;
      *lines = nls;
      return static_cast<chunk>(n->child[i]);
    }
    n = static_cast<IndexNode *>(n->child[i]);
  }
}

bool index_build(chunklist l) {
  index_drop(l);
  if (!l->first) return true;
  // Every node is had first, chained through `up`; a failure frees them.
  long count = 0;
  for (long level = l->nchunks; level > 1 || count == 0;) {
    level = (level + kIndexWidth - 1) / kIndexWidth;
    count += level;
  }
  IndexNode *pool = nullptr;
  for (long i = 0; i < count; ++i) {
    IndexNode *n = new_node(l, true);
    if (!n) {
      while (pool) {
        IndexNode *nx = pool->up;
        free_node(l, pool);
        pool = nx;
      }
      return false;
    }
    n->up = pool;
    pool = n;
  }
  auto take = [&](bool leaf) {
    IndexNode *n = pool;
    pool = n->up;
    n->up = nullptr;
    n->leaf = leaf;
    return n;
  };
  // Leaves of full runs of chunks, chained through `up` in list order, then
  // the levels above them until one node holds everything.
  IndexNode *head = nullptr, *tail = nullptr;
  for (chunk c = l->first; c; c = c->next) {
    if (!tail || tail->n == kIndexWidth) {
      IndexNode *n = take(true);
      (tail ? tail->up : head) = n;
      tail = n;
    }
    int i = tail->n++;
    tail->len[i] = c->used;
    tail->nl[i] = c->newlines;
    tail->child[i] = c;
    c->leaf = tail;
  }
  while (head->up) {
    IndexNode *phead = nullptr, *ptail = nullptr;
    for (IndexNode *n = head; n;) {
      IndexNode *next = n->up;
      if (!ptail || ptail->n == kIndexWidth) {
        IndexNode *p = take(false);
        (ptail ? ptail->up : phead) = p;
        ptail = p;
      }
      int i = ptail->n++;
      sums(n, &ptail->len[i], &ptail->nl[i]);
      ptail->child[i] = n;
      n->up = ptail;
      n = next;
    }
    head = phead;
  }
  l->lookup = head;
  l->nlookup = l->nchunks;
  return true;
}

} // namespace tb
