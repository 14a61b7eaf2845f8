// Text editor on a large file: load a generated UTF-8 text file (50 MB by
// default) into a ted, jump to its last line, make 1,000 random edits (seek
// a random line, type three characters, delete two of them) and save it;
// each step is timed against `cat FILE > /dev/null` of the same file. The
// same edits are run through `vim -es` (installed from Debian when it is
// missing and this runs as root; left out when it cannot be had) and both
// saved files are compared. Heap use is reported against the file size.
//
//   bench_tedfile_bench [megabytes] [directory]
#include <malloc.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "px_memdisp.h"
#include "px_ted.h"
#include "px_textbuf.h"
#include "px_window.h"

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

using px::bench::heap_in_use;
using px::bench::status_kb;

double run_seconds(const std::string &cmd) {
  auto t0 = Clock::now();
  int rc = std::system(cmd.c_str());
  double s = since(t0);
  return rc == 0 ? s : -1;
}

// Lines of 20-90 bytes: a numbered ASCII head (the edits stay inside it, so
// that byte and character columns agree for vim), then words with line
// drawing and accented letters.
std::string make_text(size_t size) {
  static const char *words[] = {"alpha", "caf\xC3\xA9",  "\xE2\x94\x80\xE2\x94\x80",
                                "beta",  "na\xC3\xAFve", "\xE2\x95\x94\xE2\x95\x97",
                                "gamma", "delta"};
  std::mt19937 rng(7);
  std::string s;
  s.reserve(size + 128);
  char head[32];
  for (long n = 0; s.size() < size; ++n) {
    std::snprintf(head, sizeof head, "L%010ld:", n);
    s += head;
    int k = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < k; ++i) {
      s += ' ';
      s += words[rng() % 8];
    }
    s += '\n';
  }
  return s;
}

struct Edit {
  int row, col;
};

bool have_vim() {
  if (std::system("command -v vim >/dev/null 2>&1") == 0) return true;
  if (geteuid() != 0) return false;
  std::fprintf(stderr, "bench_tedfile: installing vim for the comparison\n");
  std::system("DEBIAN_FRONTEND=noninteractive apt-get install -y -qq vim >/dev/null 2>&1");
  return std::system("command -v vim >/dev/null 2>&1") == 0;
}

std::string slurp(const std::string &p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void row(const char *what, double s, double cat) {
  std::printf("  %-34s %9.3f s   %7.1f x cat\n", what, s, cat > 0 ? s / cat : 0.0);
}

} // namespace

