// Reading a ted's text from a stream and writing it to one, the file mode
// (UTF-8 or raw bytes) and the modified flag.
//
// A read takes the whole stream into memory before the text is touched, in
// blocks that never split a character, decoding them to display characters
// as long as the file allows it (a file that turns out not to be decodable
// has its blocks encoded back to their bytes). The blocks then go into a new text
// buffer in large pieces (each freed once it is in); only when every piece is
// in does the new text take the place of the old, so a read error, the size
// limit or a lack of memory leaves the text, the cursor and the mode as they
// were.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "px_border.h"
#include "px_ted.h"
#include "px_textbuf.h"
#include "tedfile_codec.h"

using namespace px::tedfile;

namespace {

constexpr size_t kBlock = 1 << 20;

struct Block {
  std::unique_ptr<unsigned char[]> bytes;
  size_t len = 0;
};

struct Loaded {
  std::vector<Block> blocks; // decoded while the file is decodable, else raw
  bool utf8 = true;
  int last = -1; // the file's last byte, -1 for an empty file
};

// The file turned out not to be decodable: the blocks decoded so far go back
// to their bytes (encoding is the exact inverse of decoding).
void back_to_bytes(Loaded &ld) {
  ld.utf8 = false;
  for (Block &b : ld.blocks) {
    size_t n = encoded_size(b.bytes.get(), b.len);
    std::unique_ptr<unsigned char[]> raw(new unsigned char[n]);
    b.len = encode(b.bytes.get(), b.len, raw.get());
    b.bytes = std::move(raw);
  }
}

// Reads the stream to its end, decoding each block while every character so
// far has a display code; false on a read error (errno set).
bool read_all(FILE *stream, Loaded &ld) {
  unsigned char carry[2];
  size_t ncarry = 0;
  std::unique_ptr<unsigned char[]> scratch(new unsigned char[kBlock]);
  for (;;) {
    Block b;
    b.bytes.reset(new unsigned char[kBlock]);
    std::memcpy(b.bytes.get(), carry, ncarry);
    b.len = ncarry;
    size_t got = 1;
    while (b.len < kBlock && (got = std::fread(b.bytes.get() + b.len, 1, kBlock - b.len, stream)))
      b.len += got;
    if (std::ferror(stream)) {
      if (errno == 0) errno = EIO;
      return false;
    }
    bool end = got == 0;
    ncarry = end ? 0 : cut_tail(b.bytes.get(), b.len);
    b.len -= ncarry;
    std::memcpy(carry, b.bytes.get() + b.len, ncarry);
    if (b.len > 0) {
      ld.last = b.bytes[b.len - 1];
      size_t n;
      if (ld.utf8 && decode(b.bytes.get(), b.len, scratch.get(), &n)) {
        std::swap(b.bytes, scratch); // the block's own buffer is the next scratch
        b.len = n;
      } else if (ld.utf8) {
        back_to_bytes(ld);
      }
      ld.blocks.push_back(std::move(b));
    }
    if (end) return true;
  }
}

// The text of the loaded blocks in a new buffer with the old one's size
// limit; NULL (errno set) when memory or the limit stopped it. *chars gets
// the number of display characters the file held.
textbuf build_text(textbuf old, Loaded &ld, long *chars) {
  textbuf t = tb_Open();
  if (!t) {
    errno = ENOMEM;
    return nullptr;
  }
  if (old->flags & TB_LIMIT) tb_SetSizeLimit(t, old->sizelimit);
  *chars = 0;
  for (size_t i = 0; i < ld.blocks.size(); ++i) {
    Block &b = ld.blocks[i];
    size_t n = b.len;
    *chars += static_cast<long>(n);
    // The buffer's own final newline stands for the file's last one.
    if (i + 1 == ld.blocks.size() && ld.last == '\n') --n;
    if (!tb_InsertAt(t, t->textlen - 1, reinterpret_cast<const char *>(b.bytes.get()),
                     static_cast<long>(n), -1)) {
      errno = (t->flags & TB_LIMIT) && t->textlen + static_cast<long>(n) > t->sizelimit ? EFBIG
                                                                                        : ENOMEM;
      tb_Close(t);
      return nullptr;
    }
    b.bytes.reset();
  }
  return t;
}

// The cursor to the start of the text, through the move method when the
// sed has one, and the view back to the top. The border is told that the
// text's extent changed, so that its marks of more text above or below (and
// its scroll bars) follow the new text before anything scrolls.
void cursor_home(sed_type sed) {
  if (sed->srow || sed->scol) sed_Scroll(sed, -sed->srow, -sed->scol);
  if (sed->movemethod) {
    sed->movemethod(sed, 0, 0);
  } else {
    sed->textrow = 0;
    sed->textcol = 0;
  }
  bd_Send(&sed->w, BMSG_SCROLLED, nullptr, nullptr);
}

// Writes through a buffer of encoded bytes; counts what went out.
class Sink {
public:
  Sink(FILE *f, bool raw) : f_(f), raw_(raw), buf_(new unsigned char[kOut]) {}
  bool put(const unsigned char *p, size_t n) {
    while (n > 0) {
      size_t k = std::min(n, kIn);
      if (used_ + k * kMaxEncoded > kOut && !flush()) return false;
      if (raw_) {
        std::memcpy(buf_.get() + used_, p, k);
        used_ += k;
      } else {
        used_ += encode(p, k, buf_.get() + used_);
      }
      p += k;
      n -= k;
    }
    return true;
  }
  bool flush() {
    if (used_ && std::fwrite(buf_.get(), 1, used_, f_) != used_) return false;
    written_ += static_cast<long>(used_);
    used_ = 0;
    return true;
  }
  long written() const { return written_; }

private:
  static constexpr size_t kIn = 1 << 16;
  static constexpr size_t kOut = kIn * kMaxEncoded * 2;
  FILE *f_;
  bool raw_;
  std::unique_ptr<unsigned char[]> buf_;
  size_t used_ = 0;
  long written_ = 0;
};

// Characters [from, to) of the text into the sink, a chunk run at a time.
bool put_range(textbuf tb, Sink &out, long from, long to) {
  while (from < to) {
    void *run;
    int attr;
    long n = std::min(chunk_Run(tb->chunks, from, &run, &attr), to - from);
    if (n <= 0) return true;
    if (!out.put(static_cast<const unsigned char *>(run), static_cast<size_t>(n))) return false;
    from += n;
  }
  return true;
}

// The buffer's moving state (current line and cursor), which writing line by
// line changes and which is put back afterwards.
struct Position {
  long linestart, cursor, linelen, linewidth;
  int curcol, line;
  unsigned char flags;
  explicit Position(textbuf t)
      : linestart(t->linestart), cursor(t->cursor), linelen(t->linelen), linewidth(t->linewidth),
        curcol(t->curcol), line(t->line), flags(t->flags) {}
  void restore(textbuf t) const {
    t->linestart = linestart;
    t->cursor = cursor;
    t->linelen = linelen;
    t->linewidth = linewidth;
    t->curcol = curcol;
    t->line = line;
    t->flags = flags;
  }
};

bool write_text(textbuf tb, Sink &out, int join) {
  bool nofinal = tb->filemode & kNoFinalNewline;
  long end = tb->textlen - (nofinal ? 1 : 0);
  bool wrapped = tb->wrapwidth >= 1 && tb->wrapwidth < TB_NOWRAP;
  if (join || !wrapped) return put_range(tb, out, 0, end);
  // Every line that ends in a wrap gets a newline of its own.
  static const unsigned char nl = '\n';
  for (int row = 0; tb_FindLine(tb, row) == 1; ++row) {
    long start = tb->linestart, stop = std::min(start + tb->linelen, end);
    if (tb->linelen <= 0) break;
    if (!put_range(tb, out, start, stop)) return false;
    if (stop >= end) break;
    if (!(tb->flags & TB_NEWLINE) && !out.put(&nl, 1)) return false;
  }
  return true;
}

} // namespace

