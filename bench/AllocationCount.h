#pragma once

#include <cstdint>

namespace Bench {

/// Number of heap allocations (every form of operator new) made by the benchmark binary so far.
/// Bullet's blocks come from the engine's pool, which takes its slabs from operator new: a physics
/// step that needs no new slab counts nothing.
std::uint64_t AllocationCount();

/// While on, each allocation's call stack is recorded (up to a fixed number of distinct stacks,
/// without allocating), frame by frame (EndTracedFrame), so that PrintAllocationStacks can tell where
/// they come from.
void TraceAllocationStacks(bool on);

/// Ends a traced frame: its stacks join those of the frames kept, or are forgotten.
void EndTracedFrame(bool keep);

/// Writes each recorded call stack with its count divided by `frames` to standard error, most
/// frequent first, and forgets them. Symbolise the addresses with addr2line -Cfipe on the binary.
void PrintAllocationStacks(double frames);

} // namespace Bench
