/*
 * Captures the camera's axes, position and six frustum planes once at construction, so the frame's
 * camera must be set beforehand. Visible then tests spheres against those stored planes.
 */
#include "engine/render/RenderGather.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace Engine {

RenderGather::RenderGather(RenderWorld& world, RenderFrame& frame, double time)
    : _world(world), _frame(frame), _time(time) {
    const glm::quat rotation = frame.camera.Rotation();
    _right = rotation * glm::vec3(1, 0, 0);
    _up = rotation * glm::vec3(0, 1, 0);
    _eye = frame.camera.Position();
    // Frustum planes from the view-projection rows (Gribb and Hartmann), normalised.
    const glm::mat4 m = glm::transpose(frame.camera.ViewProjection());
    _planes[0] = m[3] + m[0];
    _planes[1] = m[3] - m[0];
    _planes[2] = m[3] + m[1];
    _planes[3] = m[3] - m[1];
    _planes[4] = m[3] + m[2];
    _planes[5] = m[3] - m[2];
    // Unit normals turn the plane equation into a distance that Visible can compare with a radius.
    for (glm::vec4& plane : _planes) {
        plane /= glm::length(glm::vec3(plane));
    }
}

bool RenderGather::Visible(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& plane : _planes) {
        // Inside is positive: with radius 2, a centre at -1.5 is kept and one at -2.5 is rejected.
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) {
            return false;
        }
    }
    return true;
}

} // namespace Engine
