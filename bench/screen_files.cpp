// Screen file benchmark: the screen corpus (tests/screens) repeated under new
// names to 2,000 screens, then loaded, saved and generated as C source. Each
// figure is set beside plain stdio handling the same bytes as a ratio: the
// loads against fread of the records' bytes, the saves against fwrite of
// them, the generation against fwrite of the generated text. The screens are
// spread over four files of 500, since 2,000 records of a few blocks each
// would pass the 9,999-block limit of one block file of 500-byte blocks.
//   bench_screen_files [DIR]   (DIR: where the files go, default /tmp)
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "px_memdisp.h"
#include "tests/screens/corpus_screens.h"

namespace {

using px::bench::Clock;
using px::bench::seconds_since;

constexpr int kScreens = 2000;
constexpr int kPerFile = 500;
constexpr int kFiles = kScreens / kPerFile;

int memory_mode(dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }

struct Record {
  std::string name, bytes;
};

std::string block_bytes(bfile_type bf, const std::string &name) {
  std::string out;
  if (!bfile_OpenBlock(bf, name.c_str(), BFILE_TAG_SCREEN)) return out;
  char buf[4096];
  int n;
  while ((n = bfile_Read(bf, buf, sizeof buf)) > 0)
    out.append(buf, n);
  return out;
}

// Best of reps runs; prepare runs before each, outside the clock.
double best_of(const std::function<void()> &prepare, const std::function<void()> &f, int reps = 3) {
  double best = 1e30;
  for (int i = 0; i < reps; ++i) {
    prepare();
    Clock::time_point t0 = Clock::now();
    f();
    best = std::min(best, seconds_since(t0));
  }
  return best;
}

void figure(const char *what, double s, double base, long bytes) {
  std::printf("%-34s %8.1f ms  %7.1f us/screen  %7.1f MB/s  x%.0f stdio\n", what, s * 1e3,
              s * 1e6 / kScreens, bytes / s / 1e6, s / base);
}

} // namespace

