// Placeholder definitions until the generators land (delete this file).
#include "px_cgen.h"
extern "C" {
int cgen_Generate(cgen_context *) { return 0; }
}
