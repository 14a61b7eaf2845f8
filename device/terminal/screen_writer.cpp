// The diffing writer (see screen_writer.h).
#include "screen_writer.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "cp437_utf8.h"

namespace px::term {

namespace {
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What moving a band of rows costs in bytes, as the band search counts it
// (the scroll region, SU/SD and the region reset, roughly).
constexpr long kBandCost = 24;

void add_num(std::string &s, int n) {
  char b[12];
  const auto r = std::to_chars(b, b + sizeof b, n);
  s.append(b, r.ptr);
}

// "\e[" n final, with n left out when it is 1 (the default).
std::string csi_n(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) add_num(s, n);
  s += final;
  return s;
}

int glyph_len(uint8_t ch) {
  char32_t u = px::dev::cp437_to_unicode(ch);
  return u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
}

// Luminance rank of a PC colour's low three bits, for monochrome reverse.
int lum(int c) { return (c & 2 ? 6 : 0) + (c & 4 ? 3 : 0) + (c & 1 ? 1 : 0); }
} // namespace

Pen pen_of(uint8_t attr, const WriterOptions &o) {
  Pen p;
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x0F;
  bool blink = (attr & 0x80) && !o.blink_bright;
  if (!o.blink_bright) bg &= 7;
  if (o.mono) {
    int f3 = fg & 7, b3 = bg & 7;
    p.bold = fg & 8;
    p.blink = blink;
    p.rev = lum(b3) > lum(f3);
    p.ul = !p.rev && f3 == 1;
    return p;
  }
  if (o.colors8) {
    p.bold = fg & 8;
    fg &= 7;
    bg &= 7;
  }
  p.fg = int8_t(fg);
  p.bg = int8_t(bg);
  p.blink = blink;
  return p;
}

void ScreenWriter::reset(int cols, int rows, const WriterOptions &o) {
  opt_ = o;
  for (int a = 0; a < 256; ++a)
    pens_[a] = pen_of(uint8_t(a), o);
  if (o.glyphs != GlyphSet::utf8) narrow_glyphs(o.glyphs == GlyphSet::acs ? o.acsc : "", narrow_);
  shown_ = Grid(cols, rows);
  target_ = Grid(cols, rows);
  target_valid_ = false;
  target_gen_ = 0;
  todo_.assign(size_t(std::max(rows, 0)), 1);
  cur_visible_ = cur_shape_ = -1;
  invalidate();
}

void ScreenWriter::invalidate() {
  shown_valid_ = false;
  cx_ = cy_ = -1;
  pen_known_ = false;
  cur_visible_ = cur_shape_ = -1;
  acs_ = -1;
}

bool ScreenWriter::same_look(const Cell &a, const Cell &b) const {
  if (a == b) return true;
  const Pen &pa = pens_[a.attr], &pb = pens_[b.attr];
  if (loose(a.ch) && loose(b.ch))
    return (a.ch == 0xFF) == (b.ch == 0xFF) && pa.bg == pb.bg && pa.rev == pb.rev && pa.ul == pb.ul;
  return a.ch == b.ch && pa == pb;
}

bool ScreenWriter::pen_fits(const Cell &c) const {
  if (!pen_known_) return false;
  const Pen &p = pens_[c.attr];
  if (loose(c.ch)) return pen_.bg == p.bg && pen_.rev == p.rev && pen_.ul == p.ul;
  return pen_ == p;
}

Pen ScreenWriter::pen_for(const Cell &c) const {
  const Pen &p = pens_[c.attr];
  if (!loose(c.ch) || !pen_known_) return p;
  // A blank shows only its background (and reverse or underline): keep the
  // rest of the current pen so that nothing else has to change.
  Pen q = pen_;
  q.bg = p.bg;
  q.rev = p.rev;
  q.ul = p.ul;
  return q;
}

std::string ScreenWriter::pen_change(const Pen &to) const {
  auto params = [](const Pen &q, std::string &s, const Pen *from) {
    auto add = [&s](int n) {
      if (!s.empty()) s += ';';
      add_num(s, n);
    };
    Pen none;
    const Pen &f = from ? *from : none;
    if (f.bold != q.bold) add(q.bold ? 1 : 22);
    if (f.ul != q.ul) add(q.ul ? 4 : 24);
    if (f.blink != q.blink) add(q.blink ? 5 : 25);
    if (f.rev != q.rev) add(q.rev ? 7 : 27);
    if (f.fg != q.fg) add(q.fg < 0 ? 39 : (q.fg < 8 ? 30 : 90) + kAnsi[q.fg & 7]);
    if (f.bg != q.bg) add(q.bg < 0 ? 49 : (q.bg < 8 ? 40 : 100) + kAnsi[q.bg & 7]);
  };
  std::string reset = "0";
  {
    std::string rest;
    params(to, rest, nullptr);
    if (!rest.empty()) reset += ";" + rest;
  }
  std::string best = reset;
  if (pen_known_) {
    if (pen_ == to) return {};
    std::string inc;
    params(to, inc, &pen_);
    if (inc.size() < best.size()) best = inc;
  }
  return "\x1b[" + best + "m";
}

