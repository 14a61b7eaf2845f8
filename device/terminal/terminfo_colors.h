// The colour count terminfo gives for $TERM.
#pragma once

namespace px::term {
// Colours of the terminal type in $TERM (0 for an entry without colours), -1
// when terminfo has no entry for it (or $TERM is unset).
int terminfo_colors(int fd);
} // namespace px::term
