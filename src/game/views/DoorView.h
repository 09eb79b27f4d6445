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
/// falls, and bursts into splinters when it breaks. The damaged leaf and its marks are made asleep
/// when the door starts, so that a hit in the battle only wakes them; until the first hit they are
/// inactive and a door that stands shows, simulates and draws nothing of them.
class DoorView : public Engine::Behaviour {
public:
    static constexpr float kShakeSeconds = 0.3f; ///< How long one hit shakes the door.
    static constexpr float kShakeMetres = 0.06f; ///< Sideways swing of a fresh hit.

    /// The parts of the whole door; the first hit hides them and puts the damaged leaf in their place.
    std::vector<Engine::ObjectRef> intactParts;
    /// The damaged leaf (made at the first hit in the place of the first intact part; it shakes), then
    /// the marks laid on it one after another as the health falls.
    std::vector<const Engine::Template*> damageStages;
    /// The splinters, made where the door stood when it breaks.
    const Engine::Template* breakFx = nullptr;

    void Start() override;
    void Update() override;
    /// A hit that left `healthFraction` (0 to 1) of the door's health.
    void ShowDamage(float healthFraction);
    /// The door breaks: its splinters fly where it stood; the caller then hides the door.
    void Break();
    /// The damaged leaf once the door has been hit, or nullptr.
    Engine::SceneObject* DamagedLeaf() const { return _hit ? _leaf.Get() : nullptr; }
    /// The marks laid on the damaged leaf so far.
    std::size_t MarksShown() const { return _marks; }

private:
    /// Makes the damaged leaf and its marks, all inactive, unless they are made already.
    void MakeDamageStages();

    Engine::ObjectRef _leaf;
    std::vector<Engine::ObjectRef> _markObjects; ///< One per later damage stage; null where it names none.
    bool _hit = false;
    glm::vec3 _rest{0};
    float _shake = 0; ///< Seconds of shaking left.
    std::size_t _marks = 0;
};

} // namespace Client
