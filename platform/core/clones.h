// Functions built twice, for processors with AVX2 and for any x86-64 processor, the copy fitting the
// processor chosen once at start-up; both copies give the same results.
#pragma once

// The clone resolvers run while the program is being loaded, before a ThreadSanitizer runtime is
// ready to see their instrumented code, so that build keeps the plain functions only.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define HAKO_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define HAKO_AVX2_CLONES
#endif
