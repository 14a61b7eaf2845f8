// Block file: named streams, each a chain of fixed-size blocks, kept in one
// file with a directory in block 0 and a free list of reusable blocks.
//
// Every change goes to the file at once (pwrite, no user-space buffer), in an
// order chosen so that a process killed between two writes never leaves a
// block in two chains: a chain is cut before its tail joins the free list, a
// block taken from the free list leaves it before it is linked, a new
// block is written in full before the block in front of it points to it,
// and a block already in a chain has its bytes written before its header
// counts them. A directory rewrite that spans several blocks writes the text
// behind its first changed block to fresh blocks and switches to them with
// one write of that block. At worst such a kill leaves blocks that no chain
// reaches (lost blocks, which bfile_Reclaim gives back).
//
// A file is outside input: every header read is checked (marker, numbers in
// range), every chain walk is bounded by the number of blocks in the file,
// and a damaged chain makes the read or write fail instead of looping.
#include "bfile_format.h"
#include "bfile_io.h"
#include "px_bfile.h"
#include "px_guard.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

using namespace px::bfile;

bool px::bfile::full_directory_rewrites = false;

namespace {

constexpr unsigned TAG_OBJECT = 200;
constexpr unsigned TAG_POSITION = 203;
constexpr int kDirHandle = -2;
constexpr int kNoHandle = -1;

struct DirEntry {
  short first;
  short tag;
};

// The directory as it is on disk: its text, its chain and each block's used
// count. A rewrite skips the leading blocks whose bytes would not change.
struct DirState {
  bool known = false;
  std::string text;
  std::vector<size_t> starts; // offset of each line in text, in name order
  std::vector<short> chain;
  std::vector<short> used;
};

struct Position {
  long pos;
  short handle, block, next, count, fresh;
  int hops;
};

struct Header {
  int used = 0;
  int next = kEnd;
};

char blanks[kMaxNumber + 1];
bool blanks_ready = [] {
  std::memset(blanks, ' ', sizeof blanks);
  return true;
}();

DirState &dirstate(bfile_type bf) { return *static_cast<DirState *>(bf->dirstate); }

const Io &io(bfile_type bf) { return *static_cast<const Io *>(bf->io); }

// ---- raw I/O ----------------------------------------------------------------

long get(bfile_type bf, long off, void *p, size_t n) {
  size_t done = 0;
  while (done < n) {
    long r = io(bf).pread(bf->fd, static_cast<char *>(p) + done, n - done, off + long(done));
    if (r < 0) return -1;
    if (r == 0) break;
    done += size_t(r);
  }
  return long(done);
}

bool put_raw(bfile_type bf, long off, const void *p, size_t n) {
  size_t done = 0;
  while (done < n) {
    long r = io(bf).pwrite(bf->fd, static_cast<const char *>(p) + done, n - done, off + long(done));
    if (r <= 0) return false;
    done += size_t(r);
  }
  if (off + long(n) > bf->length) bf->length = off + long(n);
  return true;
}

// Writes at off; a gap behind the end of the file is filled with blanks first
// so that the file stays printable.
bool put(bfile_type bf, long off, const void *p, size_t n) {
  while (off > bf->length) {
    size_t gap = size_t(off - bf->length);
    if (gap > sizeof blanks) gap = sizeof blanks;
    if (!put_raw(bf, bf->length, blanks, gap)) return false;
  }
  return put_raw(bf, off, p, n);
}

// Blocks a chain can reach: those whole in the file, and never more than the
// 10000 numbers a block can have, however long the file.
int nblocks(bfile_type bf) {
  long n = complete_blocks(bf->blocksize, bf->length);
  return n > kMaxNumber + 1 ? kMaxNumber + 1 : int(n);
}

bool parse_header(bfile_type bf, const char *b, Header &h) {
  if (b[1] != '!') return false;
  if (!parse_two(b + 7, 11, h.used, h.next)) return false;
  if (h.used < 0 || h.used > bf->blocksize) return false;
  return h.next == kEnd || (h.next >= 1 && h.next <= kMaxNumber);
}

bool read_header(bfile_type bf, int k, Header &h) {
  if (k < 0 || k > kMaxNumber) return false;
  char b[kHeaderLen];
  return get(bf, header_offset(bf->blocksize, k), b, sizeof b) == kHeaderLen &&
         parse_header(bf, b, h);
}

// A whole block image: header, f bytes, blanks to the block size.
void block_image(std::vector<char> &out, int b, int k, int used, int next, const char *p, int f) {
  char h[kHeaderLen + 1];
  format_header(h, k, used, next);
  out.assign(size_t(kHeaderLen + b), ' ');
  std::memcpy(out.data(), h, kHeaderLen);
  if (f > 0) std::memcpy(out.data() + kHeaderLen, p, size_t(f));
}

bool put_header(bfile_type bf, int k, int used, int next) {
  char b[kHeaderLen + 1];
  format_header(b, k, used, next);
  return put(bf, header_offset(bf->blocksize, k), b, kHeaderLen);
}

bool put_file_header(bfile_type bf) {
  char b[16];
  std::snprintf(b, sizeof b, "% 5d% 5d\n", bf->blocksize, bf->freehead);
  return put(bf, kTitleLen, b, 11);
}

// ---- chains -------------------------------------------------------------------

struct Walk {
  int length = 0;
  int last = -1;
  int last_used = 0;
};

bool load_dir_chain(bfile_type bf, DirState &ds);

// Walks the chain from `first` to its end, checking every header. Fails on a
// damaged header, a loop, a block past the end or whose used bytes are cut
// off, or a block of the directory (unless `dir`).
bool walk_chain(bfile_type bf, int first, bool dir, Walk &w) {
  const int limit = nblocks(bf);
  std::vector<bool> seen(size_t(limit), false);
  if (!dir) {
    // A stream must never reach into the directory, or writing it would
    // overwrite names. The chain is as last written when that is known,
    // otherwise it is read from the file again.
    const DirState &ds = dirstate(bf);
    DirState fresh;
    if (!ds.known && !load_dir_chain(bf, fresh)) return false;
    for (short d : (ds.known ? ds.chain : fresh.chain))
      if (d >= 0 && d < limit) seen[size_t(d)] = true;
  }
  int k = first;
  while (k != kEnd) {
    if (k < 0 || k >= limit || seen[size_t(k)]) return false;
    seen[size_t(k)] = true;
    Header h;
    if (!read_header(bf, k, h)) return false;
    if (data_offset(bf->blocksize, k) + h.used > bf->length) return false;
    ++w.length;
    w.last = k;
    w.last_used = h.used;
    k = h.next;
  }
  return true;
}

// How many of `want` blocks the free list can give; -1 when the part of it
// that would be used is damaged.
int free_available(bfile_type bf, int want) {
  const int limit = nblocks(bf);
  int k = bf->freehead, n = 0;
  while (k != kEnd && n < want) {
    if (k < 1 || n >= limit) return -1;
    Header h;
    if (!read_header(bf, k, h)) return -1;
    ++n;
    k = h.next;
  }
  return n;
}

// Whether `need` new blocks can be had without a number above 9999, after
// `reclaim` blocks are put back on the free list.
bool can_allocate(bfile_type bf, int need, int reclaim) {
  if (need <= reclaim) return true;
  need -= reclaim;
  int f = free_available(bf, need);
  if (f < 0) return false;
  need -= f;
  long room = kMaxNumber + 1 - end_block(bf->blocksize, bf->length);
  return need <= (room > 0 ? room : 0);
}

// Takes a block off the free list, or the next number at the end of the
// file. The caller writes the block in full before linking it.
int allocate(bfile_type bf) {
  if (bf->freehead == kEnd) {
    long d = end_block(bf->blocksize, bf->length);
    return d > kMaxNumber ? -1 : int(d);
  }
  Header h;
  int d = bf->freehead;
  if (!read_header(bf, d, h)) return -1;
  bf->freehead = short(h.next);
  if (!put_file_header(bf)) return -1;
  return d;
}

// Puts a checked chain (first .. last) in front of the free list.
bool free_chain(bfile_type bf, int first, int last, int last_used) {
  if (bf->freehead != kEnd && !put_header(bf, last, last_used, bf->freehead)) return false;
  bf->freehead = short(first);
  return put_file_header(bf);
}

// ---- reading ------------------------------------------------------------------

void end_of_chain(bfile_type bf) {
  bf->block = -1;
  bf->count = 0;
  bf->next = kEnd;
}

// Makes block k current for reading: header and data in one read.
bool enter(bfile_type bf, int k) {
  if (++bf->hops > nblocks(bf)) return false;
  const int b = bf->blocksize;
  unsigned char *buf = bf->cache - kHeaderLen; // the cache has header room in front
  long got = get(bf, header_offset(b, k), buf, size_t(kHeaderLen + b));
  Header h;
  if (got < kHeaderLen || !parse_header(bf, reinterpret_cast<char *>(buf), h)) return false;
  bf->block = short(k);
  bf->count = short(h.used);
  bf->next = short(h.next);
  bf->pos = data_offset(b, k);
  long have = got - kHeaderLen;
  bf->cachelen = short(have < h.used ? have : h.used);
  bf->cacheblock = short(k);
  return true;
}

// Makes the cache hold the current block's data.
bool load_cache(bfile_type bf) {
  if (bf->cacheblock == bf->block) return true;
  long got = get(bf, data_offset(bf->blocksize, bf->block), bf->cache, size_t(bf->blocksize));
  if (got < 0) return false;
  bf->cacheblock = bf->block;
  bf->cachelen = short(got);
  return true;
}

bool fetch(bfile_type bf, void *dst, int m) {
  long off = bf->pos - data_offset(bf->blocksize, bf->block);
  if (!load_cache(bf) || off < 0 || off + m > bf->cachelen) return false;
  std::memcpy(dst, bf->cache + off, size_t(m));
  return true;
}

// Moves to the next block of the chain when the current one is used up.
// Returns 1 when bytes are available, 0 at the end, -1 on damage.
int ready(bfile_type bf) {
  while (bf->count == 0) {
    if (bf->next == kEnd) {
      end_of_chain(bf);
      return 0;
    }
    if (!enter(bf, bf->next)) {
      end_of_chain(bf);
      return -1;
    }
  }
  return 1;
}

int read_line(bfile_type bf, char *buf, int limit, int term, bool *newline, bool *failed) {
  *newline = false;
  *failed = false;
  if (!buf || limit < 1) return 0;
  buf[0] = char(term);
  if (bf->block < 0) return 0;
  int i = 0;
  for (;;) {
    int r = ready(bf);
    if (r < 0) {
      *failed = true;
      return 0;
    }
    if (r == 0) break;
    long off = bf->pos - data_offset(bf->blocksize, bf->block);
    if (!load_cache(bf) || off < 0 || off + bf->count > bf->cachelen) {
      end_of_chain(bf);
      *failed = true;
      return 0;
    }
    const unsigned char *src = bf->cache + off;
    // A newline may still take the last place, as it becomes the terminator.
    int window = bf->count < limit - i ? bf->count : limit - i;
    if (auto *nl = static_cast<const unsigned char *>(std::memchr(src, '\n', size_t(window)))) {
      int j = int(nl - src);
      std::memcpy(buf + i, src, size_t(j));
      bf->pos += j + 1;
      bf->count = short(bf->count - j - 1);
      buf[i + j] = char(term);
      *newline = true;
      return i + j + 1;
    }
    int take = bf->count < limit - 1 - i ? bf->count : limit - 1 - i;
    std::memcpy(buf + i, src, size_t(take));
    bf->pos += take;
    bf->count = short(bf->count - take);
    i += take;
    if (i == limit - 1 && bf->count > 0) break;
  }
  buf[i] = char(term);
  return i;
}

// ---- writing ------------------------------------------------------------------

int blocks_needed(int b, int start, long n) {
  long total = start + n;
  return total <= b ? 0 : int((total + b - 1) / b - 1);
}

// Writes n bytes at the current write position. `allocated` collects the
// blocks added to the chain; `touched` (may be null) is set once the file is
// written to.
bool write_bytes(bfile_type bf, const char *p, long n, std::vector<short> *allocated,
                 bool *touched = nullptr) {
  if (touched) *touched = false;
  if (bf->readonly || bf->block < 0 || n < 0 || (n > 0 && !p)) return false;
  const int b = bf->blocksize;
  const bool dir = bf->handle == kDirHandle;
  const int start = bf->fresh ? 0 : bf->count;

  // Check everything this write needs, and get all the memory it needs,
  // before the file is touched: a failure up to here leaves the file, the
  // object and its open stream as they were.
  Walk tail;
  std::vector<char> out;
  try {
    if (bf->next != kEnd && !walk_chain(bf, bf->next, dir, tail)) return false;
    if (!can_allocate(bf, blocks_needed(b, start, n), tail.length)) return false;
    out.reserve(size_t(kHeaderLen + b));
    if (allocated) allocated->reserve(allocated->size() + size_t(blocks_needed(b, start, n)));
  } catch (const std::bad_alloc &) {
    return false;
  }
  if (touched) *touched = true;

  if (bf->next != kEnd) {
    // Cut the chain first, so the tail is never in two chains at once. Once
    // cut, the tail is no longer this block's successor, even if freeing it
    // fails: a later write must not free it a second time.
    if (!put_header(bf, bf->block, start, kEnd)) return false;
    const short tail_first = bf->next;
    bf->next = kEnd;
    if (!free_chain(bf, tail_first, tail.last, tail.last_used)) return false;
  }
  bool blank = bf->fresh != 0;
  bf->fresh = 0;
  bf->count = short(start);

  // The cache mirrors the current block's used bytes, so that a write into
  // a block goes out as one write of its header and data.
  auto keep = [&](int k, const char *data, int f) {
    bf->cacheblock = short(k);
    bf->cachelen = short(f);
    if (f > 0) std::memcpy(bf->cache, data, size_t(f));
  };
  if (blank && n == 0) {
    block_image(out, b, bf->block, 0, kEnd, nullptr, 0);
    if (!put(bf, header_offset(b, bf->block), out.data(), out.size())) return false;
    keep(bf->block, nullptr, 0);
  }
  while (n > 0) {
    if (bf->count == b) {
      int d = allocate(bf);
      if (d < 0) return false;
      int f = int(n < b ? n : b);
      // The new block is written whole before the current one points to it.
      block_image(out, b, d, f, kEnd, p, f);
      bf->cacheblock = -1;
      if (!put(bf, header_offset(b, d), out.data(), out.size())) return false;
      if (!put_header(bf, bf->block, b, d)) return false;
      if (allocated) allocated->push_back(short(d));
      keep(d, p, f);
      bf->block = short(d);
      bf->count = short(f);
      p += f;
      n -= f;
      continue;
    }
    int room = b - bf->count;
    int f = int(n < room ? n : room);
    // The block is in its chain already, so its header may count the new
    // bytes only once they are on disk: a process killed inside one write
    // leaves just a prefix of it, and a header written together with the
    // bytes behind it could land without them.
    if (blank) {
      // A restarted block: header (still counting nothing), bytes and
      // blanks in one write, then the header counting the bytes; cut short,
      // the stream reads back empty. The directory is the exception: empty,
      // it would lose every name, so its block goes out in a single write
      // with the header that counts the new text.
      block_image(out, b, bf->block, dir ? f : 0, kEnd, p, f);
      bf->cacheblock = -1;
      if (!put(bf, header_offset(b, bf->block), out.data(), out.size())) return false;
      if (!dir && !put_header(bf, bf->block, f, kEnd)) return false;
      keep(bf->block, p, f);
      blank = false;
    } else {
      const bool cached = bf->cacheblock == bf->block && bf->cachelen == bf->count;
      bf->cacheblock = -1;
      if (!put(bf, data_offset(b, bf->block) + bf->count, p, size_t(f))) return false;
      if (!put_header(bf, bf->block, bf->count + f, kEnd)) return false;
      if (cached) {
        std::memcpy(bf->cache + bf->count, p, size_t(f));
        bf->cacheblock = bf->block;
        bf->cachelen = short(bf->count + f);
      }
    }
    bf->count = short(bf->count + f);
    p += f;
    n -= f;
  }
  bf->pos = data_offset(b, bf->block) + bf->count;
  return true;
}

// ---- positions ------------------------------------------------------------------

bool save(bfile_type bf) {
  if (!bf->stack) {
    bf->stack = darray_Create(4, 0);
    if (!bf->stack) return false;
  }
  auto *e = static_cast<Position *>(mem_Alloc(TAG_POSITION, sizeof(Position)));
  if (!e) return false;
  *e = Position{bf->pos, bf->handle, bf->block, bf->next, bf->count, bf->fresh, bf->hops};
  if (!darray_Put(bf->stack, unsigned(bf->depth + 1), e)) {
    mem_Free(TAG_POSITION, e);
    return false;
  }
  ++bf->depth;
  return true;
}

Position *stack_at(bfile_type bf, int i) {
  void *p = nullptr;
  darray_Get(bf->stack, unsigned(i), &p);
  return static_cast<Position *>(p);
}

bool restore(bfile_type bf) {
  if (bf->depth < 0 || !bf->stack) return false;
  Position *e = stack_at(bf, bf->depth);
  darray_Put(bf->stack, unsigned(bf->depth), nullptr);
  --bf->depth;
  if (!e) return false;
  bf->pos = e->pos;
  bf->handle = e->handle;
  bf->block = e->block;
  bf->next = e->next;
  bf->count = e->count;
  bf->fresh = e->fresh;
  bf->hops = e->hops;
  mem_Free(TAG_POSITION, e);
  return true;
}

// ---- directory ------------------------------------------------------------------

bool valid_name(const char *name) {
  size_t n = std::strlen(name);
  return n >= 1 && n <= size_t(kMaxName) && !std::memchr(name, '\n', n);
}

// The directory text built from the index, with the offset of every line.
std::string directory_text(bfile_type bf, std::vector<size_t> &starts) {
  std::string t;
  starts.clear();
  int n = nindex_Count(bf->directory);
  for (int i = 0; i < n; ++i) {
    int h = nindex_HandleAt(bf->directory, i);
    auto *e = static_cast<DirEntry *>(nindex_Data(bf->directory, h));
    starts.push_back(t.size());
    t += format_dir_line(e->first, e->tag, nindex_Name(bf->directory, h));
  }
  return t;
}

size_t directory_size(bfile_type bf) {
  size_t n = 0;
  for (int i = 0; i < nindex_Count(bf->directory); ++i)
    n += 12 + std::strlen(nindex_Name(bf->directory, nindex_HandleAt(bf->directory, i)));
  return n;
}

// Position of a name in the index's name order (binary search).
int position_of(nindex x, const char *name) {
  int lo = 0, hi = nindex_Count(x);
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (std::strcmp(nindex_Name(x, nindex_HandleAt(x, mid)), name) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// Reads the directory chain's blocks and used counts from the file.
bool load_dir_chain(bfile_type bf, DirState &ds) {
  ds.chain.clear();
  ds.used.clear();
  const int limit = nblocks(bf);
  int k = 0;
  while (k != kEnd) {
    if (int(ds.chain.size()) >= limit) return false;
    Header h;
    if (!read_header(bf, k, h)) return false;
    ds.chain.push_back(short(k));
    ds.used.push_back(short(h.used));
    k = h.next;
  }
  return true;
}

// True when the chain is laid out as a rewrite of its text would leave it:
// every block full but the last, and no empty block behind the first.
bool canonical(const DirState &ds, int b) {
  size_t k = ds.chain.size();
  for (size_t j = 0; j + 1 < k; ++j)
    if (ds.used[j] != b) return false;
  return k == 1 || ds.used[k - 1] > 0;
}

// Blocks the directory needs beyond its current chain to hold `bytes`.
int dir_growth(bfile_type bf, size_t bytes) {
  DirState &ds = dirstate(bf);
  if (!ds.known && !load_dir_chain(bf, ds)) return -1;
  long need = bytes == 0 ? 1 : long((bytes + size_t(bf->blocksize) - 1) / size_t(bf->blocksize));
  long extra = need - long(ds.chain.size());
  return extra > 0 ? int(extra) : 0;
}

// The text a chain holds, as read from the file.
bool read_chain_text(bfile_type bf, const DirState &ds, std::string &out) {
  out.clear();
  for (size_t j = 0; j < ds.chain.size(); ++j) {
    size_t at = out.size();
    out.resize(at + size_t(ds.used[j]));
    if (get(bf, data_offset(bf->blocksize, ds.chain[j]), out.data() + at, size_t(ds.used[j])) !=
        ds.used[j])
      return false;
  }
  return true;
}

// Writes the directory text t from block ds.chain[i] on (the blocks before
// it hold t's first i * B bytes already) so that a process killed part way
// leaves the old directory or the new one, never a mixture: the text behind
// block i goes to fresh blocks, linked only among themselves; one write of
// block i, header and data, then switches to the new text; the old blocks
// behind it join the free list last. `added` gets the fresh blocks.
bool write_directory_shadowed(bfile_type bf, const DirState &ds, size_t i, const std::string &t,
                              std::vector<short> &added, bool *touched) {
  const int b = bf->blocksize;
  const size_t from = i * size_t(b);
  const size_t m = t.size() - from <= size_t(b) ? 1 : (t.size() - from + size_t(b) - 1) / size_t(b);
  std::vector<char> out;
  out.reserve(size_t(kHeaderLen + b));
  if (touched) *touched = true;
  bf->cacheblock = -1;
  for (size_t j = 1; j < m; ++j) {
    int d = allocate(bf);
    if (d < 0) return false;
    size_t off = from + j * size_t(b);
    int f = int(std::min(size_t(b), t.size() - off));
    block_image(out, b, d, f, kEnd, t.data() + off, f);
    if (!put(bf, header_offset(b, d), out.data(), out.size())) return false;
    if (!added.empty() && !put_header(bf, added.back(), b, d)) return false;
    added.push_back(short(d));
  }
  int f0 = int(std::min(size_t(b), t.size() - from));
  block_image(out, b, ds.chain[i], f0, added.empty() ? kEnd : added.front(), t.data() + from, f0);
  if (!put(bf, header_offset(b, ds.chain[i]), out.data(), out.size())) return false;
  // The new directory is in place; the old tail, now in no chain, is freed.
  const size_t k = ds.chain.size();
  if (k > i + 1) free_chain(bf, ds.chain[i + 1], ds.chain[k - 1], ds.used[k - 1]);
  return true;
}

// Writes the directory from the index, in name order, as a fresh write from
// block 0. `delta` says what changed since the last rewrite: +1 the name at
// position `pos` was added, -1 the one there was removed, 0 unknown. With a
// known change the text is edited in place, and the leading blocks before
// the change, whose bytes and links would come out the same, are left alone.
// `touched` tells whether the file was written to at all.
bool rewrite_directory(bfile_type bf, int pos, int delta, bool *touched = nullptr) {
  if (touched) *touched = false;
  DirState &ds = dirstate(bf);
  const size_t b = size_t(bf->blocksize);
  try {
    // Bytes before `changed` are as on disk. It is the first byte where the
    // old and the new text differ, found from the file itself or, when the
    // text on disk is known, from the edit; both give the same.
    size_t changed = 0;
    if (!ds.known || !canonical(ds, bf->blocksize) || full_directory_rewrites || delta == 0) {
      ds.known = false;
      std::string old;
      if (!load_dir_chain(bf, ds) || !read_chain_text(bf, ds, old)) return false;
      ds.text = directory_text(bf, ds.starts);
      if (canonical(ds, bf->blocksize))
        while (changed < old.size() && changed < ds.text.size() && old[changed] == ds.text[changed])
          ++changed;
    } else if (delta > 0) {
      int h = nindex_HandleAt(bf->directory, pos);
      auto *e = static_cast<DirEntry *>(nindex_Data(bf->directory, h));
      std::string line = format_dir_line(e->first, e->tag, nindex_Name(bf->directory, h));
      changed = size_t(pos) < ds.starts.size() ? ds.starts[size_t(pos)] : ds.text.size();
      ds.known = false; // until the file matches again
      ds.text.insert(changed, line);
      ds.starts.insert(ds.starts.begin() + pos, changed);
      for (size_t j = size_t(pos) + 1; j < ds.starts.size(); ++j)
        ds.starts[j] += line.size();
      // The old text went on as the line's successors do now.
      const std::string &t = ds.text;
      while (changed + line.size() < t.size() && t[changed] == t[changed + line.size()])
        ++changed;
    } else {
      const size_t at = ds.starts[size_t(pos)];
      const size_t end =
          size_t(pos) + 1 < ds.starts.size() ? ds.starts[size_t(pos) + 1] : ds.text.size();
      const size_t gone = end - at;
      ds.known = false;
      // The new text goes on as the old one did behind the line.
      changed = at;
      while (changed + gone < ds.text.size() && ds.text[changed] == ds.text[changed + gone])
        ++changed;
      ds.text.erase(at, gone);
      ds.starts.erase(ds.starts.begin() + pos);
      for (size_t j = size_t(pos); j < ds.starts.size(); ++j)
        ds.starts[j] -= gone;
    }
    const std::string &t = ds.text;
    size_t i = 0;
    while (i + 1 < ds.chain.size() && t.size() > (i + 1) * b && (i + 1) * b <= changed)
      ++i;

    // The chain's record must grow without allocating once the file is
    // written, or a failure then would hide a rewrite that happened.
    const size_t total = t.empty() ? 1 : (t.size() + b - 1) / b;
    ds.chain.reserve(std::max(total, ds.chain.size()));
    ds.used.reserve(std::max(total, ds.used.size()));
    const size_t m = total - i; // blocks from block i on
    if (m == 1 && ds.chain.size() == i + 1) {
      // One block, in place: a single write of its header and data.
    } else if (can_allocate(bf, int(m - 1), 0)) {
      std::vector<short> added;
      added.reserve(m - 1);
      if (!write_directory_shadowed(bf, ds, i, t, added, touched)) return false;
      ds.chain.resize(i + 1);
      ds.chain.insert(ds.chain.end(), added.begin(), added.end());
      ds.used.assign(ds.chain.size(), short(b));
      ds.used.back() = short(t.size() - (ds.chain.size() - 1) * b);
      ds.known = true;
      return true;
    }
    // Otherwise (no fresh blocks to be had below 10000) in place, block by
    // block, as a stream is written.
    if (!save(bf)) return false;
    bf->handle = kDirHandle;
    bf->block = ds.chain[i];
    bf->next = i + 1 < ds.chain.size() ? ds.chain[i + 1] : short(kEnd);
    bf->count = 0;
    bf->fresh = 1;
    bf->hops = 0;
    std::vector<short> added;
    bool ok = write_bytes(bf, t.data() + i * b, long(t.size() - i * b), &added, touched);
    restore(bf);
    if (!ok) return false;
    ds.chain.resize(i + 1);
    ds.chain.insert(ds.chain.end(), added.begin(), added.end());
    ds.used.assign(ds.chain.size(), short(b));
    ds.used.back() = short(t.size() - (ds.chain.size() - 1) * b);
    ds.known = true;
    return true;
  } catch (const std::bad_alloc &) {
    ds.known = false;
    return false;
  }
}

// Opens the chain starting at `first` for reading or rewriting. The whole
// chain is checked first, so a damaged stream fails here rather than part
// way through a read.
// A block just made for a new name is known sound (`made`): it is entered
// without the walk, which needs memory, so that the creation, once done, is
// never reported as a failure.
int open_chain(bfile_type bf, int first, int handle, bool made = false) {
  bf->hops = 0;
  bf->handle = short(handle);
  Walk w;
  if ((!made && !walk_chain(bf, first, handle == kDirHandle, w)) || !enter(bf, first)) {
    end_of_chain(bf);
    bf->handle = kNoHandle;
    return 0;
  }
  bf->fresh = 1;
  return 1;
}

int open_named(bfile_type bf, const char *name, int tag) {
  if (!bf || !name) return 0;
  if (std::strcmp(name, BFILE_DIRNAME) == 0) return open_chain(bf, 0, kDirHandle);
  int h = nindex_Find(bf->directory, name);
  bool made = false;
  if (h < 0) {
    if (bf->readonly || !valid_name(name) || tag < kMinTag || tag > kMaxTag) return 0;
    // The new block and any growth of the directory must fit below 10000.
    size_t line = 12 + std::strlen(name);
    int growth = dir_growth(bf, dirstate(bf).known ? dirstate(bf).text.size() + line
                                                   : directory_size(bf) + line);
    if (growth < 0 || !can_allocate(bf, growth + 1, 0)) return 0;
    DirEntry e{0, short(tag)};
    h = nindex_Add(bf->directory, name, &e);
    if (h < 0) return 0;
    int d = allocate(bf);
    if (d < 0 || !put_header(bf, d, 0, kEnd)) {
      nindex_Delete(bf->directory, h);
      return 0;
    }
    e.first = short(d);
    nindex_SetData(bf->directory, h, &e);
    bool touched = false;
    if (!rewrite_directory(bf, position_of(bf->directory, name), +1, &touched)) {
      nindex_Delete(bf->directory, h);
      dirstate(bf).known = false;
      // The new block goes back rather than being lost, unless part of the
      // directory went out and may name it.
      if (!touched) free_chain(bf, d, d, 0);
      return 0;
    }
    made = true;
  }
  auto *e = static_cast<DirEntry *>(nindex_Data(bf->directory, h));
  return open_chain(bf, e->first, h, made);
}

// ---- open ------------------------------------------------------------------------

bool write_new_file(bfile_type bf, const char *title) {
  char b[128];
  std::memset(b, ' ', kTitleLen);
  size_t tl = std::strlen(title);
  std::memcpy(b, title, tl < size_t(kTitleLen) ? tl : size_t(kTitleLen));
  b[kTitleLen - 1] = '\n';
  std::snprintf(b + kTitleLen, sizeof b - kTitleLen, "% 5d% 5d\n\n!% 5d% 5d % 5d\n", bf->blocksize,
                kEnd, 0, 0, kEnd);
  return put(bf, 0, b, 80);
}

bool read_directory(bfile_type bf) {
  DirState &ds = dirstate(bf);
  if (!open_chain(bf, 0, kDirHandle)) return false;
  char line[kMaxLine + 1];
  std::string text, name;
  for (;;) {
    bool nl, failed;
    int n = read_line(bf, line, kMaxLine + 1, 0, &nl, &failed);
    if (failed) return false;
    if (n == 0) break;
    int first, tag;
    if (!nl || !parse_dir_line(line, size_t(n - 1), first, tag, name)) return false;
    if (nindex_Find(bf->directory, name.c_str()) >= 0) return false; // a name twice
    DirEntry e{short(first), short(tag)};
    if (nindex_Add(bf->directory, name.c_str(), &e) < 0) return false;
    text.append(line, size_t(n - 1));
    text += '\n';
  }
  if (!load_dir_chain(bf, ds)) return false;
  // The lines were in name order when the file is sound; build the text
  // from the index so that it is, whatever the file held.
  ds.text = directory_text(bf, ds.starts);
  ds.known = ds.text == text;
  return true;
}

// Before anything is written, every block must belong to one chain at
// most: the directory, a named stream or the free list. A stray number that
// made two of them share a block would let writing one overwrite the other,
// or hand a block out twice. The free list must be whole besides (a loop or
// a bad header there fails); a named stream that is damaged in itself only
// fails to open later.
bool chains_disjoint(bfile_type bf) {
  const int n = nblocks(bf);
  std::vector<int> owner(size_t(n), -1);
  // False when the chain shares a block with an earlier one; a damaged
  // chain ends the walk, and fails it when `strict`.
  auto walk = [&](int first, int id, bool strict) {
    for (int k = first; k != kEnd;) {
      if (k < 0 || k >= n || owner[size_t(k)] == id) return !strict;
      if (owner[size_t(k)] >= 0) return false;
      owner[size_t(k)] = id;
      Header h;
      if (!read_header(bf, k, h)) return !strict;
      k = h.next;
    }
    return true;
  };
  if (!walk(0, 0, true)) return false;
  const int names = nindex_Count(bf->directory);
  for (int i = 0; i < names; ++i) {
    auto *e =
        static_cast<DirEntry *>(nindex_Data(bf->directory, nindex_HandleAt(bf->directory, i)));
    if (!walk(e->first, i + 1, false)) return false;
  }
  return walk(bf->freehead, names + 1, true);
}

void destroy(bfile_type bf) {
  if (!bf) return;
  while (bf->depth >= 0) {
    mem_Free(TAG_POSITION, stack_at(bf, bf->depth));
    --bf->depth;
  }
  darray_Destroy(bf->stack);
  nindex_Destroy(bf->directory);
  delete static_cast<DirState *>(bf->dirstate);
  if (bf->cache) mem_Free(TAG_OBJECT, bf->cache - kHeaderLen);
  if (bf->fd >= 0 && bf->io) io(bf).close(bf->fd);
  mem_Free(TAG_OBJECT, bf);
}

// A new file is written whole under a temporary name in the same folder,
// made durable, and only then given its name, which it never takes from a
// file that appeared meanwhile. A process killed on the way leaves either no
// file of that name or a complete one (at worst a stray ".NAME.XXXXXX").
// 1 created (bf->fd open on it), 0 the name exists now, -1 failure.
int create_file(bfile_type bf, const char *filename, const char *title) {
  const Io &x = io(bf);
  const std::string path(filename);
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.size() > 200) base.resize(200); // room for the suffix within a name's limit
  static unsigned long counter = 0;
  static const char digits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    unsigned long v = (unsigned long)getpid() * 2654435761ul ^ ++counter * 40503ul ^
                      (unsigned long)ts.tv_nsec * 11400714819323198485ul;
    tmp = folder + "." + base + ".";
    for (int i = 0; i < 6; ++i, v /= 62)
      tmp += digits[v % 62];
    // Mode 0666 less the umask: what the file would get if created in place.
    fd = x.open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno != EEXIST) return -1;
  }
  if (fd < 0) return -1;
  bf->fd = fd;
  bf->length = 0;
  bool ok = write_new_file(bf, title) && x.fsync(fd) == 0;
  if (ok && x.publish(tmp.c_str(), filename) == 0) return 1;
  int err = errno;
  x.unlink(tmp.c_str());
  x.close(fd);
  bf->fd = -1;
  return ok && err == EEXIST ? 0 : -1;
}

