#pragma once

namespace Engine {

class SceneManager;

/// The render demonstration: a level-like field with soldiers of both teams in rest pose, a
/// stone flying with its trail, the trajectory preview, particle effects, bars and text.
struct RenderDemoOptions {
    int characters = 24; ///< Characters on the field, both teams together. [Limit: 0..1000]
    bool effects = true; ///< Replays the particle effects on timers.
};

/// Registers the demo as the scene "RenderDemo".
void RegisterRenderDemo(SceneManager& scenes, const RenderDemoOptions& options = {});

} // namespace Engine
