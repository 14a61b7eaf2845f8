// Shared inside the text editor: the key actions that the clipboard and
// search files provide to the key loop, and small helpers of the core that
// they use.
#pragma once

#include "px_ted.h"
#include "px_textbuf.h"

namespace px::ted {

// ---- Provided by the clipboard file (ted_clip.cpp) -------------------------
// GREYMINUS (cut) and GREYPLUS (copy): the block into the clipboard menu kept
// in the ted field's data slot 1 (made when missing), then the block removed.
int clip_cut_copy(sed_type s, bool cut);
// INS: the clipboard menu's text pasted at the cursor (0 when there is none).
int clip_paste(sed_type s);
// From ted_Store: closes the clipboard menu and clears the slot.
void clip_close(sed_type s);

// ---- Provided by the search file (ted_search.cpp) ---------------------------
int search_key(sed_type s);  // ALT_S
int replace_key(sed_type s); // ALT_R

// ---- Provided by the core ---------------------------------------------------
// The menu's text buffer of a ted (NULL when the sed is not valid).
textbuf buffer(sed_type s);
// The border prompt of the sed's outer sed; NULL or "" clears it.
void prompt(sed_type s, const char *text);

} // namespace px::ted
