/*
 * Centres the active child widgets of an object along one axis in two passes: the first sums their
 * sizes, the second places them at a running cursor. The position across that axis is kept, though
 * the anchors are centred on both.
 */
#include "engine/ui/UiLayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiElement.h"

namespace Engine {

void UiLayoutGroup::Arrange() const {
    const int axis = vertical ? 1 : 0;
    float total = 0;
    int count = 0;
    for (SceneObject* child : Object().Children())
        if (const UiElement* element = child->GetBehaviour<UiElement>(); element && child->ActiveSelf()) {
            total += element->sizeDelta[axis];
            ++count;
        }
    if (count == 0)
        return;
    total += spacing * float(count - 1);
    // Rows run left to right (+x), columns top to bottom (-y).
    const float direction = vertical ? -1.0f : 1.0f;
    // Two children 100 long with spacing 20 total 220, so the cursor starts at -110 and centred
    // pivots land at -60 and 60.
    float cursor = -total * 0.5f;
    for (SceneObject* child : Object().Children()) {
        UiElement* element = child->GetBehaviour<UiElement>();
        if (!element || !child->ActiveSelf())
            continue;
        const float length = element->sizeDelta[axis];
        // A column is walked from its top edge, so the pivot is measured from there: pivot 1 gives
        // share 0.
        const float pivotShare = vertical ? 1.0f - element->pivot[axis] : element->pivot[axis];
        element->anchorMin = element->anchorMax = glm::vec2(0.5f);
        glm::vec2 position = element->anchoredPosition;
        position[axis] = direction * (cursor + length * pivotShare);
        element->anchoredPosition = position;
        cursor += length + spacing;
    }
}

} // namespace Engine