extern "C" {

long ted_Read(sed_type sed, FILE *stream) {
  textbuf tb = sed_GetMenu(sed)->tb;
  if (!stream) {
    errno = EINVAL;
    return -1;
  }
  std::rewind(stream); // a pipe cannot be rewound: it is read from where it stands
  errno = 0;
  try {
    Loaded ld;
    if (!read_all(stream, ld)) return -1;
    long chars = 0;
    textbuf fresh = build_text(tb, ld, &chars);
    if (!fresh) return -1;
    // Nothing can fail from here on: the new text takes the old one's place.
    tb_Reset(tb);
    unsigned long before = tb->chunks->changes;
    std::swap(tb->chunks, fresh->chunks);
    tb_Close(fresh);
    // Whoever kept the edit count of the old text sees a change.
    tb->chunks->changes += before + 1;
    tb->textlen = tb->chunks->length;
    tb->line = -1;
    tb_FindOffset(tb, 0);
    tb->filemode = static_cast<unsigned char>((ld.utf8 ? TED_UTF8 : TED_RAW) |
                                              (ld.last == '\n' ? 0 : kNoFinalNewline));
    tb->savedchanges = tb->chunks->changes;
    cursor_home(sed);
    return chars;
  } catch (const std::bad_alloc &) {
    errno = ENOMEM;
    return -1;
  }
}

long ted_Write(sed_type sed, FILE *stream, int join) {
  textbuf tb = sed_GetMenu(sed)->tb;
  if (!stream) {
    errno = EINVAL;
    return -1;
  }
  int saved = errno;
  std::rewind(stream);
  errno = saved;
  Position pos(tb);
  bool ok = false;
  long written = 0;
  try {
    Sink out(stream, (tb->filemode & kModeMask) == TED_RAW);
    ok = write_text(tb, out, join) && out.flush() && std::fflush(stream) == 0;
    written = out.written();
  } catch (const std::bad_alloc &) {
    errno = ENOMEM;
  }
  pos.restore(tb);
  if (!ok || std::ferror(stream)) {
    if (errno == 0) errno = EIO;
    return -1;
  }
  return written;
}

int ted_GetFileMode(sed_type sed) { return sed_GetMenu(sed)->tb->filemode & kModeMask; }

void ted_SetFileMode(sed_type sed, int mode) {
  textbuf tb = sed_GetMenu(sed)->tb;
  if (mode != TED_UTF8 && mode != TED_RAW) return;
  tb->filemode = static_cast<unsigned char>((tb->filemode & ~kModeMask) | mode);
}

int ted_IsModified(sed_type sed) {
  textbuf tb = sed_GetMenu(sed)->tb;
  return tb->chunks->changes != tb->savedchanges ? 1 : 0;
}

void ted_SetModified(sed_type sed, int modified) {
  textbuf tb = sed_GetMenu(sed)->tb;
  // Edits only ever raise the counter, so one below it never comes back.
  tb->savedchanges = modified ? tb->chunks->changes - 1 : tb->chunks->changes;
}

} // extern "C"
