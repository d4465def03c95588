// Inlining the settings code asks for where a call per line of the file
// would cost more than the work: the number forms and the loader's per-line
// step. GNU syntax, which g++ and clang take on functions and lambdas alike.
#pragma once

#define HOURVANE_ALWAYS_INLINE __attribute__((always_inline))
