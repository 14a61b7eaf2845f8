// The designer's global state record.
#include "tsy.h"

tsy_state tsy;
