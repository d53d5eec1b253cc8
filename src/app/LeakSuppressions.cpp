// What the leak checker of the sanitizer build leaves out, by module: memory that uninstrumented
// system libraries keep to the end of a window run. D-Bus (reached through SDL) keeps a 1 KB
// buffer, the Mesa GL driver about 240 bytes. The driver is kept mapped until the check (see
// keepGraphicsDriverLoaded), so its module is known there.
#include "platform/core/Sanitizers.h"

#if BR_UNDER_ASAN
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the leak checker looks for
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:swrast_dri.so\n"; }
#endif
