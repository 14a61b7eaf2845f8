// Walks the text of a screen record line by line, applying every limit of
// the format (line lengths, counts, attributes, geometry, nesting depth,
// names, text chunks), and keeps what it read as a tree for the reader.
// sfile_ScanRecord is this walk over a record in memory, with each line
// handed to the caller together with what it means.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "px_fields.h"
#include "record_scan.h"

namespace px::sfile {

// Caps the copied text at kLineMax but reports the full length and moves past the whole line, so
// the caller can refuse an overlong line and name its true size. A last line without a newline
// still counts, and a text that ends in a newline has no extra empty line after it.
bool MemorySource::line(std::string &out, long *length) {
  if (p_ >= end_) return false;
  const char *nl = static_cast<const char *>(std::memchr(p_, '\n', static_cast<size_t>(end_ - p_)));
  const char *stop = nl ? nl : end_;
  size_t n = static_cast<size_t>(stop - p_);
  *length = static_cast<long>(n);
  out.assign(p_, std::min(n, static_cast<size_t>(kLineMax)));
  p_ = nl ? nl + 1 : end_;
  return true;
}

// Takes exactly n bytes, newlines included, and looks for no separator behind them: the next
// line() starts at the very next byte. When fewer than n bytes are left it fails and the position
// stays where it was.
bool MemorySource::raw(long n, std::string &out) {
  if (n < 0 || n > end_ - p_) return false;
  out.assign(p_, static_cast<size_t>(n));
  p_ += n;
  return true;
}

namespace {

constexpr int kNameMax = NINDEX_NAMEMAX;

// Negative values stay decimal, so an attribute of -1 is shown as -1 and not as a long row of f
// digits; 7 becomes 0x07.
std::string hex(long v) {
  if (v < 0) return std::to_string(v);
  char b[24];
  std::snprintf(b, sizeof b, "0x%02lx", v);
  return b;
}

struct Fail {}; // thrown inside the walk once the message is set

// A recursive descent over the format: each part method reads its lines in the order the record
// holds them, so the order of calls is itself the format. Every check that fails throws Fail out
// of the whole nest, with err_ already set. The source, both callbacks and the error string are
// held by reference and must outlive the walker.
class Walker {
public:
  Walker(LineSource &src, const KindFn &kind, const LineFn &fn, std::string &err)
      : src_(src), kind_(kind), fn_(fn), err_(err) {}

  // Reads one window and the bobs below it. The depth check comes before any line is read, hence
  // the message names the line to come. The class decides what follows: a user function has a
  // value and a name and no geometry, a sed adds menu and sed lines to the window part, and
  // another window ends after the window part.
  std::unique_ptr<WindowRec> window(int depth) {
    auto w = std::make_unique<WindowRec>();
    if (depth > kMaxDepth)
      fail("bobs nested more than " + std::to_string(kMaxDepth) + " deep", line_ + 1);
    w->cls = name_line("the class line", depth, "class ");
    w->lineno = line_;
    if (w->cls.empty()) fail("empty class line");
    w->kind = kind_(w->cls);
    if (w->kind == Kind::Ufunc) {
      std::string l;
      next(l, "the user-function value");
      long v;
      numbers(l, &v, 1, 1, "the user-function value");
      range(v, SHRT_MIN, SHRT_MAX, "user-function value");
      w->value = v;
      tell(depth, l, [&] { return "user-function value " + std::to_string(v); });
      w->func = name_line("the user-function name", depth, "user function ");
      return w;
    }
    window_part(*w, depth);
    if (w->kind == Kind::Sed) {
      menu_part(w->menu, depth);
      sed_line(*w, depth);
    }
    return w;
  }

  int lineno() const { return line_; }

private:
  LineSource &src_;
  const KindFn &kind_;
  const LineFn &fn_;
  std::string &err_;
  int line_ = 0;  // number of the line read last
  long phys_ = 1; // physical line the next character lies on
  std::string raw_;

  [[noreturn]] void fail(const std::string &what, int at = -1) {
    err_ = "line " + std::to_string(at < 0 ? line_ : at) + ": " + what;
    throw Fail{};
  }

  // At the end of the record line_ still names the line before, so the message takes phys_, where
  // the absent line would have started. The length check comes after line_ is updated, so an
  // overlong line is reported under its own number.
  void next(std::string &l, const char *what) {
    long length = 0;
    if (!src_.line(l, &length))
      fail(std::string("the record ends where ") + what + " should be",
           static_cast<int>(std::min<long>(phys_, INT_MAX)));
    line_ = static_cast<int>(std::min<long>(phys_, INT_MAX));
    ++phys_;
    if (length > kLineMax)
      fail("line of " + std::to_string(length) + " characters (at most " +
           std::to_string(kLineMax) + ")");
  }

