// Helpers shared by the tsy commands (see common.h).
#include "common.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "options.h"
#include "px_memdisp.h"

namespace tsy {

namespace {

// Wraps the library's display, screen file and window handles in objects that release them on
// destruction and report trouble by throwing Failure. A display must be open, with its window
// classes set up, before a screen is loaded, and a LoadedScreen is made from an open ScreenFile.
// Output sends text to standard output or to a temporary file that replaces the target on commit.
// The mode chosen by QuietDisplay reaches the display's opening function through the variable
// below, as that function receives only the display structure.
int quiet_mode_number = PX_MODE_CO80;

int quiet_mode(dig_struct *d) { return px::memdisp::open(d, quiet_mode_number); }

// _Exit runs no destructors or exit handlers and need not flush streams, hence the explicit
// flushes; standard output goes first so that earlier results precede the message.
void fatal_trap(int cls, int number, int extra) {
  char text[200];
  zor_FormatError(text, sizeof text, cls, number, extra);
  std::fflush(stdout);
  std::fprintf(stderr, "tsy: the library stopped the program: %s\n", text);
  std::fflush(stderr);
  std::_Exit(kFailed);
}

} // namespace

void install_fatal_trap() { zor_SetTrap(fatal_trap); }

void init_screen_classes() {
  sedwin_ClassInit();
  px_SetDefaultWindowClass(reinterpret_cast<VOID_FPTR>(sedwin_Class));
}

QuietDisplay::QuietDisplay(int rows) {
  // Picks the smallest mode that holds the rows: 25 stays in CO80, 26 to 43 take EGA43, and 44 or
  // more take VGA50. It must be set before disp_Init, which is given quiet_mode.
  quiet_mode_number = rows > 43 ? PX_MODE_VGA50 : rows > 25 ? PX_MODE_EGA43 : PX_MODE_CO80;
  px::memdisp::set_screen_file("");
  if (!disp_Init(quiet_mode, nullptr)) throw Failure("the memory display cannot be opened");
  px::memdisp::set_screen_file("");
  init_screen_classes();
}

QuietDisplay::~QuietDisplay() {
  if (disp_IsOpen()) disp_Close();
}

ScreenFile::ScreenFile(const std::string &path) : path_(path) {
  struct stat st;
  // These checks come first because errno gives a precise reason, while a null from sfile_Open
  // does not.
  if (stat(path.c_str(), &st) != 0) throw Failure(path + ": " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw Failure(path + ": not a regular file");
  if (access(path.c_str(), R_OK) != 0) throw Failure(path + ": " + std::strerror(errno));
  sf_ = sfile_Open(path.c_str(), nullptr, nullptr, SFILE_TITLE, 1);
  if (!sf_) throw Failure(path + ": not a screen file, or damaged (tsy check tells more)");
}

ScreenFile::~ScreenFile() {
  if (sf_) sfile_Close(sf_);
}

std::vector<std::string> ScreenFile::names() const {
  std::vector<std::string> out;
  const int n = bfile_NameCount(sf_->bf);
  for (int i = 0; i < n; ++i)
    if (const char *name = bfile_NameAt(sf_->bf, i)) out.emplace_back(name);
  return out;
}

void close_window(win_type win) {
  if (!win) return;
  // The cast to sed_type is valid only for this class family, so the class is tested first.
  if (wobj_IsA(win, WID_SED))
    sed_Close(reinterpret_cast<sed_type>(win));
  else
    wobj_Close(win);
}

LoadedScreen::LoadedScreen(ScreenFile &file, const std::string &name, bool keepvars) {
  // Tested apart from loading so that a missing name and a screen that cannot be loaded give
  // different messages.
  if (!bfile_Exists(file.get()->bf, name.c_str()))
    throw Failure(file.path() + ": no screen named \"" + name + "\"");
  win_ = sfile_LoadScreen(file.get(), name.c_str(), keepvars ? 1 : 0);
  if (!win_) {
    std::string why = sfile_Error(file.get());
    throw Failure(file.path() + ": screen \"" + name +
                  "\": " + (why.empty() ? std::string("cannot be loaded") : why));
  }
}

LoadedScreen::~LoadedScreen() { close_window(win_); }

bool LoadedScreen::is_sed() const { return wobj_IsA(win_, WID_SED) != 0; }

std::string read_block(const std::string &path, const std::string &name) {
  bfile_type bf = bfile_Open(path.c_str(), SFILE_BLOCKSIZE, nullptr, 1);
  if (!bf) throw Failure(path + ": cannot be opened as a block file");
  std::string bytes;
  bool ok = bfile_OpenBlock(bf, name.c_str(), 0) != 0;
  if (ok) {
    char buf[4096];
    int n;
    while ((n = bfile_Read(bf, buf, sizeof buf)) > 0)
      bytes.append(buf, static_cast<size_t>(n));
  }
  // Closed before the throw, as no object owns bf. An empty block gives an empty string, not a
  // failure.
  bfile_Close(bf);
  if (!ok) throw Failure(path + ": block \"" + name + "\" cannot be read");
  return bytes;
}

bool is_c_identifier(const std::string &s) { return cgen_IsIdentifier(s.c_str()) != 0; }

std::string base_name(const std::string &path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_file(const std::string &a, const std::string &b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// "-" is stored as an empty path, the mark by which the other methods know standard output.
Output::Output(const std::string &path) : path_(path == "-" ? "" : path) {
  if (path_.empty()) {
    fp_ = stdout;
    return;
  }
  struct stat st;
  if (stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw Failure(path_ + ": not a regular file");
  size_t slash = path_.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  // The temporary file shares the target's folder because rename cannot cross file systems:
  // "out/a.c" gives "out/.a.c.XXXXXX".
  std::string tmpl = dir + "." + base_name(path_) + ".XXXXXX";
  // mkstemp writes the final name over the X's, so it needs a writable buffer ending in a null.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd < 0) throw Failure(path_ + ": cannot be written: " + std::strerror(errno));
  temp_ = buf.data();
  fp_ = fdopen(fd, "w");
  // A constructor that throws gets no destructor call, so the descriptor and file are removed by
  // hand.
  if (!fp_) {
    close(fd);
    unlink(temp_.c_str());
    throw Failure(path_ + ": cannot be written");
  }
}

Output::~Output() {
  if (path_.empty()) return;
  if (fp_) std::fclose(fp_);
  if (!committed_ && !temp_.empty()) unlink(temp_.c_str());
}

std::string Output::shown_name() const { return path_.empty() ? "stdout" : base_name(path_); }

void Output::commit() {
  if (path_.empty()) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
      throw Failure("standard output: write failed");
    return;
  }
  bool ok = std::fflush(fp_) == 0 && !std::ferror(fp_);
  // A new file gets the permissions a plain create would give it.
  mode_t mask = umask(0);
  // umask can be read only by setting it, so the old value is put back at once.
  umask(mask);
  struct stat st;
  // An existing target keeps its permission bits; a new one under mask 022 gets 0644 instead of
  // mkstemp's private mode.
  mode_t mode = stat(path_.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
  // ok stands last here and below so that the calls still run after an earlier failure.
  ok = fchmod(fileno(fp_), mode) == 0 && ok;
  ok = std::fclose(fp_) == 0 && ok;
  // Cleared before any throw, so the destructor does not close the stream twice but still removes
  // the temporary file.
  fp_ = nullptr;
  if (!ok) throw Failure(path_ + ": write failed");
  if (rename(temp_.c_str(), path_.c_str()) != 0)
    throw Failure(path_ + ": cannot be replaced: " + std::strerror(errno));
  committed_ = true;
}

std::string shown_text(const char *text, size_t length) {
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    // Without the cast, a signed char from 128 on would be negative and be taken for a control
    // character.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\\') {
      // Doubling the backslash keeps a typed backslash and n distinct from an escaped line end.
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7f) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02x", c);
      out += esc;
    } else if (c >= 0x80) {
      const char one[2] = {static_cast<char>(c), '\0'};
      char utf8[8];
      px_Cp437ToUtf8(utf8, sizeof utf8, one);
      out += utf8;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

} // namespace tsy