void ScreenWriter::set_pen(const Pen &p, std::string &out) {
  out += pen_change(p);
  pen_ = p;
  pen_known_ = true;
}

std::string ScreenWriter::move_string(int x, int y) const {
  if (cx_ == x && cy_ == y) return {};
  std::string best = "\x1b[";
  if (y != 0 || x != 0) add_num(best, y + 1);
  if (x != 0) {
    best += ';';
    add_num(best, x + 1);
  }
  best += 'H';
  // One-column terminals disagree on whether CR ends a pending wrap.
  if (cy_ < 0 || shown_.cols == 1) return best;

  std::string vert;
  int dy = y - cy_;
  if (dy > 0)
    vert = dy <= 3 ? std::string(size_t(dy), '\n') : csi_n(dy, 'B');
  else if (dy < 0)
    vert = csi_n(-dy, 'A');
  std::string vpa = csi_n(y + 1, 'd');
  if (vpa.size() < vert.size()) vert = vpa;

  std::string horiz = x == 0 ? "\r" : "\r" + csi_n(x, 'C');
  std::string cha = csi_n(x + 1, 'G');
  if (cha.size() < horiz.size()) horiz = cha;
  if (cx_ >= 0) {
    int dx = x - cx_;
    std::string rel = dx == 0 ? std::string() : dx > 0 ? csi_n(dx, 'C') : csi_n(-dx, 'D');
    if (rel.size() < horiz.size()) horiz = rel;
  }
  std::string cand = vert + horiz;
  return cand.size() < best.size() ? cand : best;
}

void ScreenWriter::move_to(int x, int y, std::string &out) {
  out += move_string(x, y);
  cx_ = x;
  cy_ = y;
}

size_t ScreenWriter::glyph_bytes(uint8_t ch, int &acs) const {
  if (opt_.glyphs == GlyphSet::utf8) return size_t(glyph_len(ch));
  const NarrowGlyph &g = narrow_[ch];
  // A blank looks the same in either set.
  if (opt_.glyphs == GlyphSet::ascii || g.byte == ' ' || acs == int(g.acs)) return 1;
  acs = g.acs;
  return 1 + (g.acs ? opt_.smacs : opt_.rmacs).size();
}

void ScreenWriter::put_cell(const Cell &c, std::string &out) {
  if (!pen_fits(c)) set_pen(pen_for(c), out);
  if (opt_.glyphs == GlyphSet::utf8) {
    char b[4];
    out.append(b, size_t(cp437_utf8(c.ch, b)));
  } else {
    const NarrowGlyph &g = narrow_[c.ch];
    if (opt_.glyphs == GlyphSet::acs && g.byte != ' ' && acs_ != int(g.acs)) {
      out += g.acs ? opt_.smacs : opt_.rmacs;
      acs_ = g.acs;
    }
    out += g.byte;
  }
  shown_.at(cx_, cy_) = c;
  // After the last column the terminal holds the cursor there with a pending
  // wrap; the column is then taken as unknown (only absolute moves follow).
  if (++cx_ >= shown_.cols) cx_ = -1;
}

void ScreenWriter::clear_screen(const Grid &v, std::string &out) {
  // Erase with the background most blank cells want, so that they need no
  // further output.
  std::map<int, std::pair<int, Cell>> count;
  for (const Cell &c : v.cells) {
    const Pen &p = pens_[c.attr];
    if (c.ch == 0xFF || !blank(c.ch) || p.rev || p.ul) continue;
    auto &e = count[opt_.exact_blanks ? c.attr : p.bg];
    if (e.first++ == 0) e.second = c;
  }
  Cell fill{' ', 0x07};
  int most = 0;
  for (auto &[bg, e] : count)
    if (e.first > most) most = e.first, fill = e.second;
  if (!pen_fits(fill)) set_pen(pen_for(fill), out);
  out += "\x1b[2J";
  for (Cell &c : shown_.cells)
    c = Cell{' ', fill.attr};
  shown_valid_ = true;
}

