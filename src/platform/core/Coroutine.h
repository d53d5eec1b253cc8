#pragma once
// The coroutine library under the engine's own names: the standard header where the library has
// one, the Coroutines TS header otherwise (the libc++ of emscripten 3.1.6 ships only that one;
// its clang accepts the TS traits in C++20 mode).
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
namespace coro = std;
}
#else
#include <experimental/coroutine>
namespace engine {
namespace coro = std::experimental;
}
#endif

namespace engine {
using coro::coroutine_handle;
using coro::suspend_always;
using coro::suspend_never;
}  // namespace engine
