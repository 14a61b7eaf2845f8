// The help index shared by the help file reader and the help viewer: the
// stream, the chapter x paragraph table of screen numbers, the file positions
// of the screens passed so far, and the current screen's title and text.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

#include "tsy.h"

namespace tsyhelp {

constexpr unsigned kTagIndex = 1007;
constexpr unsigned kTagText = 1008;
constexpr unsigned kTagTable = 1009;
constexpr int kLineLimit = 100;   // help file lines are read in pieces of this many characters
constexpr int kNumberMax = 9999;  // chapters and paragraphs above this are refused
constexpr int kScreenMax = 32767; // screen numbers are 16-bit
constexpr int kHistorySlots = 22; // the back ring holds one less than this

struct Index {
  FILE *stream = nullptr;
  void (*display)(void) = nullptr;
  tsy_helpcolors colors{};
  bool has_colors = false;

  int chapters = 0;       // chapters 1 .. chapters
  int paragraphs = 0;     // paragraph slots per chapter (largest paragraph + 1)
  short *table = nullptr; // chapters x paragraphs screen numbers, 0: none

  darray positions = nullptr; // file position (long) + 1 by screen number, 0: not known
  int last_known = 0;         // the last screen whose position was found
  long scan_pos = 0;          // where reading on for further screens resumes
  bool scan_done = false;     // the whole file has been passed

  int last_chapter = 0, last_paragraph = 0;

  char *text = nullptr; // textsize + 10 bytes
  size_t textsize = 0;
  char title[kLineLimit + 1] = {};
};

// The index built by tsy_HelpInit, or nullptr.
Index *current();

// The screen number for a chapter and paragraph (with the fall-back to the
// chapter's paragraph 0), or 0 when there is none.
int lookup(Index &ix, int chapter, int paragraph);

// Reads screen n's title and text into ix.title and ix.text; false when the
// screen is not in the file or the file cannot be read.
bool read_screen(Index &ix, int n);

// Whether screen n can be read and its text builds a menu (the viewer's
// check, without showing anything); its reference targets go to *targets.
bool screen_is_sound(Index &ix, int n, std::vector<int> *targets);

} // namespace tsyhelp
