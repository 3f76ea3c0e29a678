// How the process's heap treats the short-lived arrays of every drawn frame.
#pragma once

#include <cstddef>

// Every drawn frame builds and frees megabytes of vertex arrays, ours and the GL driver's. Keeps
// blocks of that size in the heap instead of handing them back to the system and faulting them in
// again on the next frame; larger blocks (a huge frame message) still go back at once.
void keepFrameSizedBlocks();

// A frame of thousands of strokes leaves them scattered through the heap when it is freed, where
// the heap cannot shrink past them. True when a frame replaces one with far more strokes, the moment
// to hand that memory back.
bool isMuchSmallerFrame(size_t pathCount, size_t previousPathCount);

// Gives every wholly free page of the heap back to the system.
void returnFreedHeapMemory();