  // Hands a line to the listener; its meaning is put into words only when
  // someone listens (loads and saves check records without one).
  template <class Meaning> void tell(int depth, std::string_view l, Meaning &&meaning) {
    if (fn_) fn_(line_, depth, l, std::string(meaning()));
  }

  // An empty name is accepted here and told as "(none)"; the class line is the one place that
  // refuses it, in window(). The length is checked before tell, so the listener does not get a
  // name that is too long.
  std::string name_line(const char *what, int depth, const char *label) {
    std::string l;
    next(l, what);
    if (l.size() > static_cast<size_t>(kNameMax))
      fail(std::string(what) + ": a name of " + std::to_string(l.size()) + " characters (at most " +
           std::to_string(kNameMax) + ")");
    tell(depth, l, [&] { return std::string(label) + (l.empty() ? "(none)" : l); });
    return l;
  }

  // Splits a line into blank-separated tokens.
  static std::vector<std::string_view> tokens(std::string_view l) {
    // The tokens are views into the line passed in and go stale once that string is read into
    // again. Leading, trailing and repeated blanks give no empty tokens, so a blank line gives
    // none.
    std::vector<std::string_view> t;
    size_t i = 0;
    while (i < l.size()) {
      while (i < l.size() && (l[i] == ' ' || l[i] == '\t'))
        ++i;
      size_t s = i;
      while (i < l.size() && l[i] != ' ' && l[i] != '\t')
        ++i;
      if (i > s) t.push_back(l.substr(s, i - s));
    }
    return t;
  }

  // Accepts an optional minus and one to twelve digits, nothing else: no plus sign, no hex. An
  // empty token and a lone "-" are refused by the first test, before t[0] is used for the sign. On
  // failure v is left as it was.
  static bool number(std::string_view t, long *v) {
    size_t i = t.size() && t[0] == '-' ? 1 : 0;
    if (i == t.size() || t.size() - i > 12) return false;
    long r = 0;
    for (; i < t.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
      r = r * 10 + (t[i] - '0');
    }
    *v = t[0] == '-' ? -r : r;
    return true;
  }

  // Reads between lo and hi numbers of a line into v; the count read.
  int numbers(std::string_view l, long *v, int lo, int hi, const char *what) {
    // The count is checked before anything is stored, so v needs room for hi numbers and no more.
    // Entries past the returned count are not written, and callers with an optional last number
    // must look at that count first.
    auto t = tokens(l);
    if (static_cast<int>(t.size()) < lo || static_cast<int>(t.size()) > hi) {
      std::string want =
          lo == hi ? std::to_string(lo) : std::to_string(lo) + " or " + std::to_string(hi);
      fail(std::string(what) + ": " + std::to_string(t.size()) + " numbers (" + want +
           " expected)");
    }
    for (size_t i = 0; i < t.size(); ++i)
      if (!number(t[i], &v[i]))
        fail(std::string(what) + ": \"" + shown(t[i].substr(0, 40)) + "\" is not a number");
    return static_cast<int>(t.size());
  }

  void range(long v, long lo, long hi, const std::string &what) {
    if (v < lo || v > hi)
      fail(what + " " + std::to_string(v) + " (" + std::to_string(lo) + " to " +
           std::to_string(hi) + ")");
  }
  // With none set, -1 is allowed too and stands for "no attribute"; otherwise the lowest value is
  // 0.
  void attr(long v, bool none, const std::string &what) {
    if (v < (none ? -1 : 0) || v > 255)
      fail(what + " " + std::to_string(v) + " (0 to 255" + (none ? ", or -1)" : ")"));
  }