// The body of bfile_Open. bf is set as soon as it exists so that the caller
// can free it on any failure, thrown or returned; `created` tells whether
// the file was made here.
bool open_file(bfile_type &bf, const char *filename, int blocksize, const char *title,
               bool readonly, bool &created) {
  if (!filename || !*filename) return false;
  nindex dir = nindex_Create(5, sizeof(DirEntry));
  if (!dir) return false;
  size_t nl = std::strlen(filename);
  bf = static_cast<bfile_type>(mem_Alloc(TAG_OBJECT, sizeof(bfile_struct) + nl + 1));
  if (!bf) {
    nindex_Destroy(dir);
    return false;
  }
  std::memset(bf, 0, sizeof *bf);
  bf->name = reinterpret_cast<char *>(bf + 1);
  std::memcpy(bf->name, filename, nl + 1);
  bf->directory = dir;
  bf->fd = -1;
  bf->freehead = kEnd;
  bf->handle = kNoHandle;
  bf->block = -1;
  bf->next = kEnd;
  bf->depth = -1;
  bf->cacheblock = -1;
  bf->readonly = short(readonly ? 1 : 0);
  bf->io = &current_io();
  bf->dirstate = new (std::nothrow) DirState;
  if (!bf->dirstate) return false;
  const Io &x = io(bf);

  // A missing file is created (update mode); when another process creates
  // it at the same moment, theirs is opened.
  for (int attempt = 0; attempt < 3 && bf->fd < 0; ++attempt) {
    bf->fd = x.open(filename, readonly ? O_RDONLY : O_RDWR, 0);
    if (bf->fd >= 0 || readonly || errno != ENOENT) break;
    if (blocksize < 1 || blocksize > kMaxNumber) return false;
    bf->blocksize = short(blocksize);
    int c = create_file(bf, filename, title ? title : BFILE_TITLE);
    if (c < 0) return false;
    created = c == 1;
  }
  if (bf->fd < 0) return false;
  // Only regular files pass.
  long length = x.length(bf->fd);
  if (length < 0) return false;
  bf->length = length;

  if (!created) {
    char head[kOpenCheck];
    int b = 0, f = 0;
    if (!(get(bf, 0, head, sizeof head) == kOpenCheck && head[62] == '!' &&
          parse_two(head + kTitleLen, 10, b, f) && b >= 1 && b <= kMaxNumber &&
          (f == kEnd || (f >= 1 && f <= kMaxNumber))))
      return false;
    bf->blocksize = short(b);
    bf->freehead = short(f);
  }
  auto *c = static_cast<unsigned char *>(mem_Alloc(TAG_OBJECT, size_t(kHeaderLen + bf->blocksize)));
  if (!c) return false;
  bf->cache = c + kHeaderLen;
  if (!read_directory(bf) || (!bf->readonly && !chains_disjoint(bf))) return false;
  end_of_chain(bf);
  bf->handle = kNoHandle;
  bf->fresh = 0;
  return true;
}

