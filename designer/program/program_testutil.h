// Helpers of the whole-program tests: a sandbox of temporary folders (home,
// temporary directory, current directory, and the data folder TSYPATH names,
// holding the sandbox's own copies of tsy.zor and tsy.hlp) and a run of the
// designer in it on the memory display with a key script, giving back its
// exit status, what it printed and its screen dump. Nothing a run reads or
// writes is shared with another test: the copies may be changed (a settings
// save writes into the configuration file it found), the build's own files
// stay as the build made them.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace tsytest {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void spit(const fs::path &p, const std::string &bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

struct Result {
  int status = -1; // exit status; 128 + n when killed by signal n
  std::string out, err, screen;
};

class Sandbox {
public:
  Sandbox() {
    char t[] = "/tmp/tsy_program.XXXXXX";
    root = mkdtemp(t);
    for (const char *d : {"home", "tmp", "cwd", "path"})
      fs::create_directory(root / d);
    // Found along TSYPATH before the build's folder beside the program.
    for (const char *f : {"tsy.zor", "tsy.hlp"}) {
      std::error_code ec;
      fs::copy_file(fs::path(TSY_SHARE_DIR) / f, data() / f, ec);
      fs::permissions(data() / f, fs::perms::owner_read | fs::perms::owner_write, ec);
    }
  }
  ~Sandbox() { fs::remove_all(root); }
  Sandbox(const Sandbox &) = delete;
  Sandbox &operator=(const Sandbox &) = delete;

  fs::path home() const { return root / "home"; }
  fs::path tmp() const { return root / "tmp"; }
  fs::path cwd() const { return root / "cwd"; }
  fs::path data() const { return root / "path"; }

  // The environment of every run; tests add or change entries (an empty
  // value unsets the variable).
  std::map<std::string, std::string> env;

  // Starts the designer without waiting (for signal tests): its pid.
  pid_t start(const std::vector<std::string> &args, const std::string &keys) {
    spit(root / "keys.txt", keys);
    fs::remove(root / "screen.txt");
    const pid_t pid = fork();
    if (pid != 0) return pid;
    std::map<std::string, std::string> e = {
        {"PANELIX_DISPLAY", "memory"},
        {"PANELIX_KEYS", (root / "keys.txt").string()},
        {"PANELIX_SCREEN", (root / "screen.txt").string()},
        {"HOME", home().string()},
        {"XDG_CONFIG_HOME", (home() / ".config").string()},
        {"TMPDIR", tmp().string()},
        {"TSYTMP", tmp().string()},
        {"TSYPATH", data().string()},
        {"PATH", "/usr/bin:/bin"},
    };
    for (auto &kv : env)
      e[kv.first] = kv.second;
    for (auto &kv : e)
      kv.second.empty() ? unsetenv(kv.first.c_str())
                        : setenv(kv.first.c_str(), kv.second.c_str(), 1);
    if (chdir(cwd().c_str()) != 0) _exit(126);
    int out = open((root / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open((root / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char *> argv;
    std::string prog = TSY_PROGRAM;
    argv.push_back(prog.data());
    std::vector<std::string> copy = args;
    for (auto &a : copy)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    _exit(127);
  }

  // Waits for a started run (killing it after 30 s) and collects it.
  Result finish(pid_t pid) {
    Result r;
    int st = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid, &st, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.out = slurp(root / "out.txt");
    r.err = slurp(root / "err.txt");
    r.screen = slurp(root / "screen.txt");
    return r;
  }

  Result run(const std::vector<std::string> &args, const std::string &keys = "") {
    return finish(start(args, keys));
  }

  // Entries of a folder (names only).
  static std::vector<std::string> list(const fs::path &dir) {
    std::vector<std::string> out;
    for (auto &e : fs::directory_iterator(dir))
      out.push_back(e.path().filename().string());
    return out;
  }

  fs::path root;
};

// The text rows of a screen dump (before its "--" line).
inline std::vector<std::string> rows(const std::string &dump) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < dump.size()) {
    size_t nl = dump.find('\n', at);
    std::string line = dump.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    if (line == "--") break;
    out.push_back(line);
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  return out;
}

} // namespace tsytest
