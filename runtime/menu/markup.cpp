// The at-sign markup reader behind menu_Printf and the checked reader
// menu_ReadMarkup: the printf layer (conversions formatted one at a time into
// the conversion buffer, in the C locale, with only standard flags, widths and
// precisions), the constructs (position, attribute, repeat, field), text
// writing into the menu's text buffer and field creation.
//
// Malformed markup ends the program through zor_Error in menu_Printf (markup
// written into a program); the checked reader returns the same numbers
// instead, because its markup comes from files.
#include <algorithm>
#include <cctype>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <locale.h>
#include <string>
#include <string_view>

#include "../rt_internal.h"

using namespace px::rt;

namespace {

constexpr int kConvMax = 511;
constexpr int kSpecMax = 39;
constexpr int kScratchMax = 1020;
constexpr int kRepeatMax = 1000;
// Markup places text and fields within 16-bit rows and columns (the text of
// a larger document goes into the text buffer directly).
constexpr int kPosMax = 32767;
constexpr int kNameMax = 29;
constexpr int kMaxFields = MENU_MAXFIELDS;
constexpr short kNoField = -1;

struct MarkupState {
  char conv[kConvMax + 1];
  int convlen, convpos;
  va_list *ap; // the caller's arguments while a call runs
  darray datalist;
};

struct MarkupError {
  int number;
};
struct NoMemory {};

// A C locale for formatting numbers whatever the program's locale is; only
// the calling thread's locale is switched, and only around the formatter.
locale_t c_locale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

class LocaleGuard {
public:
  LocaleGuard() : old_(c_locale() ? uselocale(c_locale()) : static_cast<locale_t>(0)) {}
  ~LocaleGuard() {
    if (old_) uselocale(old_);
  }

private:
  locale_t old_;
};

// Reads leading decimal digits the way the standard conversion does (blanks,
// a sign, digits), clamped so that nothing overflows.
long read_decimal(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
    ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  long v = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
    v = std::min(v * 10 + (s[i] - '0'), 1L << 40);
  return neg ? -v : v;
}

long read_hex(std::string_view s) {
  long v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    v = std::min(v * 16 + d, 1L << 40);
  }
  return v;
}

class Parser {
public:
  Parser(menu_type m, MarkupState *st, const char *fmt, bool checked)
      : m_(m), st_(st), fmt_(fmt), checked_(checked) {}

  void set_field_args(void *var, field_funcs_ptr funcs) {
    var_ = var;
    funcs_ = funcs;
  }
  int last_field() const { return lastfield_; }

  void run() {
    for (;;) {
      int c = get();
      if (c == 0) {
        flush();
        return;
      }
      if (c == '\n') {
        flush();
        newline(1);
      } else if (c == '@') {
        construct();
      } else {
        add_text(static_cast<char>(c));
      }
    }
  }

private:
  menu_type m_;
  MarkupState *st_;
  const char *fmt_;
  bool checked_;
  int pushed_ = -1;
  int textlen_ = 0;
  void *var_ = nullptr;
  field_funcs_ptr funcs_ = nullptr;
  int fields_ = 0;
  int lastfield_ = -1;

  [[noreturn]] void fail(int n) {
    if (checked_) throw MarkupError{n};
    zor_Error(kClass, n, m_->calls);
  }

  // ---- The printf layer ------------------------------------------------------
  int get() {
    if (pushed_ >= 0) {
      int c = pushed_;
      pushed_ = -1;
      return c;
    }
    for (;;) {
      while (st_->convpos < st_->convlen) {
        int c = static_cast<unsigned char>(st_->conv[st_->convpos++]);
        if (c) return c; // a NUL from %c would end the format: it is dropped
      }
      st_->convpos = st_->convlen = 0;
      char c = *fmt_;
      if (!c) return 0;
      if (c != '%') {
        ++fmt_;
        return static_cast<unsigned char>(c);
      }
      convert();
    }
  }
  void unget(int c) { pushed_ = c; }

  void set_output(const char *s, size_t n) {
    if (n > static_cast<size_t>(kConvMax)) fail(RERR_MARKUP_CONV_OUTPUT);
    std::memcpy(st_->conv, s, n);
    st_->conv[n] = '\0';
    st_->convlen = static_cast<int>(n);
    st_->convpos = 0;
  }

