/*
 * Gives the tests their own name for the platform layer's ASan flag.
 */
#pragma once
#include "platform/core/Sanitizers.h"

#define BR_TESTS_UNDER_ASAN BR_UNDER_ASAN
