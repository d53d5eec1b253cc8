# The game for the browser: bumper-rush.js and bumper-rush.wasm, with the content and the font
# preloaded into the virtual file system (bumper-rush.data). The page (web/) is our own: emscripten's
# HTML shell step needs the network.
file(GLOB_RECURSE BR_WEB_APP_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
add_executable(bumper-rush ${BR_WEB_APP_SOURCES})
br_link_all(bumper-rush)
target_link_libraries(bumper-rush PRIVATE br_warnings)

# The shipped font (cmake/FontSubset.cmake) goes where project.json says the font is.
add_dependencies(bumper-rush br_font)

# Components register themselves from static initialisers and throw content errors; both need
# exceptions caught (emscripten's default is to abort on any throw). WebAssembly's own exceptions
# (every browser with WebGL 2 has them): emscripten's JavaScript form sends every call that may
# throw through JavaScript, the game's frame several times slower.
target_compile_options(br_third_party INTERFACE -fwasm-exceptions)
target_link_options(bumper-rush PRIVATE
  -fwasm-exceptions
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sINVOKE_RUN=0
  "-sEXPORTED_RUNTIME_METHODS=[callMain,FS]"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${BR_SHIPPED_FONT}@${BR_FONT}")
set_property(TARGET bumper-rush APPEND PROPERTY LINK_DEPENDS ${BR_SHIPPED_FONT})

# The headless game under node, to compare WebAssembly's speed with the native build's:
#   node --no-experimental-fetch build/web/bumper-rush-node.js --headless --frames 3600
# (node's fetch cannot load a local .wasm; the real file system holds the content).
add_executable(bumper-rush-node EXCLUDE_FROM_ALL src/app/main.cpp)
br_link_all(bumper-rush-node)
target_link_libraries(bumper-rush-node PRIVATE br_warnings)
target_link_options(bumper-rush-node PRIVATE -fwasm-exceptions -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
