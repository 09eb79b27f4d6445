#pragma once

// Bullet's memory. Private to engine/physics: no public header includes it.

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

namespace Engine {

/// Blocks of a few fixed sizes, kept for reuse once freed, for a library that allocates and frees
/// small objects all the time (Bullet: contact pairs and their algorithms, overlap lists, bodies
/// taken from and given back to pools). Once the pool holds a battle's peak, a step allocates
/// nothing. Memory comes from operator new in slabs and is never handed back; requests larger than
/// the largest block go to operator new on their own. Thread-safe.
class BlockPool {
public:
    static constexpr std::array<std::size_t, 10> blockSizes{32,   64,   128,  256,  512,
                                                            1024, 2048, 4096, 8192, 16384};

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    /// At least `size` bytes, aligned as operator new aligns.
    void* Allocate(std::size_t size);
    /// Takes back a block this pool gave (null is ignored).
    void Free(void* block);
    /// Bytes taken from operator new for slabs so far.
    std::size_t SlabBytes() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    void Refill(std::size_t sizeClass);

    mutable std::mutex _mutex;
    std::array<FreeBlock*, blockSizes.size()> _free{};
    std::vector<void*> _slabs;
    std::size_t _slabBytes = 0;
};

/// Makes Bullet allocate from one process-wide BlockPool. Runs before `main`, before any Bullet
/// object exists (memory allocated before the switch must not be freed after it); calling it again
/// does nothing. In a build with AddressSanitizer Bullet keeps malloc, so that the sanitizer still
/// sees every block Bullet uses.
void UseBlockPoolForBullet();

} // namespace Engine
