#pragma once

// Component records shared by the framework's benchmarks.

namespace Bench {

struct Position {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct Velocity {
    float x = 1;
    float y = 0.5f;
    float z = -1;
};

struct Damping {
    float factor = 0.999f;
};

struct Hit {
    int amount = 0;
};

} // namespace Bench
