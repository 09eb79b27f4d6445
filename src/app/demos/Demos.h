#pragma once

namespace Engine {
class SceneManager;
}

namespace Demos {

/// Registers every demonstration scene: "RenderDemo", "RenderDemoCloseUp", "AnimationDemo",
/// "AdsDemo" and the widget gallery "WidgetTest".
void RegisterDemos(Engine::SceneManager& scenes);

} // namespace Demos
