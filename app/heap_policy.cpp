#include "heap_policy.h"

#include <malloc.h>

void keepFrameSizedBlocks() {
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
}
