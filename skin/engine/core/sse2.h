// SSE2 where the compiler may use it: every x86-64 target, and 32-bit builds made with it.
// QV_SSE2 is defined then, with the SSE2 intrinsics included; code without it takes its
// scalar twin.
#pragma once

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QV_SSE2 1
#endif
