// Helpers shared by the tsy commands: the display the loading commands need
// (the memory display, opened quietly), the screen file and loaded screens as
// owned objects, the names and bytes of a file's blocks, and output files
// written under a temporary name and renamed into place on success.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "panelix.h"

namespace tsy {

// The memory display, opened without a key script or screen dump, in the
// mode that has the rows asked for (25, 43 or 50), with the window classes a
// loaded screen needs: screens naming an unknown class load as sedwin_Class.
class QuietDisplay {
public:
  explicit QuietDisplay(int rows = 25);
  ~QuietDisplay();
  QuietDisplay(const QuietDisplay &) = delete;
  QuietDisplay &operator=(const QuietDisplay &) = delete;
};

// Prepares the window classes after a display has opened: sedwin_ClassInit
// and sedwin_Class as the default class of loaded screens.
void init_screen_classes();

// A screen file opened read-only; throws Failure with a clear reason when it
// cannot be opened.
class ScreenFile {
public:
  explicit ScreenFile(const std::string &path);
  ~ScreenFile();
  ScreenFile(const ScreenFile &) = delete;
  ScreenFile &operator=(const ScreenFile &) = delete;
  sfile_type get() const { return sf_; }
  const std::string &path() const { return path_; }
  // Block names in directory order.
  std::vector<std::string> names() const;

private:
  sfile_type sf_ = nullptr;
  std::string path_;
};

// A loaded screen, closed when it goes (sed_Close for seds and sleds, the
// object's own close for anything else).
class LoadedScreen {
public:
  LoadedScreen(ScreenFile &file, const std::string &name, bool keepvars);
  ~LoadedScreen();
  LoadedScreen(const LoadedScreen &) = delete;
  LoadedScreen &operator=(const LoadedScreen &) = delete;
  win_type win() const { return win_; }
  bool is_sed() const; // a sed or a sled
  sed_type sed() const { return reinterpret_cast<sed_type>(win_); }

private:
  win_type win_ = nullptr;
};

// Closes a window of any class.
void close_window(win_type win);

// Blocks whose names begin with "_" are the designer's own (the work set
// "__work" and the like), not screens.
inline bool is_screen_name(const std::string &name) { return !name.empty() && name[0] != '_'; }

// The bytes of a named block; throws Failure when the file or block cannot
// be read.
std::string read_block(const std::string &path, const std::string &name);

// A C identifier: a letter or "_", then letters, digits and "_".
bool is_c_identifier(const std::string &s);

// The last component of a path.
std::string base_name(const std::string &path);

// Two paths naming one existing file.
bool same_file(const std::string &a, const std::string &b);

// Where a command writes: standard output, or a file written under a
// temporary name in the same folder and renamed over the path only by
// commit(), so that a failed run never leaves a half-written file.
class Output {
public:
  // path empty or "-": standard output. Throws Failure when the temporary
  // file cannot be made.
  explicit Output(const std::string &path);
  ~Output(); // removes the temporary file unless committed
  Output(const Output &) = delete;
  Output &operator=(const Output &) = delete;
  FILE *file() const { return fp_; }
  // The name shown in generated headers: the file's own name, or "stdout".
  std::string shown_name() const;
  // Flushes and closes; renames the temporary file into place. Throws
  // Failure when a write failed.
  void commit();

private:
  std::string path_, temp_;
  FILE *fp_ = nullptr;
  bool committed_ = false;
};

// A line of text with what cannot be shown as itself escaped: "\n", "\t",
// "\\", other control characters as "\xNN"; characters from 128 on (the
// display's character set) as UTF-8.
std::string shown_text(const char *text, size_t length);

} // namespace tsy

namespace tsy {
// Turns the library's fatal errors into one line on standard error and exit
// status 1 (the display is closed by then), so that nothing a file holds
// ends the program with the library's own status.
void install_fatal_trap();
} // namespace tsy
