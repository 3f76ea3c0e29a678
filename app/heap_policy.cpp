/*
 * Sets glibc malloc's mmap threshold to 16 MiB and its trim threshold to 32 MiB, and trims the
 * heap on request.
 */
#include "heap_policy.h"

#include <malloc.h>

void keepFrameSizedBlocks() {
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
}

bool isMuchSmallerFrame(size_t pathCount, size_t previousPathCount) {
    constexpr size_t manyPaths = 1000;
    return previousPathCount > manyPaths && pathCount < previousPathCount / 4;
}

void returnFreedHeapMemory() {
    malloc_trim(0);
}
