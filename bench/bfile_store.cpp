// Block file benchmark: store 2,000 screen-sized streams (about 3 KB each,
// written line by line as the screen writer does, and in one write each),
// then read them all back by bytes and by lines. Every figure is set beside
// the raw cost of the same bytes through a plain file, as a ratio: stdio
// (fwrite / fread), and for the stores also one write(2) per piece, which is
// what the block file does. Both sides start every timed run from the same
// state: the file is removed before the clock starts, so each run creates
// it. Names go in ascending order, and again shuffled, since each new name
// rewrites the directory from the first line that changes. Nothing here
// calls fsync: every figure is of bytes reaching the page cache.
#include "px_bfile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kStreams = 2000;
// 2,000 streams of 3 KB need about 7,000 blocks of 1,000 bytes; with the
// screen files' 500 bytes they would pass the 9,999-block limit of the format.
constexpr int kBlock = 1000;

struct Stream {
  std::string name;
  std::vector<std::string> lines;
  std::string bytes;
};

std::vector<Stream> make_streams() {
  std::mt19937 r(7);
  std::vector<Stream> out(kStreams);
  for (int i = 0; i < kStreams; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "scr%04d", i);
    out[size_t(i)].name = name;
    size_t target = 2500 + r() % 1000;
    while (out[size_t(i)].bytes.size() < target) {
      std::string line(size_t(20 + r() % 59), ' ');
      for (char &c : line)
        c = char('a' + r() % 26);
      line += '\n';
      out[size_t(i)].lines.push_back(line);
      out[size_t(i)].bytes += line;
    }
  }
  return out;
}

// Best of reps runs of f; prepare runs before each, outside the clock.
double seconds_of(const std::function<void()> &prepare, const std::function<void()> &f,
                  int reps = 3) {
  double best = 1e9;
  for (int i = 0; i < reps; ++i) {
    prepare();
    auto t0 = std::chrono::steady_clock::now();
    f();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::min(best, s);
  }
  return best;
}

void fail(const char *what) {
  std::fprintf(stderr, "bench_bfile_store: %s failed\n", what);
  std::exit(1);
}

} // namespace

