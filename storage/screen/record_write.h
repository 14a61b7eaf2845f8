// The record writer's output: a record is built as text in memory, line by
// line, while the window classes write their parts; only a record that is
// whole and could be read back reaches the block file.
#pragma once

#include <string>
#include <string_view>

#include "record_internal.h"

namespace px::sfile {

// The text of the record being written, the lines in it so far and the
// nesting depth of the bob being written (0: the top window).
struct RecordText {
  std::string text;
  long lines = 0;
  int depth = 0;
};

// The record the parts write into. When a part is called with no record
// being written (a WMSG_SAVE sent by hand), it writes a record of its own and
// hands it to the block file when it is done.
class RecordScope {
public:
  explicit RecordScope(sfile_type sf);
  ~RecordScope();
  RecordScope(const RecordScope &) = delete;
  RecordScope &operator=(const RecordScope &) = delete;
  RecordText &text() { return *rec_; }
  // The part's result: when the scope owns its record, a good record is
  // written to the block file (0 when that fails).
  int finish(int ok);

private:
  sfile_type sf_;
  RecordText own_;
  RecordText *rec_;
  RecordText *outer_;
};

// Adds one line (the newline is added here). A line holding a newline or
// longer than kLineMax cannot be read back: 0 with sf->error saying which
// line and what it held (`what`).
int put_line(sfile_type sf, RecordText &rec, std::string_view line, const char *what);
// Adds text as it is (text chunks).
void put_raw(RecordText &rec, std::string_view bytes);
// A failure of the writer itself: sets sf->error (when still empty) to
// "line N: message" and answers 0.
int fail(sfile_type sf, const RecordText &rec, const std::string &message);
void set_error(sfile_type sf, const std::string &message);

// Writes the class line and the record of obj (a window or a user-function
// object) into rec, one level deeper than the record it is part of.
int write_object(sfile_type sf, RecordText &rec, void *obj);

} // namespace px::sfile
