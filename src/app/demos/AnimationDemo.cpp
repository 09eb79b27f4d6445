/*
 * Lays out two rows of characters from two tables, each figure acting out one entry. Build places
 * the ground, the camera and the rows; Character makes one figure with its caption and hands both
 * to a DemoAct. That behaviour starts the act in Start and, for a period above 0, starts it again
 * from Update. Acts held by a boolean run on by themselves, while triggers with a period are
 * pulled again.
 */
#include "app/demos/AnimationDemo.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParameterId.h"
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SkinnedCharacterRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <string>
#include <vector>

namespace Demos {
namespace {

using namespace Engine;

/// What one character of the demo does: a boolean held true, a trigger pulled or a state played,
/// again every `period` seconds (0: once).
struct Act {
    const char* variant;
    const char* controller;
    const char* label;
    const char* parameter; ///< Boolean set true once, or nullptr.
    const char* trigger;   ///< Trigger pulled on each replay, or nullptr.
    const char* state;     ///< State played on each replay, or nullptr.
    float period;
};

/// Replays a character's act and flashes its label when an attack clip lands its blow.
class DemoAct : public AnimationEventReceiver {
public:
    // The mount is null for every figure but the horseman; the animator and the label must exist
    // already.
    DemoAct(Act act, Animator& animator, Animator* mount, TextLabel& label)
        : _act(act), _animator(&animator), _mount(mount), _label(&label) {
        // Both event names lead to the same flash. A blow that lands during a flash sets the
        // quarter second anew instead of adding to it.
        for (const char* blow : {"OnSwordAttack", "OnAttack"}) {
            HandleEvent(blow, [this] { _flash = 0.25f; });
        }
    }

    void Start() override {
        // The mount is linked first, so that no parameter below is set before the link exists.
        if (_mount.Get() != nullptr) {
            _animator->SetMirror(_mount.Get());
        }
        if (_act.parameter != nullptr) {
            // Set once and not in Replay, since the boolean stays true.
            _animator->SetBool(ParameterId(_act.parameter), true);
        }
        Replay();
    }

    void Update() override {
        const float dt = Shared().Get<Engine::Time>().deltaTime;
        // Runs on below zero without harm, as anything not above zero means the plain white label.
        _flash -= dt;
        _label->color = _flash > 0 ? glm::vec4(1, 0.35f, 0.2f, 1) : glm::vec4(1);
        // The clock advances only for acts with a period, because the second condition is not
        // evaluated otherwise.
        if (_act.period > 0 && (_clock += dt) >= _act.period) {
            // Subtracting keeps the overshoot, so the replays hold their average pace: at a period
            // of 1.5, a clock of 1.52 starts again from 0.02.
            _clock -= _act.period;
            Replay();
        }
    }

private:
    void Replay() {
        if (_act.period > 0) { // back on its feet before the act starts again
            _animator->Play("Idle");
            if (Animator* mount = _mount.Get()) {
                mount->Play("Idle");
            }
        }
        if (_act.state != nullptr) {
            _animator->Play(_act.state);
        }
        // Pulled after the return to Idle, so that the trigger acts on the idle state and not on
        // the end of the last round.
        if (_act.trigger != nullptr) {
            _animator->SetTrigger(ParameterId(_act.trigger));
        }
    }

