#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

/// A camera placed by its scene object: the level's perspective camera or the interface's
/// orthographic one. Its projections use the render world's viewport.
class SceneCamera : public Behaviour {
public:
    bool isMain = false;        ///< The level's camera (the first found wins).
    bool orthographic = false;  ///< The interface camera is orthographic.
    float fieldOfView = 60;     ///< Vertical degrees. [Limit: 1..179]
    float orthographicSize = 5; ///< Half the view height, world units. [Limit: > 0]
    float nearClip = 0.3f;      ///< Metres. [Limit: > 0]
    float farClip = 300;        ///< Metres. [Limit: > nearClip]

    void OnEnable() override;
    void OnDisable() override;

    /// The camera as it stands now, for a viewport of `viewport` pixels.
    Camera Build(glm::vec2 viewport) const;
    /// Projections through this camera at the current viewport (see Camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;

private:
    glm::vec2 CurrentViewport() const;
};

} // namespace Engine
