// A screen's text as menu_Printf statements: runs of one character become
// repeats, attribute changes "@a[...]", blanks at the end of a line are
// left out, and every character is written in a form that both the C
// compiler and the markup reader give back unchanged.
#include <vector>

#include "cgen_internal.h"

namespace px::cgen {

namespace {

constexpr int kPieceMax = 100;   // characters of one attribute taken at a time
constexpr int kFlushAt = 60;     // a statement is written once the buffer holds more
constexpr int kRunShortMax = 6;  // longer runs become repeats
constexpr int kRepeatMax = 1000; // most characters one repeat may give

struct Cell {
  char c;
  int attr;
};

int collect(void *ctx, const void *elements, long n, int attr) {
  auto *cells = static_cast<std::vector<Cell> *>(ctx);
  const char *p = static_cast<const char *>(elements);
  for (long i = 0; i < n; ++i)
    cells->push_back({p[i], attr});
  return 1;
}

// Blanks followed only by blanks up to a newline are left out, as long as
// they carry the newline's attribute: the rest of the row shows in that one,
// so the picture stays the same.
std::vector<bool> trailing_blanks(const std::vector<Cell> &cells) {
  std::vector<bool> drop(cells.size(), false);
  int nl = -1;
  for (size_t i = cells.size(); i-- > 0;) {
    if (cells[i].c == '\n')
      nl = cells[i].attr;
    else if (cells[i].c == ' ' && cells[i].attr == nl)
      drop[i] = true;
    else
      nl = -1;
  }
  return drop;
}

class TextWriter {
public:
  TextWriter(Out &out, std::string head, bool quotenp)
      : out_(out), head_(std::move(head)), quotenp_(quotenp) {}

  void piece(const Cell *cells, const std::vector<bool> &drop, size_t from, size_t n) {
    int attr = cells[from].attr;
    if (attr != cur_) {
      close_run();
      char a[16];
      std::snprintf(a, sizeof a, "@a[0x%02x]", attr & 0xFF);
      buf_ += a;
      cur_ = attr;
    }
    for (size_t i = from; i < from + n; ++i) {
      if (drop[i]) continue;
      char c = cells[i].c;
      if (count_ > 0 && c == ch_) {
        ++count_;
        continue;
      }
      close_run();
      ch_ = c;
      count_ = 1;
    }
    if (static_cast<int>(buf_.size()) > kFlushAt) statement();
  }

  void finish() {
    close_run();
    if (!buf_.empty()) statement();
  }

private:
  std::string form(char ch, bool in_repeat) const {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '%':
      return "%%";
    case '@':
      return "@@";
    case ']':
      return in_repeat ? "@]" : "]"; // would close the repeat early
    default:
      if (c < 32 || c == 127 || (quotenp_ && c >= 128)) {
        char oct[8];
        std::snprintf(oct, sizeof oct, "\\%03o", c);
        return oct;
      }
      return std::string(1, ch);
    }
  }

  void close_run() {
    if (count_ == 0) return;
    if (count_ > kRunShortMax) {
      for (int left = count_; left > 0;) {
        int part = std::min(left, kRepeatMax);
        if (part > kRunShortMax) {
          buf_ += "@[" + std::to_string(part) + "," + form(ch_, true) + "]";
        } else {
          for (int k = 0; k < part; ++k)
            buf_ += form(ch_, false);
        }
        left -= part;
      }
    } else {
      for (int k = 0; k < count_; ++k)
        buf_ += form(ch_, false);
    }
    count_ = 0;
  }

  void statement() {
    out_.put(head_);
    out_.put(no_trigraphs(buf_));
    out_.put("\");\n");
    buf_.clear();
  }

  Out &out_;
  std::string head_;
  bool quotenp_;
  int cur_ = 0;
  int count_ = 0;
  char ch_ = 0;
  std::string buf_;
};

} // namespace

void write_text(Out &out, const Screen &s, bool quotenp) {
  menu_type m = s.sed->menu;
  if (!m || !m->tb || tb_Length(m->tb) <= 1) return;
  std::vector<Cell> cells;
  chunk_Walk(m->tb->chunks, 0, collect, &cells);
  std::vector<bool> drop = trailing_blanks(cells);
  TextWriter tw(out, indent(s.level) + "menu_Printf(" + menu_name(s.level) + ", \"", quotenp);
  for (size_t i = 0; i < cells.size();) {
    size_t j = i + 1;
    while (j < cells.size() && j - i < kPieceMax && cells[j].attr == cells[i].attr)
      ++j;
    tw.piece(cells.data(), drop, i, j - i);
    i = j;
  }
  tw.finish();
  out.put("\n");
}

} // namespace px::cgen
