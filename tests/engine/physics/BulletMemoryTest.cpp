/*
 * Checks the block pool by filling, freeing and reallocating blocks of many sizes. Blocks must be
 * aligned and must not overlap, freed ones must be handed out again before another slab is taken,
 * and large ones must bypass the slabs. Each test frees what it allocated.
 */
#include "engine/physics/BulletMemory.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace Engine {
namespace {

bool Aligned(void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0;
}

TEST(BlockPoolTest, EverySizeGetsAWritableAlignedBlockOfItsOwn) {
    BlockPool pool;
    std::vector<std::pair<void*, std::size_t>> blocks;
    for (std::size_t size : {1, 31, 32, 33, 100, 1000, 4096, 16383, 16384, 16385, 100000})
        for (int copy = 0; copy < 3; ++copy) {
            void* block = pool.Allocate(size);
            ASSERT_TRUE(Aligned(block)) << size;
            // The fill byte is the block's index; 33 blocks fit in a byte without repeats.
            std::memset(block, static_cast<int>(blocks.size()), size);
            blocks.emplace_back(block, size);
        }
    // No block overlaps another: each still holds its own byte everywhere.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(blocks[i].first);
        for (std::size_t at = 0; at < blocks[i].second; ++at)
            ASSERT_EQ(bytes[at], static_cast<unsigned char>(i)) << "block " << i << " byte " << at;
    }
    for (auto [block, size] : blocks)
        pool.Free(block);
}

TEST(BlockPoolTest, FreedBlocksAreReusedSoThatSteadyUseTakesNoNewSlab) {
    BlockPool pool;
    std::vector<void*> live;
    for (int i = 0; i < 500; ++i)
        live.push_back(pool.Allocate(48 + i % 200));
    const std::size_t slabs = pool.SlabBytes();
    void* last = live.back();
    pool.Free(last);
    // The last block was asked for with 48 + 499 % 200 = 147 bytes, so this relies on 147 and 200
    // falling into the same block size.
    EXPECT_EQ(pool.Allocate(200), last) << "the block freed last of its size is given first";
    for (int round = 0; round < 100; ++round)
        for (int i = 0; i < 500; i += 3) {
            pool.Free(live[i]);
            // Sizes stay between 48 and 147, within the range first allocated.
            live[i] = pool.Allocate(48 + (i + round) % 200 / 2);
        }
    EXPECT_EQ(pool.SlabBytes(), slabs);
    for (void* block : live)
        pool.Free(block);
}

TEST(BlockPoolTest, LargeBlocksTakeNoSlab) {
    BlockPool pool;
    // One byte more than the largest block size.
    void* large = pool.Allocate(BlockPool::blockSizes.back() + 1);
    EXPECT_EQ(pool.SlabBytes(), 0u);
    pool.Free(large);
    pool.Free(nullptr);
}

} // namespace
} // namespace Engine
