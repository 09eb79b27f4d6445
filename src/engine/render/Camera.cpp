#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {

// The content's axes keep +X to the right while looking along +Z, the mirror of a right-handed
// GL view; flipping z once here turns one into the other.
const glm::mat4 kContentToGlView = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));

} // namespace

void Camera::SetPose(const glm::vec3& position, const glm::quat& rotation) {
    _position = position;
    _rotation = glm::normalize(rotation);
}

glm::mat4 Camera::View() const {
    const glm::mat4 world = glm::translate(glm::mat4(1), _position) * glm::mat4_cast(_rotation);
    return kContentToGlView * glm::inverse(world);
}

glm::mat4 Camera::Projection() const {
    if (orthographic) {
        const float halfHeight = orthographicSize;
        const float halfWidth = halfHeight * Aspect();
        return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 view = View() * glm::vec4(world, 1);
    const glm::vec4 clip = Projection() * view;
    // Orthographic clip w is 1; a perspective point behind the camera keeps its mirrored x, y
    // like the desktop engines do, with a negative z telling the caller.
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / std::abs(w);
    return {(ndc.x * 0.5f + 0.5f) * _viewport.x, (ndc.y * 0.5f + 0.5f) * _viewport.y, -view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 ndc = glm::vec2(screen) / _viewport * 2.0f - 1.0f;
    glm::vec3 view;
    if (orthographic) {
        view = {ndc.x * orthographicSize * Aspect(), ndc.y * orthographicSize, -screen.z};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        view = {ndc.x * tanHalf * Aspect() * screen.z, ndc.y * tanHalf * screen.z, -screen.z};
    }
    return glm::vec3(glm::inverse(View()) * glm::vec4(view, 1));
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    if (orthographic) {
        return {ScreenToWorldPoint({screen, nearClip}), _rotation * glm::vec3(0, 0, 1)};
    }
    const glm::vec3 far = ScreenToWorldPoint({screen, 1});
    return {_position, glm::normalize(far - _position)};
}

} // namespace Engine
