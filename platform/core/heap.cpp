// Heap set-up at program start (see heap.h).
#include "platform/core/heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace hako::heap {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kReserve = std::size_t{64} << 20;

void SetUp() {
  // Blocks up to 32 MB come from the heap, and freed memory stays there for the next load.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kReserve));
  mallopt(M_TOP_PAD, static_cast<int>(kReserve));
  // A first block grows the heap by the whole reserve; the huge pages are asked for over it.
  const std::uintptr_t before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  void* block = std::malloc(256 * 1024);
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(block);
  std::free(block);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // Another allocator (a sanitizer's) does not take its blocks from this heap: leave it alone.
  if (at < before - kHugePage || at >= end || end - before < kReserve / 2) return;
  const std::uintptr_t first = (at + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = end & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

void SetUpForBulkLoading() {
  static std::once_flag once;
  std::call_once(once, SetUp);
}

namespace {
// The mapping's length is kept ahead of the block, which starts 64-aligned.
constexpr std::size_t kUntouchedHeader = 64;
// Beyond any memory there is: refused without asking.
constexpr std::size_t kUntouchedLimit = std::size_t{1} << 40;
}  // namespace

void* AllocateUntouched(std::size_t size) {
  if (size > kUntouchedLimit) return nullptr;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // Whole 64-byte lines, and at least one.
  const std::size_t rounded =
      std::max(kUntouchedHeader, (size + kUntouchedHeader - 1) & ~(kUntouchedHeader - 1));
  void* block = std::aligned_alloc(kUntouchedHeader, rounded);
  if (block) std::memset(block, 0, rounded);
  return block;
#else
  const std::size_t length = size + kUntouchedHeader;
  void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  *static_cast<std::size_t*>(mapping) = length;
  return static_cast<unsigned char*>(mapping) + kUntouchedHeader;
#endif
}

void FreeUntouched(void* block) {
  if (!block) return;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  std::free(block);
#else
  void* mapping = static_cast<unsigned char*>(block) - kUntouchedHeader;
  munmap(mapping, *static_cast<const std::size_t*>(mapping));
#endif
}

}  // namespace hako::heap
