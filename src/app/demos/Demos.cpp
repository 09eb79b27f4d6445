/*
 * Gathers the registration of the demonstration scenes in one call, to which a new demo has to be
 * added.
 */
#include "app/demos/Demos.h"

#include "app/demos/AdsDemo.h"
#include "app/demos/AnimationDemo.h"
#include "app/demos/RenderDemo.h"
#include "app/demos/WidgetGallery.h"

namespace Demos {

void RegisterDemos(Engine::SceneManager& scenes) {
    RegisterRenderDemo(scenes);
    RegisterAdsDemo(scenes);
    RegisterAnimationDemo(scenes);
    RegisterWidgetGallery(scenes);
}

} // namespace Demos
