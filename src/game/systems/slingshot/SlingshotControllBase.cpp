/*
 * Fetches the services the aiming schemes share; the interface is looked up with Find, so it alone
 * may be absent and stay null.
 */
#include "game/systems/slingshot/SlingshotControllBase.h"

#include "ecs/Shared.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiWorld.h"

namespace Client {

void SlingshotControllBase::Inject(const Ecs::Shared& shared) {
    _input = &shared.Get<Engine::Input>();
    _ui = shared.Find<Engine::UiWorld>();
    _time = &shared.Get<Engine::Time>();
    _physics = &shared.Get<Engine::PhysicsWorld>();
}

} // namespace Client
