#pragma once

namespace Engine {
class SceneManager;
}

namespace Demos {

/// The widget gallery, registered as the scene "WidgetTest": the layout content/ui/WidgetTest.json (every
/// kind of widget: buttons, labels, bars, radial fills, grey icons, the icons of every screen) with its bars
/// moving and a few controls that react: "upgrade.units" shows the tutorial overlay, whose hole
/// then lets only the same button through; "lobby.settings" turns the units button grey or back.
void RegisterWidgetGallery(Engine::SceneManager& scenes);

} // namespace Demos
