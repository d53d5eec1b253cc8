# Header-only dependencies for the WebAssembly build. The compiler must not see /usr/include (the
# host's C library would shadow emscripten's), so an include folder of links reaches just the
# Debian packages' own folders.
set(BR_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${BR_WEB_INCLUDE})
foreach(dir glm nlohmann stb CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup-deps")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${BR_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()
target_include_directories(br_third_party SYSTEM INTERFACE ${BR_WEB_INCLUDE} ${BR_WEB_INCLUDE}/stb)
# The coroutine header of emscripten 3.1.6 is the Coroutines TS one (see Coroutine.h); its
# deprecation note is about a later LLVM.
target_compile_options(br_third_party INTERFACE -Wno-deprecated-experimental-coroutine)
# clang 14 crashes splitting the coroutines of this file (two different waits of delayCallCore)
# at -O2 and above; it builds at -Os, the rest optimised for speed.
set_source_files_properties(src/game/play/ManagerTimers.cpp PROPERTIES COMPILE_OPTIONS -Os)
