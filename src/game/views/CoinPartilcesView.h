#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/views/GameWidgets.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Engine {
class UiImage;
}

namespace Client {

/// The coin flight on the interface: the layer the coins fly in, the coin picture and the
/// destination of each coin kind, and the curve of their motion. Positions are canvas units of
/// `parent` (the layer's own units, origin at its pivot). The layer's widget is `parent`; the
/// picture of kind 0 is its widget "coins.coin", and the destinations are named by `targetNames`
/// anywhere on the interface.
class CoinPartilcesView : public Engine::Behaviour {
public:
    Engine::ObjectRef parent;                          ///< The layer the coins are created in.
    std::vector<Engine::Ref<Engine::UiImage>> prefabs; ///< The coin picture per coin kind.
    std::vector<Engine::ObjectRef> targetPositions;    ///< The destination per coin kind.
    /// Keys (flight time in seconds, fraction of the way) of the motion curve, in ascending time;
    /// linear between keys and flat outside them.
    std::vector<glm::vec2> moveCurve{{0, 0}, {0.35f, 0.12f}, {0.7f, 0.5f}, {1, 1}};
    float burstRadius = 70; ///< Canvas units around the start point over which the coins spread.
    std::vector<std::string> targetNames{
        std::string(Widgets::winCoinIcon)}; ///< Widgets of the destinations, by coin kind.

    /// Binds the fields to the widgets below the layer's object.
    void Bind();

    /// The fraction of the way travelled at flight time `time`.
    float EvaluateMoveCurve(float time) const;
    /// `world` (interface world space) in the units of `parent`.
    glm::vec2 ToParent(const glm::vec3& world) const;
    /// A point of the 3D world as it is seen on screen, in the units of `parent`.
    glm::vec2 WorldToParent(const glm::vec3& world) const;
    /// A new coin picture of kind `id` at `position` (units of `parent`); nullptr for an unknown kind.
    Engine::SceneObject* Instantiate(int id, glm::vec2 position) const;
    /// The destination of kind `id` in the units of `parent`, if there is one.
    bool TargetPosition(int id, glm::vec2& position) const;
};

} // namespace Client
