/* Compiles every public header that generated code includes, as C. */
#include "msys.h"
#include "panelix.h"
#include "sfile.h"
#include "sled.h"
#include "teddecl.h"
#include "xstdlib.h"
#include <stdio.h>

int main(void) {
  printf("%d\n", attr_Swap(0x17));
  return 0;
}
