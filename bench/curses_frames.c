/* curses_frames: ncurses as the yardstick of the byte benchmarks. Built twice,
 * against the wide library (curses_frames_w, cells are Unicode characters)
 * and against the narrow one (curses_frames_n, cells must be ASCII: the
 * narrow library writes any other byte in a visible form such as "M-b").
 *
 * It runs on the terminal it is given as standard input and output, set up as
 * the harness in term_harness.h describes: TERM=xterm-256color, leaveok, the
 * cursor hidden, use_default_colors, one colour pair per PC colour pair.
 * Frames arrive on descriptor 3, each a kind byte ('F' a frame, 'R' a frame
 * painted from nothing with clearok) and 80x25 cells of five bytes (the
 * character as a 32-bit little-endian number, then the PC attribute). After
 * start-up and after each frame's refresh it writes the marker
 * ESC ] 7777 ; n ESC \ with n counting from 1, so that the harness knows
 * where the frame's bytes end. Ends at the end of descriptor 3. REP is
 * switched off (see below). */
#define _XOPEN_SOURCE 700
#ifdef PX_NARROW_CURSES
#define NCURSES_WIDECHAR 0
#endif
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <term.h>
#include <unistd.h>

enum { W = 80, H = 25, CELL = 5 };

/* PC colour n is ANSI colour kAnsi[n & 7], bright with n & 8. */
static const short kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

static int read_all(unsigned char *p, size_t n) {
  while (n > 0) {
    ssize_t got = read(3, p, n);
    if (got <= 0) return 0;
    p += got;
    n -= (size_t)got;
  }
  return 1;
}

static void mark(int n) {
  char m[32];
  int len = snprintf(m, sizeof m, "\033]7777;%d\033\\", n);
  fflush(stdout);
  if (write(1, m, (size_t)len) != len) _exit(1);
}

static void put_cell(int y, int x, unsigned long ch, int attr) {
  short pair = (short)(1 + (attr & 15) * 8 + ((attr >> 4) & 7));
#ifdef PX_NARROW_CURSES
  chtype c = (ch >= 0x20 && ch < 0x7f) ? (chtype)ch : (chtype)'?';
  mvaddch(y, x, c | COLOR_PAIR(pair) | ((attr & 0x80) ? A_BLINK : A_NORMAL));
#else
  wchar_t wc[2] = {(wchar_t)ch, 0};
  cchar_t cc;
  setcchar(&cc, wc, (attr & 0x80) ? A_BLINK : A_NORMAL, pair, NULL);
  mvadd_wch(y, x, &cc);
#endif
}

int main(void) {
  static unsigned char buf[1 + W * H * CELL];
  int marks = 0, fg, bg, y, x;
  SCREEN *scr;

  setlocale(LC_ALL, "C.UTF-8");
  scr = newterm("xterm-256color", stdout, stdin);
  if (!scr) return 1;
  set_term(scr);
  /* The narrow library repeats a character with REP where the terminfo entry
   * has it; our writer and the wide library never do (terminals disagree on
   * REP: libvterm wraps where tmux does not). Without it all three use the
   * same means. PX_CURSES_REP=1 in the environment leaves REP in. */
  if (!getenv("PX_CURSES_REP")) repeat_char = NULL;
  start_color();
  use_default_colors();
  leaveok(stdscr, TRUE);
  curs_set(0);
  for (fg = 0; fg < 16; ++fg)
    for (bg = 0; bg < 8; ++bg)
      init_pair((short)(1 + fg * 8 + bg), (short)(kAnsi[fg & 7] | (fg & 8)), kAnsi[bg]);
  mark(++marks);

  while (read_all(buf, sizeof buf)) {
    const unsigned char *c = buf + 1;
    for (y = 0; y < H; ++y)
      for (x = 0; x < W; ++x, c += CELL) {
        unsigned long ch =
            c[0] | (unsigned long)c[1] << 8 | (unsigned long)c[2] << 16 | (unsigned long)c[3] << 24;
        put_cell(y, x, ch, c[4]);
      }
    if (buf[0] == 'R') clearok(curscr, TRUE);
    refresh();
    mark(++marks);
  }
  endwin();
  delscreen(scr);
  return 0;
}