// Lost blocks: those that neither the directory, a named stream nor the free
// list reaches, and a block whose header the end of the file cuts off.
// Fails (-1) when the object and the file disagree, or a chain is damaged:
// then nothing is lost for sure. Otherwise gives them back and counts them.
int reclaim(bfile_type bf) {
  if (bf->readonly) return -1;
  const Io &x = io(bf);
  const int b = bf->blocksize;
  long length = x.length(bf->fd);
  if (length < 0) return -1;
  bf->length = length;
  char head[10];
  int fb = 0, ff = 0;
  if (get(bf, kTitleLen, head, sizeof head) != long(sizeof head) ||
      !parse_two(head, sizeof head, fb, ff) || fb != b || ff != bf->freehead)
    return -1;

  // The directory in the file must say what the index says.
  DirState ds;
  if (!load_dir_chain(bf, ds)) return -1;
  std::string text;
  std::vector<char> data(static_cast<size_t>(b));
  for (size_t i = 0; i < ds.chain.size(); ++i) {
    if (get(bf, data_offset(b, ds.chain[i]), data.data(), size_t(ds.used[i])) != ds.used[i])
      return -1;
    text.append(data.data(), size_t(ds.used[i]));
  }
  std::vector<size_t> starts;
  if (text != directory_text(bf, starts)) return -1;

  const int n = nblocks(bf);
  std::vector<char> owned(size_t(n), 0);
  auto mark = [&](int first) {
    for (int k = first, hops = 0; k != kEnd; ++hops) {
      if (k < 0 || k >= n || owned[size_t(k)] || hops > n) return false;
      owned[size_t(k)] = 1;
      Header h;
      if (!read_header(bf, k, h) || data_offset(b, k) + h.used > bf->length) return false;
      k = h.next;
    }
    return true;
  };
  if (!mark(0)) return -1;
  for (int i = 0; i < nindex_Count(bf->directory); ++i) {
    auto *e =
        static_cast<DirEntry *>(nindex_Data(bf->directory, nindex_HandleAt(bf->directory, i)));
    if (!mark(e->first)) return -1;
  }
  if (!mark(bf->freehead)) return -1;

  std::vector<int> lost;
  for (int k = 1; k < n; ++k)
    if (!owned[size_t(k)]) lost.push_back(k);
  // A block whose header the end of the file cuts off, if its number is one.
  if (n <= kMaxNumber && bf->length > header_offset(b, n)) lost.push_back(n);
  if (lost.empty()) return 0;

  // Each lost block becomes an empty block pointing at the next one, the
  // last at the free list; all of them stay out of reach until the file
  // header names the first.
  std::vector<char> out;
  for (size_t i = 0; i < lost.size(); ++i) {
    int next = i + 1 < lost.size() ? lost[i + 1] : bf->freehead;
    block_image(out, b, lost[i], 0, next, nullptr, 0);
    if (!put(bf, header_offset(b, lost[i]), out.data(), out.size())) return -1;
  }
  bf->cacheblock = -1;
  const short old = bf->freehead;
  bf->freehead = short(lost.front());
  if (!put_file_header(bf)) {
    bf->freehead = old;
    return -1;
  }
  return int(lost.size());
}

