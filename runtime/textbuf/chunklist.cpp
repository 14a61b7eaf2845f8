// Chunk list: a doubly linked list of chunks, each a run of elements in one
// attribute with at most `largest` elements. Positions are element offsets
// from the start of the list; the list remembers the chunk where the last
// search stopped (with its offset and the newlines before it), so positions
// in it or its neighbours are found at once, and others through the seek
// index (chunk_index.h) in a few steps whatever the text's size. Every
// operation either completes or, when memory fails, leaves the elements as
// they were and reports it.
#include "chunk_index.h"
#include "textbuf_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace tb;

namespace {

size_t bytes_of(chunklist l, long n) { return static_cast<size_t>(n) * l->esize; }

// Counted eight bytes at a time: a text of many short lines (or a run of
// line ends padding out to a far row) costs a step per word, not a search
// per line end.
long count_newlines(chunklist l, const unsigned char *p, long n) {
  if (l->esize != 1 || n <= 0) return 0;
  constexpr uint64_t kOnes = 0x0101010101010101ull, kLow7 = 0x7F7F7F7F7F7F7F7Full;
  long k = 0, i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    uint64_t x = w ^ (kOnes * '\n');                      // a zero byte where w holds a newline
    uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7); // 0x80 in exactly those bytes
    k += static_cast<long>(((zero >> 7) * kOnes) >> 56);  // the bytes summed in the top one
  }
  for (; i < n; ++i)
    k += p[i] == '\n';
  return k;
}

chunk new_chunk(chunklist l, long cap, int attr) {
  cap = std::clamp<long>(cap, l->smallest, l->largest);
  auto *c = static_cast<chunk>(mem_Calloc(TB_TAG_CHUNK, 1, sizeof(chunk_struct)));
  if (!c) return nullptr;
  c->storage = static_cast<unsigned char *>(mem_Alloc(TB_TAG_STORAGE, bytes_of(l, cap)));
  if (!c->storage) {
    mem_Free(TB_TAG_CHUNK, c);
    return nullptr;
  }
  c->capacity = static_cast<unsigned short>(cap);
  c->linemark = -1;
  c->attr = static_cast<unsigned char>(attr);
  return c;
}

void free_chunk(chunk c) {
  mem_Free(TB_TAG_STORAGE, c->storage);
  mem_Free(TB_TAG_CHUNK, c);
}

// Makes room for `need` elements; the chunk keeps its elements when the
// storage cannot grow.
bool grow(chunklist l, chunk c, long need) {
  if (need <= c->capacity) return true;
  if (need > l->largest) return false;
  long cap = std::max<long>({need, c->capacity + c->capacity / 2, l->smallest});
  cap = std::min<long>(cap, l->largest);
  void *p = mem_Realloc(TB_TAG_STORAGE, c->storage, bytes_of(l, cap));
  if (!p) return false;
  c->storage = static_cast<unsigned char *>(p);
  c->capacity = static_cast<unsigned short>(cap);
  return true;
}

void link_after(chunklist l, chunk after, chunk c) {
  c->prev = after;
  c->next = after ? after->next : l->first;
  if (c->next)
    c->next->prev = c;
  else
    l->last = c;
  if (after)
    after->next = c;
  else
    l->first = c;
  ++l->nchunks;
  index_link(l, c);
}

void unlink_chunk(chunklist l, chunk c) {
  index_unlink(l, c);
  if (c->prev)
    c->prev->next = c->next;
  else
    l->first = c->next;
  if (c->next)
    c->next->prev = c->prev;
  else
    l->last = c->prev;
  if (c->linemark >= 0) --l->nmarks;
  --l->nchunks;
}

// Sets the remembered chunk and what is known of its start.
void set_current(chunklist l, chunk c, long start, long lines) {
  l->current = c;
  l->curpos = c ? start : 0;
  l->curlines = c ? lines : 0;
}

// The chunk holding pos (the last one for pos == length) through the index,
// or without one by a walk from the nearest of the ends and the remembered
// chunk; made current with its start.
chunk descend_to_pos(chunklist l, long pos) {
  long start, lines;
  if (chunk c = index_find_pos(l, pos, &start, &lines)) {
    set_current(l, c, start, lines);
    return c;
  }
  chunk c = l->current;
  if (!c || pos < l->curpos / 2) {
    set_current(l, c = l->first, 0, 0);
  } else if (pos > l->curpos + (l->length - l->curpos) / 2) {
    c = l->last;
    set_current(l, c, l->length - c->used, l->newlines - c->newlines);
  }
  while (pos < l->curpos) {
    c = c->prev;
    set_current(l, c, l->curpos - c->used, l->curlines - c->newlines);
  }
  while (pos >= l->curpos + c->used && c->next) {
    set_current(l, c->next, l->curpos + c->used, l->curlines + c->newlines);
    c = c->next;
  }
  return c;
}

