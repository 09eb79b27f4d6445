/*
 * Lists a camera in the shared render world while it is enabled, and turns its fields and its
 * object's pose into a Camera for projections. Each projection builds a fresh Camera, so a moved
 * object or a resized viewport counts from the next call.
 */
#include "engine/render/SceneCamera.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void SceneCamera::OnEnable() {
    if (RenderWorld* world = Shared().Find<RenderWorld>()) {
        world->AddCamera(*this);
    }
}

void SceneCamera::OnDisable() {
    if (RenderWorld* world = Shared().Find<RenderWorld>()) {
        world->RemoveCamera(*this);
    }
}

Camera SceneCamera::Build(glm::vec2 viewport) const {
    Camera camera;
    camera.orthographic = orthographic;
    camera.fieldOfView = fieldOfView;
    camera.orthographicSize = orthographicSize;
    camera.nearClip = nearClip;
    camera.farClip = farClip;
    camera.SetViewport(viewport);
    camera.SetPose(Object().Position(), Object().Rotation());
    return camera;
}

glm::vec2 SceneCamera::CurrentViewport() const {
    const RenderWorld* world = Shared().Find<RenderWorld>();
    // The fallback equals RenderWorld's initial viewport, so projections give the same results
    // with no world as with one whose size was never set.
    return world != nullptr ? world->Viewport() : glm::vec2(1280, 720);
}

glm::vec3 SceneCamera::WorldToScreenPoint(const glm::vec3& world) const {
    return Build(CurrentViewport()).WorldToScreenPoint(world);
}

glm::vec3 SceneCamera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return Build(CurrentViewport()).ScreenToWorldPoint(screen);
}

Ray SceneCamera::ScreenPointToRay(glm::vec2 screen) const {
    return Build(CurrentViewport()).ScreenPointToRay(screen);
}

} // namespace Engine
