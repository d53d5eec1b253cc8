/* Preloaded into a window run by the leak test: loses 4321 bytes at start-up, which the leak
   checker must still report whatever it leaves out of system libraries. */
#include <stdlib.h>

static void* volatile kept;

__attribute__((constructor)) static void loseSomeMemory(void) {
  kept = malloc(4321);
  kept = 0;
}