// After a failure thrown part way through, the stream is closed and the
// directory image is read from the file again before its next use.
void forget_position(bfile_type bf) {
  end_of_chain(bf);
  bf->handle = kNoHandle;
  dirstate(bf).known = false;
}

} // namespace

extern "C" {

bfile_type bfile_Open(const char *filename, int blocksize, const char *title, int readonly) {
  bfile_type bf = nullptr;
  bool created = false;
  try {
    if (open_file(bf, filename, blocksize, title, readonly != 0, created)) return bf;
  } catch (const std::exception &) {
  }
  if (bf) {
    const Io &x = io(bf);
    destroy(bf);
    if (created) x.unlink(filename);
  }
  return nullptr;
}

int bfile_OpenBlock(bfile_type bf, const char *name, int tag) {
  if (!bf) return 0;
  int r = px::guard(-1, [&] { return open_named(bf, name, tag); });
  if (r >= 0) return r;
  forget_position(bf);
  return 0;
}

} // extern "C"

namespace {

int append_block(bfile_type bf, const char *name, int tag) {
  if (bf->readonly || !open_named(bf, name, tag)) return 0;
  bf->fresh = 0;
  while (bf->next != kEnd) {
    if (!enter(bf, bf->next)) {
      end_of_chain(bf);
      return 0;
    }
  }
  const int b = bf->blocksize;
  if (bf->count < b &&
      !put(bf, data_offset(b, bf->block) + bf->count, blanks, size_t(b - bf->count))) {
    end_of_chain(bf);
    return 0;
  }
  bf->pos = data_offset(b, bf->block) + bf->count;
  return 1;
}

} // namespace