    Act _act;
    Ref<Animator> _animator;
    // May be empty, so each use tests it.
    Ref<Animator> _mount;
    Ref<TextLabel> _label;
    float _clock = 0;
    float _flash = 0;
};

// The front row: idle, or a boolean that holds the state, so no entry needs a period.
const Act kFront[] = {
    {"soldier", "Soldier", "Idle", nullptr, nullptr, nullptr, 0},
    {"soldier", "Soldier", "Walk", "isWalk", nullptr, nullptr, 0},
    {"soldier", "Soldier", "MeleeAttack", "isAttack", nullptr, nullptr, 0},
    {"archer", "Archer", "BowShot", "isAttack", nullptr, nullptr, 0},
    {"bard", "Bard", "PlayMusic", "playMusic", nullptr, nullptr, 0},
    {"boss", "Soldier", "Boss attack", "isAttack", nullptr, nullptr, 0},
    {"horseman", "Horseman", "Horseman walk", "isWalk", nullptr, nullptr, 0},
};
// The back row: triggers and states played directly. The period counts from one start to the next,
// so it has to leave room for the clip and a short rest.
const Act kBack[] = {
    {"soldier", "Soldier", "ArrowHit", nullptr, "arrowHit", nullptr, 1.5f},
    {"soldier", "Soldier", "Death", nullptr, "die", nullptr, 4},
    {"horseman", "Horseman", "HorsemanDeath", nullptr, "die", nullptr, 4},
    {"soldier", "Soldier", "Fall", nullptr, "fall", nullptr, 5},
    {"soldier", "Ragdoll", "Protective", nullptr, nullptr, "Protective", 0},
    {"soldier", "Ragdoll", "GetUpOfBack", nullptr, nullptr, "GetUpOfBack", 3.5f},
    {"soldier", "Ragdoll", "GetUpOfFront", nullptr, nullptr, "GetUpOfFront", 3.5f},
    {"archer", "Archer", "Reset", nullptr, "reset", nullptr, 2},
};

// Three-quarter view: the characters turn a little to the camera's left, so that swings and
// steps read in depth as well as across.
constexpr float kFacing = -35;

void Character(Scene& scene, RenderWorld& world, const Act& act, glm::vec3 at, bool enemy) {
    SceneObject& root = scene.CreateObject(act.label);
    root.SetLocalPosition(at);
    root.SetLocalRotation(glm::angleAxis(glm::radians(kFacing), glm::vec3(0, 1, 0)));
    auto& body = root.AddBehaviour<SkinnedCharacterRenderer>(act.variant);
    body.SetMaterial(world.Materials().Find(enemy ? "team_enemy" : "team_player"));
    auto& animator = root.AddBehaviour<Animator>(std::string(act.controller));
    // Wrapped in a string to compare the text; two char pointers would compare addresses.
    const bool boss = std::string(act.variant) == "boss";
    animator.motionScale = boss ? 1.6f : 1;
    animator.speed = boss ? 0.8f : 1;
    Animator* mount = nullptr;
    if (std::string(act.variant) == "horseman") {
        // A second animator on the same object, playing the horse under its rider.
        mount = &root.AddBehaviour<Animator>(std::string("Horse"));
    }
    SceneObject& caption = scene.CreateObject("Caption", &root);
    // A child of the figure, placed above its head: 3.1 for the boss, 2.95 for a rider and 2.15 on
    // foot.
    caption.SetLocalPosition({0, boss ? 3.1f : (mount != nullptr ? 2.95f : 2.15f), 0});
    auto& label = caption.AddBehaviour<TextLabel>();
    label.text = act.label;
    label.size = 0.28f;
    // Added last, as it takes the animator, the mount and the label made above.
    root.AddBehaviour<DemoAct>(act, animator, mount, label);
}

void Build(Scene& scene) {
    RenderWorld* world = scene.Shared().Find<RenderWorld>();
    // Without a render world there is nothing to draw with, and the scene stays empty.
    if (world == nullptr) {
        return;
    }
    SceneObject& ground = scene.CreateObject("Ground");
    ground.SetLocalScale({60, 1, 60});
    ground.AddBehaviour<MeshRenderer>("plane", "ground", true);

    SceneObject& camera = scene.CreateObject("Main Camera");
    camera.SetLocalPosition({0, 4.2f, 15.5f});
    camera.LookAt({0, 1.0f, 0});
    auto& lens = camera.AddBehaviour<SceneCamera>();
    lens.isMain = true;
    lens.fieldOfView = 50;

    // Takes the tables as references to arrays, so std::size gives their length and a new entry
    // needs no other change. The row is centred on x = 0: seven acts at 2.3 run from 6.9 to -6.9,
    // eight at 2.4 from 8.4 to -8.4.
    const auto row = [&](const auto& acts, float z, float spacing, bool enemy) {
        const float count = static_cast<float>(std::size(acts));
        for (std::size_t i = 0; i < std::size(acts); ++i) {
            const float x = ((count - 1) * 0.5f - static_cast<float>(i)) * spacing; // first on the left
            Character(scene, *world, acts[i], {x, 0, z}, enemy);
        }
    };
    row(kFront, 3.2f, 2.3f, false);
    row(kBack, -1.5f, 2.4f, true);
}

} // namespace

void RegisterAnimationDemo(SceneManager& scenes) {
    scenes.Register("AnimationDemo", Build);
}

} // namespace Demos