// The chunk holding the k-th newline (1 <= k <= newlines), likewise.
chunk descend_to_newline(chunklist l, long k) {
  long start, lines;
  if (chunk c = index_find_newline(l, k, &start, &lines)) {
    set_current(l, c, start, lines);
    return c;
  }
  chunk c = l->current;
  if (!c || k <= l->curlines / 2) {
    set_current(l, c = l->first, 0, 0);
  } else if (k > l->curlines + (l->newlines - l->curlines) / 2) {
    c = l->last;
    set_current(l, c, l->length - c->used, l->newlines - c->newlines);
  }
  while (k <= l->curlines) {
    c = c->prev;
    set_current(l, c, l->curpos - c->used, l->curlines - c->newlines);
  }
  while (k > l->curlines + c->newlines && c->next) {
    set_current(l, c->next, l->curpos + c->used, l->curlines + c->newlines);
    c = c->next;
  }
  return c;
}

// Ensures a chunk boundary at pos. False when the needed chunk cannot be had.
bool split_at(chunklist l, long pos) {
  long o;
  chunk c = chunk_Seek(l, pos, &o);
  if (!c || o == 0 || o >= c->used) return true;
  long tail = c->used - o;
  chunk t = new_chunk(l, tail, c->attr);
  if (!t) return false;
  std::memcpy(t->storage, c->storage + bytes_of(l, o), bytes_of(l, tail));
  t->used = static_cast<unsigned short>(tail);
  t->newlines = static_cast<unsigned short>(count_newlines(l, t->storage, tail));
  c->used = static_cast<unsigned short>(o);
  c->newlines = static_cast<unsigned short>(c->newlines - t->newlines);
  index_resized(l, c);
  if (c->linemark >= 0 && c->markoff >= o) {
    t->linemark = c->linemark; // the mark moves with its line start
    t->markoff = static_cast<unsigned short>(c->markoff - o);
    c->linemark = -1;
  }
  link_after(l, c, t);
  return true;
}

// Joins b (the chunk after a) into a when both have one attribute and fit
// one chunk. A join that cannot get memory is simply not made.
bool try_merge(chunklist l, chunk a, chunk b) {
  if (!a || !b || a->next != b || a->attr != b->attr) return false;
  if (a->used + b->used > l->largest) return false;
  if (!grow(l, a, a->used + b->used)) return false;
  std::memcpy(a->storage + bytes_of(l, a->used), b->storage, bytes_of(l, b->used));
  if (a->linemark < 0 && b->linemark >= 0) {
    a->linemark = b->linemark;
    a->markoff = static_cast<unsigned short>(a->used + b->markoff);
    ++l->nmarks;
  }
  a->used = static_cast<unsigned short>(a->used + b->used);
  a->newlines = static_cast<unsigned short>(a->newlines + b->newlines);
  index_resized(l, a);
  if (l->current == b) l->current = a; // callers reset the current chunk afterwards
  unlink_chunk(l, b);
  free_chunk(b);
  return true;
}

