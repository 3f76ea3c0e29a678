// Whether a mouse press, together with the press before it, makes a double click.
#pragma once

#include <cstdint>

// True when the press at now follows the press at lastClickTime by less than interval ms. The
// difference wraps in unsigned 64-bit arithmetic, so a clock set back gives a large difference.
inline bool isDoubleClick(uint64_t now, uint64_t lastClickTime, int32_t interval) {
    return now - lastClickTime < uint64_t(interval);
}
