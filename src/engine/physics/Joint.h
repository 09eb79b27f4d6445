#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace Engine {

class PhysicsWorld;
class Rigidbody;

/// Joins the Rigidbody of its object to `connectedBody` (rag-doll bones). The joint works while
/// it is enabled and both bodies are in the world.
class Joint : public Behaviour {
public:
    enum class Kind {
        ConeTwist, ///< Swings inside a cone around `axis` and twists about it.
        Hinge,     ///< Turns about `axis` only.
    };

    ~Joint() override;

    Kind GetKind() const { return _kind; }
    void SetKind(Kind kind);
    Ref<Rigidbody> ConnectedBody() const { return _connected; }
    void SetConnectedBody(Rigidbody* body);
    /// Pivot in this object's local space. [Limit: finite]
    glm::vec3 Anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& anchor);
    /// Joint axis in this object's local space. [Limit: non-zero, finite]
    glm::vec3 Axis() const { return _axis; }
    void SetAxis(const glm::vec3& axis);
    /// Cone-twist limits in degrees: the two swing half-angles and the twist half-angle. [Limit: 0 to 180]
    void SetConeLimits(float swing1, float swing2, float twist);
    /// Hinge limits in degrees around `axis`. [Limit: -180 <= low <= high <= 180]
    void SetHingeLimits(float low, float high);
    float Swing1() const { return _swing1; }
    float Swing2() const { return _swing2; }
    float Twist() const { return _twist; }
    float Low() const { return _low; }
    float High() const { return _high; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    PhysicsWorld* _world = nullptr; ///< The world this is registered with.

    Kind _kind = Kind::ConeTwist;
    Ref<Rigidbody> _connected;
    glm::vec3 _anchor{0};
    glm::vec3 _axis{1, 0, 0};
    float _swing1 = 45;
    float _swing2 = 45;
    float _twist = 30;
    float _low = -90;
    float _high = 90;
};

} // namespace Engine
