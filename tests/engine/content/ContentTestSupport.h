/*
 * Gives content tests a behaviour with many kinds of field and a fixture whose library can read
 * it. Holder::Register ties JSON member names to Holder's fields, and Awake copies two of them, so
 * a test can see what was already set when the object woke. ContentFixture registers Holder in its
 * constructor, before a test can add content that names it.
 */
#pragma once

#include "engine/content/ContentLibrary.h"
#include "engine/json/ContentFaults.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Engine::Testing {

/// A behaviour with one field of each kind content can set; records what it saw when it woke.
class Holder : public Behaviour {
public:
    struct Wave {
        float delay = 0;
        const Template* prefab = nullptr;
        int count = 1;
    };
    enum class Mode { Calm, Angry };

    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0};
    Mode mode = Mode::Calm;
    LayerMask mask = 0;
    SceneObject* eye = nullptr;
    Ref<Collider> hit;
    const Template* spawn = nullptr;
    std::vector<Wave> waves;
    std::vector<SceneObject*> points;

    // Starts at -1 so that a later 0 shows that Awake ran and saw the default count.
    int countAtAwake = -1;
    SceneObject* eyeAtAwake = nullptr;
    void Awake() override {
        countAtAwake = count;
        eyeAtAwake = eye;
    }

    static void Register(ContentRegistry& registry) {
        // Waves are records inside a list, so they need a field table of their own, which the
        // "waves" entry below refers to.
        auto wave = std::make_shared<FieldTable<Wave>>();
        wave->Field("delay", &Wave::delay)
            .Field("prefab", &Wave::prefab, Need::Required)
            .Field("count", &Wave::count);
        registry.Behaviour<Holder>("Holder")
            .Field("count", &Holder::count)
            .Field("speed", &Holder::speed)
            .Field("flag", &Holder::flag)
            .Field("label", &Holder::label)
            .Field("offset", &Holder::offset)
            .Enum("mode", &Holder::mode, {{"calm", Mode::Calm}, {"angry", Mode::Angry}})
            .Mask("mask", &Holder::mask)
            .Field("eye", &Holder::eye)
            .Field("hit", &Holder::hit, Need::Required)
            .Field("spawn", &Holder::spawn)
            .Record<Wave>("waves", &Holder::waves, wave)
            .Field("points", &Holder::points);
    }
};

/// A library with Holder registered and the messages of the last failure.
struct ContentFixture : RuntimeFixture {
    ContentLibrary library;
    ContentFixture() { Holder::Register(library.Registry()); }
    void AddTemplate(const std::string& name, std::string_view json) {
        auto added = library.AddTemplate(name, json);
        // A failed ASSERT leaves only this function, so the calling test or constructor carries on
        // after it.
        ASSERT_TRUE(added) << added.Err().Text();
    }
};

} // namespace Engine::Testing
