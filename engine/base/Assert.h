#pragma once

#include <cstdio>
#include <cstdlib>

/// Stops the program when a programming error is found. The message says how to fix the misuse.
/// Recoverable problems (bad files, bad answers) go to the log instead.
#define ZERB_ASSERT(condition, message)                                                                      \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, message,          \
                         #condition);                                                                        \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
