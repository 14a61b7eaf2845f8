// The chunk list's seek index: a wide, shallow tree over the chunks in list
// order. Leaves hold chunks, inner nodes hold nodes; every entry carries the
// element and newline counts of what lies below it, so a seek by offset or
// by newline descends a few nodes from the root, and a chunk whose counts
// changed adds the difference to one entry per level.
//
// The index is an aid: a short list has none (its seeks walk the chunks),
// and a seek in a longer one builds it. When memory for a node cannot be had
// it is dropped (every node freed), and seeks walk the chunks until a later
// seek builds it again. Without an index `lookup` is NULL.
#pragma once

#include "px_textbuf.h"

namespace tb {

constexpr int kIndexWidth = 64; // entries per node

struct IndexNode {
  IndexNode *up; // parent, NULL at the root
  int slot;      // where its entry in the parent was last seen (a hint)
  int n;         // entries in use
  bool leaf;     // entries are chunks (else nodes)
  long len[kIndexWidth];
  long nl[kIndexWidth];
  void *child[kIndexWidth];
};

// Enters c, just linked into the list, beside its list neighbours.
void index_link(chunklist l, chunk c);
// Takes c out, before it leaves the list.
void index_unlink(chunklist l, chunk c);
// After c's used or newlines count changed.
void index_resized(chunklist l, chunk c);
// The chunk holding pos (the last one for pos == length), with its start
// and the newlines before it; NULL when there is no index (and none is
// built: the list is short or memory failed).
chunk index_find_pos(chunklist l, long pos, long *start, long *lines);
// The chunk holding the k-th newline (1 <= k <= newlines), likewise.
chunk index_find_newline(chunklist l, long k, long *start, long *lines);
// Builds the index of a list that has none; false when memory failed.
bool index_build(chunklist l);
// Frees every node (the list keeps its chunks).
void index_drop(chunklist l);

} // namespace tb
