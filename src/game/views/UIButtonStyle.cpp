/*
 * Switches a button's look by handing one material to its graphics. Bind has to come first: until
 * the grey material is found, the grey state passes nullptr and so looks like the default one.
 */
#include "game/views/UIButtonStyle.h"

#include "engine/core/SharedObjects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiWorld.h"

namespace Client {

void UIButtonStyle::Bind() {
    if (Engine::UiWorld* world = Shared().Find<Engine::UiWorld>())
        grayscaleMaterial = world->FindMaterial("grayscale");
    if (!autoFind)
        return;
    std::vector<Engine::UiGraphic*> found;
    Object().GetBehavioursInChildren(found, true);
    // Replaces the old list, so binding again leaves no duplicates.
    graphics.assign(found.begin(), found.end());
}

void UIButtonStyle::SetMaterial(const Engine::UiMaterial* material) {
    for (const auto& graphic : graphics)
        if (Engine::UiGraphic* g = graphic.Get())
            g->SetMaterial(material);
}

} // namespace Client