long insert(chunklist l, long pos, const unsigned char *src, long n, int attr, bool prefer_next) {
  if (n <= 0) return 0;
  long o = 0;
  chunk c = chunk_Seek(l, pos, &o);
  long startc = l->curpos, linesc = l->curlines;
  chunk left = nullptr, right = nullptr;
  bool inside = c && o > 0 && o < c->used;
  if (c && o == 0) {
    left = c->prev;
    right = c;
  } else if (c && o >= c->used) {
    left = c;
    right = c->next;
  }
  int a = attr;
  if (a < 0) {
    if (inside)
      a = c->attr;
    else if (prefer_next)
      a = right ? right->attr : left ? left->attr : 0;
    else
      a = left ? left->attr : right ? right->attr : 0;
  }
  long nl = count_newlines(l, src, n);

  // Known start of the chunk the walk will resume from afterwards.
  chunk resume = nullptr;
  long rstart = 0, rlines = 0;
  if (inside || (c && o >= c->used)) {
    resume = c, rstart = startc, rlines = linesc;
  } else if (left) {
    resume = left, rstart = startc - left->used, rlines = linesc - left->newlines;
  }

  // Fits in the chunk it lands in.
  if (inside && c->attr == a && c->used + n <= l->largest) {
    if (!grow(l, c, c->used + n)) return -1;
    std::memmove(c->storage + bytes_of(l, o + n), c->storage + bytes_of(l, o),
                 bytes_of(l, c->used - o));
    std::memcpy(c->storage + bytes_of(l, o), src, bytes_of(l, n));
    c->used = static_cast<unsigned short>(c->used + n);
    c->newlines = static_cast<unsigned short>(c->newlines + nl);
    index_resized(l, c);
  } else {
    chunk tail = nullptr;
    if (inside) { // split c at o so that the text goes between two chunks
      if (!split_at(l, pos)) return -1;
      left = c;
      right = tail = c->next;
    }
    long take_l = 0, take_r = 0;
    auto room = [&](chunk k) { return (k && k->attr == a) ? l->largest - k->used : 0L; };
    if (prefer_next) {
      take_r = std::min(n, room(right));
      take_l = std::min(n - take_r, room(left));
    } else {
      take_l = std::min(n, room(left));
      take_r = std::min(n - take_l, room(right));
    }
    long rest = n - take_l - take_r;
    long k = (rest + l->largest - 1) / l->largest;
    chunk fresh_first = nullptr, fresh_last = nullptr;
    bool ok = (!take_l || grow(l, left, left->used + take_l)) &&
              (!take_r || grow(l, right, right->used + take_r));
    for (long i = 0; ok && i < k; ++i) {
      long size = std::min<long>(l->largest, rest - i * l->largest);
      chunk f = new_chunk(l, size, a);
      if (!f) {
        ok = false;
        break;
      }
      f->prev = fresh_last;
      if (fresh_last)
        fresh_last->next = f;
      else
        fresh_first = f;
      fresh_last = f;
    }
    if (!ok) {
      while (fresh_first) {
        chunk nx = fresh_first->next;
        free_chunk(fresh_first);
        fresh_first = nx;
      }
      if (tail) { // undo the split: c kept its capacity, so nothing is allocated
        std::memcpy(c->storage + bytes_of(l, c->used), tail->storage, bytes_of(l, tail->used));
        c->used = static_cast<unsigned short>(c->used + tail->used);
        c->newlines = static_cast<unsigned short>(c->newlines + tail->newlines);
        index_resized(l, c);
        if (tail->linemark >= 0 && c->linemark < 0) {
          c->linemark = tail->linemark;
          c->markoff = static_cast<unsigned short>(o + tail->markoff);
          ++l->nmarks;
        }
        unlink_chunk(l, tail);
        free_chunk(tail);
      }
      set_current(l, resume, rstart, rlines);
      return -1;
    }
    const unsigned char *p = src;
    if (take_l) {
      std::memcpy(left->storage + bytes_of(l, left->used), p, bytes_of(l, take_l));
      long knl = count_newlines(l, p, take_l);
      left->used = static_cast<unsigned short>(left->used + take_l);
      left->newlines = static_cast<unsigned short>(left->newlines + knl);
      index_resized(l, left);
      p += bytes_of(l, take_l);
    }
    chunk after = left;
    for (chunk f = fresh_first; f;) {
      chunk nx = f->next;
      long size = std::min<long>(l->largest, rest);
      std::memcpy(f->storage, p, bytes_of(l, size));
      f->used = static_cast<unsigned short>(size);
      f->newlines = static_cast<unsigned short>(count_newlines(l, p, size));
      p += bytes_of(l, size);
      rest -= size;
      link_after(l, after, f);
      after = f;
      f = nx;
    }
    if (take_r) {
      std::memmove(right->storage + bytes_of(l, take_r), right->storage, bytes_of(l, right->used));
      std::memcpy(right->storage, p, bytes_of(l, take_r));
      long knl = count_newlines(l, p, take_r);
      right->used = static_cast<unsigned short>(right->used + take_r);
      right->newlines = static_cast<unsigned short>(right->newlines + knl);
      index_resized(l, right);
    }
  }
  l->length += n;
  l->newlines += nl;
  ++l->changes;
  if (resume)
    set_current(l, resume, rstart, rlines);
  else
    set_current(l, l->first, 0, 0);
  chunk_ClearMarks(l, l->current);
  return n;
}

} // namespace

void chunk_ClearMarks(chunklist l, chunk from) {
  for (chunk c = from; c && l->nmarks > 0; c = c->next)
    if (c->linemark >= 0) {
      c->linemark = -1;
      --l->nmarks;
    }
}

