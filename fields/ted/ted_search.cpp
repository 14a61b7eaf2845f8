// Searching a ted's text, the search and replace dialog, and the search and
// replace runs of ALT_S and ALT_R.
#include "ted_internal.h"

char ted_SearchBuffer[TED_PATTERN_SIZE];
char ted_ReplaceBuffer[TED_PATTERN_SIZE];

namespace px::ted {

int search_key(sed_type) { return 0; }
int replace_key(sed_type) { return 0; }

} // namespace px::ted

extern "C" {
int ted_Search(sed_type, const char *, int) { return 0; }
int ted_SearchDialog(int, char *, char *) { return 0; }
}
