#pragma once

namespace Client {

/// Tuning shared by all characters.
struct CharactersConfig {
    float ragdollLieDownDuration =
        0.8f; ///< Seconds a launched unit lies on the ground before it stands. [Limit: >= 0]
};

} // namespace Client
