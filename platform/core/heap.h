// The heap of a program: set up once at its start for pictures and sounds loaded in bulk.
#pragma once
#include <cstddef>

namespace hako::heap {

// Keeps large blocks on the heap (not in mappings of their own that go back to the system when
// freed and fault in afresh when allocated again), reserves the heap in one step and asks for it
// to be backed by huge pages, so that loading tens of megabytes of pictures and sounds does not
// fault page by page. Only the first call acts. Under a sanitizer's allocator it does nothing.
void SetUpForBulkLoading();

// A zeroed block of size bytes in a mapping of its own, whose pages are made only when first
// touched: for large buffers of which a program may use a part only. Null when none can be had.
// Under a sanitizer it comes from the ordinary heap, where overruns are caught.
void* AllocateUntouched(std::size_t size);
// Gives back a block from AllocateUntouched; null is ignored.
void FreeUntouched(void* block);

}  // namespace hako::heap