  // Lines with fewer than ten tokens may stand before the geometry. Up to four are passed over,
  // and a fifth short one fails. One that starts with '1' also takes the line after it as the aux
  // function line, which does not count towards the four. When the loop ends, l holds the geometry
  // line.
  void window_part(WindowRec &w, int depth) {
    std::string l;
    for (int lead = 0;; ++lead) {
      next(l, "the window geometry");
      auto t = tokens(l);
      if (t.size() >= 10) break;
      if (lead >= 4) fail("no window geometry line (ten or eleven numbers) after the class line");
      if (!l.empty() && l[0] == '1') {
        tell(depth, l, [&] { return "window part"; });
        std::string a;
        next(a, "the aux function line");
        // The name starts at the fourth character, so "xx abc" gives "abc" and a line of three
        // characters or fewer gives an empty name. hasaux is set in both cases, which keeps "aux
        // line with no name" apart from "no aux line".
        std::string name = a.size() > 3 ? a.substr(3) : std::string();
        if (name.size() > static_cast<size_t>(kNameMax))
          fail("aux function name of " + std::to_string(name.size()) + " characters (at most " +
               std::to_string(kNameMax) + ")");
        w.hasaux = true;
        w.aux = name;
        tell(depth, a,
             [&] { return "aux function " + (name.empty() ? std::string("(none)") : name); });
      } else {
        tell(depth, l, [&] { return "ignored"; });
      }
    }
    long *g = w.geom;
    // The loop has already made sure of ten tokens, so this fails on a twelfth or on one that is
    // no number. With ten, g[10] is not filled in; ngeom tells whether the background attribute
    // may be used.
    w.ngeom = numbers(l, g, 10, 11, "window geometry");
    for (int i = 0; i < 4; ++i)
      range(g[i], SHRT_MIN, SHRT_MAX,
            i == 0   ? "top"
            : i == 1 ? "left"
            : i == 2 ? "bottom"
                     : "right");
    // Bottom may be one less than top, which is a window of no rows: top 5 with bottom 4 passes,
    // bottom 3 fails. Left and right follow the same rule below.
    if (g[2] < g[0] - 1)
      fail("bottom " + std::to_string(g[2]) + " above top " + std::to_string(g[0]));
    if (g[3] < g[1] - 1)
      fail("right " + std::to_string(g[3]) + " left of left " + std::to_string(g[1]));
    // Corners that each fit a short can still span too much: top -100 and bottom 32700 make 32801
    // rows.
    if (g[2] - g[0] + 1 > SHRT_MAX || g[3] - g[1] + 1 > SHRT_MAX) fail("window larger than 32767");
    range(g[4], 0, 1, "dependent flag");
    range(g[5], 0, 255, "shadow width");
    range(g[6], 0, 255, "shadow height");
    attr(g[7], false, "shadow attribute");
    attr(g[8], false, "border colour");
    range(g[9], 0, 255, "border features");
    if (w.ngeom == 11) attr(g[10], true, "background attribute");
    tell(depth, l, [&] {
      return "geometry: top " + std::to_string(g[0]) + " left " + std::to_string(g[1]) +
             " bottom " + std::to_string(g[2]) + " right " + std::to_string(g[3]) + ", dependent " +
             std::to_string(g[4]) + ", shadow " + std::to_string(g[5]) + "x" +
             std::to_string(g[6]) + " attribute " + hex(g[7]) + ", border colour " + hex(g[8]) +
             " features " + hex(g[9]) + ", background " +
             (w.ngeom == 11 ? hex(g[10]) : std::string("unchanged"));
    });
    // The font line is not kept, but it has to be read so that the border name is taken from the
    // right line.
    next(l, "the font line");
    tell(depth, l, [&] { return "font line (ignored)"; });
    w.border = name_line("the border name", depth, "border ");
    next(w.title, "the border title");
    tell(depth, w.title, [&] { return "border title"; });
    w.mouse = name_line("the mouse handler name", depth, "mouse handler ");
    w.explode = name_line("the explode function name", depth, "explode function ");
  }

  void menu_part(MenuRec &m, int depth) {
    std::string l;
    next(l, "the menu line");
    long v[9];
    numbers(l, v, 9, 9, "menu line");
    range(v[0], 0, kMaxFields, "field count");
    range(v[1], 0, INT_MAX, "text length");
    range(v[2], 0, TB_NOWRAP, "wrap width");
    range(v[3], 0, 32, "tab size");
    range(v[4], 0, 1, "insert flag");
    range(v[5], 0, 1, "size-limit flag");
    range(v[6], 0, INT_MAX, "size limit");
    range(v[7], 0, 255, "line-end fill character");
    range(v[8], 0, 255, "tab fill character");
    m.nfields = static_cast<int>(v[0]);
    m.textlen = v[1];
    m.wrap = static_cast<int>(v[2]);
    m.tabsize = static_cast<int>(v[3]);
    m.insert = static_cast<int>(v[4]);
    m.limflag = static_cast<int>(v[5]);
    m.limit = v[6];
    m.eolfill = static_cast<int>(v[7]);
    m.tabfill = static_cast<int>(v[8]);
    tell(depth, l, [&] {
      return "menu: " + std::to_string(v[0]) + " fields, text length " + std::to_string(v[1]) +
             ", wrap " + std::to_string(v[2]) + ", tab " + std::to_string(v[3]) + ", insert " +
             std::to_string(v[4]) + ", size limit " + (v[5] ? std::to_string(v[6]) : "off");
    });
    // The count comes from the record, so at most 1024 entries are reserved up front; a larger
    // count grows the vector only as fields are really read.
    m.fields.reserve(static_cast<size_t>(std::min<long>(v[0], 1024)));
    for (int i = 0; i < m.nfields; ++i)
      field(m, i, depth);
    text(m, depth);
  }

