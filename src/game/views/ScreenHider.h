#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace Client {

/// The tutorial's darkening overlay: it covers the screen but for its click area, the one place
/// a press passes through, framed by one of the masks below "tutorial.masks".
class ScreenHider : public Engine::Behaviour {
public:
    /// Binds the click area "tutorial.clickArea" and the masks' parent "tutorial.masks".
    void Bind();

    bool IsActive() const;
    void SetActive(bool active);
    /// Moves the click area to the x and y of `canvasPosition`, with the hider's own z.
    void SetClickAreaPosition(const glm::vec3& canvasPosition);
    /// Shows the mask with index `id` and hides the others.
    void SetMask(int id);

private:
    Engine::ObjectRef _clickArea;
    Engine::ObjectRef _maskParent;
};

} // namespace Client
