#pragma once
namespace mathloom::platform {

// Keeps freed memory in the process instead of handing it back to the system
// after every operation. Each library operation reads and writes the whole
// index, and a note may carry megabytes of inline images: returned and
// re-requested memory is faulted in afresh every time, which costs several
// times more than the work itself. Call once, first thing in the process.
void keepFreedMemory();

// Hands the freed memory kept above back to the system, wherever it lies in
// the heap. A walk over the free lists: call it when the process is idle, not
// between the operations of a burst.
void returnFreedMemory();

}  // namespace mathloom::platform
