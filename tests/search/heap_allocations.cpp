/*
 * Counts calls of malloc in one atomic counter that count() reads; under the address sanitizer the
 * counting malloc is left out, counted() gives false and the count stays zero.
 */
#include "heap_allocations.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define MARENTIX_HEAP_KEPT_BY_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARENTIX_HEAP_KEPT_BY_SANITIZER 1
#endif
#endif

namespace {

// Initialised at compile time, so allocations made before main already find it ready.
std::atomic<qint64> blocks{0};

} // namespace

#ifndef MARENTIX_HEAP_KEPT_BY_SANITIZER

// The C library's own allocator under its exported internal name.
extern "C" void *__libc_malloc(std::size_t size);

extern "C" void *malloc(std::size_t size)
{
    blocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

bool HeapAllocations::counted()
{
    return true;
}

#else

bool HeapAllocations::counted()
{
    return false;
}

#endif

#undef MARENTIX_HEAP_KEPT_BY_SANITIZER

qint64 HeapAllocations::count()
{
    return blocks.load(std::memory_order_relaxed);
}
