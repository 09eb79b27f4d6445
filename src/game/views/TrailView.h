#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class TrailRenderer;
}

namespace Client {

/// On every trail template: clears the ribbon when the trail is reused from a pool.
class TrailView : public Engine::Behaviour {
public:
    void Awake() override;
    /// Forgets the ribbon so that a reused trail does not streak from where it was last.
    void ResetForPool();

private:
    Engine::Ref<Engine::TrailRenderer> _trailRenderer; ///< On the same object; may be absent.
};

} // namespace Client
