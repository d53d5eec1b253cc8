#pragma once
// BR_UNDER_ASAN is 1 in a build with the address sanitizer, from GCC or clang (which does not
// define __SANITIZE_ADDRESS__).
#if defined(__SANITIZE_ADDRESS__)
#define BR_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BR_UNDER_ASAN 1
#endif
#endif
#ifndef BR_UNDER_ASAN
#define BR_UNDER_ASAN 0
#endif
