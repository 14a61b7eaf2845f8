// The designer's start-up to its first complete frame: the terminal bytes it
// writes and the instructions it runs (callgrind) from exec until the sign-on
// box stands painted on the blank design screen, against a yardstick program
// that only opens the display, paints one full-screen window and waits for a
// key (bench/baseline_fullscreen.c). The difference is what reading the
// configuration and help files, building the designer's screens and
// painting the menu bar, the status line and the sign-on box cost.
//
// Each program runs on a pseudo-terminal of 80x25 whose far side is this
// harness (bench/pty_session.h): everything it writes is fed to libvterm
// until the frame is complete and nothing more comes for a quiet moment.
// Under valgrind the harness then asks callgrind for a dump of the counters
// so far (callgrind_control -d), so the figure ends at the first frame and
// takes in none of the quitting; then a key and Esc or Ctrl-Q end the run.
//
//   build/bench/bench_designer_startup                      (also part of `make bench`)
//   PX_BENCH_NO_CALLGRIND=1 build/bench/bench_designer_startup   (bytes only)
//   PX_BENCH_SHOW=1 build/bench/bench_designer_startup          (+ each frame measured)
//
// The designer is build/designer/tessary with its files in build/share/tessary.
// It runs with its home, configuration and temp folders inside the harness's
// own temp folder, which is removed on every return (or exception) of main.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/pty_session.h"

namespace {

using namespace px::bench;

struct Run {
  bool ok = false;
  std::string why;
  size_t bytes = 0; // written up to the first complete frame
  long instr = -1;  // instructions up to then (callgrind runs)
};

// Whether any row of the screen holds text.
bool shows(const Session &s, const std::string &text) {
  for (int r = 0; r < H; ++r)
    if (s.text(r, 0, W).find(text) != std::string::npos) return true;
  return false;
}

std::string screen(const Session &s) {
  std::string out;
  for (int r = 0; r < H; ++r)
    out += s.text(r, 0, W) + "\n";
  return out;
}

// The process this harness started last (the session's program: under
// valgrind, valgrind itself), -1 when there is none.
long child_pid() {
  long found = -1;
  DIR *d = opendir("/proc");
  if (!d) return -1;
  while (dirent *e = readdir(d)) {
    const long pid = std::atol(e->d_name);
    if (pid <= 0) continue;
    std::ifstream in("/proc/" + std::string(e->d_name) + "/stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == getpid() &&
        pid > found)
      found = pid;
  }
  closedir(d);
  return found;
}

// The total of the first callgrind dump file written beside base.
long dump_total(const std::string &base) {
  for (const std::string &name : {base + ".1", base + "-01", base}) {
    std::ifstream in(name);
    if (!in) continue;
    long total = -1;
    for (std::string l; std::getline(in, l);)
      if (l.rfind("totals:", 0) == 0 || (total < 0 && l.rfind("summary:", 0) == 0))
        total = std::atol(l.c_str() + l.find(':') + 1);
    if (total >= 0) return total;
  }
  return -1;
}

Run measure(std::vector<std::string> argv, const std::string &marker, const std::string &quit,
            bool callgrind, const std::string &tmp, const std::string &tag) {
  Run run;
  const std::string base = tmp + "/" + tag + ".cg";
  if (callgrind)
    argv.insert(argv.begin(), {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + base,
                               "--log-file=" + tmp + "/" + tag + ".vg.log"});
  const int quiet = callgrind ? 1500 : 300, limit = callgrind ? 180000 : 15000;
  Session s(argv, tmp + "/" + tag + ".stderr");
  if (!s.ok()) {
    run.why = "no pseudo-terminal";
    return run;
  }
  if (!s.settle([&] { return shows(s, marker); }, quiet, limit)) {
    run.why = "\"" + marker + "\" never showed:\n" + screen(s);
    return run;
  }
  run.bytes = s.got.size();
  if (std::getenv("PX_BENCH_SHOW")) std::printf("%s", screen(s).c_str());
  if (callgrind) {
    const std::string cmd = "callgrind_control -d " + std::to_string(child_pid()) + " >" + tmp +
                            "/" + tag + ".ctl.log 2>&1";
    if (std::system(cmd.c_str()) != 0) {
      run.why = "callgrind_control could not dump the counters (see " + tmp + ")";
      return run;
    }
    run.instr = dump_total(base);
    if (run.instr < 0) {
      run.why = "no callgrind dump (see " + tmp + ")";
      return run;
    }
  }
  s.send(quit);
  s.finish(limit); // killed at the end of the session when it does not end
  run.ok = true;
  return run;
}

// The harness's temp folder, removed when main ends by a return or an
// exception (the current folder, which lies inside it, is left first).
class TempDir {
public:
  bool make() {
    char tmpl[] = "/tmp/px_bench_startup_XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    path_ = tmpl;
    return true;
  }
  const std::string &path() const { return path_; }
  ~TempDir() {
    if (path_.empty()) return;
    // Out of the folder first; removing it by its full path works regardless.
    [[maybe_unused]] const int left = chdir("/");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

private:
  std::string path_;
};

// Makes a folder of the temp folder and names it in an environment variable
// that the programs started later inherit.
bool own_folder(const std::string &path, const char *var) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return !ec && setenv(var, path.c_str(), 1) == 0;
}

std::string fmt(long v) {
  if (v < 0) return "-";
  std::string s = std::to_string(v), out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i && (s.size() - i) % 3 == 0) out += ',';
    out += s[i];
  }
  return out;
}

} // namespace

