#pragma once

#include "engine/render/Camera.h"
#include "engine/render/RenderFrame.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class RenderWorld;

/// What a render behaviour sees while it adds its draws: the frame, the camera and its axes.
class RenderGather {
public:
    RenderGather(RenderWorld& world, RenderFrame& frame, double time);

    RenderWorld& World() const { return _world; }
    RenderFrame& Frame() const { return _frame; }
    const Camera& GetCamera() const { return _frame.camera; }
    /// The camera's right, up and position in world space.
    glm::vec3 Right() const { return _right; }
    glm::vec3 Up() const { return _up; }
    glm::vec3 Eye() const { return _eye; }
    /// Engine clock, seconds.
    double Time() const { return _time; }
    /// False when a sphere lies wholly outside the camera's view.
    bool Visible(const glm::vec3& centre, float radius) const;

private:
    RenderWorld& _world;
    RenderFrame& _frame;
    double _time;
    glm::vec3 _right, _up, _eye;
    glm::vec4 _planes[6];
};

} // namespace Engine
