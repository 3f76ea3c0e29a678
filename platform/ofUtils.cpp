/*
 * Reads the system clock, which moves if the clock is adjusted.
 */
#include "ofUtils.h"

#include <chrono>

uint64_t ofGetSystemTimeMillis() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}
