/*
 * Keeps the list of debug panels and draws them through a backend owned by the window's debug UI.
 * Open registers this object and a draw stage with the runtime; without a window there is no
 * backend, so Draw returns at once. Panels are not owned.
 */
#include "engine/platform/DebugUi.h"

#include "engine/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace Engine {
DebugUi::DebugUi() = default;

DebugUi::~DebugUi() {
    Close();
}

bool DebugUi::Built() {
#if SLINGSHOT_DEBUG_UI
    return true;
#else
    return false;
#endif
}

Status DebugUi::Open(Runtime& runtime, Window* window) {
    if (!Built())
        return Error{"--debug-ui", "", "a debug build (this build has no debug window)", ""};
    _runtime = &runtime;
    if (window) {
        _backend = window->OpenDebugUi();
        if (!_backend)
            return Error{"--debug-ui", "", "Dear ImGui on the window", "it could not start"};
    }
    runtime.Shared().Provide(*this);
    // The stage holds `this` and stays after Close, when Draw finds no backend.
    runtime.AddStage(FrameStage::Interface, [this](float) { Draw(); });
    return {};
}

void DebugUi::Close() {
    _backend.reset();
    // Open may have failed before Provide, so only this object's own registration is removed.
    if (_runtime && _runtime->Shared().Find<DebugUi>() == this)
        _runtime->Shared().Remove<DebugUi>();
    _runtime = nullptr;
}

void DebugUi::AddPanel(DebugPanel& panel) {
    // Adding a panel twice keeps one entry.
    if (std::find(_panels.begin(), _panels.end(), &panel) == _panels.end())
        _panels.push_back(&panel);
}

void DebugUi::RemovePanel(DebugPanel& panel) {
    std::erase(_panels, &panel);
}

void DebugUi::Draw() {
    if (!_backend)
        return;
    _backend->BeginFrame();
    // By index: a panel may close itself while it is built.
    for (std::size_t i = 0; i < _panels.size(); ++i)
        _backend->DrawPanel(*_panels[i]);
    _backend->EndFrame();
}

} // namespace Engine
