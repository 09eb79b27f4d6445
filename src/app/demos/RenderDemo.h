#pragma once

namespace Engine {
class SceneManager;
}

namespace Demos {

/// The render demonstration: a level-like field with soldiers of both teams in rest pose, a
/// stone flying with its trail, the trajectory preview, particle effects, bars and text.
struct RenderDemoOptions {
    int characters = 24;  ///< Characters on the field, both teams together. [Limit: 0..1000]
    bool effects = true;  ///< Replays the particle effects on timers.
    bool closeUp = false; ///< The camera stands among the armies, looking at the enemy's front rows.
};

/// Registers the demo as the scene "RenderDemo", and its close-up as "RenderDemoCloseUp".
void RegisterRenderDemo(Engine::SceneManager& scenes, const RenderDemoOptions& options = {});

} // namespace Demos
