// How the process's heap treats the short-lived arrays of every drawn frame.
#pragma once

// Every drawn frame builds and frees megabytes of vertex arrays, ours and the GL driver's. Keeps
// blocks of that size in the heap instead of handing them back to the system and faulting them in
// again on the next frame; larger blocks (a huge frame message) still go back at once.
void keepFrameSizedBlocks();
