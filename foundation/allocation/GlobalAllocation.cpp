// The program's global allocation: every block carries a header with its requested size.
// Plug-in modules do not link this file; they keep the run-time library's allocation.
#include "foundation/allocation/AllocationHeader.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{
// Separate for each thread, so counting needs no lock or atomic and other threads' allocations do
// not show up.
thread_local std::uint64_t allocationCount = 0;

// Reports failure as null, which lets the throwing and the nothrow operators share it. A request
// for 100 bytes takes 116 from malloc, stores 100 at the start and returns the address 16 bytes
// in. A request for 0 bytes still takes 16, so success is never null.
void* allocateWithHeader(std::size_t size) noexcept
{
    ++allocationCount;
    // Without this check the sum below could wrap round to a small number, and malloc would return
    // a block far shorter than requested.
    if (size > SIZE_MAX - allocation::headerSize)
        return nullptr;
    auto* block = static_cast<std::byte*>(std::malloc(size + allocation::headerSize));
    if (block == nullptr)
        return nullptr;
    *reinterpret_cast<std::size_t*>(block) = size;
    return block + allocation::headerSize;
}

void* allocateOrThrow(std::size_t size)
{
    if (void* p = allocateWithHeader(size))
        return p;
    throw std::bad_alloc();
}

// Steps back over the header, as free needs the address malloc returned. Null has no header and is
// left alone.
void release(void* p) noexcept
{
    if (p != nullptr)
        std::free(static_cast<std::byte*>(p) - allocation::headerSize);
}
} // namespace

// Needs the exact pointer that operator new returned; null or an address inside the block would
// read the wrong memory.
std::size_t allocation::requestedSize(const void* block)
{
    return *reinterpret_cast<const std::size_t*>(static_cast<const std::byte*>(block) - headerSize);
}

std::uint64_t allocation::allocationsOnThisThread()
{
    return allocationCount;
}

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateWithHeader(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateWithHeader(size); }

// Each delete form ends in release because each new form above adds the header; the size passed to
// the sized forms is not needed.
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