int main(int argc, char **argv) {
  long mb = argc > 1 ? std::atol(argv[1]) : 50;
  std::string dir = argc > 2 ? argv[2] : "/tmp";
  char tmpl[4096];
  std::snprintf(tmpl, sizeof tmpl, "%s/bench_tedfile.XXXXXX", dir.c_str());
  if (!mkdtemp(tmpl)) {
    std::perror("bench_tedfile: mkdtemp");
    return 1;
  }
  dir = tmpl;
  const std::string file = dir + "/text.txt", saved = dir + "/ted.txt", vimmed = dir + "/vim.txt";
  // Made by a child, so that this process's peak resident size is not the
  // generator's when the load is measured.
  pid_t pid = fork();
  if (pid == 0) {
    std::string text = make_text(static_cast<size_t>(mb) << 20);
    std::ofstream(file, std::ios::binary) << text;
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  struct stat st;
  stat(file.c_str(), &st);
  const double size = static_cast<double>(st.st_size);
  run_seconds("cat '" + file + "' > /dev/null"); // into the page cache
  double cat = 1e9;
  for (int i = 0; i < 3; ++i)
    cat = std::min(cat, run_seconds("cat '" + file + "' > /dev/null"));

  px::memdisp::force();
  if (!disp_Init(def_ModeText, FNULL)) {
    std::fprintf(stderr, "bench_tedfile: the display cannot be opened\n");
    return 1;
  }
  menu_type menu = menu_Open();
  menu_Printf(menu, "@f[]", nullptr, ted_funcs);
  menu_Flush(menu);
  sed_type sed = sed_Open(menu);
  sed_SetPosition(sed, 0, 0);
  sed_SetHeight(sed, 25);
  sed_SetWidth(sed, 80);
  ted_SetMoveMethod(sed, ted_Follow);
  textbuf tb = menu->tb;
  tb->flags |= TB_INSERT;

  size_t heap0 = heap_in_use();
  long hwm0 = status_kb("VmHWM:");
  auto t0 = Clock::now();
  long chars = ted_ReadFile(sed, file.c_str());
  double load = since(t0);
  size_t heap1 = heap_in_use();
  long hwm1 = status_kb("VmHWM:");
  if (chars < 0) {
    std::perror("bench_tedfile: ted_ReadFile");
    return 1;
  }

  // What a user waits for after the load: the menu's extent found again and
  // the first screen painted.
  t0 = Clock::now();
  sed_Repaint(sed);
  double paint = since(t0);
  bool painted = px::memdisp::text(0, 0, 11, 1).rfind("L0000000000", 0) == 0;

  t0 = Clock::now();
  ted_TextEnd(sed);
  double last = since(t0);
  const int lines = tb_LineCount(tb);
  bool at_end = sed->textrow == lines - 1;

  std::mt19937 rng(11);
  std::vector<Edit> edits(1000);
  for (Edit &e : edits)
    e = {static_cast<int>(rng() % static_cast<unsigned>(lines - 1)), static_cast<int>(rng() % 10)};
  t0 = Clock::now();
  bool edited = true;
  for (const Edit &e : edits) {
    edited &= sed->movemethod(sed, e.row, e.col) >= 0;
    edited &= ted_Type(sed, "xyz", 3) == 1;
    edited &= ted_Delete(sed, e.row, e.col, 2) == 'x';
  }
  double edit = since(t0);

  t0 = Clock::now();
  long bytes = ted_SaveFile(sed, saved.c_str(), 1);
  double save = since(t0);

  std::printf("bench_tedfile: %.1f MB file (%ld characters, %d lines), %s mode\n", size / 1e6,
              chars, lines, ted_GetFileMode(sed) == TED_UTF8 ? "UTF-8" : "raw");
  std::printf("  %-34s %9.3f s\n", "cat FILE > /dev/null", cat);
  row("ted_ReadFile", load, cat);
  row(painted ? "sed_Repaint after the load" : "sed_Repaint (NOTHING SHOWN)", paint, cat);
  row(at_end ? "ted_TextEnd (to the last line)" : "ted_TextEnd (MISSED the last line)", last, cat);
  row(edited ? "1,000 edits (ted_Type, ted_Delete)" : "1,000 edits (SOME FAILED)", edit, cat);
  row(bytes >= 0 ? "ted_SaveFile" : "ted_SaveFile (FAILED)", save, cat);
  row("all the steps", load + paint + last + edit + save, cat);
  std::printf("  heap after loading: %.2f x the file (%.1f MB); peak resident growth while "
              "loading: %.2f x\n",
              double(heap1 - heap0) / size, double(heap1 - heap0) / 1e6,
              double(hwm1 - hwm0) * 1024.0 / size);

  if (have_vim()) {
    // The same edits as Ex commands: the cursor to the edit's line and column
    // (1-based; the columns lie in the ASCII head of each line), insert, delete.
    std::string script = dir + "/edits.vim";
    {
      std::ofstream s(script);
      s << "normal! G\n";
      for (const Edit &e : edits)
        s << "call cursor(" << e.row + 1 << "," << e.col + 1 << ")\nnormal! ixyz\n"
          << "call cursor(" << e.row + 1 << "," << e.col + 1 << ")\nnormal! 2x\n";
      s << "write! " << vimmed << "\nqa!\n";
    }
    const std::string vim = "vim -es -u NONE -i NONE -N -n ";
    double vload = run_seconds(vim + "-c 'normal! G' -c 'qa!' '" + file + "'");
    double vall = run_seconds(vim + "-S '" + script + "' '" + file + "'");
    bool same = slurp(saved) == slurp(vimmed);
    std::printf("  %-34s %9.3f s   %7.1f x cat\n", "vim -es: load and G", vload, vload / cat);
    std::printf("  %-34s %9.3f s   %7.1f x cat\n", "vim -es: load, G, edits, write", vall,
                vall / cat);
    std::printf("  saved files %s\n", same ? "identical" : "DIFFER");
  } else {
    std::printf("  vim: not available, comparison left out\n");
  }
  sed_Close(sed);
  disp_Close();
  std::system(("rm -rf '" + dir + "'").c_str());
  return 0;
}
