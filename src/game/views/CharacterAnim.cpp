/*
 * Turns the attack clips' two event names into one flag on the character's AiAttack component.
 * Events of a dead entity, or of one without that component, are dropped.
 */
#include "game/views/CharacterAnim.h"

#include "ecs/World.h"
#include "game/components/Character.h"
#include "game/views/CharacterView.h"

namespace Client {

CharacterAnim::CharacterAnim() {
    HandleEvent("OnSwordAttack", [this] { OnSwordAttack(); });
    HandleEvent("OnAttack", [this] { OnAttack(); });
}

void CharacterAnim::OnSwordAttack() {
    CharacterView* view = characterView.Get();
    if (!view || !Ecs::IsAlive(view->ecsEntity))
        return;
    Ecs::World* world = Ecs::FindWorld(view->ecsEntity.worldId);
    if (world->Has<Components::AiAttack>(view->ecsEntity))
        world->Get<Components::AiAttack>(view->ecsEntity).animAttackEvent = true;
}

} // namespace Client
