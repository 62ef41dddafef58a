/*
 * Replaces the global operator new and delete with versions built on malloc and free that count
 * allocations while an AllocationCount lives. All the counting objects share two atomic totals,
 * and each reports the growth since its own start.
 */
#include "allocations/Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// How many AllocationCount objects are alive, not a flag, so the end of an inner one does not stop
// an outer one's count.
std::atomic<int> counting{0};
std::atomic<int> allocations{0};

void* TryAllocate(std::size_t size) noexcept {
    if (counting.load(std::memory_order_relaxed) > 0) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure, so zero bytes become one.
    return std::malloc(size ? size : 1);
}

void* Allocate(std::size_t size) {
    if (void* p = TryAllocate(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Every form that the standard library may pair with plain free, so that the sanitizers see matching calls.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

AllocationCount::AllocationCount() : start_(allocations.load()) { counting.fetch_add(1); }

AllocationCount::~AllocationCount() { counting.fetch_sub(1); }

int AllocationCount::Made() const { return allocations.load() - start_; }
