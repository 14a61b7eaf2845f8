/* forms_ncurses: the yardstick for bench_forms_keystroke. The same full 80x25
 * form as the library's side of the benchmark (every row: three prompts and
 * three filled fields in the same colours), built with ncurses' form library
 * and run on the terminal it is started on. Printable keys go to the current
 * field, Enter and Down move to the next field, Esc ends the program. Built
 * twice: forms_ncurses against the wide libraries (formw, ncursesw) and
 * forms_ncurses_narrow against the narrow ones (form, ncurses). Like the byte
 * benchmarks' ncurses, it runs with use_default_colors, so that a refresh
 * ends by selecting the terminal's default colours rather than pair 0's.
 *
 * Under callgrind every key read dumps the counters (CALLGRIND_DUMP_STATS), so
 * that dump k + 1 holds the cost of key k: acting on it, the refresh that
 * wgetch does before it waits, and reading the next key. Outside valgrind the
 * request does nothing. Not meant to be run by hand: the benchmark starts it
 * on a pseudo-terminal. */
#define _XOPEN_SOURCE 700
#include <curses.h>
#include <form.h>
#include <locale.h>
#include <stdio.h>
#include <valgrind/callgrind.h>

enum { ROWS = 25, PER_ROW = 3 };

static const int kCol[PER_ROW] = {9, 40, 55};
static const int kWidth[PER_ROW] = {24, 8, 24};
static const int kLabelCol[PER_ROW] = {0, 34, 49};

/* The current field is shown in the selected colours, as the library does. */
static void field_in(FORM *f) { set_field_back(current_field(f), COLOR_PAIR(3)); }
static void field_out(FORM *f) { set_field_back(current_field(f), COLOR_PAIR(2)); }

int main(void) {
  FIELD *fields[ROWS * PER_ROW + 1];
  FORM *form;
  char text[40];
  int r, i, ch;

  setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  start_color();
  use_default_colors();
  /* PC attributes 0x17 (prompts), 0x3F (fields), 0x70 (current field). */
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  init_pair(2, COLORS > 8 ? 15 : COLOR_WHITE, COLOR_CYAN);
  init_pair(3, COLOR_BLACK, COLOR_WHITE);
  bkgd(COLOR_PAIR(1));

  for (r = 0; r < ROWS; ++r)
    for (i = 0; i < PER_ROW; ++i) {
      FIELD *f = new_field(1, kWidth[i], r, kCol[i], 0, 0);
      field_opts_off(f, O_AUTOSKIP);
      set_field_back(f, COLOR_PAIR(2));
      if (i == 0)
        snprintf(text, sizeof text, "Customer %02d", r + 1);
      else if (i == 1)
        snprintf(text, sizeof text, "C-%05d", r + 1);
      else
        snprintf(text, sizeof text, "Note for row %02d", r + 1);
      set_field_buffer(f, 0, text);
      fields[r * PER_ROW + i] = f;
    }
  fields[ROWS * PER_ROW] = NULL;
  form = new_form(fields);
  set_field_init(form, field_in);
  set_field_term(form, field_out);
  post_form(form);
  for (r = 0; r < ROWS; ++r) {
    snprintf(text, sizeof text, "%02d Name:", r + 1);
    mvaddstr(r, kLabelCol[0], text);
    mvaddstr(r, kLabelCol[1], "Code:");
    mvaddstr(r, kLabelCol[2], "Note:");
  }
  pos_form_cursor(form);

  for (;;) {
    ch = getch();
    CALLGRIND_DUMP_STATS;
    if (ch == 27 || ch == ERR) break;
    if (ch == '\r' || ch == '\n' || ch == KEY_DOWN)
      form_driver(form, REQ_NEXT_FIELD);
    else if (ch == KEY_UP)
      form_driver(form, REQ_PREV_FIELD);
    else if (ch == KEY_BACKSPACE || ch == 127)
      form_driver(form, REQ_DEL_PREV);
    else if (ch >= 32 && ch < 127)
      form_driver(form, ch);
  }

  unpost_form(form);
  free_form(form);
  for (i = 0; i < ROWS * PER_ROW; ++i)
    free_field(fields[i]);
  endwin();
  return 0;
}