int main(int argc, char **argv) {
  std::string dir = argc > 1 ? argv[1] : "/tmp";
  std::string stem = dir + "/bench_screens." + std::to_string(getpid());
  if (!disp_Init(memory_mode, nullptr)) return 1;
  sedwin_ClassInit();
  px_SetDefaultWindowClass(reinterpret_cast<VOID_FPTR>(sedwin_Class));

  // One lookup for every file: the names a loaded screen keeps are handles
  // in it, used again when it is saved or generated.
  fsym_tables lookup{};
  if (!fsym_Build(fsym_LibraryTable, &lookup)) return 1;

  // The corpus, and its records under 2,000 names in four files.
  std::string corpus = stem + ".corpus.tsy";
  std::vector<Record> base;
  {
    sfile_type sf = sfile_Open(corpus.c_str(), nullptr, &lookup, SFILE_TITLE, 0);
    corpus::Builder b(sf);
    if (!sf || !b.build_all()) {
      std::fprintf(stderr, "bench_screen_files: the corpus: %s\n", b.error().c_str());
      return 1;
    }
    for (const corpus::ScreenInfo &s : b.screens())
      base.push_back({s.name, block_bytes(sf->bf, s.name)});
    sfile_Close(sf);
  }
  std::vector<Record> recs;
  long total = 0;
  for (int i = 0; i < kScreens; ++i) {
    const Record &r = base[static_cast<size_t>(i) % base.size()];
    char nm[64];
    std::snprintf(nm, sizeof nm, "s%04d_%s", i, r.name.c_str());
    recs.push_back({nm, r.bytes});
    total += static_cast<long>(r.bytes.size());
  }
  auto file_of = [&](int f) { return stem + "." + std::to_string(f) + ".tsy"; };
  for (int f = 0; f < kFiles; ++f) {
    std::remove(file_of(f).c_str());
    bfile_type bf = bfile_Open(file_of(f).c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
    for (int i = f * kPerFile; bf && i < (f + 1) * kPerFile; ++i) {
      const Record &r = recs[static_cast<size_t>(i)];
      if (!bfile_OpenBlock(bf, r.name.c_str(), BFILE_TAG_SCREEN) ||
          !bfile_Write(bf, r.bytes.data(), static_cast<int>(r.bytes.size()))) {
        std::fprintf(stderr, "bench_screen_files: writing %s failed\n", r.name.c_str());
        return 1;
      }
    }
    if (!bf) return 1;
    bfile_Close(bf);
  }
  std::printf("%d screens (%zu corpus screens repeated), %ld record bytes, %d files\n", kScreens,
              base.size(), total, kFiles);

  // Plain stdio over the same bytes: one file of the records, read back in
  // the records' sizes.
  std::string plain = stem + ".plain";
  double wbase = best_of([&] { std::remove(plain.c_str()); },
                         [&] {
                           FILE *f = std::fopen(plain.c_str(), "wb");
                           for (const Record &r : recs)
                             std::fwrite(r.bytes.data(), 1, r.bytes.size(), f);
                           std::fclose(f);
                         });
  std::vector<char> buf(1 << 16);
  double rbase = best_of([] {},
                         [&] {
                           FILE *f = std::fopen(plain.c_str(), "rb");
                           for (const Record &r : recs) {
                             size_t got = std::fread(buf.data(), 1, r.bytes.size(), f);
                             if (got != r.bytes.size()) std::abort();
                           }
                           std::fclose(f);
                         });

  // Loads: every screen of the four files.
  std::vector<win_type> wins;
  auto close_all = [&] {
    for (win_type w : wins)
      sed_Close(reinterpret_cast<sed_type>(w));
    wins.clear();
  };
  auto load_all = [&] {
    for (int f = 0; f < kFiles; ++f) {
      sfile_type sf = sfile_Open(file_of(f).c_str(), nullptr, &lookup, SFILE_TITLE, 1);
      for (int i = f * kPerFile; sf && i < (f + 1) * kPerFile; ++i) {
        win_type w = sfile_LoadScreen(sf, recs[static_cast<size_t>(i)].name.c_str(), 0);
        if (!w) {
          std::fprintf(stderr, "bench_screen_files: %s: %s\n",
                       recs[static_cast<size_t>(i)].name.c_str(), sfile_Error(sf));
          std::exit(1);
        }
        wins.push_back(w);
      }
      if (!sf) std::exit(1);
      sfile_Close(sf);
    }
  };
  double load = best_of(close_all, load_all);

  // Saves: the loaded screens into four new files.
  auto out_of = [&](int f) { return stem + ".out" + std::to_string(f) + ".tsy"; };
  double save = best_of(
      [&] {
        for (int f = 0; f < kFiles; ++f)
          std::remove(out_of(f).c_str());
      },
      [&] {
        for (int f = 0; f < kFiles; ++f) {
          sfile_type sf = sfile_Open(out_of(f).c_str(), nullptr, &lookup, SFILE_TITLE, 0);
          for (int i = f * kPerFile; sf && i < (f + 1) * kPerFile; ++i)
            if (!sfile_SaveScreen(sf, wins[static_cast<size_t>(i)],
                                  recs[static_cast<size_t>(i)].name.c_str()))
              std::exit(1);
          if (!sf) std::exit(1);
          sfile_Close(sf);
        }
      });

  // C source of every screen, into one file; then the same text by fwrite.
  std::string gen = stem + ".c", genplain = stem + ".plain.c";
  long genbytes = 0;
  double cgen = best_of([&] { std::remove(gen.c_str()); },
                        [&] {
                          FILE *out = std::fopen(gen.c_str(), "w");
                          for (size_t i = 0; i < wins.size(); ++i) {
                            std::string routine = "scr" + std::to_string(i);
                            cgen_context ctx{};
                            ctx.out = out;
                            ctx.outname = "screens.c";
                            ctx.routine = routine.c_str();
                            ctx.sed = reinterpret_cast<sed_type>(wins[i]);
                            ctx.screenfile = "corpus.tsy";
                            ctx.ansi = 1;
                            ctx.lookup = &lookup;
                            if (!cgen_Generate(&ctx)) {
                              std::fprintf(stderr, "bench_screen_files: cgen: %s\n", ctx.error);
                              std::exit(1);
                            }
                          }
                          genbytes = std::ftell(out);
                          std::fclose(out);
                        });
  std::string gentext(static_cast<size_t>(genbytes), 'x');
  {
    FILE *f = std::fopen(gen.c_str(), "rb");
    if (!f || std::fread(gentext.data(), 1, gentext.size(), f) != gentext.size()) return 1;
    std::fclose(f);
  }
  double genbase = best_of([&] { std::remove(genplain.c_str()); },
                           [&] {
                             FILE *f = std::fopen(genplain.c_str(), "w");
                             std::fwrite(gentext.data(), 1, gentext.size(), f);
                             std::fclose(f);
                           });

  figure("load (sfile_LoadScreen)", load, rbase, total);
  figure("save (sfile_SaveScreen)", save, wbase, total);
  figure("generate C (cgen_Generate)", cgen, genbase, genbytes);
  std::printf("stdio: read %.2f ms, write %.2f ms, write of %ld generated bytes %.2f ms\n",
              rbase * 1e3, wbase * 1e3, genbytes, genbase * 1e3);

  close_all();
  fsym_Free(&lookup);
  disp_Close();
  for (int f = 0; f < kFiles; ++f) {
    std::remove(file_of(f).c_str());
    std::remove(out_of(f).c_str());
  }
  for (const std::string &p : {corpus, plain, gen, genplain})
    std::remove(p.c_str());
  return 0;
}
