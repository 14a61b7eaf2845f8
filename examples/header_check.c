/* Compiles every public header that generated code includes, as C. */
#include <stdio.h>
#include "panelix.h"
#include "xstdlib.h"
#include "teddecl.h"
#include "msys.h"
#include "sled.h"
#include "sfile.h"

int main(void) {
  printf("%d\n", attr_Swap(0x17));
  return 0;
}