size_t ScreenWriter::rewrite_cost(const Grid &v, int y, int from, int to) {
  // Simulates the pen along the cells; stops counting once it is clearly
  // dearer than any move.
  Pen save = pen_;
  bool known = pen_known_;
  int acs = acs_;
  size_t cost = 0;
  for (int i = from; i < to && cost < 16; ++i) {
    const Cell &c = v.at(i, y);
    if (!pen_fits(c)) {
      Pen p = pen_for(c);
      cost += pen_change(p).size();
      pen_ = p;
      pen_known_ = true;
    }
    cost += glyph_bytes(c.ch, acs);
  }
  pen_ = save;
  pen_known_ = known;
  return cost;
}

void ScreenWriter::paint_row(int y, const Grid &v, std::string &out) {
  const int W = shown_.cols;
  auto vc = [&](int x) -> const Cell & { return v.at(x, y); };
  auto changed = [&](int x) { return !same_look(vc(x), shown_.at(x, y)); };
  // Start of the blank tail that an erase to the end of the line can draw.
  int tail = W;
  {
    const Cell &last = vc(W - 1);
    const Pen &lp = pens_[last.attr];
    if (blank(last.ch) && last.ch != 0xFF && !lp.rev && !lp.ul) {
      tail = W - 1;
      while (tail > 0 && blank(vc(tail - 1).ch) && vc(tail - 1).ch != 0xFF &&
             same_look(vc(tail - 1), last))
        --tail;
    }
  }
  const Cell *vrow = &v.at(0, y), *srow = &shown_.at(0, y);
  int x = 0;
  while (x < W) {
    while (x < W && vrow[x] == srow[x]) // equal cells look the same: skip them fast
      ++x;
    if (x >= W) break;
    if (!changed(x)) {
      ++x;
      continue;
    }
    if (x >= tail) {
      int n = 0;
      for (int i = x; i < W; ++i)
        n += changed(i);
      if (n > 3 || x == 0) {
        move_to(x, y, out);
        const Cell &c = vc(x);
        if (!pen_fits(c)) set_pen(pen_for(c), out);
        out += "\x1b[K";
        for (int i = x; i < W; ++i)
          shown_.at(i, y) = vc(i);
        return;
      }
    }
    // Autowrap from the end of the row above lands here for free; a cursor
    // a few cells to the left gets here by rewriting those cells.
    bool wrapped = x == 0 && cx_ < 0 && cy_ == y - 1 && cy_ >= 0;
    if (wrapped) {
      cx_ = 0;
      cy_ = y;
    } else if (cy_ == y && cx_ >= 0 && cx_ < x &&
               rewrite_cost(v, y, cx_, x) <= move_string(x, y).size()) {
      while (cx_ < x)
        put_cell(v.at(cx_, y), out);
    } else {
      move_to(x, y, out);
    }
    // Write the run; bridge short gaps of unchanged cells when rewriting them
    // costs less than moving over them.
    while (x < W) {
      if (x >= tail && !changed(x)) break;
      if (changed(x)) {
        put_cell(vc(x), out);
        ++x;
        continue;
      }
      int nx = x;
      while (nx < W && !changed(nx))
        ++nx;
      if (nx >= W) return;
      if (nx >= tail) break;
      size_t rewrite = rewrite_cost(v, y, x, nx);
      if (cx_ >= 0 && rewrite <= move_string(nx, y).size()) {
        while (x < nx)
          put_cell(vc(x++), out);
      } else {
        break;
      }
    }
  }
}

bool ScreenWriter::band_may_pay() const {
  // Whether the band search can find a band worth moving. It moves one only
  // when the changed cells the band saves outnumber kBandCost plus the cells
  // of the incoming rows (blank after the move) that were right already. At
  // least one whole row comes in, and each of its cells is either changed or
  // lost, so no band pays unless more than kBandCost + W cells differ; only
  // the rows of this frame's todo can differ. Cheap upper bounds come first
  // (the cells of the todo rows, then the cells that are not equal), so that
  // most frames stop before the exact count.
  const int W = shown_.cols, H = shown_.rows;
  if (H < 3) return false;
  long rows = 0;
  for (int y = 0; y < H; ++y)
    rows += todo_[size_t(y)];
  if (rows * W <= kBandCost + W) return false;
  long unequal = 0;
  for (int y = 0; y < H; ++y)
    if (todo_[size_t(y)]) {
      const Cell *a = &target_.at(0, y), *b = &shown_.at(0, y);
      int n = 0;
      for (int x = 0; x < W; ++x)
        n += (a[x].ch != b[x].ch) | (a[x].attr != b[x].attr);
      unequal += n;
    }
  if (unequal <= kBandCost + W) return false;
  long n = 0;
  for (int y = 0; y < H; ++y) {
    if (!todo_[size_t(y)]) continue;
    for (int x = 0; x < W; ++x)
      n += !same_look(target_.at(x, y), shown_.at(x, y));
    if (n > kBandCost + W) return true;
  }
  return false;
}

