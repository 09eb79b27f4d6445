#include "AllocationCount.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>

// Counting replacements of the global allocation functions. The array and nothrow forms of the
// standard library call these, so every heap allocation of the binary is counted.

namespace {

std::atomic<std::uint64_t> allocations{0};

constexpr int kStackDepth = 28;
constexpr std::size_t kMostStacks = 256;

struct Stack {
    std::array<void*, kStackDepth> frames{};
    int depth = 0;
    std::uint64_t count = 0;   ///< Allocations from this stack in the frames kept.
    std::uint64_t pending = 0; ///< In the frame being traced, not yet kept or dropped.
};

/// Fixed storage: the tracer must not allocate while it records an allocation.
std::array<Stack, kMostStacks> stacks;
std::size_t stackCount = 0;
std::uint64_t untracedStacks = 0;
std::uint64_t untracedPending = 0;
std::atomic<bool> tracing{false};
thread_local bool recording = false;

void Record() {
    recording = true;
    Stack stack;
    stack.depth = backtrace(stack.frames.data(), kStackDepth);
    const auto same = [&](const Stack& known) {
        return known.depth == stack.depth &&
               std::equal(known.frames.begin(), known.frames.begin() + stack.depth, stack.frames.begin());
    };
    Stack* const end = stacks.data() + stackCount;
    if (Stack* const known = std::find_if(stacks.data(), end, same); known != end)
        ++known->pending;
    else if (stackCount < kMostStacks)
        stacks[stackCount++] = {stack.frames, stack.depth, 0, 1};
    else
        ++untracedPending;
    recording = false;
}

void* Allocate(std::size_t size, std::size_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed) && !recording)
        Record();
    if (size == 0) {
        size = 1;
    }
    void* memory = alignment <= alignof(std::max_align_t)
                       ? std::malloc(size)
                       : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (!memory) {
        throw std::bad_alloc();
    }
    return memory;
}

/// The frame's address as an offset into its object file, which addr2line reads.
void PrintFrame(void* frame) {
    Dl_info info{};
    if (dladdr(frame, &info) != 0 && info.dli_fname != nullptr)
        std::fprintf(stderr, "    %s +0x%zx\n", info.dli_fname,
                     std::size_t(static_cast<char*>(frame) - static_cast<char*>(info.dli_fbase)));
    else
        std::fprintf(stderr, "    %p\n", frame);
}

} // namespace

std::uint64_t Bench::AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

void Bench::TraceAllocationStacks(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates: do it before tracing starts.
        std::array<void*, kStackDepth> warm{};
        backtrace(warm.data(), kStackDepth);
    }
    tracing.store(on, std::memory_order_relaxed);
}

void Bench::EndTracedFrame(bool keep) {
    for (std::size_t i = 0; i < stackCount; ++i) {
        if (keep)
            stacks[i].count += stacks[i].pending;
        stacks[i].pending = 0;
    }
    untracedStacks += keep ? untracedPending : 0;
    untracedPending = 0;
    const auto dropped = std::remove_if(stacks.begin(), stacks.begin() + stackCount,
                                        [](const Stack& stack) { return stack.count == 0; });
    stackCount = std::size_t(dropped - stacks.begin());
}

void Bench::PrintAllocationStacks(double frames) {
    std::sort(stacks.begin(), stacks.begin() + stackCount,
              [](const Stack& a, const Stack& b) { return a.count > b.count; });
    for (std::size_t i = 0; i < stackCount; ++i) {
        std::fprintf(stderr, "%.4f allocations per frame (%llu):\n", double(stacks[i].count) / frames,
                     static_cast<unsigned long long>(stacks[i].count));
        // The first two frames are the tracer's own.
        for (int frame = 2; frame < stacks[i].depth; ++frame)
            PrintFrame(stacks[i].frames[frame]);
    }
    if (untracedStacks > 0)
        std::fprintf(stderr, "%llu allocations from stacks beyond the first %zu\n",
                     static_cast<unsigned long long>(untracedStacks), kMostStacks);
    stackCount = 0;
    untracedStacks = 0;
}

void* operator new(std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