  template <typename... A> void format_out(const char *spec, A... args) {
    char buf[kConvMax + 2];
    int n;
    {
      LocaleGuard guard;
      n = std::snprintf(buf, sizeof buf, spec, args...);
    }
    if (n < 0) fail(RERR_MARKUP_CONV);
    if (n > kConvMax) fail(RERR_MARKUP_CONV_OUTPUT);
    set_output(buf, static_cast<size_t>(n));
  }

  // Width and precision arguments ("*") come before the value.
  int star_[2] = {0, 0};
  template <typename T> void format_value(const std::string &spec, int stars, T value) {
    if (stars == 0) return format_out(spec.c_str(), value);
    if (stars == 1) return format_out(spec.c_str(), star_[0], value);
    format_out(spec.c_str(), star_[0], star_[1], value);
  }

  void convert() {
    const char *p = fmt_; // at '%'
    if (checked_) {
      if (p[1] != '%') fail(RERR_MARKUP_CONV);
      fmt_ += 2;
      return set_output("%", 1);
    }
    va_list &ap = *st_->ap;
    if (p[1] == 'd') {
      fmt_ += 2;
      return format_out("%d", va_arg(ap, int));
    }
    if (p[1] == 's') {
      fmt_ += 2;
      const char *s = va_arg(ap, const char *);
      return set_output(s ? s : "", s ? std::strlen(s) : 0);
    }
    static const char kEnd[] = "%EGXcdefgiosux";
    size_t len = 1;
    while (p[len] && !std::strchr(kEnd, p[len]))
      ++len;
    if (!p[len]) fail(RERR_MARKUP_CONV);
    char conv = p[len];
    ++len; // with the letter
    if (len > static_cast<size_t>(kSpecMax)) fail(RERR_MARKUP_CONV);
    std::string spec(p, len);
    fmt_ += len;
    if (conv == '%') {
      if (len != 2) fail(RERR_MARKUP_CONV);
      return set_output("%", 1);
    }
    // Flags, width, precision and length modifier of standard printf only.
    size_t i = 1;
    while (i < len - 1 && std::strchr("-+ #0", spec[i]))
      ++i;
    int stars = 0;
    // A width or precision: '*' (taken from the arguments) or digits.
    auto number_or_star = [&] {
      if (spec[i] == '*') {
        ++stars;
        ++i;
        return;
      }
      while (std::isdigit(static_cast<unsigned char>(spec[i])))
        ++i;
    };
    number_or_star();
    if (spec[i] == '.') {
      ++i;
      number_or_star();
    }
    std::string mod = spec.substr(i, len - 1 - i);
    for (int k = 0; k < stars; ++k)
      star_[k] = va_arg(ap, int);
    bool integer = std::strchr("diouxX", conv) != nullptr;
    bool floating = std::strchr("eEfgG", conv) != nullptr;
    bool is_signed = conv == 'd' || conv == 'i';
    if (integer) {
      if (mod.empty() || mod == "h" || mod == "hh") {
        if (is_signed) return format_value(spec, stars, va_arg(ap, int));
        return format_value(spec, stars, va_arg(ap, unsigned));
      }
      if (mod == "l")
        return is_signed ? format_value(spec, stars, va_arg(ap, long))
                         : format_value(spec, stars, va_arg(ap, unsigned long));
      if (mod == "ll")
        return is_signed ? format_value(spec, stars, va_arg(ap, long long))
                         : format_value(spec, stars, va_arg(ap, unsigned long long));
      if (mod == "z") return format_value(spec, stars, va_arg(ap, size_t));
      fail(RERR_MARKUP_CONV);
    }
    if (floating) {
      if (mod.empty() || mod == "l") return format_value(spec, stars, va_arg(ap, double));
      if (mod == "L") return format_value(spec, stars, va_arg(ap, long double));
      fail(RERR_MARKUP_CONV);
    }
    if (!mod.empty()) fail(RERR_MARKUP_CONV);
    if (conv == 'c') return format_value(spec, stars, va_arg(ap, int));
    const char *s = va_arg(ap, const char *); // 's'
    format_value(spec, stars, s ? s : "");
  }

  // ---- Text --------------------------------------------------------------------
  void check_pos(long row, long col) {
    if (row < 0 || col < 0 || row > kPosMax || col > kPosMax) fail(RERR_POSITION);
  }

  void add_text(char c) {
    if (textlen_ >= m_->scratchcap) write_pending();
    m_->scratch[textlen_++] = c;
  }