  void field(MenuRec &m, int n, int depth) {
    // f stays valid through the recursion for a bob, because the bob's fields go into its own
    // record's menu and nothing is added to m.fields until this call returns.
    FieldRec &f = m.fields.emplace_back();
    std::string l;
    next(l, "a field block");
    f.lineno = line_;
    long v[5];
    numbers(l, v, 5, 5, "field block");
    attr(v[0], true, "mark attribute");
    attr(v[1], true, "mark selected attribute");
    range(v[3], 0, SHRT_MAX, "data count");
    range(v[4], 0, 1, "bob flag");
    f.markattr = static_cast<int>(v[0]);
    f.markselattr = static_cast<int>(v[1]);
    f.datacount = static_cast<int>(v[3]);
    f.bob = v[4] != 0;
    std::string ns = std::to_string(n);
    tell(depth, l, [&] {
      return "field " + ns + ": mark " + hex(v[0]) + "/" + hex(v[1]) + ", " + std::to_string(v[3]) +
             " data items" + (f.bob ? ", a bob follows" : "");
    });
    f.funcs = name_line("the field funcs name", depth, ("field " + ns + " funcs ").c_str());
    f.type = name_line("the variable type", depth, ("field " + ns + " variable type ").c_str());
    f.var = name_line("the variable name", depth, ("field " + ns + " variable ").c_str());
    next(f.markup, "the field markup");
    // Slots are the upper bound for data lines, not the required number: markup with D3 takes none
    // to three of them. The markup is therefore read before the data.
    int slots = markup_data_slots(f.markup);
    if (slots < 0) fail("field " + ns + " markup does not begin with @p[row,column]@f");
    if (f.datacount > slots)
      fail("field " + ns + ": " + std::to_string(f.datacount) + " data items for " +
           std::to_string(slots) + " data slots");
    tell(depth, f.markup, [&] { return "field " + ns + " markup"; });
    f.data.reserve(static_cast<size_t>(f.datacount));
    for (int i = 0; i < f.datacount; ++i) {
      next(l, "a data line");
      // An empty line stands for a null data item, so an empty string and a null pointer cannot be
      // told apart once saved.
      if (l.empty()) {
        f.data.emplace_back(std::nullopt);
        tell(depth, l, [&] { return "field " + ns + " data " + std::to_string(i) + " (null)"; });
      } else {
        if (l.size() > static_cast<size_t>(kNameMax))
          fail("field " + ns + " data item of " + std::to_string(l.size()) +
               " characters (at most " + std::to_string(kNameMax) + ")");
        tell(depth, l, [&] { return "field " + ns + " data " + std::to_string(i); });
        f.data.emplace_back(l);
      }
    }
    // The bob's whole record lies between this field and the next one, so it must be read here and
    // not after the field loop.
    if (f.bob) f.bobrec = window(depth + 1);
  }

