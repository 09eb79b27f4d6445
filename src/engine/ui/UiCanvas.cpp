/*
 * Sizes a tree of widgets to the window, then draws it and finds presses in it. Layout must run
 * first after a window change, since the pixel conversions use the window size it stored. Drawing,
 * hit tests and visible lookups share one parents-first walk, so the last match in that walk is
 * the one on top.
 */
#include "engine/ui/UiCanvas.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiLayoutGroup.h"
#include "engine/ui/UiWorld.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {
namespace {

/// Depth-first over the active objects below `object`, parents first.
template <class F> void Walk(const SceneObject& object, F&& visit) {
    for (SceneObject* child : object.Children()) {
        // Skipping here drops the whole subtree, not just this object.
        if (!child->ActiveInHierarchy() || child->IsDestroying())
            continue;
        visit(*child);
        Walk(*child, visit);
    }
}

// The order of Walk without its filter, so a lookup by name also reaches inactive objects.
template <class F> void WalkAll(const SceneObject& object, F&& visit) {
    for (SceneObject* child : object.Children()) {
        visit(*child);
        WalkAll(*child, visit);
    }
}

} // namespace

void UiCanvas::OnEnable() {
    if (UiWorld* world = Shared().Find<UiWorld>())
        world->Add(*this);
}

void UiCanvas::OnDisable() {
    if (UiWorld* world = Shared().Find<UiWorld>())
        world->Remove(*this);
}

void UiCanvas::Layout(glm::vec2 pixels) {
    _pixels = glm::max(pixels, glm::vec2(1));
    // A 540x960 window with a reference of 1080 gives factor 0.5 and a canvas of 1080x1920 units;
    // at worldHeight 10 one unit is then 10/1920 world units. The lower bounds keep a minimised
    // window or a zero setting from dividing by zero.
    _scaleFactor = std::min(_pixels.x, _pixels.y) / std::max(referenceShortSide, 1e-3f);
    _canvasSize = _pixels / _scaleFactor;
    const float worldPerUnit = std::max(worldHeight, 1e-3f) / _canvasSize.y;
    if (Object().LocalScale() != glm::vec3(worldPerUnit))
        Object().SetLocalScale(glm::vec3(worldPerUnit));
    LayoutChildren(Object(), _canvasSize, glm::vec2(0));
}

void UiCanvas::LayoutChildren(SceneObject& object, glm::vec2 size, glm::vec2 pivot) {
    // Arranging comes before the children's own Layout, so what it changes in their layout fields
    // counts in this same pass.
    if (const UiLayoutGroup* group = object.GetBehaviour<UiLayoutGroup>(); group && group->Enabled())
        group->Arrange();
    for (SceneObject* child : object.Children()) {
        if (!child->ActiveInHierarchy())
            continue;
        if (UiElement* element = child->GetBehaviour<UiElement>()) {
            element->Layout(size, pivot);
            LayoutChildren(*child, element->Size(), element->pivot);
        } else {
            // An object without a UiElement is transparent to layout: its children are anchored in
            // the rectangle of the nearest widget above.
            LayoutChildren(*child, size, pivot);
        }
    }
}

glm::mat4 UiCanvas::WorldToPixels() const {
    const float pixelsPerWorld = _pixels.y / std::max(worldHeight, 1e-3f);
    const glm::vec3 origin = Object().Position();
    // Points are moved by -origin first and scaled second. With a 1920 pixel high window and
    // worldHeight 10, a point 5 units above the origin lands at pixel y 960.
    return glm::translate(glm::scale(glm::mat4(1), glm::vec3(pixelsPerWorld)), -origin);
}

glm::vec2 UiCanvas::WorldToPixel(const glm::vec3& world) const {
    return glm::vec2(WorldToPixels() * glm::vec4(world, 1));
}

glm::vec3 UiCanvas::PixelToWorld(glm::vec2 pixel) const {
    return glm::vec3(glm::inverse(WorldToPixels()) * glm::vec4(pixel, 0, 1));
}

UiElement* UiCanvas::HitTest(glm::vec2 pixel) const {
    const glm::vec3 world = PixelToWorld(pixel);
    UiElement* top = nullptr;
    Walk(Object(), [&](SceneObject& object) {
        UiElement* element = object.GetBehaviour<UiElement>();
        // Each later hit replaces the earlier one. A widget that refuses the press does not stop
        // the walk, so children reaching outside their parent can still be hit.
        if (element && element->Enabled() && element->AcceptsPress(world))
            top = element;
    });
    return top;
}

void UiCanvas::Draw(UiDrawList& list, const UiDrawContext& context) const {
    Walk(Object(), [&](SceneObject& object) {
        const UiElement* element = object.GetBehaviour<UiElement>();
        if (!element)
            return;
        for (const auto& behaviour : object.Behaviours())
            if (const auto* graphic = dynamic_cast<const UiGraphic*>(behaviour.get());
                graphic && graphic->Enabled() && !graphic->Invisible())
                graphic->Draw(list, context, *element);
    });
}

void UiCanvas::ForEachVisible(const std::function<void(UiElement&)>& visit) const {
    Walk(Object(), [&](SceneObject& object) {
        if (UiElement* element = object.GetBehaviour<UiElement>())
            visit(*element);
    });
}

UiElement* UiCanvas::Find(std::string_view name) const {
    UiElement* found = nullptr;
    WalkAll(Object(), [&](SceneObject& object) {
        // An object with the right name but no UiElement leaves `found` null, and the search goes
        // on to the next namesake.
        if (!found && object.Name() == name)
            found = object.GetBehaviour<UiElement>();
    });
    return found;
}

UiElement* UiCanvas::FindVisible(std::string_view name) const {
    UiElement* found = nullptr;
    ForEachVisible([&](UiElement& element) {
        if (element.Object().Name() == name)
            found = &element;
    });
    return found;
}

glm::vec2 UiCanvas::CentrePixel(const UiElement& element) const {
    // This is (0.5 - pivot) * size: a pivot of 0 and a size of 100 give (50, 50).
    const glm::vec2 centre = (element.RectMin() + element.RectMax()) * 0.5f;
    return WorldToPixel(element.Object().TransformPoint(glm::vec3(centre, 0)));
}

} // namespace Engine