  void write_text(const char *s, long n) {
    check_pos(m_->currow, static_cast<long>(m_->curcol) + n);
    if (!tb_Write(m_, m_->currow, m_->curcol, s, ' ', n, m_->attr, m_->padattr, 0))
      throw NoMemory{};
    m_->currow = tb_LineNumber(m_->tb);
    m_->curcol = m_->tb->curcol;
    m_->padattr = m_->attr;
  }

  void write_pending() {
    int n = textlen_;
    textlen_ = 0;
    if (n > 0) write_text(m_->scratch, n);
  }

  // Writes the pending text; without any, an attribute change colours the
  // line end of the cursor's row (making the row when it does not exist).
  void flush() {
    if (textlen_ > 0) return write_pending();
    if (m_->attr == m_->padattr) return;
    textbuf t = m_->tb;
    if (tb_FindLine(t, m_->currow) == 1) {
      long endcol = t->linewidth - ((t->flags & TB_NEWLINE) ? 1 : 0);
      tb_SetAttr(t, m_->currow, static_cast<int>(endcol), 1, m_->attr);
    } else if (!tb_Write(m_, m_->currow, 0, "", ' ', 0, m_->attr, m_->padattr, 0)) {
      throw NoMemory{};
    }
  }

  void newline(long n) {
    check_pos(m_->currow + n, 0);
    m_->currow = static_cast<int>(m_->currow + n);
    m_->curcol = 0;
    m_->padattr = m_->attr;
  }

  // ---- Constructs ---------------------------------------------------------------
  void construct() {
    int c = get();
    if (c == '@' || c == ']') return add_text(static_cast<char>(c));
    flush();
    switch (c) {
    case 'p':
      if (get() != '[') fail(RERR_MARKUP_POS_BRACKET);
      return position(collect(RERR_MARKUP_POS_FULL));
    case 'a':
      if (get() != '[') fail(RERR_MARKUP_ATTR_BRACKET);
      return attribute(collect(RERR_MARKUP_ATTR_FULL));
    case 'c': {
      if (get() != '[') fail(RERR_MARKUP_COLOR_BRACKET);
      std::string_view s = collect(RERR_MARKUP_COLOR_FULL);
      m_->attr = s.empty() ? 0 : static_cast<unsigned char>(s[0]);
      return;
    }
    case '[':
      return repeat(collect(RERR_MARKUP_REPEAT_FULL));
    case 'f':
      return field();
    case 0:
      fail(RERR_MARKUP_END);
    default:
      fail(RERR_MARKUP_LETTER);
    }
  }

  // Contents of a bracket, "@" taking the next character literally.
  std::string_view collect(int overflow) {
    int n = 0;
    for (;;) {
      int c = get();
      if (c == 0) fail(RERR_MARKUP_END);
      if (c == ']') break;
      if (c == '@') {
        c = get();
        if (c == 0) fail(RERR_MARKUP_END);
      }
      if (n >= m_->scratchcap) fail(overflow);
      m_->scratch[n++] = static_cast<char>(c);
    }
    return std::string_view(m_->scratch, static_cast<size_t>(n));
  }

  void position(std::string_view s) {
    size_t comma = s.find(',');
    long row = m_->currow, col;
    if (comma != std::string_view::npos) {
      row = read_decimal(s.substr(0, comma));
      col = read_decimal(s.substr(comma + 1));
    } else {
      col = read_decimal(s);
    }
    check_pos(row, col);
    m_->currow = static_cast<int>(row);
    m_->curcol = static_cast<int>(col);
    m_->padattr = m_->attr;
  }

  void attribute(std::string_view s) {
    size_t x = s.find_first_of("xX");
    long v = x != std::string_view::npos ? read_hex(s.substr(x + 1)) : read_decimal(s);
    if (checked_ && (v < 0 || v > 255)) fail(RERR_MARKUP_ATTR_FULL);
    m_->attr = static_cast<unsigned char>(v & 0xFF);
  }

  // Splits "n,text"; checks the count and the size of the result.
  long repeat_count(std::string_view s, std::string_view *text) {
    size_t comma = s.find(',');
    if (comma == std::string_view::npos || comma + 1 >= s.size()) fail(RERR_MARKUP_REPEAT);
    *text = s.substr(comma + 1);
    long n = read_decimal(s.substr(0, comma));
    if (n < 0 || n > kRepeatMax / static_cast<long>(text->size())) fail(RERR_MARKUP_REPEAT_COUNT);
    return n;
  }

