// Saving screens: sfile_SaveScreen, sfile_WriteWindow and sfile_WriteLine.
// A record is built whole in memory first (the window classes write their
// parts into it), checked with the reader's own checker, and only a record
// that could be read back is written to the block file, in one write.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "px_guard.hpp"
#include "record_scan.h"
#include "record_write.h"

namespace px::sfile {

namespace {

thread_local RecordText *g_record = nullptr;

constexpr const char *kUnknownClass = "?unknown_class";
constexpr const char *kRefused = "Unable to save screen.";

bool is_window(void *obj) { return obj && wobj_IsLive(obj) && wobj_IsA(obj, WID_BASE); }

// The class line: the window's class name, "ufunc_Class" for user-function
// objects, and for a window whose class has no name a name that no class
// has (such a record loads as the default class).
std::string class_name(sfile_type sf, void *obj) {
  if (ufunc_IsUfunc(obj)) {
    const char *n =
        fsym_FuncName(sf->tables, FSYMC_CLASS, reinterpret_cast<VOID_FPTR>(ufunc_Class));
    return n && *n ? n : "ufunc_Class";
  }
  const char *n = sfile_FuncNameOf(sf->tables, static_cast<win_type>(obj), FSYMC_CLASS);
  return n && *n ? n : kUnknownClass;
}

// Builds the record of obj into rec and checks it. 1, or 0 with sf->error
// holding the reason (without a prefix).
int build(sfile_type sf, void *obj, RecordText &rec) {
  install_writer();
  RecordText *outer = g_record;
  g_record = &rec;
  int ok = guard(0, [&] { return write_object(sf, rec, obj); });
  g_record = outer;
  if (!ok) {
    if (!*sf->error) set_error(sf, "out of memory");
    return 0;
  }
  // Checked as this file's loads would read it: its own table says which
  // class names are seds.
  std::string why;
  MemorySource src(rec.text.data(), static_cast<long>(rec.text.size()));
  if (!guard(false, [&] { return walk_record(src, file_kind(sf), nullptr, nullptr, why); })) {
    set_error(sf, why.empty() ? "the record could not be read back" : why.c_str());
    return 0;
  }
  return 1;
}

void prefix_error(sfile_type sf, const char *prefix) {
  std::string reason = sf->error;
  set_error(sf, reason.empty() ? prefix : std::string(prefix) + " " + reason);
}

bool write_bytes(sfile_type sf, const std::string &bytes) {
  if (!sf->bf || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
  return bfile_Write(sf->bf, bytes.data(), static_cast<int>(bytes.size())) == 1;
}

std::string file_failure(sfile_type sf) {
  const char *file = sf->bf && sf->bf->name ? sf->bf->name : "the screen file";
  return std::string("The screen file ") + file + " could not be written.";
}

bool valid_block_name(const char *name) {
  size_t n = std::strlen(name);
  return n > 0 && n <= BFILE_MAXNAME && !std::strchr(name, '\n');
}

} // namespace

RecordScope::RecordScope(sfile_type sf) : sf_(sf), rec_(g_record), outer_(g_record) {
  if (!rec_) {
    rec_ = &own_;
    g_record = &own_;
  }
}

RecordScope::~RecordScope() { g_record = outer_; }

int RecordScope::finish(int ok) {
  if (!ok || rec_ != &own_ || own_.text.empty()) return ok;
  if (write_bytes(sf_, own_.text)) return 1;
  set_error(sf_, file_failure(sf_));
  return 0;
}

void set_error(sfile_type sf, const std::string &message) {
  std::snprintf(sf->error, sizeof sf->error, "%s", message.c_str());
}

int fail(sfile_type sf, const RecordText &rec, const std::string &message) {
  if (!*sf->error) set_error(sf, "line " + std::to_string(rec.lines + 1) + ": " + message);
  return 0;
}

int put_line(sfile_type sf, RecordText &rec, std::string_view line, const char *what) {
  if (line.find('\n') != std::string_view::npos)
    return fail(sf, rec, std::string(what) + " holds a newline");
  if (line.size() > static_cast<size_t>(kLineMax))
    return fail(sf, rec,
                std::string(what) + " is longer than " + std::to_string(kLineMax) + " characters");
  rec.text.append(line);
  rec.text.push_back('\n');
  ++rec.lines;
  return 1;
}

void put_raw(RecordText &rec, std::string_view bytes) {
  rec.text.append(bytes);
  for (char c : bytes)
    rec.lines += c == '\n';
}

int write_object(sfile_type sf, RecordText &rec, void *obj) {
  if (!obj || !wobj_IsLive(obj)) return fail(sf, rec, "a bob is not a live window");
  if (!ufunc_IsUfunc(obj) && !is_window(obj)) return fail(sf, rec, "a bob is not a window");
  if (!put_line(sf, rec, class_name(sf, obj), "the class name")) return 0;
  if (wobj_Send(obj, WMSG_SAVE, sf, nullptr)) return 1;
  return fail(sf, rec, "the window's class does not write its record");
}

} // namespace px::sfile

using namespace px::sfile;

extern "C" {

int sfile_SaveScreen(sfile_type sf, win_type win, const char *name) {
  if (!sf) return 0;
  *sf->error = '\0';
  if (!win || !wobj_IsLive(win)) {
    set_error(sf, std::string(kRefused) + " There is no window to save.");
    return 0;
  }
  if (!name || !valid_block_name(name)) {
    set_error(sf, std::string(kRefused) + " A screen name has 1 to " +
                      std::to_string(BFILE_MAXNAME) + " characters and no newline.");
    return 0;
  }
  return px::guard(0, [&] {
    RecordText rec;
    if (!build(sf, win, rec)) {
      prefix_error(sf, kRefused);
      return 0;
    }
    // The time line goes behind the record in the same write, so that a
    // failure leaves no record without it.
    char when[32];
    std::snprintf(when, sizeof when, "%ld\n", static_cast<long>(std::time(nullptr)));
    rec.text += when;
    const bool existed = sf->bf && bfile_Exists(sf->bf, name);
    if (!sf->bf || !bfile_OpenBlock(sf->bf, name, BFILE_TAG_SCREEN) || !write_bytes(sf, rec.text)) {
      // A block this save made holds nothing worth keeping.
      if (sf->bf && !existed && bfile_Exists(sf->bf, name)) bfile_DeleteBlock(sf->bf, name);
      set_error(sf, std::string(kRefused) + " " + file_failure(sf));
      return 0;
    }
    if (is_window(win)) win_SetName(win, name);
    return 1;
  });
}

int sfile_WriteWindow(sfile_type sf, win_type win) {
  if (!sf) return 0;
  *sf->error = '\0';
  constexpr const char *kPrefix = "Unable to write the window.";
  if (!win || !wobj_IsLive(win)) {
    set_error(sf, std::string(kPrefix) + " There is no window to write.");
    return 0;
  }
  return px::guard(0, [&] {
    RecordText rec;
    if (!build(sf, win, rec)) {
      prefix_error(sf, kPrefix);
      return 0;
    }
    if (write_bytes(sf, rec.text)) return 1;
    set_error(sf, std::string(kPrefix) + " " + file_failure(sf));
    return 0;
  });
}

int sfile_WriteLine(sfile_type sf, const char *text) {
  if (!sf) return 0;
  // The line belongs behind the record just written: after a save, write or
  // load that failed, the open block is not that record's (or holds a part
  // of one), and the line would land in another screen.
  constexpr std::string_view kOwn = "Unable to write the line";
  if (*sf->error && std::string_view(sf->error).substr(0, kOwn.size()) != kOwn) {
    set_error(sf, std::string(kOwn) + ": the last save did not succeed.");
    return 0;
  }
  *sf->error = '\0';
  if (!text) text = "";
  std::string_view line(text);
  if (line.find('\n') != std::string_view::npos || line.size() > static_cast<size_t>(kLineMax)) {
    set_error(sf, "Unable to write the line: a line has at most " + std::to_string(kLineMax) +
                      " characters and no newline.");
    return 0;
  }
  return px::guard(0, [&] {
    std::string bytes(line);
    bytes.push_back('\n');
    if (write_bytes(sf, bytes)) return 1;
    set_error(sf, "Unable to write the line. " + file_failure(sf));
    return 0;
  });
}

} // extern "C"
