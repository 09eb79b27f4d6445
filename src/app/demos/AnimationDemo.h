#pragma once

namespace Engine {
class SceneManager;
}

namespace Demos {

/// Registers the scene "AnimationDemo": the character variants in two rows, each playing one of
/// the shipped clips through its controller, with the state's name over its head. One-shot clips
/// play again every few seconds.
void RegisterAnimationDemo(Engine::SceneManager& scenes);

} // namespace Demos