  void repeat(std::string_view s) {
    std::string_view text;
    long n = repeat_count(s, &text);
    long newlines = std::count(text.begin(), text.end(), '\n');
    if (newlines > 0) {
      newline(n * newlines); // to column 0 even when the count is 0
      return;
    }
    std::string out;
    out.reserve(static_cast<size_t>(n) * text.size());
    for (long i = 0; i < n; ++i)
      out.append(text);
    if (!out.empty()) write_text(out.data(), static_cast<long>(out.size()));
  }

  // ---- Fields ----------------------------------------------------------------------
  bool is_flag_end(int c) { return c && std::strchr("[{bdDhpw", c); }

  long flag_number(bool minus) {
    std::string digits;
    for (;;) {
      int c = get();
      if (c == 0) fail(RERR_MARKUP_END);
      if (std::isdigit(c) || (minus && c == '-')) {
        digits.push_back(static_cast<char>(c)); // the reading clamps the value
        continue;
      }
      if (!is_flag_end(c)) fail(RERR_MARKUP_FLAG);
      unget(c);
      break;
    }
    long v = read_decimal(digits);
    if (v > kPosMax) fail(RERR_MARKUP_FLAG);
    return v;
  }

  void grow_scratch(int need) {
    int cap = need + 20;
    if (cap > kScratchMax) fail(RERR_MARKUP_SCRATCH);
    auto *p = static_cast<char *>(
        mem_Realloc(MENU_TAG_SCRATCH, m_->scratch, static_cast<size_t>(cap) + 3));
    if (!p) throw NoMemory{};
    m_->scratch = p;
    m_->scratchcap = static_cast<short>(cap);
  }

  void put_template(int *len, char c) {
    if (*len >= m_->scratchcap) grow_scratch(*len);
    m_->scratch[(*len)++] = c;
  }

  void template_repeat(int *len) {
    int start = *len, n = start;
    for (;;) {
      int c = get();
      if (c == 0) fail(RERR_MARKUP_END);
      if (c == ']') break;
      if (c == '#') {
        c = FLD_WRITABLE;
      } else if (c == '@') {
        c = get();
        if (c == 0) fail(RERR_MARKUP_END);
      }
      // The repeat's text is collected behind the template so far; the buffer
      // grows for it as for the template (a repeat starting on a full buffer
      // is what the markup writer produces for long templates).
      if (n >= m_->scratchcap) grow_scratch(n);
      m_->scratch[n++] = static_cast<char>(c);
    }
    std::string contents(m_->scratch + start, static_cast<size_t>(n - start));
    std::string_view text;
    long count = repeat_count(contents, &text);
    for (long i = 0; i < count; ++i)
      for (char c : text)
        put_template(len, c);
  }

  void field() {
    if (checked_ && fields_ > 0) fail(RERR_MARKUP_LETTER); // one field per call
    int row = m_->currow, col = m_->curcol;
    void *var = var_;
    field_funcs_ptr funcs = funcs_;
    if (!checked_) {
      var = va_arg(*st_->ap, void *);
      funcs = va_arg(*st_->ap, field_funcs_ptr);
    }
    std::string name;
    bool named = false, prot = false, dflag = false;
    long width = -1, datacount = 1, hi = -1;
    sed_type bob = nullptr;
    unsigned ndata = 0;
    for (;;) {
      int c = get();
      if (c == '[') break;
      switch (c) {
      case 0:
        fail(RERR_MARKUP_END);
      case '{':
        named = true;
        name.clear();
        for (;;) {
          int k = get();
          if (k == 0) fail(RERR_MARKUP_END);
          if (k == '}') break;
          if (name.size() >= static_cast<size_t>(kNameMax)) fail(RERR_MARKUP_NAME);
          name.push_back(static_cast<char>(k));
        }
        break;
      case 'w':
        width = flag_number(false);
        break;
      case 'p':
        prot = true;
        break;
      case 'm':
        break;
      case 'h':
        hi = flag_number(true);
        break;
      case 'D':
        datacount = std::max(1L, flag_number(false));
        dflag = false;
        ndata = 0;
        break;
      case 'd': {
        if (checked_) fail(RERR_MARKUP_FLAG);
        datacount = std::max(1L, flag_number(false));
        dflag = true;
        ndata = 0;
        for (long i = 0; i < datacount; ++i) {
          void *d = va_arg(*st_->ap, void *);
          if (!darray_Put(st_->datalist, ndata++, d)) throw NoMemory{};
        }
        break;
      }
      case 'b':
        if (checked_) fail(RERR_MARKUP_FLAG);
        bob = va_arg(*st_->ap, sed_type);
        break;
      default:
        fail(RERR_MARKUP_FLAG);
      }
    }
    int len = 0;
    for (;;) {
      int c = get();
      if (c == 0) fail(RERR_MARKUP_END);
      if (c == ']') break;
      if (c == '#') {
        put_template(&len, FLD_WRITABLE);
      } else if (c == '@') {
        c = get();
        if (c == 0) fail(RERR_MARKUP_END);
        if (c == '[')
          template_repeat(&len);
        else
          put_template(&len, static_cast<char>(c));
      } else {
        put_template(&len, static_cast<char>(c));
      }
    }
    make_field(row, col, len, static_cast<int>(datacount), static_cast<int>(width),
               named ? &name : nullptr, prot, static_cast<int>(hi), bob, dflag ? ndata : 0, var,
               funcs);
  }

