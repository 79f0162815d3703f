#include "platform/memory.h"

#include <malloc.h>

namespace mathloom::platform {

void keepFreedMemory() {
  // Large blocks come from the heap rather than from fresh mappings (32 MiB
  // is the largest threshold the allocator accepts), and the heap is only
  // shrunk once a quarter gigabyte lies unused at its top.
  (void)::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  (void)::mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

void returnFreedMemory() {
  // Every arena, and free pages inside the heap as well as at its top.
  (void)::malloc_trim(0);
}

}  // namespace mathloom::platform
