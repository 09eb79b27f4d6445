/*
 * Shows a scene made from one interface layout, with a behaviour on its canvas that drives bars, a
 * percentage and a pointer from the clock and reacts to two buttons. Build is handed to the scene
 * manager at registration; when run, it needs the interface world first, then the layout, and only
 * then the canvas to attach the behaviour to. Elements are looked up by name at each use, and one
 * that is absent is skipped.
 */
#include "app/demos/WidgetGallery.h"

#include "engine/core/Log.h"
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiLayoutLoader.h"
#include "engine/ui/UiWorld.h"

#include <cmath>
#include <vector>

namespace Demos {
namespace {

using namespace Engine;

/// Moves the test screen's bars and hand, and wires its demonstration controls.
class WidgetGalleryScreen : public Behaviour {
public:
    WidgetGalleryScreen(UiCanvas& canvas, const UiWorld& world) : _canvas(canvas), _world(world) {}

    void Start() override {
        if (UiElement* units = _canvas.Find("upgrade.units"))
            units->OnPointerClick([this] { ToggleOverlay(); });
        if (UiElement* settings = _canvas.Find("lobby.settings"))
            settings->OnPointerClick([this] { ToggleGrey(); });
    }

    void Update() override {
        const float t = static_cast<float>(Shared().Get<Engine::Time>().time);
        // The remainder makes a sawtooth: the fill climbs from 0 towards 1 and drops back to 0
        // each time t grows by 2, so t = 3 gives 0.5.
        SetFill("cooldownFill", std::fmod(t * 0.5f, 1.0f));
        SetFill("queueBarFill", std::fmod(t * 0.35f, 1.0f));
        // Swings between 0.3 and 0.5; the label below rounds the same value, so 0.456 reads 46%.
        const float experience = 0.4f + 0.1f * std::sin(t);
        SetFill("expBarFill", experience);
        if (UiElement* label = _canvas.Find("expLabel"))
            label->Object().GetBehaviour<UiLabel>()->text =
                std::to_string(int(std::lround(experience * 100))) + "%";
        if (UiElement* hand = _canvas.Find("uiHelpPointer"))
            hand->Object().SetLocalScale(glm::vec3(0.9f + 0.1f * std::sin(t * 6)));
    }

private:
    void SetFill(const char* name, float amount) const {
        if (UiElement* element = _canvas.Find(name))
            if (UiImage* image = element->Object().GetBehaviour<UiImage>())
                image->SetFillAmount(amount);
    }

    void ToggleOverlay() const {
        if (UiElement* overlay = _canvas.Find("screenHider"))
            overlay->Object().SetActive(!overlay->Object().ActiveSelf());
    }

    void ToggleGrey() {
        UiElement* units = _canvas.Find("upgrade.units");
        if (!units)
            return;
        // Flipped only once the element is found, so the flag keeps matching the look; a null
        // material takes the grey off again.
        _grey = !_grey;
        std::vector<UiGraphic*> graphics;
        units->Object().GetBehavioursInChildren(graphics, true);
        for (UiGraphic* graphic : graphics)
            graphic->SetMaterial(_grey ? _world.FindMaterial("grayscale") : nullptr);
    }

    // Both references are borrowed, so the canvas and the world must outlive this behaviour.
    UiCanvas& _canvas;
    const UiWorld& _world;
    bool _grey = false;
};

void Build(Scene& scene) {
    UiWorld* world = scene.Shared().Find<UiWorld>();
    if (!world) {
        Log::Error("WidgetTest: the runtime has no interface");
        return;
    }
    const UiLayout* layout = world->FindLayout("WidgetTest");
    if (!layout) {
        Log::Error("WidgetTest: there is no layout ui/WidgetTest.json");
        return;
    }
    UiCanvas& canvas = UiLayoutLoader::Build(*layout, scene);
    canvas.Object().AddBehaviour<WidgetGalleryScreen>(canvas, *world);
}

} // namespace

void RegisterWidgetGallery(SceneManager& scenes) {
    scenes.Register("WidgetTest", Build);
}

} // namespace Demos
