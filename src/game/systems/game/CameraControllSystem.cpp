/*
 * Turns the camera by the mouse around the rotation it had when first seen. Mouse movement adds to
 * an offset kept in CameraControll, the offset is clamped, and the camera is eased toward the
 * starting angles plus that offset.
 */
#include "game/systems/game/CameraControllSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Euler.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Slingshot.h"
#include "game/views/SceneData.h"

#include <algorithm>

namespace Client {

using namespace Components;

void CameraControllSystem::Inject(const Ecs::Shared& shared) {
    _sceneData = &shared.Get<SceneData>();
    _input = &shared.Get<Engine::Input>();
    _time = &shared.Get<Engine::Time>();
}

void CameraControllSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    Engine::SceneObject* camera = _sceneData->cameraTransform.Get();
    if (!camera)
        return;
    const CameraConfig& config = _sceneData->cameraConfig;
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CameraControll>>()) {
        CameraControll& c = world.Get<CameraControll>(e);
        // Done before the lock check, so the starting rotation is captured even while the control
        // is locked.
        if (!c.isInit) {
            c.defaultRotate = camera->Rotation();
            const glm::vec3 euler = Engine::ToEuler(c.defaultRotate);
            c.defaultRotate2 = {euler.x, euler.y};
            c.isInit = true;
        }
        if (c.isLock)
            continue;
        c.offset.y += _input->GetAxis("Mouse X") * config.sensitivity;
        c.offset.x -= _input->GetAxis("Mouse Y") * config.sensitivity;
        // The stored offset itself is clamped, so pushing past the limit builds up nothing: with a
        // limit of 30 it stays at 30, and moving back turns the target at once.
        c.offset.y = std::clamp(c.offset.y, -config.maxAngleHorizontal, config.maxAngleHorizontal);
        c.offset.x = std::clamp(c.offset.x, -config.maxAngleVertical, config.maxAngleVertical);
        const glm::quat target =
            Engine::FromEuler({c.defaultRotate2.x + c.offset.x, c.defaultRotate2.y + c.offset.y, 0});
        // Blends from the current rotation, so each frame covers part of what is left: a frame of
        // 0.02 s and a modifier of 5 cover a tenth.
        camera->SetRotation(
            Engine::Nlerp(camera->Rotation(), target, _time->deltaTime * config.smoothModifier));
    }
}

} // namespace Client
