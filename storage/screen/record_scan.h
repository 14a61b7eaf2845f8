// The walker of screen-record text: one pass over a record's lines that
// checks every limit and, when asked, keeps what it read as a tree of
// window records. sfile_ScanRecord checks with it; the reader builds windows
// from the tree only after the whole record walked sound, so a damaged
// record never leaves anything half-built.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record_internal.h"

namespace px::sfile {

// What a class line stands for, which decides the parts that follow it.
enum class Kind { Window, Sed, Ufunc };

// Where the walker gets its lines and raw text chunks from.
class LineSource {
public:
  virtual ~LineSource() = default;
  // The next line without its newline, at most kLineMax characters of it;
  // *length gets its true length. false at the end.
  virtual bool line(std::string &out, long *length) = 0;
  // Exactly n raw characters (newlines included); false when fewer remain.
  virtual bool raw(long n, std::string &out) = 0;
};

// A whole record held in memory.
class MemorySource : public LineSource {
public:
  MemorySource(const char *text, long length) : p_(text), end_(text + (length > 0 ? length : 0)) {}
  bool line(std::string &out, long *length) override;
  bool raw(long n, std::string &out) override;

private:
  const char *p_, *end_;
};

struct WindowRec;

struct FieldRec {
  int lineno = 0; // of the field block's first line
  int markattr = -1, markselattr = -1, datacount = 0;
  bool bob = false;
  std::string funcs, type, var, markup;
  std::vector<std::optional<std::string>> data; // nullopt: an empty line (a null item)
  std::unique_ptr<WindowRec> bobrec;
};

struct TextRun {
  int attr;
  std::string text;
};

struct MenuRec {
  int nfields = 0;
  long textlen = 0;
  int wrap = 0, tabsize = 0, insert = 0, limflag = 0;
  long limit = 0;
  int eolfill = 0, tabfill = 0;
  std::vector<FieldRec> fields;
  std::vector<TextRun> runs; // chunks with their characters, in order
  int endattr = -1;          // attribute of the closing chunk line, -1: none
};

struct WindowRec {
  int lineno = 0; // of the class line
  std::string cls;
  Kind kind = Kind::Sed;
  // Window part.
  bool hasaux = false;
  std::string aux;
  long geom[11] = {};
  int ngeom = 0;
  std::string border, title, mouse, explode;
  // Sed part.
  MenuRec menu;
  long sedline[6] = {};
  std::string move, special, aux4;
  // Ufunc part.
  long value = 0;
  std::string func;
};

// Decides the kind of a class name.
using KindFn = std::function<Kind(const std::string &)>;
// The kind the scanner gives a class name when no lookup is at hand: the
// classes of the library's own table by what they are, any other name as
// the default class (a sed when none is set), as a load through the
// library's table reads them.
Kind default_kind(const std::string &name);
// How the screen file's own lookup reads class names (the classes its
// table binds, the default class for the others), as its loads do.
KindFn file_kind(sfile_type sf);
// The kind of a class function: user-function objects, seds (every class
// whose objects hold a sed) and other windows.
Kind class_kind(class_fptr cls);

// Walks one record from the source. fn (may be empty) gets every line with
// its meaning. The tree goes to *out when out is not null. On a fault the
// message (with its line number) goes to error and the answer is false.
using LineFn =
    std::function<void(int lineno, int depth, std::string_view line, const std::string &meaning)>;
bool walk_record(LineSource &src, const KindFn &kind, const LineFn &fn,
                 std::unique_ptr<WindowRec> *out, std::string &error, int *lineno = nullptr);

// Text of a record quoted in a message: control and non-ASCII bytes as
// \xNN, so that a message printed on a terminal shows what is there.
std::string shown(std::string_view text);

// The data slots a field's storage markup gives it (its "D" count, 1 when
// none); -1 when the markup does not begin as a stored field does.
int markup_data_slots(std::string_view markup);

} // namespace px::sfile