extern "C" {

int bfile_AppendBlock(bfile_type bf, const char *name, int tag) {
  if (!bf) return 0;
  int r = px::guard(-1, [&] { return append_block(bf, name, tag); });
  if (r >= 0) return r;
  forget_position(bf);
  return 0;
}

} // extern "C"

namespace {

int read_bytes(bfile_type bf, void *buffer, int n) {
  char *p = static_cast<char *>(buffer);
  int got = 0;
  while (got < n) {
    int r = ready(bf);
    if (r < 0) return 0;
    if (r == 0) break;
    int m = n - got < bf->count ? n - got : bf->count;
    if (!fetch(bf, p + got, m)) {
      end_of_chain(bf);
      return 0;
    }
    got += m;
    bf->count = short(bf->count - m);
    bf->pos += m;
  }
  return got;
}

} // namespace

extern "C" {

int bfile_Read(bfile_type bf, void *buffer, int n) {
  if (!bf || !buffer || n <= 0 || bf->block < 0) return 0;
  return px::guard(0, [&] { return read_bytes(bf, buffer, n); });
}

int bfile_ReadLine(bfile_type bf, char *buffer, int limit, int term) {
  if (!bf) return 0;
  bool nl, failed;
  return px::guard(0, [&] { return read_line(bf, buffer, limit, term, &nl, &failed); });
}

int bfile_Write(bfile_type bf, const void *bytes, int n) {
  if (!bf) return 0;
  if (bf->handle == kDirHandle) dirstate(bf).known = false; // written by hand
  int r = px::guard(
      -1, [&] { return write_bytes(bf, static_cast<const char *>(bytes), n, nullptr) ? 1 : 0; });
  if (r >= 0) return r;
  forget_position(bf);
  return 0;
}

} // extern "C"

