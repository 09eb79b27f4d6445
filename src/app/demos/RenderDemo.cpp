/*
 * Composes a battle scene for looking at the renderer. Build sets the camera and then adds the
 * field, the slingshot, a flying stone, two armies, labels and optional effects; two scene names
 * share it and differ in the camera. Nothing is random: places, sizes and health come from
 * formulas on the index, so each build gives the same picture. GroundHeight ties the terrain to
 * what stands on it, and Ballistic serves both the stone in flight and the drawn trajectory.
 */
#include "app/demos/RenderDemo.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#define GLM_ENABLE_EXPERIMENTAL
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/Shapes.h"
#include "engine/render/SkinnedCharacterRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldBar.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <glm/gtx/quaternion.hpp>

namespace Demos {

namespace {

using namespace Engine;

constexpr glm::vec3 kGravity{0, -9.81f, 0};
// Shared by the bands, the loaded stone, the start of the trajectory line and one effect, so these
// move together.
const glm::vec3 kPouch{0.05f, 3.72f, -7.25f};
const glm::vec3 kThrow{-0.3f, 6.2f, 13.5f};

// Flat where the battle is, rolling hills around it.
float GroundHeight(float x, float z) {
    // How far the point lies outside the flat rectangle, which spans 11 to each side in x and -14
    // to 46 in z; 0 inside it. At x = 15, z = 0 it is 4.
    const float edge =
        std::max(std::abs(x) - 11.0f, 0.0f) + std::max(z - 46.0f, 0.0f) + std::max(-z - 14.0f, 0.0f);
    const float hills =
        1.2f * std::sin(x * 0.21f) * std::cos(z * 0.17f) + 0.8f * std::sin(x * 0.07f + z * 0.11f);
    // The first factor blends the hills in: 0 inside the rectangle, 0.48 at an edge of 4, and 1
    // from about 8.3 on. The ground is thus exactly 0 where the armies stand and rises without a
    // step at the border.
    return std::min(edge * 0.12f, 1.0f) * (edge * 0.25f + hills + 1.2f);
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// Returns the object so that a caller can add behaviours, as Projectile does. The default rotation
// is the identity, with w first; a caller that wants a prop that is not static has to write it out
// to reach the last parameter.
SceneObject& Prop(Scene& scene, const char* name, const char* mesh, const char* material, glm::vec3 position,
                  glm::vec3 scale, glm::quat rotation = {1, 0, 0, 0}, bool isStatic = true) {
    SceneObject& object = scene.CreateObject(name);
    object.SetLocalPosition(position);
    object.SetLocalRotation(rotation);
    object.SetLocalScale(scale);
    object.AddBehaviour<MeshRenderer>(mesh, material, isStatic);
    return object;
}

void Tree(Scene& scene, glm::vec3 at, float size, bool light) {
    // The y passed in is ignored, so that the tree stands on the terrain.
    at.y = GroundHeight(at.x, at.z);
    // The trunk sits at half its height, 0.6 of 1.2, to start at the ground. The cones begin at
    // 1.0 and 2.1, each a little inside the part below, so no gap shows.
    Prop(scene, "Trunk", "cylinder", "trunk", at + glm::vec3(0, 0.6f * size, 0),
         glm::vec3(0.35f, 1.2f, 0.35f) * size);
    const char* leaves = light ? "leaves_light" : "leaves";
    Prop(scene, "Leaves", "cone", leaves, at + glm::vec3(0, 1.0f * size, 0),
         glm::vec3(2.2f, 2.2f, 2.2f) * size);
    Prop(scene, "Leaves", "cone", leaves, at + glm::vec3(0, 2.1f * size, 0),
         glm::vec3(1.6f, 1.8f, 1.6f) * size);
}

void Field(Scene& scene, RenderWorld& world) {
    // The world gets the same function as the mesh below, so that the height it works with matches
    // the drawn surface.
    world.SetGroundHeight(GroundHeight);
    world.AddMesh("demo_terrain", Shapes::Terrain({160, 160}, 48, GroundHeight));
    Prop(scene, "Terrain", "demo_terrain", "ground", {0, 0, 16}, glm::vec3(1));
    // Raised by 0.02, as two surfaces at the same height would flicker against each other.
    Prop(scene, "Path", "plane", "path", {0, 0.02f, 22}, {5, 1, 50});
    // Trees come in pairs: an even index stands on one side and the odd one after it on the other,
    // at the same z because i / 2 drops the remainder. The 22 trees make 11 pairs, from z = -4 to
    // 51. The sine keeps them 11 to 17 away from the middle, off the flat field.
    for (int i = 0; i < 22; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float z = -4.0f + static_cast<float>(i / 2) * 5.5f;
        Tree(scene, {side * (14.0f + 3.0f * std::sin(i * 1.7f)), 0, z}, 1.0f + 0.25f * std::sin(i * 2.3f),
             i % 3 == 0);
    }
    for (int i = 0; i < 10; ++i) {
        // Between 8.5 and 11.5 from the middle, beside the path.
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (8.5f + std::fmod(i * 2.7f, 3.0f));
        const float z = 2.0f + i * 4.2f;
        const float s = 0.6f + 0.3f * std::sin(i * 1.3f);
        // The centre is only 0.2 * s above the ground, so the lower part of the rock is buried.
        Prop(scene, "Rock", "sphere", "rock", {x, GroundHeight(x, z) + 0.2f * s, z},
             glm::vec3(1.4f, 0.9f, 1.2f) * s, Yaw(i * 37.0f));
    }
    // The player's palisade with its door, at the foot of the slingshot.
    for (int i = -12; i <= 12; ++i) {
        // Leaves out five stakes for the gate. The nearest ones stand at 3 * 0.85 = 2.55 to each
        // side, just outside the posts at 2.1.
        if (std::abs(i) <= 2) {
            continue;
        }
        const float x = static_cast<float>(i) * 0.85f;
        const float height = 1.3f + 0.15f * std::sin(i * 2.1f);
        Prop(scene, "Stake", "cylinder", "trunk", {x, height * 0.5f, -1.5f}, {0.45f, height, 0.45f});
        Prop(scene, "StakeTip", "cone", "trunk", {x, height, -1.5f}, {0.45f, 0.4f, 0.45f});
    }
    Prop(scene, "GatePost", "box", "wood", {-2.1f, 1.1f, -1.5f}, {0.5f, 2.2f, 0.5f});
    Prop(scene, "GatePost", "box", "wood", {2.1f, 1.1f, -1.5f}, {0.5f, 2.2f, 0.5f});
    // The enemy camp's tents far away.
    for (int i = 0; i < 3; ++i) {
        const float x = -7.0f + i * 7.0f;
        // At z = 50 the ground already rises, so the height is looked up for each tent.
        Prop(scene, "Tent", "cone", i == 1 ? "team_enemy" : "roof", {x, GroundHeight(x, 50), 50},
             {4, 3.5f, 4}, Yaw(45));
    }
}

void Slingshot(Scene& scene) {
    // Seen from behind at the bottom of the screen: a Y whose bands are pulled back to the pouch.
    const glm::vec3 fork{0, 3.55f, -6.6f};
    Prop(scene, "SlingHandle", "cylinder", "slingshot", fork - glm::vec3(0, 0.75f, 0), {0.2f, 1.5f, 0.2f},
         {1, 0, 0, 0}, false);
    Prop(scene, "SlingJoint", "sphere", "slingshot", fork, glm::vec3(0.26f), {1, 0, 0, 0}, false);
    const glm::vec3 tips[] = {fork + glm::vec3(-0.42f, 0.62f, 0), fork + glm::vec3(0.42f, 0.62f, 0)};
    for (int side = 0; side < 2; ++side) {
        // Matches the offset of the tips: 0.42 across and 0.62 up is an angle of about 34 degrees,
        // and a positive turn about z leans towards negative x. The arm is 0.78 long for a
        // distance of 0.75, so it reaches into the joint and the tip. A change to the tips needs a
        // new angle and length here.
        const float lean = side == 0 ? 34.0f : -34.0f;
        const glm::quat tilt = glm::angleAxis(glm::radians(lean), glm::vec3(0, 0, 1));
        Prop(scene, "SlingFork", "cylinder", "slingshot", (fork + tips[side]) * 0.5f, {0.17f, 0.78f, 0.17f},
             tilt, false);
        Prop(scene, "SlingTip", "sphere", "rubber", tips[side], glm::vec3(0.2f), {1, 0, 0, 0}, false);
        const glm::vec3 band = kPouch - tips[side];
        // Turns the long z axis of the box along the band. glm::rotation expects unit vectors,
        // hence the normalising; the box is then centred halfway and stretched to the length of
        // the band.
        const glm::quat along = glm::rotation(glm::vec3(0, 0, 1), glm::normalize(band));
        Prop(scene, "Rubber", "box", "rubber", tips[side] + band * 0.5f, {0.07f, 0.07f, glm::length(band)},
             along, false);
    }
    Prop(scene, "Pouch", "box", "rubber", kPouch, {0.36f, 0.14f, 0.16f}, {1, 0, 0, 0}, false);
    Prop(scene, "LoadedStone", "sphere", "stone", kPouch + glm::vec3(0, 0.14f, 0), glm::vec3(0.28f),
         {1, 0, 0, 0}, false);
}

// Position after t seconds under constant gravity. The defaults describe the shot from the
// slingshot; the flying stone passes its own start and velocity.
glm::vec3 Ballistic(float t, glm::vec3 velocity = kThrow, glm::vec3 from = kPouch) {
    return from + velocity * t + kGravity * (t * t * 0.5f);
}

// The stone in flight crosses the field from the left, so its trail is seen from the side.
const glm::vec3 kCrossFrom{-7.0f, 3.5f, 0.5f};
const glm::vec3 kCrossThrow{8.0f, 6.0f, 2.0f};

/// Flies its object along the preview's arc again and again, clearing its trail at each launch.
class DemoFlight : public Behaviour {
public:
    void Update() override {
        // Time within the current flight, from 0 up to 1.45 s. At the end the stone is near (4.6,
        // 1.9, 3.4), still above the ground, and jumps back to the start.
        const double t = std::fmod(Shared().Get<Engine::Time>().time, 1.45);
        // A smaller time than in the last frame, such as 0.01 after 1.44, means that a new flight
        // began. Without the clearing, the trail would draw a streak from the old end to the new
        // start.
        if (t < _last) {
            if (auto* trail = Object().GetBehaviour<TrailRenderer>()) {
                trail->Clear();
            }
        }
        _last = t;
        Object().SetPosition(Ballistic(static_cast<float>(t), kCrossThrow, kCrossFrom));
        // Spins at 9 radians a second about a slanted axis, which has to be of unit length.
        Object().SetLocalRotation(
            glm::angleAxis(static_cast<float>(t) * 9, glm::normalize(glm::vec3(1, 0.3f, 0.2f))));
    }

private:
    double _last = 0;
};

/// Plays its particle system every `period` seconds.
class DemoReplay : public Behaviour {
public:
    // The phase is the starting value of the clock, so the first play comes after period - phase
    // seconds; equal values play in the first update. The period must be above 0.
    DemoReplay(float period, float phase) : _period(period), _clock(phase) {}
    void Update() override {
        _clock += Shared().Get<Engine::Time>().deltaTime;
        // Plays at most once a frame. What is left after the subtraction carries over, so the
        // average pace holds.
        if (_clock >= _period) {
            _clock -= _period;
            if (auto* effect = Object().GetBehaviour<ParticleSystem>()) {
                effect->Play();
            }
        }
    }

private:
    float _period;
    float _clock;
};

void Projectile(Scene& scene) {
    // A place within the flight, held until the first update of DemoFlight moves the stone.
    SceneObject& stone = Prop(scene, "Stone", "sphere", "stone", Ballistic(0.7f, kCrossThrow, kCrossFrom),
                              glm::vec3(0.34f), {1, 0, 0, 0}, false);
    auto& trail = stone.AddBehaviour<TrailRenderer>();
    trail.trail.time = 0.5f;
    trail.trail.startWidth = 0.5f;
    trail.trail.startColor = {1, 1, 1, 0.85f};
    trail.trail.endColor = {1, 0.95f, 0.8f, 0};
    stone.AddBehaviour<BlobShadow>().radius = 0.35f;
    stone.AddBehaviour<DemoFlight>();

    SceneObject& preview = scene.CreateObject("TrajectoryLine");
    auto& line = preview.AddBehaviour<LineRenderer>();
    line.line.startWidth = 0.12f;
    line.line.endWidth = 0.1f;
    line.line.startColor = {1, 1, 1, 0.8f};
    line.line.endColor = {1, 0.92f, 0.5f, 0.6f};
    // The count comes first, as it makes room for the points set below.
    line.SetPositionCount(13);
    for (int i = 0; i < 13; ++i) {
        // Points every 0.15 s from 0.1 to 1.9 s. The shot lands at about 1.71 s, so the last two
        // points lie below the ground and the line runs into it at the marker.
        line.SetPosition(i, Ballistic(0.1f + 0.15f * static_cast<float>(i)));
    }
    // Worked out by hand from kPouch and kThrow: after about 1.71 s the arc reaches height 0 at x
    // = 0.05 - 0.3 * 1.71 = -0.46 and z = -7.25 + 13.5 * 1.71 = 15.8. Changing either constant
    // calls for a new place here.
    Prop(scene, "TrajectoryMarker", "cylinder", "marker", {-0.46f, 0.05f, 15.8f}, {1.1f, 0.04f, 1.1f},
         {1, 0, 0, 0}, false);
}

void Character(Scene& scene, RenderWorld& world, const std::string& variant, bool enemy, glm::vec3 at,
               float health) {
    SceneObject& root = scene.CreateObject(enemy ? "Enemy" : "Ally");
    // Replaces the height passed in with that of the ground.
    at.y = GroundHeight(at.x, at.z);
    root.SetLocalPosition(at);
    root.SetLocalRotation(Yaw(enemy ? 180.0f : 0.0f));
    auto& body = root.AddBehaviour<SkinnedCharacterRenderer>(variant);
    body.SetMaterial(world.Materials().Find(enemy ? "team_enemy" : "team_player"));
    const float scale = variant == "boss" ? 1.6f : 1.0f;
    SceneObject& bar = scene.CreateObject("HealthBar", &root);
    // A child of the figure, so it follows it. The height grows with the boss, to 2.05 * 1.6 =
    // 3.28.
    bar.SetLocalPosition({0, (variant == "horseman" ? 2.75f : 2.05f) * scale, 0});
    auto& health_bar = bar.AddBehaviour<WorldBar>();
    health_bar.fillAmount = health;
    health_bar.fillColor = enemy ? glm::vec4(0.95f, 0.27f, 0.22f, 1) : glm::vec4(0.36f, 0.86f, 0.3f, 1);
}

void Army(Scene& scene, RenderWorld& world, int count) {
    static const char* kPlayerKinds[] = {"soldier", "archer", "soldier", "bard", "soldier", "horseman"};
    static const char* kEnemyKinds[] = {"soldier", "soldier", "archer", "horseman", "soldier", "archer"};
    // One third are allies, rounded down: a count of 30 gives 10 allies and 20 enemies.
    const int allies = count / 3;
    for (int i = 0; i < count; ++i) {
        const bool enemy = i >= allies;
        // The place within its own side, so both armies fill their rows from 0.
        const int n = enemy ? i - allies : i;
        const int perRow = enemy ? 10 : 8;
        const float spacing = enemy ? 1.9f : 2.0f;
        const int row = n / perRow;
        const int column = n % perRow;
        // Centres each row on x = 0: eight allies span -7 to 7 and ten enemies -8.55 to 8.55. Odd
        // rows shift by 0.6, so that figures do not hide exactly behind those in front.
        const float x = (static_cast<float>(column) - (perRow - 1) * 0.5f) * spacing + (row % 2) * 0.6f;
        const float z = enemy ? 17.0f + row * 2.3f : 4.0f + row * 2.2f;
        // Adding the row moves the pattern on by one in each row, which breaks up its repetition.
        std::string kind = enemy ? kEnemyKinds[(n + row) % 6] : kPlayerKinds[(n + row) % 6];
        // The boss takes the fifth place of the first enemy row, so he appears only with at least
        // five enemies.
        if (enemy && n == 4) {
            kind = "boss";
        }
        // Spreads the bars from 0.35 to just under 1: the first figure gets 0.35, the second 0.35
        // + 0.65 * 0.37 = 0.59.
        const float health = 0.35f + 0.65f * std::fmod(static_cast<float>(i) * 0.37f, 1.0f);
        Character(scene, world, kind, enemy, {x, 0, z}, health);
    }
}

void Effect(Scene& scene, const char* effect, glm::vec3 at, float period, float phase) {
    SceneObject& object = scene.CreateObject(effect);
    object.SetLocalPosition(at);
    object.AddBehaviour<ParticleSystem>(effect, true);
    // Starts the effect over each period; the phase staggers the effects against each other.
    object.AddBehaviour<DemoReplay>(period, phase);
}

void Interface(Scene& scene, SceneObject& damageAnchor) {
    SceneObject& hud = scene.CreateObject("Hud");
    auto& title = hud.AddBehaviour<TextLabel>();
    title.text = "LEVEL 3";
    title.onScreen = true;
    // A label on the screen is sized in other units than one in the world: 54 here against 0.7 for
    // the damage number.
    title.size = 54;
    title.screenPosition = {0.5f, 0.955f};
    title.anchor = TextAnchor::TopCenter;
    auto& coins = scene.CreateObject("Coins").AddBehaviour<TextLabel>();
    coins.text = "1250";
    coins.onScreen = true;
    coins.size = 44;
    coins.color = {1, 0.86f, 0.25f, 1};
    coins.screenPosition = {0.92f, 0.945f};
    coins.anchor = TextAnchor::TopCenter;
    // Hangs from the anchor, so it moves along when Build places the anchor afterwards.
    SceneObject& damage = scene.CreateObject("DamageNumber", &damageAnchor);
    damage.SetLocalPosition({0, 2.6f, 0});
    auto& number = damage.AddBehaviour<TextLabel>();
    number.text = "-25";
    number.size = 0.7f;
    number.color = {1, 0.9f, 0.3f, 1};
}

void Build(Scene& scene, const RenderDemoOptions& options) {
    RenderWorld* world = scene.Shared().Find<RenderWorld>();
    // Leaves the scene empty when there is no render world to draw it.
    if (world == nullptr) {
        return;
    }
    SceneObject& camera = scene.CreateObject("Main Camera");
    camera.SetLocalPosition(options.closeUp ? glm::vec3(-1.5f, 2.6f, 11.0f) : glm::vec3(0, 5.6f, -9.5f));
    camera.SetLocalRotation(
        glm::quat(glm::radians(options.closeUp ? glm::vec3(12, 8, 0) : glm::vec3(17, 0, 0))));
    auto& lens = camera.AddBehaviour<SceneCamera>();
    lens.isMain = true;
    lens.fieldOfView = 55;

    Field(scene, *world);
    Slingshot(scene);
    Projectile(scene);
    Army(scene, *world, options.characters);
    Interface(scene, scene.CreateObject("DamageAnchor"));
    if (SceneObject* anchor = scene.FindRoot("DamageAnchor")) {
        // In the first enemy row, at z = 17; the damage number ends up 2.6 above this point.
        anchor->SetLocalPosition({1.0f, 0, 17});
    }
    if (options.effects) {
        Effect(scene, "stone_burst", {-0.46f, 0.4f, 16.2f}, 1.45f, 0.5f); // bursts at 0.95 s, 2.4 s, ...
        Effect(scene, "arrow_hit", {-5.2f, 1.2f, 17.2f}, 0.9f, 0.3f);
        Effect(scene, "blow", {4.2f, 1.2f, 16.5f}, 0.8f, 0.8f);
        // Shares the 1.45 s period of the burst and first plays at 0.85 s, so it stays 0.1 s ahead
        // of it.
        Effect(scene, "projectile_created", kPouch + glm::vec3(0, 0.1f, 0), 1.45f, 0.6f);
        Effect(scene, "win_celebration", {-6, 0.5f, 30}, 3.0f, 1.8f);
        SceneObject& buff = scene.CreateObject("buff");
        buff.SetLocalPosition({-1.0f, 2.5f, 4.0f});
        // Gets no DemoReplay, so nothing here starts it again.
        buff.AddBehaviour<ParticleSystem>("buff", true);
    }
}

} // namespace

void RegisterRenderDemo(SceneManager& scenes, const RenderDemoOptions& options) {
    // Both builders hold their own copy of the options, since they may run long after this call,
    // when the reference is no longer valid.
    scenes.Register("RenderDemo", [options](Scene& scene) { Build(scene, options); });
    RenderDemoOptions closeUp = options;
    closeUp.closeUp = true;
    scenes.Register("RenderDemoCloseUp", [closeUp](Scene& scene) { Build(scene, closeUp); });
}

} // namespace Demos
