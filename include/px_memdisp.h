// The headless memory display and its C++ test API.
//
// The memory display is the display device record over an in-memory grid of
// cells (CP437 character + attribute): 80x25, 80x43 or 80x50 by mode, 40x25
// in the 40-column modes, monochrome in mode 7. Programs get it through the
// mode functions with PANELIX_DISPLAY=memory; tests open it directly here,
// whatever the environment says.
//
// Input comes from a queue: the keystroke file named by PANELIX_KEYS (when
// opened through a mode function), and whatever a test feeds. {PAUSE} in a
// script holds the keys after it back for one virtual second; {PROMPT} is
// ignored; a malformed token is reported on standard error and skipped.
// Mouse events are delivered only while the mouse is started (hard control 2).
//
// Time is virtual: the clock starts at 0 and moves only with delays, sounds,
// waits that time out and the wait for a paused key, so the same program and
// keys give the same screen every time.
//
// When the keys have run out and the program blocks for input, or goes on
// waiting with time limits for a virtual minute, the display writes its
// screen dump (to PANELIX_SCREEN when set), prints "panelix: key script ended"
// to standard error and exits with status 75. A test can install a handler
// instead (set_on_keys_ended), e.g. one that throws.
//
// The screen dump: each row as one line of exactly the display's width in
// UTF-8 (CP437 mapped), a line "--", then each row's attributes as two
// lower-case hex digits per cell. It is written at close when PANELIX_SCREEN
// is set.
//
// Control codes 15-18 (hide and show the mouse cursor) only count; tests
// check that they pair up with mouse_cursor_counts().
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "px_device.h"

namespace px::memdisp {

// Exit status when the key script ends.
constexpr int kKeysEndedStatus = 75;

// ---- Opening -----------------------------------------------------------------
// Opens the memory display in a mode into the caller's record d; nonzero on
// success, 0 when a display is open already.
// Reads neither PANELIX_KEYS nor PANELIX_SCREEN.
int open(dig_struct *d, int mode = PX_MODE_CO80);
dig_struct *open_own(int mode = PX_MODE_CO80); // into a record owned here; nullptr on failure
bool is_open();
dig_struct *device(); // the open record, or nullptr
// Calls the open record's close slot (the screen stays readable afterwards).
void close();

// While forced, every mode function opens the memory display (with
// PANELIX_KEYS and PANELIX_SCREEN), whatever PANELIX_DISPLAY says.
void force(bool on = true);

// The screen's mode before the display opens (default 3; 7 makes def_ModeText
// open monochrome), and whether a mouse is attached (default yes).
void set_start_mode(int mode);
void set_mouse_attached(bool on);
// Where close writes the screen dump ("" for nowhere); opening through a
// mode function takes PANELIX_SCREEN.
void set_screen_file(const std::string &path);
// Called when the keys run out instead of exiting (nullptr: exit). When it
// returns, the waiting slot returns KEY_NONE.
void set_on_keys_ended(std::function<void()> handler);

// ---- Input -----------------------------------------------------------------
void feed_key(int code);
void feed_keys(std::string_view chars); // each byte as the key with scan code 0
void feed_mouse(int x, int y, int flags);
void feed_pause(int hundredths); // the keys fed after it come that much later
// Feeds a text in the keystroke file format; returns the events queued and
// appends a line per malformed token to errors (when given).
int feed_script(std::string_view script, std::string *errors = nullptr);
void press_break();
void set_shift_state(int state);
int pending(); // events queued, pauses included
void clear_input();

// ---- Time ------------------------------------------------------------------
long now(); // virtual hundredths since open
void set_clock(long hundredths);
int clock(); // the clock slot's reading: now() mod 60000

// ---- Screen ------------------------------------------------------------------
int cols();
int rows();
int mode();
unsigned char char_at(int col, int row);
int attr_at(int col, int row);
std::string row_text(int row); // UTF-8, exactly cols() characters
std::string text();            // every row, each ended by '\n'
std::string attrs();           // every row's hex attributes, each ended by '\n'
std::string dump();            // text() + "--\n" + attrs()
// A part of the screen: rows row .. row + height - 1, columns col .. col + width - 1.
std::string text(int col, int row, int width, int height);
std::string attrs(int col, int row, int width, int height);

struct Cursor {
  int col, row; // last place the cursor was moved to
  int type;     // remembered cursor type; 0 hidden
  bool visible() const { return type != 0; }
};
Cursor cursor();

// ---- Counters ----------------------------------------------------------------
struct MouseCursorCounts {
  int hide15, show16, hide17, show18;
  // Open brackets: hides not yet matched by shows.
  int paint_depth() const { return hide15 - show16; }
  int cursor_depth() const { return hide17 - show18; }
};
MouseCursorCounts mouse_cursor_counts();
long cells_written();  // cells changed by write cells and clear
void reset_counters(); // cells written and the mouse cursor counts back to 0
struct Sound {
  int tone, hundredths;
};
const std::vector<Sound> &sounds(); // every sound made while sound was on
bool mouse_started();

} // namespace px::memdisp
