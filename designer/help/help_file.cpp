// Reading the help file: the header skipped up to the first "%%" line, the
// index of "chapter,paragraph:screen" lines up to the next one, and the help
// screens (".N", a title line, markup text up to the next line beginning
// with "."), whose file positions are remembered as they are passed.
//
// Lines are read in pieces of at most 100 characters; only a piece that
// begins a line can be a "%%", "!" or "." line, so an overlong line never
// puts the reader out of step. One carriage return before a line feed is
// dropped, so files with CRLF line ends read as the same help.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "help_index.h"

namespace tsyhelp {

namespace {

Index *g_index = nullptr;

// A buffered reader over the help stream that counts its own file position,
// so that a screen found while reading on can be sought again later.
class LineReader {
public:
  explicit LineReader(FILE *fp, long pos) : fp_(fp), pos_(pos) {}

  bool seek(long pos) {
    len_ = at_ = 0;
    start_ = true;
    pos_ = pos;
    return std::fseek(fp_, pos, SEEK_SET) == 0;
  }
  long pos() const { return pos_; }
  bool failed() const { return std::ferror(fp_) != 0; }

  // Reads one piece of at most kLineLimit characters into out (line end and
  // the carriage return before it removed). starts: the piece begins a line;
  // ends: the line ends with it. False at the end of the file with nothing
  // read.
  bool piece(std::string &out, bool &starts, bool &ends) {
    out.clear();
    starts = start_;
    ends = false;
    bool any = false;
    while (static_cast<int>(out.size()) < kLineLimit) {
      int c = get();
      if (c == EOF) break;
      any = true;
      if (c == '\n') {
        ends = true;
        break;
      }
      if (c == '\r' && peek() == '\n') {
        get();
        ends = true;
        break;
      }
      out.push_back(static_cast<char>(c));
    }
    if (!ends && static_cast<int>(out.size()) == kLineLimit) {
      // A line of exactly the limit: its line end belongs to this piece.
      if (peek() == '\n') {
        get();
        ends = true;
      } else if (peek() == '\r' && peek2() == '\n') {
        get();
        get();
        ends = true;
      }
    }
    if (!any) return false;
    if (!ends && peek() == EOF) ends = true; // a last line without a line end
    start_ = ends;
    return true;
  }

  // Skips the rest of the line the last piece belongs to.
  void finish_line(bool ends) {
    std::string rest;
    bool s, e = ends;
    while (!e && piece(rest, s, e)) {
    }
  }

private:
  // Makes at least k bytes available when the file has them.
  bool ensure(size_t k) {
    if (len_ - at_ >= k) return true;
    std::memmove(buf_, buf_ + at_, len_ - at_);
    len_ -= at_;
    at_ = 0;
    while (len_ < k) {
      size_t got = std::fread(buf_ + len_, 1, sizeof buf_ - len_, fp_);
      if (got == 0) break;
      len_ += got;
    }
    return len_ - at_ >= k;
  }
  int get() {
    if (!ensure(1)) return EOF;
    ++pos_;
    return buf_[at_++];
  }
  int peek() { return ensure(1) ? buf_[at_] : EOF; }
  int peek2() { return ensure(2) ? buf_[at_ + 1] : EOF; }

