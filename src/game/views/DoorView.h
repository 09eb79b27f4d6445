#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine {
class Template;
}

namespace Client {

/// The player's door as it looks: it shakes at every hit, shows more of its damage as its health
/// falls, and bursts into splinters when it breaks.
class DoorView : public Engine::Behaviour {
public:
    static constexpr float kShakeSeconds = 0.3f; ///< How long one hit shakes the door.
    static constexpr float kShakeMetres = 0.06f; ///< Sideways swing of a fresh hit.

    Engine::ObjectRef leaf;                      ///< The part that shakes, with its children.
    std::vector<Engine::ObjectRef> damageStages; ///< Shown one after another as health falls.
    /// The splinters, made where the door stood when it breaks (made then, so that a door that
    /// stands draws nothing from the level's random numbers).
    const Engine::Template* breakFx = nullptr;

    void Awake() override;
    void Update() override;
    /// A hit that left `healthFraction` (0 to 1) of the door's health.
    void ShowDamage(float healthFraction);
    /// The door breaks: its splinters fly where it stood; the caller then hides the door.
    void Break();
    /// The damage stages shown.
    std::size_t StagesShown() const { return _stagesShown; }

private:
    glm::vec3 _rest{0};
    float _shake = 0; ///< Seconds of shaking left.
    std::size_t _stagesShown = 0;
};

} // namespace Client
