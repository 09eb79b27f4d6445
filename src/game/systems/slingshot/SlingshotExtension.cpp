/*
 * Holds the steps and queries of the shot cycle, whose state lives in components on the slingshot
 * entity. Having a SlingshotReload means reloading and lacking it means charged. Shot adds that
 * component, and once the reload is over LoadOnReloadEvent requests the next projectiles and lets
 * them follow the sling. The preview is rebuilt at full length, tested segment by segment against
 * the ground, then cut at the hit.
 */
#include "game/systems/slingshot/SlingshotExtension.h"

#include "ecs/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiWorld.h"
#include "game/components/EcsExtension.h"
#include "game/components/Slingshot.h"
#include "game/views/SlingshotView.h"
#include "game/views/TrajectoryLine.h"

#include <algorithm>

namespace Client::Systems::SlingshotExtension {
namespace {

using namespace Components;

constexpr int trajectoryPointCount = 13;
constexpr float trajectoryTimeStep = 0.15f;
constexpr float trajectoryStartOffset = 0.1f;
// Where the marker is parked on a miss; it is moved away, not deactivated.
const glm::vec3 markerOutOfView{0, 100, 0};

} // namespace

float GetCooldown(Ecs::World& world, Ecs::Entity entity) {
    // Has comes first because Get adds a missing component, and adding this one would put a
    // charged slingshot into reload.
    return world.Has<SlingshotReload>(entity) ? world.Get<SlingshotReload>(entity).timer : 0.f;
}

bool IsCharged(Ecs::World& world, Ecs::Entity entity) {
    return !world.Has<SlingshotReload>(entity);
}

float ReloadFill(Ecs::World& world, Ecs::Entity entity, const Slingshot& c) {
    const SlingshotView* view = c.view.Get();
    // Also keeps the division below away from a zero duration.
    if (!view || view->cooldownDuration <= 0)
        return 1;
    // With a cooldown of 2 and 0.5 left this gives 0.75. The clamp matters when the timer exceeds
    // the view's present duration.
    return std::clamp(1 - GetCooldown(world, entity) / view->cooldownDuration, 0.f, 1.f);
}

int TrajectoryMarkerUpdatePosition(Slingshot& c, const Engine::PhysicsWorld& physics) {
    SlingshotView* view = c.view.Get();
    if (!view)
        return -1;
    TrajectoryLine* line = view->trajectoryView.Get();
    Engine::SceneObject* marker = view->trajectoryMarker.Get();
    if (!line || !marker)
        return -1;
    glm::vec3 position = markerOutOfView;
    glm::quat rotation{1, 0, 0, 0};
    int landing = -1;
    Engine::RaycastHit hit;
    // Each segment joins two neighbouring points, so a line of fewer than two has none to test. A
    // hit between points 4 and 5 returns 5, which as a count keeps points 0 to 4.
    for (int i = 1; i < line->Count(); ++i)
        if (physics.LineCast(line->GetPoint(i - 1), line->GetPoint(i), view->trajectotyMarkerGroundMask, hit,
                             Engine::QueryTriggers::Ignore)) {
            position = hit.point;
            rotation = glm::quat(glm::vec3(0, 1, 0), hit.normal); // lies on the ground it marks
            landing = i;
            break;
        }
    marker->SetPositionAndRotation(position, rotation);
    return landing;
}

void DrawTrajectory(Slingshot& c, const Engine::PhysicsWorld& physics) {
    SlingshotView* view = c.view.Get();
    if (!view)
        return;
    TrajectoryLine* line = view->trajectoryView.Get();
    Engine::SceneObject* rabber = view->rabberPoint.Get();
    if (!line || !rabber)
        return;
    // The previous call may have cut the line short, so the full count is restored before the
    // points are computed.
    line->SetCount(trajectoryPointCount);
    // The launch velocity must match what SlingshotShotSystem gives projectile 0: view forward
    // times throwForce, without scatter.
    line->SetPositionsWithGravity(physics.Gravity(), rabber->Position(),
                                  view->Object().Forward() * view->throwForce, trajectoryTimeStep,
                                  trajectoryStartOffset);
    // The dots end where the marker lands: those past it would lie under the ground.
    if (const int landing = TrajectoryMarkerUpdatePosition(c, physics); landing > 0)
        line->SetCount(landing);
}

void ShowTrajectory(Slingshot& c, bool shown) {
    SlingshotView* view = c.view.Get();
    if (!view)
        return;
    if (TrajectoryLine* line = view->trajectoryView.Get()) {
        line->Object().SetActive(shown);
        if (shown)
            line->SetCount(trajectoryPointCount);
    }
    if (Engine::SceneObject* marker = view->trajectoryMarker.Get())
        marker->SetActive(shown);
}

void FirstReload(Ecs::World& world, Ecs::Entity entity, Slingshot& c) {
    if (!c.needInit)
        return;
    const SlingshotView* view = c.view.Get();
    world.Get<SlingshotReload>(entity).Init(view ? view->cooldownDuration : 0.f);
    c.needInit = false;
}

void LoadOnReloadEvent(Ecs::World& world, Ecs::Entity entity, const Slingshot& c) {
    // The cursor was already advanced by the last Shot, so this names the next item, not the one
    // just fired.
    world.Get<SlingshotCreateProjectileCmd>(entity).Init(c.queueId);
    world.Get<SlingshotProjectileUpdate>(entity);
}

void Shot(Ecs::World& world, Ecs::Entity entity, Slingshot& c, const SlingshotQueue& queue) {
    world.Get<SlingshotShotCmd>(entity);
    // Without this the follow system would keep pulling the launched projectiles back to the
    // sling.
    world.Del<SlingshotProjectileUpdate>(entity);
    // Only the cursor moves; the fired item's index stays in SlingshotProjectiles for the systems
    // that handle the shot.
    EcsExtension::AddQueueId(c, queue, 1);
    const SlingshotView* view = c.view.Get();
    world.Get<SlingshotReload>(entity).Init(view ? view->cooldownDuration : 0.f);
}

SlingshotPointer SlingshotPointer::Read(const Engine::Input& input, const Engine::UiWorld* ui) {
    // All three flags stay false, so a press taken by the interface can neither start an aim nor
    // fire by its release.
    if (ui && ui->PressTakenByInterface())
        return {};
    return {input.GetMouseButtonDown(0), input.GetMouseButton(0), input.GetMouseButtonUp(0)};
}

} // namespace Client::Systems::SlingshotExtension
