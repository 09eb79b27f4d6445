#pragma once

#include <string>
#include <vector>

namespace Client {

/// The flat list of level scenes; its length is the length of one round of levels.
struct LevelConfig {
    std::vector<std::string> levels; ///< Level scene names. [Limit: at least one]
};

} // namespace Client