int main() {
  char tmpl[] = "/tmp/bench_bfile.XXXXXX";
  std::filesystem::path dir = mkdtemp(tmpl);
  std::string bf_path = (dir / "store.bf").string(), raw_path = (dir / "raw.txt").string();
  std::vector<Stream> streams = make_streams();
  size_t total = 0;
  for (auto &s : streams)
    total += s.bytes.size();
  std::vector<size_t> shuffled(streams.size());
  for (size_t i = 0; i < shuffled.size(); ++i)
    shuffled[i] = i;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
  std::vector<size_t> ascending(streams.size());
  for (size_t i = 0; i < ascending.size(); ++i)
    ascending[i] = i;

  auto store = [&](const std::vector<size_t> &order, bool by_line) {
    bfile_type bf = bfile_Open(bf_path.c_str(), kBlock, "TSYVER 3.2", 0);
    if (!bf) fail("open");
    for (size_t i : order) {
      const Stream &s = streams[i];
      if (!bfile_OpenBlock(bf, s.name.c_str(), 801)) fail("open block");
      if (by_line) {
        for (const auto &l : s.lines)
          if (!bfile_Write(bf, l.data(), int(l.size()))) fail("write");
      } else if (!bfile_Write(bf, s.bytes.data(), int(s.bytes.size()))) {
        fail("write");
      }
    }
    bfile_Close(bf);
  };
  auto raw_write = [&](bool by_line) {
    FILE *f = std::fopen(raw_path.c_str(), "wb");
    if (!f) fail("raw create");
    for (const auto &s : streams) {
      if (by_line)
        for (const auto &l : s.lines)
          std::fwrite(l.data(), 1, l.size(), f);
      else
        std::fwrite(s.bytes.data(), 1, s.bytes.size(), f);
    }
    if (std::fclose(f) != 0) fail("raw write");
  };
  // One system call per piece, as the block file makes one (or two) per
  // write call.
  auto raw_syscalls = [&](bool by_line) {
    int fd = open(raw_path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) fail("raw create");
    auto put = [&](const std::string &b) {
      if (write(fd, b.data(), b.size()) != ssize_t(b.size())) fail("raw write(2)");
    };
    for (const auto &s : streams) {
      if (by_line)
        for (const auto &l : s.lines)
          put(l);
      else
        put(s.bytes);
    }
    close(fd);
  };
  auto read_back = [&](bool by_line) {
    bfile_type bf = bfile_Open(bf_path.c_str(), kBlock, nullptr, 1);
    if (!bf) fail("reopen");
    std::vector<char> buf(4096);
    size_t got = 0;
    for (const auto &s : streams) {
      if (!bfile_OpenBlock(bf, s.name.c_str(), 0)) fail("open block for reading");
      int n;
      if (by_line)
        while ((n = bfile_ReadLine(bf, buf.data(), 100, '\n')) > 0)
          got += size_t(n);
      else
        while ((n = bfile_Read(bf, buf.data(), int(buf.size()))) > 0)
          got += size_t(n);
    }
    bfile_Close(bf);
    if (got != total) fail("read back");
  };
  auto raw_read = [&]() {
    FILE *f = std::fopen(raw_path.c_str(), "rb");
    if (!f) fail("raw open");
    std::vector<char> buf(4096);
    size_t got = 0, n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
      got += n;
    std::fclose(f);
    if (got != total) fail("raw read");
  };

  // Every store and plain write starts with neither file present.
  auto fresh = [&] {
    std::filesystem::remove(bf_path);
    std::filesystem::remove(raw_path);
  };
  auto none = [] {};
  double raw_w_line = seconds_of(fresh, [&] { raw_write(true); });
  double raw_w_whole = seconds_of(fresh, [&] { raw_write(false); });
  double sys_w_line = seconds_of(fresh, [&] { raw_syscalls(true); });
  double sys_w_whole = seconds_of(fresh, [&] { raw_syscalls(false); });
  // The file read back is the one of the last run, with every stream in it.
  raw_write(false);
  double raw_r = seconds_of(none, raw_read);
  double st_line = seconds_of(fresh, [&] { store(ascending, true); });
  double st_whole = seconds_of(fresh, [&] { store(ascending, false); });
  double st_shuf = seconds_of(fresh, [&] { store(shuffled, true); });
  double rd_bytes = seconds_of(none, [&] { read_back(false); });
  double rd_lines = seconds_of(none, [&] { read_back(true); });
  size_t file_size = std::filesystem::file_size(bf_path);

  std::printf("block file: %d streams, %zu bytes (avg %zu), block size %d, file %zu bytes\n",
              kStreams, total, total / kStreams, kBlock, file_size);
  std::printf("%-40s %9s %9s %6s %11s %6s\n", "operation", "ms", "stdio ms", "ratio", "write(2) ms",
              "ratio");
  auto row = [](const char *what, double s, double raw, double sys) {
    std::printf("%-40s %9.2f %9.2f %6.1f", what, s * 1e3, raw * 1e3, s / raw);
    if (sys > 0)
      std::printf(" %11.2f %6.1f\n", sys * 1e3, s / sys);
    else
      std::printf(" %11s %6s\n", "-", "-");
  };
  row("store, line by line, names ascending", st_line, raw_w_line, sys_w_line);
  row("store, one write per stream, ascending", st_whole, raw_w_whole, sys_w_whole);
  row("store, line by line, names shuffled", st_shuf, raw_w_line, sys_w_line);
  row("read back all, 4 KB reads", rd_bytes, raw_r, 0);
  row("read back all, line by line", rd_lines, raw_r, 0);
  std::filesystem::remove_all(dir);
  return 0;
}
