/*
 * Serves Bullet's allocations from free lists, one per block size, and installs itself as Bullet's
 * allocator. Allocate rounds a request up to a size class, refills that class from a new slab when
 * its list is empty, and pops the first block. Free reads the header in front of the block to
 * learn which list takes it back. One mutex guards the lists and the slab records; requests above
 * the largest size bypass both.
 */
#include "engine/physics/BulletMemory.h"

#include "engine/core/Invariant.h"

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <cstdint>
#include <new>

namespace Engine {
namespace {

constexpr std::size_t slabBytes = 64 * 1024;
constexpr std::uint32_t blockMark = 0x5b10c4a1;
constexpr std::uint32_t largeClass = BlockPool::blockSizes.size();

/// Written before every block: which size it is, and a mark that tells a block of the pool's own.
/// Its 16 bytes keep the block aligned as operator new aligns.
struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) BlockHeader {
    std::uint32_t sizeClass;
    std::uint32_t mark;
};
static_assert(sizeof(BlockHeader) == __STDCPP_DEFAULT_NEW_ALIGNMENT__);

BlockHeader* HeaderOf(void* block) {
    return static_cast<BlockHeader*>(block) - 1;
}

// Finds the first block size not smaller than the request: 32 gives class 0, 33 gives class 1 (64
// bytes), and 16385 runs past the end and gives 10, which is largeClass.
std::uint32_t SizeClassOf(std::size_t size) {
    const auto found = std::lower_bound(BlockPool::blockSizes.begin(), BlockPool::blockSizes.end(), size);
    return static_cast<std::uint32_t>(found - BlockPool::blockSizes.begin());
}

} // namespace

BlockPool::~BlockPool() {
    for (void* slab : _slabs)
        ::operator delete(slab);
}

void* BlockPool::Allocate(std::size_t size) {
    const std::uint32_t sizeClass = SizeClassOf(size);
    if (sizeClass == largeClass) {
        auto* header = static_cast<BlockHeader*>(::operator new(sizeof(BlockHeader) + size));
        *header = {largeClass, blockMark};
        return header + 1;
    }
    std::lock_guard lock(_mutex);
    if (!_free[sizeClass])
        Refill(sizeClass);
    FreeBlock* block = _free[sizeClass];
    _free[sizeClass] = block->next;
    *HeaderOf(block) = {sizeClass, blockMark};
    return block;
}

void BlockPool::Free(void* block) {
    if (!block)
        return;
    BlockHeader* header = HeaderOf(block);
    // A block from elsewhere is left alone rather than filed under a size it may not have.
    if (!Invariant(header->mark == blockMark && header->sizeClass <= largeClass,
                   "a block given back to the pool came from it"))
        return;
    // With the mark cleared, a second Free of a pooled block fails the check above until Allocate
    // hands the block out again.
    header->mark = 0;
    if (header->sizeClass == largeClass) {
        ::operator delete(header);
        return;
    }
    std::lock_guard lock(_mutex);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = _free[header->sizeClass];
    _free[header->sizeClass] = freed;
}

std::size_t BlockPool::SlabBytes() const {
    std::lock_guard lock(_mutex);
    return _slabBytes;
}

// Called with _mutex held. With a 16-byte header, 32-byte blocks have a stride of 48 and 1365 of
// them fit in a slab; only 3 of the 16384-byte blocks would fit, so the minimum of 4 makes that
// slab 65600 bytes.
void BlockPool::Refill(std::size_t sizeClass) {
    const std::size_t stride = sizeof(BlockHeader) + blockSizes[sizeClass];
    const std::size_t count = std::max<std::size_t>(slabBytes / stride, 4);
    auto* slab = static_cast<std::byte*>(::operator new(stride* count));
    _slabs.push_back(slab);
    _slabBytes += stride * count;
    // Runs from the last block to the first, so a fresh slab is handed out in rising address
    // order.
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + i * stride + sizeof(BlockHeader));
        block->next = _free[sizeClass];
        _free[sizeClass] = block;
    }
}

#ifndef __SANITIZE_ADDRESS__
namespace {

BlockPool& BulletPool() {
    static BlockPool* pool = new BlockPool; // never destroyed: Bullet may free after static destruction
    return *pool;
}

void* BulletAllocate(std::size_t size) {
    return BulletPool().Allocate(size);
}

void BulletFree(void* block) {
    BulletPool().Free(block);
}

} // namespace
#endif

void UseBlockPoolForBullet() {
#ifndef __SANITIZE_ADDRESS__
    static const bool installed = [] {
        btAlignedAllocSetCustom(BulletAllocate, BulletFree);
        return true;
    }();
    (void)installed;
#endif
}

namespace {
[[maybe_unused]] const bool bulletUsesBlockPool = (UseBlockPoolForBullet(), true);
} // namespace

} // namespace Engine