namespace {

int delete_block(bfile_type bf, const char *name) {
  int h = nindex_Find(bf->directory, name);
  if (h < 0) return -1;
  if (bf->readonly) return 0;
  int first = static_cast<DirEntry *>(nindex_Data(bf->directory, h))->first;
  Walk w;
  bool sound = walk_chain(bf, first, false, w);
  // Nothing may go on writing into the freed chain.
  if (bf->handle == h) {
    end_of_chain(bf);
    bf->handle = kNoHandle;
  }
  for (int i = 0; i <= bf->depth; ++i) {
    Position *e = stack_at(bf, i);
    if (e && e->handle == h) {
      e->handle = kNoHandle;
      e->block = -1;
    }
  }
  int pos = position_of(bf->directory, name);
  DirEntry entry = *static_cast<DirEntry *>(nindex_Data(bf->directory, h));
  std::string kept;
  try {
    kept = name; // the name may be the index's own copy, freed by the delete
  } catch (const std::bad_alloc &) {
    return 0;
  }
  nindex_Delete(bf->directory, h);
  // The name leaves the directory before its blocks join the free list; a
  // damaged chain is left out of both rather than freed. When the directory
  // cannot be rewritten the name stays, in memory as on disk.
  if (!rewrite_directory(bf, pos, -1)) {
    nindex_Add(bf->directory, kept.c_str(), &entry);
    dirstate(bf).known = false;
    return 0;
  }
  if (sound && !free_chain(bf, first, w.last, w.last_used)) return 0;
  return 1;
}

} // namespace

