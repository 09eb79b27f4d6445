#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {
class Template;
}

namespace Client {

/// On the start-up scene: loads and registers the saved state, creates the process-wide
/// outside-services object with its advertising wrapper, and sets the frame rate. A second one
/// (a later scene, a second wake-up) registers nothing new.
class ServicesInit : public Engine::Behaviour {
public:
    const Engine::Template* netServicesPrefab = nullptr; ///< The outside-services object.

    void Awake() override;
};

} // namespace Client
