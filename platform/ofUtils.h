// Time.
#pragma once

#include <cstdint>

// Milliseconds since the epoch of the system clock.
uint64_t ofGetSystemTimeMillis();