  void make_field(int row, int col, int len, int datacount, int width, const std::string *name,
                  bool prot, int hi, sed_type bob, unsigned ndata, void *var,
                  field_funcs_ptr funcs) {
    if (!menu_ok(m_)) fail(RERR_MENU_MAKEFIELD);
    if (static_cast<long>(col) + std::max(width, len) > kPosMax) fail(RERR_POSITION);
    // Field numbers are 16-bit, and the row index holds 1 + the number.
    if (m_->nfields >= kMaxFields) throw NoMemory{};
    // Everything that can run out of memory once the field is counted is had
    // first (the row index slot, the bob list slot, the names index), so that
    // a failure never leaves a half-made field in the menu.
    if (!rowindex_set(m_, row, rowindex_get(m_, row))) throw NoMemory{};
    if (bob && !darray_Put(m_->boblist, static_cast<unsigned>(m_->nbobs), &kNoField))
      throw NoMemory{};
    if (name && !m_->names && !(m_->names = nindex_Create(8, sizeof(short)))) throw NoMemory{};
    field_type f = field_make(m_->scratch, len, datacount, width);
    if (!f) throw NoMemory{};
    int n = m_->nfields;
    if (!darray_Put(m_->fields, static_cast<unsigned>(n), f)) {
      field_free(f);
      throw NoMemory{};
    }
    f->var = var;
    f->funcs = funcs;
    if (prot) f->flags |= FLD_PROTECTED;
    if (hi >= 0 && hi <= 15 && hi < len)
      f->flags |= static_cast<unsigned short>(FLD_HILITE | (hi << FLD_HIPOS_SHIFT));
    m_->nfields = static_cast<short>(n + 1);
    field_link(m_, n, row, col); // cannot fail: the row's slot exists
    // A designed menu keeps names per field: a new field has none (-1; a
    // slot never written reads 0, the handle of some other name).
    static const short kNone = -1;
    if (m_->ann_funcs)
      darray_Put(m_->ann_funcs, static_cast<unsigned>(MENU_ANN_FIELDBASE + n), &kNone);
    if (m_->ann_var) darray_Put(m_->ann_var, static_cast<unsigned>(n), &kNone);
    if (m_->ann_type) darray_Put(m_->ann_type, static_cast<unsigned>(n), &kNone);
    bool name_lost = false;
    if (name) {
      short num = static_cast<short>(n);
      int h = nindex_Add(m_->names, name->c_str(), &num);
      f->name = static_cast<short>(h);
      name_lost = h < 0;
    }
    if (bob) attach_bob(n, f, bob);
    int cr, cc;
    field_cover(f, &cr, &cc);
    m_->width = std::max(m_->width, col + cc);
    m_->fieldrows = std::max(m_->fieldrows, row + cr);
    for (unsigned i = 0; i < ndata && i < static_cast<unsigned>(f->datacount); ++i)
      darray_Get(st_->datalist, i, &f->data[i]);
    m_->curcol = col + f->width;
    ++fields_;
    lastfield_ = n;
    // The field is complete but unnamed: the call reports the memory failure.
    if (name_lost) throw NoMemory{};
  }

