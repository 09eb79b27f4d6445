#pragma once

#include <memory>
#include <string>
#include <vector>

namespace EcsTests {

struct Position {
    float x = 0;
    float y = 0;
};

struct Velocity {
    float x = 1.5f;
    float y = -2;
};

struct Health {
    int max = 100;
    int cur = 100;
};

struct Tag {};

struct Inventory {
    std::vector<int> items;
    std::string owner = "nobody";
    int selected = -1;
};

/// Counts the live copies of itself through a shared counter.
struct Tracked {
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace EcsTests
