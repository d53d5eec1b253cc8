#include "platform/window/sdl/DriverResidency.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "platform/core/Sanitizers.h"

namespace engine {

void keepGraphicsDriverLoaded() {
#if BR_UNDER_ASAN
  // Mesa's drivers live in a dri folder (or, in newer Mesa, in libgallium).
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libgallium")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // a reference never dropped
        return 0;
      },
      nullptr);
#endif
}

}  // namespace engine