  void attach_bob(int n, field_type f, sed_type bob) {
    short num = static_cast<short>(n);
    darray_Put(m_->boblist, static_cast<unsigned>(m_->nbobs), &num); // its slot exists
    ++m_->nbobs;
    f->bob = bob;
    if (!wobj_IsLive(bob)) return;
    if (m_->owner) bob->w.parent = &m_->owner->w;
    if (bob_dependent(bob)) {
      int x = 0, y = 0;
      if (m_->owner) {
        opbox cb;
        win_ContentBox(&m_->owner->w, &cb);
        x = cb.x0;
        y = cb.y0;
      }
      int cw = std::max(1, win_CellWidth(&bob->w)), ch = std::max(1, win_CellHeight(&bob->w));
      int w = bob->w.box.x1 - bob->w.box.x0, h = bob->w.box.y1 - bob->w.box.y0;
      bob->w.box.x0 = static_cast<short>(x + f->col * cw);
      bob->w.box.y0 = static_cast<short>(y + f->row * ch);
      bob->w.box.x1 = static_cast<short>(bob->w.box.x0 + w);
      bob->w.box.y1 = static_cast<short>(bob->w.box.y0 + h);
      // A bound sed may be scrolled: the bob goes to where its field shows.
      if (sed_type s = bound_sed(m_)) place_bobs(s);
    }
  }
};

MarkupState *state_of(menu_type m) {
  if (m->mstate) return static_cast<MarkupState *>(m->mstate);
  auto *st = static_cast<MarkupState *>(mem_Calloc(MENU_TAG_STATE, 1, sizeof(MarkupState)));
  if (!st) return nullptr;
  st->datalist = darray_Create(10, 0);
  if (!st->datalist) {
    mem_Free(MENU_TAG_STATE, st);
    return nullptr;
  }
  m->mstate = st;
  return st;
}

void check_for_markup(menu_type m) {
  if (menu_ok(m)) return;
  fatal(menu_closed(m) ? RERR_MENU_CLOSED : RERR_MENU_PRINTF, 0);
}

} // namespace

namespace px::rt {
void markup_free_state(menu_type m) {
  auto *st = static_cast<MarkupState *>(m->mstate);
  if (!st) return;
  darray_Destroy(st->datalist);
  mem_Free(MENU_TAG_STATE, st);
  m->mstate = nullptr;
}
} // namespace px::rt

extern "C" {

int menu_VPrintf(menu_type m, const char *format, va_list ap) {
  check_for_markup(m);
  if (m->calls < SHRT_MAX) ++m->calls; // the count stays positive
  MarkupState *st = state_of(m);
  if (!st) return 0;
  if (!format) return 1;
  va_list args;
  va_copy(args, ap);
  st->ap = &args;
  st->convlen = st->convpos = 0;
  int ok = 1;
  try {
    Parser p(m, st, format, false);
    p.run();
  } catch (const NoMemory &) {
    ok = 0;
  } catch (const std::exception &) { // a std:: container out of memory
    ok = 0;
  } catch (...) {
    // Only a test trap on zor_Error throws anything else through here (the
    // program ends otherwise): leave the state tidy and let it reach the test.
    st->ap = nullptr;
    st->convlen = st->convpos = 0;
    va_end(args);
    throw;
  }
  st->ap = nullptr;
  st->convlen = st->convpos = 0;
  va_end(args);
  return ok;
}

int menu_Printf(menu_type m, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  int r;
  try {
    r = menu_VPrintf(m, format, ap);
  } catch (...) { // only a test trap on zor_Error: menu_VPrintf keeps the rest in
    va_end(ap);
    throw;
  }
  va_end(ap);
  return r;
}

int menu_ReadMarkup(menu_type m, const char *markup, void *var, field_funcs_ptr funcs,
                    int *fieldno) {
  if (fieldno) *fieldno = -1;
  if (!menu_ok(m)) return menu_closed(m) ? RERR_MENU_CLOSED : RERR_MENU_PRINTF;
  if (m->calls < SHRT_MAX) ++m->calls;
  MarkupState *st = state_of(m);
  if (!st) return -1;
  if (!markup) return 0;
  st->ap = nullptr;
  st->convlen = st->convpos = 0;
  int result = 0;
  Parser p(m, st, markup, true);
  p.set_field_args(var, funcs);
  try {
    p.run();
  } catch (const MarkupError &e) {
    result = e.number;
  } catch (const NoMemory &) {
    result = -1;
  } catch (const std::exception &) { // a std:: container out of memory
    result = -1;
  }
  st->convlen = st->convpos = 0;
  if (fieldno) *fieldno = p.last_field();
  return result;
}

void menu_Flush(menu_type m) {
  check_menu(m, RERR_MENU);
  markup_free_state(m);
}

} // extern "C"
