// A sed with a scroll-bar border over a large text on the memory display: a
// million lines of 20-60 characters and a last line of 100,000 characters.
// Timed: the extent the border reads after an edit made it stale (the rows
// and the widest line recomputed), against a memchr pass counting the line
// ends of the same bytes held in one string; a scroll from the top to the
// far corner with its repaint; a page up and a page down there. Each is the
// best of five.
//
//   bench_large_text_view [lines]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "px_border.h"
#include "px_memdisp.h"
#include "px_sed.h"
#include "px_textbuf.h"
#include "px_window.h"

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

template <class F> double best_of_five(F &&f) {
  double best = 1e30;
  for (int i = 0; i < 5; ++i) {
    auto t0 = Clock::now();
    f();
    best = std::min(best, since(t0));
  }
  return best;
}

std::string make_text(long lines) {
  std::mt19937 rng(5);
  std::string s;
  s.reserve(static_cast<size_t>(lines) * 42 + 100000);
  for (long i = 0; i < lines; ++i) {
    s.append(20 + rng() % 41, static_cast<char>('a' + rng() % 26));
    s += '\n';
  }
  s.append(100000, 'z');
  return s;
}

} // namespace

int main(int argc, char **argv) {
  long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
  if (lines < 100) lines = 1000000;
  px::memdisp::force();
  if (!disp_Init(def_ModeText, FNULL)) {
    std::fprintf(stderr, "bench_large_text_view: no display\n");
    return 1;
  }
  const std::string text = make_text(lines);
  menu_type m = menu_Open();
  if (!m || !tb_InsertAt(m->tb, 0, text.data(), static_cast<long>(text.size()), 0)) {
    std::fprintf(stderr, "bench_large_text_view: no memory for the text\n");
    return 1;
  }
  m->flags |= MENU_DIRTY;
  sed_type s = sed_Open(m);
  sed_SetBorder(s, bd_sidebar);
  sed_SetHeight(s, 20);
  sed_SetWidth(s, 70);
  sed_Repaint(s);

  long ends = 0;
  const double floor_ms = best_of_five([&] {
    ends = 0;
    for (const char *p = text.data(), *e = p + text.size();
         (p = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(e - p)))); ++p)
      ++ends;
  });
  wgetsize_struct g{};
  const double extent_ms = best_of_five([&] {
    tb_Delete(m, static_cast<int>(lines / 2), 0, 1);
    m->flags |= MENU_DIRTY; // as every deletion through the menu leaves it
    wobj_Send(&s->w, WMSG_GETSIZE, nullptr, &g);
  });
  const int last = menu_GetRows(m) - 1;
  const double far_ms = best_of_five([&] {
    sed_Scroll(s, -sed_GetScrollRow(s), -sed_GetScrollCol(s));
    sed_Scroll(s, last - 19 - sed_GetScrollRow(s), 99950 - sed_GetScrollCol(s));
  });
  const double page_ms = best_of_five([&] {
    sed_PageUp(s);
    sed_PageDown(s);
  });
  std::printf("text: %ld lines, %zu bytes (%ld line ends); view 20 x 70 with a scroll bar\n",
              lines + 1, text.size(), ends);
  std::printf("%-44s %10.3f ms\n", "memchr over the line ends (floor)", floor_ms);
  std::printf("%-44s %10.3f ms  %5.1f x floor\n", "extent after an edit (rows, widest line)",
              extent_ms, extent_ms / floor_ms);
  std::printf("%-44s %10.3f ms\n", "scroll top to far corner, repainted", far_ms);
  std::printf("%-44s %10.3f ms\n", "page up and page down at the end", page_ms);
  sed_Close(s);
  disp_Close();
  return 0;
}
