# The headless game as WebAssembly for node (bumper-rush-node.js): the program of the desktop build
# with the same command line and the real file system, so a wasm run's trace compares with a native
# run's without a browser, and its speed with the native build's (bench/wasm-headless).
add_executable(bumper-rush-node src/app/main.cpp)
br_link_all(bumper-rush-node)
target_link_libraries(bumper-rush-node PRIVATE br_warnings)
target_link_options(bumper-rush-node PRIVATE
  -fexceptions
  -sENVIRONMENT=node
  -sNODERAWFS=1
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # node 20's fetch() would be taken for the .wasm file's path; compiling at once reads the file.
  -sWASM_ASYNC_COMPILATION=0)