  void text(MenuRec &m, int depth) {
    long total = 0;
    // The text length counts a final line end that is not stored. Length 6 means five characters
    // in chunks, then a closing line "0 attribute"; length 1 is that closing line alone; length 0
    // has no text lines at all. As total cannot pass want, the loop for a positive length ends
    // only through the closing line or a failure.
    const long want = m.textlen > 0 ? m.textlen - 1 : 0;
    std::string l;
    while (total < m.textlen) {
      next(l, "a text chunk line");
      long v[2];
      numbers(l, v, 2, 2, "text chunk line");
      if (v[0] > kChunkMax || v[0] < 0)
        fail("text chunk of " + std::to_string(v[0]) + " characters (at most " +
             std::to_string(kChunkMax) + ")");
      attr(v[1], false, "text chunk attribute");
      if (v[0] == 0) {
        if (total != want)
          fail("text ends after " + std::to_string(total) + " characters; the text length " +
               std::to_string(m.textlen) + " needs " + std::to_string(want));
        m.endattr = static_cast<int>(v[1]);
        tell(depth, l, [&] { return "end of text, attribute " + hex(v[1]); });
        return;
      }
      if (total + v[0] > want)
        fail("text chunks hold more than the text length " + std::to_string(m.textlen) +
             " less its final line end");
      if (!src_.raw(v[0], raw_))
        fail("text chunk of " + std::to_string(v[0]) + " characters cut short by the record's end");
      tell(depth, l, [&] {
        return "text chunk " + std::to_string(v[0]) + " characters, attribute " + hex(v[1]);
      });
      for (char c : raw_) // a chunk not ending in a newline leaves the next line on its last
        if (c == '\n') ++phys_;
      total += v[0];
      // Neighbouring chunks of one attribute are joined, so chunks of 484, 484 and 300 with
      // attribute 7 become one run of 1268 characters, and adjoining runs differ in attribute.
      if (!m.runs.empty() && m.runs.back().attr == v[1])
        m.runs.back().text += raw_;
      else
        m.runs.push_back({static_cast<int>(v[1]), raw_});
    }
  }

  void sed_line(WindowRec &w, int depth) {
    std::string l;
    next(l, "the sed line");
    long *v = w.sedline;
    numbers(l, v, 6, 6, "sed line");
    range(v[0], SHRT_MIN, SHRT_MAX, "label");
    attr(v[1], false, "background attribute");
    attr(v[2], false, "regular attribute");
    attr(v[3], false, "selected attribute");
    attr(v[4], true, "highlighted regular attribute");
    attr(v[5], true, "highlighted selected attribute");
    tell(depth, l, [&] {
      return "sed: label " + std::to_string(v[0]) + ", colours " + hex(v[1]) + " " + hex(v[2]) +
             " " + hex(v[3]) + ", highlight " + hex(v[4]) + " " + hex(v[5]);
    });
    w.move = name_line("the move method name", depth, "move method ");
    w.special = name_line("the special function name", depth, "special function ");
    w.aux4 = name_line("the sed's last line", depth, "aux function ");
  }
};

} // namespace

// The class is asked for its sizes with a null window, so no object is needed. Any object at least
// as large as sed_struct counts as a sed, which takes in classes built on it. A null class counts
// as a sed as well.
Kind class_kind(class_fptr cls) {
  if (!cls) return Kind::Sed;
  if (cls == ufunc_Class) return Kind::Ufunc;
  wsizes_struct sz{-1, -1, 0};
  cls(nullptr, WMSG_SIZES, nullptr, &sz);
  if (sz.id == WID_USERFUNC) return Kind::Ufunc;
  if (sz.objsize >= static_cast<int>(sizeof(sed_struct))) return Kind::Sed;
  return Kind::Window;
}

// Only entries in the table section headed "$10" are compared; each other "$" heading switches the
// match off again. A name not found there takes the kind of the default window class set at the
// time of the call, so the same record can be walked differently after that default changes.
Kind default_kind(const std::string &name) {
  if (name == "ufunc_Class") return Kind::Ufunc;
  bool inclasses = false;
  for (const fsyminit_struct *e = fsym_LibraryTable; e->name || e->func || e->data; ++e) {
    if (e->name && e->name[0] == '$') {
      inclasses = std::strcmp(e->name + 1, "10") == 0;
      continue;
    }
    if (inclasses && e->name && name == e->name)
      return class_kind(reinterpret_cast<class_fptr>(e->func));
  }
  return class_kind(reinterpret_cast<class_fptr>(px_DefaultWindowClass()));
}

// Text of a record quoted in a message: control and non-ASCII bytes as
// \xNN, so that a message printed on a terminal shows what is there.
std::string shown(std::string_view t) {
  std::string out;
  // Unsigned, so that bytes above 127 print as two hex digits and are not sign-extended. The
  // backslash is escaped too, as \x5c, which keeps a literal one in the record from looking like
  // an escape.
  for (unsigned char c : t) {
    if (c >= 32 && c < 127 && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02x", c);
      out += b;
    }
  }
  return out;
}

// Gives -1 for markup it cannot follow, else at least 1. For "@p[2,14]@fD3[##]" the two rounds
// stop behind the comma and behind "]", "@f" is matched, D sets slots to 3 and "[" ends the scan.
int markup_data_slots(std::string_view m) {
  // "@p[" row "," column "]@f", the numbers digits with an optional sign.
  if (m.substr(0, 3) != "@p[") return -1;
  size_t i = 3;
  for (int part = 0; part < 2; ++part) {
    if (i < m.size() && m[i] == '-') ++i;
    size_t digits = i;
    while (i < m.size() && std::isdigit(static_cast<unsigned char>(m[i])))
      ++i;
    if (i == digits || i >= m.size() || m[i] != (part == 0 ? ',' : ']')) return -1;
    ++i;
  }
  if (m.substr(i, 2) != "@f") return -1;
  --i; // at the "]" before "@f"
  long slots = 1;
  for (i += 3; i < m.size() && m[i] != '['; ++i) {
    // Names in braces are jumped over whole, or a D inside one would be taken for a data count.
    if (m[i] == '{') {
      size_t e = m.find('}', i);
      if (e == std::string_view::npos) return -1;
      i = e;
    } else if (m[i] == 'D') {
      // The cap keeps a long row of digits from overflowing n. D with no digits, or D0, still
      // counts as one slot, and if several D stand there the last one decides.
      long n = 0;
      while (i + 1 < m.size() && std::isdigit(static_cast<unsigned char>(m[i + 1])))
        n = std::min(n * 10 + (m[++i] - '0'), 1000000L);
      slots = std::max(1L, n);
    }
  }
  if (i >= m.size()) return -1;
  return static_cast<int>(std::min<long>(slots, SHRT_MAX));
}

// out is set only when the whole record was read, while lineno is set on failure too. On success
// the source stands right behind the record, so the caller can read on from there. Fail does not
// derive from std::exception and needs its own catch; its message is already in error.
bool walk_record(LineSource &src, const KindFn &kind, const LineFn &fn,
                 std::unique_ptr<WindowRec> *out, std::string &error, int *lineno) {
  error.clear();
  Walker w(src, kind, fn, error);
  try {
    auto rec = w.window(0);
    if (out) *out = std::move(rec);
    if (lineno) *lineno = w.lineno();
    return true;
  } catch (const Fail &) {
  } catch (const std::exception &) { // a std:: container out of memory
    error = "out of memory while reading the record";
  }
  if (lineno) *lineno = w.lineno();
  return false;
}

} // namespace px::sfile