void chunk_ClearMarksFrom(chunklist l, long pos) {
  if (l->nmarks <= 0) return;
  long o;
  chunk c = chunk_Seek(l, std::max(0L, pos), &o);
  chunk_ClearMarks(l, c);
}

void chunk_SetMark(chunklist l, chunk c, long offset, long line) {
  if (c->linemark < 0) ++l->nmarks;
  c->linemark = line;
  c->markoff = static_cast<unsigned short>(offset);
}

long chunk_FindNewline(chunklist l, long k) {
  if (k <= 0 || k > l->newlines) return -1;
  // The remembered chunk or one of its neighbours when the newline lies
  // there, else a descent of the index.
  chunk c = l->current;
  if (c && k > l->curlines && k <= l->curlines + c->newlines) {
    // found
  } else if (c && c->next && k > l->curlines + c->newlines &&
             k <= l->curlines + c->newlines + c->next->newlines) {
    set_current(l, c->next, l->curpos + c->used, l->curlines + c->newlines);
    c = c->next;
  } else if (c && c->prev && k <= l->curlines && k > l->curlines - c->prev->newlines) {
    set_current(l, c->prev, l->curpos - c->prev->used, l->curlines - c->prev->newlines);
    c = c->prev;
  } else {
    c = descend_to_newline(l, k);
  }
  long want = k - l->curlines;
  const unsigned char *p = c->storage, *end = c->storage + c->used;
  for (;;) {
    p = static_cast<const unsigned char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!p) return -1; // cannot happen while the counts are right
    if (--want == 0) return l->curpos + (p - c->storage);
    ++p;
  }
}

long chunk_NewlinesBefore(chunklist l, long pos) {
  long o;
  chunk c = chunk_Seek(l, pos, &o);
  if (!c) return 0;
  return l->curlines + count_newlines(l, c->storage, o);
}

