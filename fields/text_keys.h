// The text key loop of the kinds that take typed characters at the cursor
// (the string kinds and the free-text numbers): cursor moves, Ins, Backspace
// and Del, and a typed character that passes the kind's test, which first
// clears a fresh field (and a field whose record `clear_also` picks out).
#pragma once

#include "px_sed.h"

namespace px::fields {

using CharTest = bool (*)(int);
using RecordTest = bool (*)(const char *record);

void text_keys(sed_type s, CharTest test, RecordTest clear_also = nullptr);
// The same for one key the caller has read already (fld_KeyChain).
void text_key(sed_type s, int key, CharTest test, RecordTest clear_also = nullptr);

} // namespace px::fields