using namespace px::sfile;

// A null text is walked as an empty record and so fails with a message. The line pointer given to
// fn is not sure to end in a zero byte, so the length must be used, and both strings hold only
// during the call. Exceptions of the standard library are turned into a result of 0 here, since
// the caller may be C.
extern "C" int sfile_ScanRecord(const char *text, long length, sfile_LineFn fn, void *ctx,
                                char *error, int errsize) {
  std::string err;
  bool ok = false;
  try {
    MemorySource src(text ? text : "", text ? length : 0);
    // Left empty when fn is null, which lets the walker skip building the meanings.
    LineFn each;
    if (fn)
      each = [&](int lineno, int depth, std::string_view l, const std::string &meaning) {
        fn(ctx, lineno, depth, l.data(), static_cast<int>(l.size()), meaning.c_str());
      };
    int last = 0;
    ok = walk_record(src, default_kind, each, nullptr, err, &last);
    if (ok) {
      // What may follow a record: the time of saving, then settings lines.
      std::string l;
      long len = 0;
      for (int k = 0; src.line(l, &len); ++k) {
        ++last;
        // These lines come straight from the source and not through the walker, so the length
        // limit has to be applied again.
        if (len > kLineMax) {
          ok = false;
          err = "line " + std::to_string(last) + ": line of " + std::to_string(len) +
                " characters (at most " + std::to_string(kLineMax) + ")";
          break;
        }
        // Only the first line after the record can be the time of saving, and only if it is not
        // empty and holds nothing but digits and minus signs.
        bool digits = !l.empty();
        for (char c : l)
          digits = digits && (std::isdigit(static_cast<unsigned char>(c)) || c == '-');
        if (fn)
          fn(ctx, last, 0, l.data(), static_cast<int>(l.size()),
             k == 0 && digits ? "time of saving" : "line after the record");
      }
    }
  } catch (const std::exception &) {
    ok = false;
    err = "out of memory while checking the record";
  }
  if (error && errsize > 0) {
    if (ok) err.clear();
    std::snprintf(error, static_cast<size_t>(errsize), "%s", err.c_str());
  }
  return ok ? 1 : 0;
}