extern "C" {

chunklist chunk_Open(unsigned esize, unsigned largest, unsigned smallest) {
  if (esize == 0 || esize > 65535 || largest == 0 || largest > 65535) return nullptr;
  auto *l = static_cast<chunklist>(mem_Calloc(TB_TAG_LIST, 1, sizeof(chunklist_struct)));
  if (!l) return nullptr;
  l->esize = static_cast<unsigned short>(esize);
  l->largest = static_cast<unsigned short>(largest);
  l->smallest = static_cast<unsigned short>(std::clamp(smallest, 1u, largest));
  return l;
}

void chunk_Close(chunklist l) {
  if (!l) return;
  index_drop(l);
  for (chunk c = l->first; c;) {
    chunk nx = c->next;
    free_chunk(c);
    c = nx;
  }
  mem_Free(TB_TAG_LIST, l);
}

long chunk_Length(chunklist l) { return l ? l->length : 0; }

chunk chunk_Seek(chunklist l, long pos, long *offset) {
  pos = std::clamp(pos, 0L, l->length);
  if (!l->first) {
    set_current(l, nullptr, 0, 0);
    *offset = 0;
    return nullptr;
  }
  // The remembered chunk or one of its neighbours when pos lies there, else
  // a descent of the index.
  chunk c = l->current;
  auto holds = [&](chunk k, long start) {
    return pos >= start && (pos < start + k->used || !k->next);
  };
  if (c && holds(c, l->curpos)) {
    // found
  } else if (c && c->next && holds(c->next, l->curpos + c->used)) {
    set_current(l, c->next, l->curpos + c->used, l->curlines + c->newlines);
    c = c->next;
  } else if (c && c->prev && pos < l->curpos && pos >= l->curpos - c->prev->used) {
    set_current(l, c->prev, l->curpos - c->prev->used, l->curlines - c->prev->newlines);
    c = c->prev;
  } else {
    c = descend_to_pos(l, pos);
  }
  *offset = pos - l->curpos;
  return c;
}

long chunk_Put(chunklist l, long pos, void *elements, long n, int mode, int attr) {
  if (!l || n <= 0 || pos < 0 || pos > l->length) return 0;
  auto *src = static_cast<unsigned char *>(elements);
  switch (mode) {
  case CHUNK_INSERT:
  case CHUNK_INSERT_NEXT:
    return insert(l, pos, src, n, attr, mode == CHUNK_INSERT_NEXT);
  case CHUNK_READ: {
    long done = 0;
    while (done < n) {
      void *run;
      int a;
      long k = std::min(chunk_Run(l, pos + done, &run, &a), n - done);
      if (k <= 0) break;
      std::memcpy(src + bytes_of(l, done), run, bytes_of(l, k));
      done += k;
    }
    return done;
  }
  case CHUNK_OVERWRITE: {
    long inside = std::min(n, l->length - pos);
    if (n > inside && insert(l, l->length, src + bytes_of(l, inside), n - inside, attr, false) < 0)
      return -1;
    long o, done = 0;
    chunk c = chunk_Seek(l, pos, &o);
    chunk first = c;
    long delta = 0;
    while (done < inside && c) {
      long k = std::min<long>(inside - done, c->used - o);
      unsigned char *dst = c->storage + bytes_of(l, o);
      long before = count_newlines(l, dst, k);
      std::memcpy(dst, src + bytes_of(l, done), bytes_of(l, k));
      long after = count_newlines(l, dst, k);
      c->newlines = static_cast<unsigned short>(c->newlines - before + after);
      if (after != before) index_resized(l, c);
      delta += after - before;
      done += k;
      c = c->next;
      o = 0;
    }
    l->newlines += delta;
    if (inside > 0) ++l->changes;
    chunk_ClearMarks(l, first);
    return n;
  }
  }
  return 0;
}

long chunk_Delete(chunklist l, long pos, long n) {
  if (!l || pos < 0 || pos >= l->length || n <= 0) return 0;
  n = std::min(n, l->length - pos);
  long o;
  chunk c = chunk_Seek(l, pos, &o);
  long startc = l->curpos, linesc = l->curlines;
  chunk before = o > 0 ? c : c->prev;
  long bstart = o > 0 ? startc : (c->prev ? startc - c->prev->used : 0);
  long blines = o > 0 ? linesc : (c->prev ? linesc - c->prev->newlines : 0);
  long left = n;
  while (left > 0 && c) {
    long k = std::min<long>(left, c->used - o);
    unsigned char *at = c->storage + bytes_of(l, o);
    long knl = count_newlines(l, at, k);
    std::memmove(at, at + bytes_of(l, k), bytes_of(l, c->used - o - k));
    c->used = static_cast<unsigned short>(c->used - k);
    c->newlines = static_cast<unsigned short>(c->newlines - knl);
    l->newlines -= knl;
    left -= k;
    chunk nx = c->next;
    if (c->used == 0) {
      unlink_chunk(l, c);
      free_chunk(c);
    } else {
      index_resized(l, c);
    }
    c = nx;
    o = 0;
  }
  l->length -= n;
  ++l->changes;
  // Keep the chunks from fragmenting: join the two sides of the gap.
  chunk after = before ? before->next : l->first;
  if (before && after) try_merge(l, before, after);
  if (before)
    set_current(l, before, bstart, blines);
  else
    set_current(l, l->first, 0, 0);
  chunk_ClearMarks(l, l->current);
  return n;
}

int chunk_SetAttr(chunklist l, long pos, long n, int attr) {
  if (!l) return 0;
  n = std::min(n, l->length - pos);
  if (pos < 0 || n <= 0) return 1;
  if (!split_at(l, pos) || !split_at(l, pos + n)) return 0;
  long o;
  chunk c = chunk_Seek(l, pos, &o); // a chunk starts at pos now
  chunk prev = c->prev;
  long pstart = prev ? l->curpos - prev->used : 0;
  long plines = prev ? l->curlines - prev->newlines : 0;
  long done = 0;
  chunk last = c;
  for (chunk k = c; k && done < n; k = k->next) {
    k->attr = static_cast<unsigned char>(attr);
    done += k->used;
    last = k;
  }
  ++l->changes;
  // Join equal neighbours from the chunk before the range to the one after it.
  chunk stop = last->next ? last->next->next : nullptr;
  for (chunk k = prev ? prev : l->first; k && k->next && k->next != stop;) {
    if (!try_merge(l, k, k->next)) k = k->next;
  }
  if (prev)
    set_current(l, prev, pstart, plines);
  else
    set_current(l, l->first, 0, 0);
  return 1;
}

long chunk_Run(chunklist l, long pos, void **elements, int *attr) {
  if (!l || pos < 0 || pos >= l->length) return 0;
  long o;
  chunk c = chunk_Seek(l, pos, &o);
  if (elements) *elements = c->storage + bytes_of(l, o);
  if (attr) *attr = c->attr;
  return c->used - o;
}

void chunk_Walk(chunklist l, long pos, chunk_WalkFn fn, void *ctx) {
  void *run;
  int a;
  long k;
  while ((k = chunk_Run(l, pos, &run, &a)) > 0) {
    if (!fn(ctx, run, k, a)) return;
    pos += k;
  }
}

} // extern "C"
