#pragma once

#include <cstdlib>

// A fuzzer's check: a property that fails stops the run, so libFuzzer keeps the input.
inline void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}
