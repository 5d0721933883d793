#pragma once

// Marks a pixel loop to be built twice, for AVX2 and for any x86-64, the processor choosing at
// load time. Not under the thread sanitizer, whose runtime is not up yet when that choice is made.
#if defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define SONOLUME_NO_VECTOR_CLONES 1
 #endif
#endif
#if defined(__SANITIZE_THREAD__) || ! defined(__x86_64__)
 #define SONOLUME_NO_VECTOR_CLONES 1
#endif

#if defined(SONOLUME_NO_VECTOR_CLONES)
 #define VECTOR_CLONES
#else
 #define VECTOR_CLONES __attribute__ ((target_clones ("avx2", "default")))
#endif