  FILE *fp_;
  long pos_;
  unsigned char buf_[4096];
  size_t len_ = 0, at_ = 0;
  bool start_ = true;
};

// Whole decimal number with optional blanks before it and a sign, as "%d"
// reads it; false when there is none or it does not fit an int.
bool read_int(const char *&p, int &out) {
  while (*p == ' ' || *p == '\t')
    ++p;
  char *end = nullptr;
  errno = 0;
  long v = std::strtol(p, &end, 10);
  if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  p = end;
  out = static_cast<int>(v);
  return true;
}

struct Entry {
  int chapter, paragraph, screen;
};

// One index line: "chapter,paragraph:screen". Lines without the three
// numbers, with a chapter below 1, a chapter or paragraph outside 0..9999 or
// a screen number that a 16-bit table cannot hold are ignored.
bool parse_entry(const std::string &line, Entry &e) {
  const char *p = line.c_str();
  if (!read_int(p, e.chapter) || *p++ != ',') return false;
  if (!read_int(p, e.paragraph) || *p++ != ':') return false;
  if (!read_int(p, e.screen)) return false;
  if (e.chapter < 1 || e.chapter > kNumberMax) return false;
  if (e.paragraph < 0 || e.paragraph > kNumberMax) return false;
  if (e.screen > kScreenMax) return false;
  if (e.screen < 0) e.screen = -1;
  return true;
}

// The screen number of a ".N" line, 0 when the line is a comment (".!") or
// names no screen.
int screen_number(const std::string &line) {
  if (line.size() < 2 || line[0] != '.' || line[1] == '!') return 0;
  const char *p = line.c_str() + 1;
  if (*p < '0' || *p > '9') return 0;
  int n = 0;
  if (!read_int(p, n)) return 0;
  while (*p == ' ' || *p == '\t')
    ++p;
  if (*p || n < 1 || n > kScreenMax) return 0;
  return n;
}

long known_pos(Index &ix, int n) {
  long v = 0;
  if (n < 1 || n > kScreenMax) return -1;
  darray_Get(ix.positions, static_cast<unsigned>(n), &v);
  return v > 0 ? v - 1 : -1;
}

// Reads on from where the last search stopped, remembering the position of
// every screen passed, until screen `want` is found (0: the first screen) or
// the file ends. True when it was found.
bool read_on(Index &ix, int want) {
  if (ix.scan_done) return false;
  LineReader in(ix.stream, ix.scan_pos);
  if (!in.seek(ix.scan_pos)) return false;
  std::string line;
  bool starts, ends;
  while (in.piece(line, starts, ends)) {
    int n = starts ? screen_number(line) : 0;
    in.finish_line(ends);
    if (n <= 0) continue;
    if (known_pos(ix, n) < 0) {
      long v = in.pos() + 1;
      if (!darray_Put(ix.positions, static_cast<unsigned>(n), &v)) return false;
    }
    ix.last_known = n;
    if (want == 0 || n == want) {
      ix.scan_pos = in.pos();
      return true;
    }
  }
  ix.scan_pos = in.pos();
  if (!in.failed()) ix.scan_done = true;
  return false;
}

void free_index(Index *ix) {
  if (!ix) return;
  if (ix->table) mem_Free(kTagTable, ix->table);
  if (ix->text) mem_Free(kTagText, ix->text);
  if (ix->positions) darray_Destroy(ix->positions);
  ix->~Index();
  mem_Free(kTagIndex, ix);
}

// Reads the header and the index into ix. 0, 1 out of memory, 3 the file
// ends early or cannot be read.
int read_index(Index &ix) {
  long start = std::ftell(ix.stream);
  if (start < 0) start = 0;
  LineReader in(ix.stream, start);
  std::string line;
  bool starts, ends;
  bool found = false;
  while (!found && in.piece(line, starts, ends)) {
    found = starts && line.compare(0, 2, "%%") == 0;
    in.finish_line(ends);
  }
  if (!found) return 3;

  std::vector<Entry> entries;
  found = false;
  try {
    while (!found && in.piece(line, starts, ends)) {
      if (starts) {
        if (line.compare(0, 2, "%%") == 0) {
          found = true;
        } else if (line[0] != '!') {
          Entry e;
          if (parse_entry(line, e)) entries.push_back(e);
        }
      }
      in.finish_line(ends);
    }
  } catch (const std::bad_alloc &) {
    return 1;
  }
  if (!found) return 3;

  int chapters = 0, paragraphs = 0;
  for (const Entry &e : entries) {
    if (e.chapter > chapters) chapters = e.chapter;
    if (e.paragraph + 1 > paragraphs) paragraphs = e.paragraph + 1;
  }
  if (chapters > 0) {
    // Counted in size_t, so the product of the two counts cannot overflow.
    const size_t slots = static_cast<size_t>(chapters) * static_cast<size_t>(paragraphs);
    ix.table = static_cast<short *>(mem_Calloc(kTagTable, slots, sizeof(short)));
    if (!ix.table) return 1;
    for (const Entry &e : entries)
      ix.table[static_cast<size_t>(e.chapter - 1) * static_cast<size_t>(paragraphs) +
               static_cast<size_t>(e.paragraph)] = static_cast<short>(e.screen);
  }
  ix.chapters = chapters;
  ix.paragraphs = paragraphs;
  ix.scan_pos = in.pos();
  if (in.failed()) return 3;
  return 0;
}

} // namespace

Index *current() { return g_index; }

int lookup(Index &ix, int chapter, int paragraph) {
  ix.last_chapter = chapter;
  ix.last_paragraph = paragraph;
  if (!ix.table || chapter < 1 || chapter > ix.chapters) return 0;
  const short *row =
      ix.table + static_cast<size_t>(chapter - 1) * static_cast<size_t>(ix.paragraphs);
  if (paragraph < 1 || paragraph >= ix.paragraphs || row[paragraph] == 0) paragraph = 0;
  const int n = row[paragraph];
  return n < 1 ? 0 : n;
}

bool read_screen(Index &ix, int n) {
  ix.title[0] = 0;
  ix.text[0] = 0;
  if (n < 1 || n > kScreenMax) return false;
  long pos = known_pos(ix, n);
  if (pos < 0) {
    if (!read_on(ix, n)) return false;
    pos = known_pos(ix, n);
    if (pos < 0) return false;
  }
  LineReader in(ix.stream, pos);
  if (!in.seek(pos)) return false;

  std::string piece;
  bool starts, ends;
  // The title: the first line after the number line that is not a comment.
  bool more = false;
  while (in.piece(piece, starts, ends)) {
    if (starts && piece.compare(0, 2, ".!") == 0) {
      in.finish_line(ends);
      continue;
    }
    if (starts && !piece.empty() && piece[0] == '.') return !in.failed(); // an empty screen
    std::memcpy(ix.title, piece.data(), piece.size());
    ix.title[piece.size()] = 0;
    in.finish_line(ends);
    more = true;
    break;
  }
  if (!more) return !in.failed();

  // The text: whole lines while they fit the text buffer.
  size_t len = 0, line_start = 0;
  bool full = false;
  while (!full && in.piece(piece, starts, ends)) {
    if (starts) {
      if (piece.compare(0, 2, ".!") == 0) {
        in.finish_line(ends);
        continue;
      }
      if (!piece.empty() && piece[0] == '.') break;
      line_start = len;
    }
    if (len + piece.size() + (ends ? 1 : 0) > ix.textsize) {
      len = line_start; // the line that does not fit is left out
      full = true;
      break;
    }
    std::memcpy(ix.text + len, piece.data(), piece.size());
    len += piece.size();
    if (ends) ix.text[len++] = '\n';
  }
  while (len > 0 && ix.text[len - 1] == '\n')
    --len;
  ix.text[len] = 0;
  return !in.failed();
}

} // namespace tsyhelp