extern "C" {

int bfile_DeleteBlock(bfile_type bf, const char *name) {
  if (!bf || !name) return -1;
  int r = px::guard(-2, [&] { return delete_block(bf, name); });
  if (r != -2) return r;
  dirstate(bf).known = false;
  return 0;
}

int bfile_SavePosition(bfile_type bf) { return bf && save(bf) ? 1 : 0; }

int bfile_RestorePosition(bfile_type bf) {
  if (!bf || !restore(bf)) return 0;
  bf->cacheblock = -1;
  return 1;
}

void bfile_Close(bfile_type bf) { destroy(bf); }

int bfile_Format(int fd, int blocksize, const char *title) {
  if (fd < 0 || blocksize < 1 || blocksize > kMaxNumber) return 0;
  return px::guard(0, [&] {
    bfile_struct bf{};
    bf.fd = fd;
    bf.io = &current_io();
    bf.blocksize = short(blocksize);
    // Only an empty regular file is given a header: anything else may hold
    // someone's data.
    if (io(&bf).length(fd) != 0) return 0;
    return write_new_file(&bf, title ? title : BFILE_TITLE) && io(&bf).fsync(fd) == 0 ? 1 : 0;
  });
}

int bfile_Reclaim(bfile_type bf) {
  if (!bf) return -1;
  return px::guard(-1, [&] { return reclaim(bf); });
}

int bfile_NameCount(bfile_type bf) { return bf ? nindex_Count(bf->directory) : 0; }

const char *bfile_NameAt(bfile_type bf, int position) {
  if (!bf) return nullptr;
  return nindex_Name(bf->directory, nindex_HandleAt(bf->directory, position));
}

int bfile_Exists(bfile_type bf, const char *name) {
  return bf && name && nindex_Find(bf->directory, name) >= 0 ? 1 : 0;
}

int bfile_Tag(bfile_type bf, const char *name) {
  if (!bf || !name) return -1;
  int h = nindex_Find(bf->directory, name);
  return h < 0 ? -1 : static_cast<DirEntry *>(nindex_Data(bf->directory, h))->tag;
}

} // extern "C"
