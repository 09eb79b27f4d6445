#pragma once

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/scene/Ref.h"

namespace Client {

class CharacterView;

/// Next to a character's animator: the attack clips' blow events reach the attack cycle.
class CharacterAnim : public Engine::AnimationEventReceiver {
public:
    CharacterAnim();

    Engine::Ref<CharacterView> characterView; ///< The owning view.

    /// The blow of an attack clip: the next run of the attack cycle issues one blow.
    void OnSwordAttack();
    void OnAttack() { OnSwordAttack(); }
};

} // namespace Client