bool ScreenWriter::scroll_band(const Grid &v, std::string &out) {
  // Whole rows that moved up or down together (text scrolled in a window as
  // wide as the screen, or over a background that repeats on every row) are
  // moved by the terminal: a scroll region and SU/SD, then the rows that
  // came in are painted as usual.
  const int W = shown_.cols, H = shown_.rows;
  if (H < 3) return false;
  std::vector<uint64_t> hn(static_cast<size_t>(H)), ho(static_cast<size_t>(H));
  std::vector<int> changed(static_cast<size_t>(H), 0);
  auto look_hash = [&](const Cell &c) -> uint64_t {
    const Pen &p = pens_[c.attr];
    if (loose(c.ch))
      return (c.ch == 0xFF ? 0x1FF : 0x120) ^ uint64_t(uint8_t(p.bg)) << 12 ^
             uint64_t(p.rev) << 20 ^ uint64_t(p.ul) << 21;
    return uint64_t(c.ch) ^ uint64_t(c.attr) << 8 ^ 0x10000;
  };
  for (int y = 0; y < H; ++y) {
    uint64_t a = 1469598103934665603ull, b = a;
    for (int x = 0; x < W; ++x) {
      a = (a ^ look_hash(v.at(x, y))) * 1099511628211ull;
      b = (b ^ look_hash(shown_.at(x, y))) * 1099511628211ull;
    }
    // Rows outside the todo show what they want already.
    if (todo_[size_t(y)])
      for (int x = 0; x < W; ++x)
        changed[size_t(y)] += !same_look(v.at(x, y), shown_.at(x, y));
    hn[size_t(y)] = a;
    ho[size_t(y)] = b;
  }
  auto rows_same = [&](int yn, int yo) {
    if (hn[size_t(yn)] != ho[size_t(yo)]) return false;
    for (int x = 0; x < W; ++x)
      if (!same_look(v.at(x, yn), shown_.at(x, yo))) return false;
    return true;
  };
  int best_k = 0, best_a = 0, best_b = 0;
  long best_gain = 0;
  for (int k = -(H / 2); k <= H / 2; ++k) {
    if (k == 0) continue;
    const int lo = k < 0 ? -k : 0, hi = k > 0 ? H - 1 - k : H - 1;
    for (int y = lo; y <= hi;) {
      if (!rows_same(y, y + k)) {
        ++y;
        continue;
      }
      int a = y;
      long saved = 0;
      while (y <= hi && rows_same(y, y + k))
        saved += changed[size_t(y++)];
      int b = y - 1;
      // The rows that come in are blank afterwards: those that were right
      // already must be painted again.
      long lost = 0;
      const int in0 = k > 0 ? b + 1 : a + k, in1 = k > 0 ? b + k : a - 1;
      for (int r = in0; r <= in1; ++r)
        lost += W - changed[size_t(r)];
      long gain = saved - lost - kBandCost;
      if (gain > best_gain) best_gain = gain, best_k = k, best_a = a, best_b = b;
    }
  }
  if (best_k == 0) return false;
  const int k = best_k;
  const int top = k > 0 ? best_a : best_a + k, bot = k > 0 ? best_b + k : best_b;
  const int in0 = k > 0 ? best_b + 1 : top, in1 = k > 0 ? bot : best_a - 1;
  // The rows that come in are blank with the pen's colours: use the pen of
  // the first of them, so that its blanks are right at once.
  Cell fill{' ', v.at(0, in0).attr};
  if (pens_[fill.attr].rev || pens_[fill.attr].ul) fill.attr = 0x07;
  if (!pen_known_ || !(pen_ == pens_[fill.attr])) set_pen(pens_[fill.attr], out);
  out += "\x1b[";
  add_num(out, top + 1);
  out += ';';
  add_num(out, bot + 1);
  out += 'r';
  out += csi_n(k > 0 ? k : -k, k > 0 ? 'S' : 'T');
  out += "\x1b[r";
  cx_ = cy_ = -1; // setting the region homes the cursor on most terminals, not all
  if (k > 0)
    for (int y = top; y <= bot - k; ++y)
      for (int x = 0; x < W; ++x)
        shown_.at(x, y) = shown_.at(x, y + k);
  else
    for (int y = bot; y >= top - k; --y)
      for (int x = 0; x < W; ++x)
        shown_.at(x, y) = shown_.at(x, y + k);
  for (int y = in0; y <= in1; ++y)
    for (int x = 0; x < W; ++x)
      shown_.at(x, y) = fill;
  return true;
}