int main() try {
  const std::string bin = self_dir();
  const std::string designer = bin + "/../designer/tessary";
  const std::string baseline = bin + "/baseline_fullscreen";
  struct stat st;
  if (stat(designer.c_str(), &st) != 0 || stat(baseline.c_str(), &st) != 0) {
    std::printf("designer start-up: %s or %s missing; build them first\n", designer.c_str(),
                baseline.c_str());
    return 0;
  }
  TempDir dir;
  if (!dir.make()) {
    std::printf("designer start-up: no temp folder\n");
    return 1;
  }
  const std::string tmp = dir.path();
  const bool cg = have_valgrind() && !std::getenv("PX_BENCH_NO_CALLGRIND") &&
                  std::system("callgrind_control -h >/dev/null 2>&1") == 0;

  // The designer starts in a folder of its own, so that no screen file of the
  // current folder is read. Its work file goes to TSYTMP (else TMPDIR or
  // /tmp), and its settings copy lives under HOME or XDG_CONFIG_HOME: all of
  // them point into the temp folder, so that neither a user's settings nor
  // files left by other runs change the figure.
  const std::string work = tmp + "/cwd";
  if (!own_folder(tmp + "/tsytmp", "TSYTMP") || !own_folder(tmp + "/home", "HOME") ||
      !own_folder(tmp + "/home/.config", "XDG_CONFIG_HOME") || mkdir(work.c_str(), 0755) != 0 ||
      chdir(work.c_str()) != 0) {
    std::printf("designer start-up: cannot prepare %s\n", tmp.c_str());
    return 1;
  }

  struct Program {
    const char *label;
    std::vector<std::string> argv;
    std::string marker, quit;
  } programs[] = {
      {"baseline (one full-screen window)", {baseline}, "Press any key", " "},
      // The sign-on box's key, then Ctrl-Q quits the unmodified blank screen.
      {"tessary (sign-on box)", {designer}, "Press any key to continue", " \x11"},
  };

  std::printf("Start-up to the first complete frame, 80x25 pseudo-terminal%s\n",
              cg ? ", instructions by callgrind" : " (no callgrind: bytes only)");
  std::printf("    %-36s %14s %16s\n", "program", "bytes written", "instructions");
  Run runs[2];
  for (int i = 0; i < 2; ++i) {
    const Program &p = programs[i];
    runs[i] = measure(p.argv, p.marker, p.quit, false, tmp, "plain" + std::to_string(i));
    if (runs[i].ok && cg) {
      Run c = measure(p.argv, p.marker, p.quit, true, tmp, "cg" + std::to_string(i));
      if (c.ok)
        runs[i].instr = c.instr;
      else
        std::printf("    (%s under callgrind: %s)\n", p.label, c.why.c_str());
    }
    if (!runs[i].ok) {
      std::printf("    %-36s failed: %s\n", p.label, runs[i].why.c_str());
      continue;
    }
    std::printf("    %-36s %14s %16s\n", p.label, fmt(long(runs[i].bytes)).c_str(),
                fmt(runs[i].instr).c_str());
  }
  if (runs[0].ok && runs[1].ok) {
    std::printf("    %-36s %14.2f", "tessary / baseline",
                double(runs[1].bytes) / double(runs[0].bytes));
    if (runs[0].instr > 0 && runs[1].instr > 0)
      std::printf(" %16.1f", double(runs[1].instr) / double(runs[0].instr));
    std::printf("\n");
  }
  return 0;
} catch (const std::exception &e) {
  std::printf("designer start-up: %s\n", e.what());
  return 1;
}
