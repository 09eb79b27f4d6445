#pragma once

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace Engine::Testing {

/// Records its lifecycle steps into a shared journal as "name:Step".
class Journal : public Behaviour {
public:
    Journal(std::vector<std::string>& journal, std::string name)
        : _journal(journal), _name(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "FocusLost"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* step) { _journal.push_back(_name + ":" + step); }
    std::vector<std::string>& _journal;
    std::string _name;
};

/// A runtime whose frames are stepped by hand at 1/60 s.
struct RuntimeFixture {
    std::vector<std::string> journal; ///< Declared first: outlives the runtime's last callbacks.
    Runtime runtime;
    void Frames(int count, float delta = 1.f / 60.f) {
        for (int i = 0; i < count; ++i)
            runtime.Frame(delta, delta, false);
    }
    SceneManager& Scenes() { return runtime.Scenes(); }
};

} // namespace Engine::Testing
