#pragma once

#include <cstdint>

namespace Bench {

/// Number of heap allocations (every form of operator new) made by the benchmark binary so far.
std::uint64_t AllocationCount();

} // namespace Bench
