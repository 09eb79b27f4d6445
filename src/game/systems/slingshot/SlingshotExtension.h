#pragma once

#include "ecs/Entity.h"

#include <glm/vec3.hpp>

namespace Ecs {
class World;
}

namespace Engine {
class Input;
class PhysicsWorld;
class UiWorld;
} // namespace Engine

namespace Client::Components {
struct Slingshot;
struct SlingshotQueue;
} // namespace Client::Components

// The slingshot's read-only queries and the steps of its shot cycle that both aiming schemes take.
namespace Client::Systems::SlingshotExtension {

/// Seconds of reload left, 0 when charged.
float GetCooldown(Ecs::World& world, Ecs::Entity entity);
/// Not reloading.
bool IsCharged(Ecs::World& world, Ecs::Entity entity);
/// How far the reload has come: 0 just after a shot, 1 when charged (also for a view whose
/// cooldown is 0 or less, or a slingshot without a view).
float ReloadFill(Ecs::World& world, Ecs::Entity entity, const Components::Slingshot& c);

/// Puts the trajectory marker where the preview line first meets the ground, else at (0, 100, 0);
/// returns the index of the first point past that hit, or -1 when the line meets no ground.
int TrajectoryMarkerUpdatePosition(Components::Slingshot& c, const Engine::PhysicsWorld& physics);
/// Draws the preview along the path the first projectile of a shot would take, up to where the
/// marker lands, and moves the marker.
void DrawTrajectory(Components::Slingshot& c, const Engine::PhysicsWorld& physics);
/// Shows or hides the preview line (13 points when shown) and its marker.
void ShowTrajectory(Components::Slingshot& c, bool shown);

/// Until the first reload has started: starts it.
void FirstReload(Ecs::World& world, Ecs::Entity entity, Components::Slingshot& c);
/// Asks for the projectiles of the item under the cursor, which then follow the sling.
void LoadOnReloadEvent(Ecs::World& world, Ecs::Entity entity, const Components::Slingshot& c);
/// Fires what is loaded, moves the cursor on and starts the reload.
void Shot(Ecs::World& world, Ecs::Entity entity, Components::Slingshot& c,
          const Components::SlingshotQueue& queue);

/// The primary pointer as the slingshot sees it: a press that began on a widget taking presses
/// belongs to the interface, and so do its hold and its release.
struct SlingshotPointer {
    bool pressed = false;
    bool held = false;
    bool released = false;

    static SlingshotPointer Read(const Engine::Input& input, const Engine::UiWorld* ui);
};

} // namespace Client::Systems::SlingshotExtension