void ScreenWriter::load_row(int y, const Cell *src, int n) {
  // n cells from src (none without it), blanks after them.
  Cell *row = &target_.at(0, y);
  const int k = src ? std::max(n, 0) : 0;
  std::copy_n(src, k, row);
  std::fill(row + k, row + target_.cols, Cell{});
}

bool ScreenWriter::notice_shown() const {
  return !notice_.empty() && (src_cols_ > shown_.cols || src_rows_ > shown_.rows);
}

void ScreenWriter::frame(const Grid &want, const CursorWant &cursor, std::string &out) {
  const int W = shown_.cols, H = shown_.rows;
  if (W <= 0 || H <= 0) return;
  src_cols_ = want.cols;
  src_rows_ = want.rows;
  const int n = std::min(W, want.cols);
  for (int y = 0; y < H; ++y) {
    load_row(y, y < want.rows && n > 0 ? &want.at(0, y) : nullptr, n);
    todo_[size_t(y)] = 1;
  }
  stats_.rows_loaded = H;
  target_valid_ = true;
  target_gen_ = 0;
  compose(cursor, out);
}

void ScreenWriter::frame(px::dev::CellGrid &want, const CursorWant &cursor, std::string &out) {
  const int W = shown_.cols, H = shown_.rows;
  if (W <= 0 || H <= 0) return;
  // Rows the grid did not mark hold what they held at the previous frame,
  // and the target holds that already.
  const bool marks_fit = target_valid_ && target_gen_ != 0 &&
                         want.mark_generation() == target_gen_ && want.cols() == src_cols_ &&
                         want.rows() == src_rows_;
  src_cols_ = want.cols();
  src_rows_ = want.rows();
  const int n = std::min(W, want.cols());
  const int notice_row = notice_shown() ? H - 1 : -1;
  int loaded = 0;
  for (int y = 0; y < H; ++y) {
    const bool in_src = y < want.rows();
    bool load = !marks_fit || (in_src && want.row_dirty(y));
    if (y == notice_row) load = !marks_fit; // the notice stays as it is
    todo_[size_t(y)] = load;
    if (load) {
      load_row(y, in_src && n > 0 ? want.row_cells(y) : nullptr, n);
      ++loaded;
    }
  }
  stats_.rows_loaded = loaded;
  target_valid_ = true;
  target_gen_ = want.take_marks();
  compose(cursor, out);
}

void ScreenWriter::compose(const CursorWant &cursor, std::string &out) {
  const int W = shown_.cols, H = shown_.rows;
  if (notice_shown() && todo_[size_t(H - 1)])
    for (int x = 0; x < W; ++x)
      target_.at(x, H - 1) =
          Cell{x < int(notice_.size()) ? uint8_t(notice_[size_t(x)]) : uint8_t(' '), 0x70};
  // Rows outside the todo show what they want already; a clear or a moved
  // band changes what the terminal shows everywhere, so then every row is
  // compared.
  bool every_row = !shown_valid_;
  stats_.band_search = false;
  if (!shown_valid_) {
    clear_screen(target_, out);
  } else if (band_may_pay()) {
    stats_.band_search = true;
    every_row = scroll_band(target_, out);
  }
  int compared = 0;
  for (int y = 0; y < H; ++y)
    if (every_row || todo_[size_t(y)]) {
      paint_row(y, target_, out);
      ++compared;
    }
  stats_.rows_compared = compared;

  bool vis = cursor.visible && cursor.col >= 0 && cursor.row >= 0 && cursor.col < W &&
             cursor.row < H && cursor.col < src_cols_ && cursor.row < src_rows_;
  if (vis) {
    move_to(cursor.col, cursor.row, out);
    if (opt_.cursor_shape && cur_shape_ != cursor.shape) {
      out += "\x1b[";
      add_num(out, cursor.shape);
      out += " q";
      cur_shape_ = cursor.shape;
    }
    if (cur_visible_ != 1) out += "\x1b[?25h";
    cur_visible_ = 1;
  } else if (cur_visible_ != 0) {
    out += "\x1b[?25l";
    cur_visible_ = 0;
  }
}

} // namespace px::term
