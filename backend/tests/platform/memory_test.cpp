#include "platform/memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace mathloom::platform {
namespace {

long residentMb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

TEST(Memory, KeepsFreedHeapMemoryUntilItIsReturned) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's own allocator decides when freed memory goes back";
#endif
  keepFreedMemory();
  // 1 MiB pieces lie below the mapping threshold: they come from the heap.
  constexpr int kPieces = 96;
  std::vector<void*> pieces;
  pieces.reserve(kPieces);  // nothing else between the pieces and the top of the heap
  for (int i = 0; i < kPieces; ++i) {
    void* piece = std::malloc(1024 * 1024);
    ASSERT_NE(piece, nullptr);
    std::memset(piece, 1, 1024 * 1024);
    pieces.push_back(piece);
  }
  const long inUse = residentMb();
  for (void* piece : pieces) std::free(piece);
  const long kept = residentMb();
  EXPECT_GT(kept, inUse - 16) << "freed memory went back at once";

  returnFreedMemory();
  EXPECT_LT(residentMb(), kept - 64) << "freed memory stayed with the process";
}

}  // namespace
}  // namespace mathloom::platform
