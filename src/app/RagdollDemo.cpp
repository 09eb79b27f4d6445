/*
 * Registers a scene in which four rag-dolls are thrown over and over. The scene function builds
 * the ground, a collider and the camera, then gives each unit a ThrowCycle, which drives the
 * unit's CharacterRagdollWrapper by time alone.
 */
#include "app/RagdollDemo.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/views/CharacterRagdollWrapper.h"

#include <glm/gtc/quaternion.hpp>

namespace {

/// Throws its rag-doll 0.5 s into every 6 s cycle and stands it up 3 s later.
class ThrowCycle : public Engine::Behaviour {
public:
    glm::vec3 start{0};
    glm::vec3 velocity{0};
    // Seconds by which every event of the cycle comes later, so that the units do not move in
    // step.
    float delay = 0;

    void Update() override {
        auto* ragdoll = Object().GetBehaviour<Client::CharacterRagdollWrapper>();
        if (!ragdoll)
            return;
        float before = _time;
        _time += Shared().Get<Engine::Time>().deltaTime;
        // Both times step back by the same 6 s, which keeps the frame's length. With no delay, a
        // frame from 5.99 to 6.01 becomes -0.01 to 0.01 and so crosses 0 again.
        if (_time >= 6 + delay) { // the next cycle, whose start must be crossed again
            before -= 6;
            _time -= 6;
        }
        // True in the one frame that passes the moment, whatever the frame rate. With a delay of
        // 0.25, the throw at 0.5 happens in the frame that reaches 0.75.
        const auto crossed = [&](float at) { return before < at + delay && _time >= at + delay; };
        if (crossed(0)) {
            Object().SetPositionAndRotation(start, glm::quat(1, 0, 0, 0));
            ragdoll->SetSlingshotState();
        }
        if (crossed(0.5f)) {
            ragdoll->SetStatePuppet();
            ragdoll->SetVelocity(velocity);
        }
        if (crossed(3.5f))
            ragdoll->SetStateStandUp();
    }

private:
    float _time = 0;
};

} // namespace

void RegisterRagdollDemo(Engine::SceneManager& scenes, const Engine::ContentLibrary& library) {
    // The function runs when the scene is loaded and holds references, so the library and the
    // scene manager must still exist then.
    scenes.Register("RagdollDemo", [&library, &scenes](Engine::Scene& scene) {
        Engine::SceneObject& ground = scene.CreateObject("Ground");
        ground.SetLocalScale({60, 1, 60});
        ground.AddBehaviour<Engine::MeshRenderer>("plane", "ground", true);
        Engine::SceneObject& floor = scene.CreateObject("Floor");
        floor.SetPosition({0, -0.5f, 0});
        floor.AddBehaviour<Engine::Collider>().SetBox({60, 1, 60});

        Engine::SceneObject& camera = scene.CreateObject("Main Camera");
        camera.SetLocalPosition({0, 4.5f, 13});
        camera.LookAt({0, 1, 2});
        auto& lens = camera.AddBehaviour<Engine::SceneCamera>();
        lens.isMain = true;
        lens.fieldOfView = 50;

        const char* kinds[] = {"SwordsmanRagdoll", "ArcherRagdoll", "BardRagdoll", "ChampionRagdoll"};
        for (int i = 0; i < 4; ++i) {
            const Engine::Template* prefab = library.FindTemplate(kinds[i]);
            // A missing template leaves its place empty; the others keep theirs, as the place
            // follows from `i`.
            if (!prefab)
                continue;
            Engine::SceneObject& unit = scenes.Instantiate(*prefab);
            auto& cycle = unit.AddBehaviour<ThrowCycle>();
            // The x positions are -3.75, -1.25, 1.25 and 3.75, a row centred on 0.
            cycle.start = {float(i) * 2.5f - 3.75f, 2.5f, -4};
            cycle.velocity = {0, 5, 6};
            cycle.delay = float(i) * 0.25f;
        }
    });
}
