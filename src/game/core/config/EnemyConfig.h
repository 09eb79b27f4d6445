#pragma once

namespace Client {

/// Enemy behaviour switches.
struct EnemyConfig {
    bool canExitOfAttackDoorIfSelfHit =
        false; ///< An enemy attacking the door may turn to fight back when hit.
};

} // namespace Client