using namespace tsyhelp;

extern "C" {

int tsy_HelpInit(FILE *stream, void (*display)(void), size_t textsize,
                 const tsy_helpcolors *colors) {
  if (g_index || !stream || !display || textsize < 1 || textsize > SIZE_MAX - 10) return 2;
  void *mem = mem_Alloc(kTagIndex, sizeof(Index));
  if (!mem) return 1;
  Index *ix = new (mem) Index;
  ix->stream = stream;
  ix->display = display;
  if (colors) {
    ix->colors = *colors;
    ix->has_colors = true;
  }
  ix->textsize = textsize;
  ix->text = static_cast<char *>(mem_Alloc(kTagText, textsize + 10));
  ix->positions = darray_Create(64, sizeof(long));
  if (!ix->text || !ix->positions) {
    ix->stream = nullptr;
    free_index(ix);
    return 1;
  }
  ix->text[0] = 0;
  int r = read_index(*ix);
  // At start-up the file is read up to its first screen.
  if (r == 0 && !read_on(*ix, 0)) r = 3;
  if (r != 0) {
    ix->stream = nullptr; // the caller keeps a stream it gave to a failed call
    free_index(ix);
    return r;
  }
  g_index = ix;
  return 0;
}

void tsy_HelpFree(void) {
  Index *ix = g_index;
  if (!ix) return;
  g_index = nullptr;
  if (ix->stream) std::fclose(ix->stream);
  free_index(ix);
}

} // extern "C"
