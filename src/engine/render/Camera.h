#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

/// A ray from `origin` along the unit vector `direction`.
struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
};

/// A camera's projection and pose, and the conversions between world and screen.
///
/// Axes as the game's content uses them: +X right, +Y up, +Z forward. A camera looks along its
/// local +Z with its local +X to the right of the screen (a positive yaw turns it to the right,
/// a positive pitch tilts it down). Screen points are in pixels with the origin at the
/// bottom-left corner, y up; their z is the distance in front of the camera in world units.
class Camera {
public:
    bool orthographic = false;  ///< Orthographic (the interface camera) or perspective.
    float fieldOfView = 60;     ///< Vertical field of view in degrees (perspective). [Limit: 1..179]
    float orthographicSize = 5; ///< Half the view height in world units (orthographic). [Limit: > 0]
    float nearClip = 0.3f;      ///< Near plane distance in world units. [Limit: > 0]
    float farClip = 1000;       ///< Far plane distance in world units. [Limit: > nearClip]

    /// Places the camera.
    void SetPose(const glm::vec3& position, const glm::quat& rotation);
    /// The viewport size in pixels. [Limit: >= 1 each]
    void SetViewport(glm::vec2 size) { _viewport = glm::max(size, glm::vec2(1)); }

    glm::vec3 Position() const { return _position; }
    glm::quat Rotation() const { return _rotation; }
    glm::vec2 Viewport() const { return _viewport; }
    float Aspect() const { return _viewport.x / _viewport.y; }

    /// World to view space (a right-handed GL view: the camera looks down its -Z).
    glm::mat4 View() const;
    /// View to clip space.
    glm::mat4 Projection() const;
    glm::mat4 ViewProjection() const { return Projection() * View(); }

    /// A world point as a screen point (x, y in pixels; z its distance in front of the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The world point seen at screen point (x, y) at distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// The ray from the camera through screen point (x, y).
    Ray ScreenPointToRay(glm::vec2 screen) const;

private:
    glm::vec3 _position{0};
    glm::quat _rotation{1, 0, 0, 0};
    glm::vec2 _viewport{1280, 720};
};

} // namespace Engine
