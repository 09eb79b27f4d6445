#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <optional>

/// How the bot's drags turn the slingshot, learned from what it sees. A drag moves the aim the
/// camera heads for by a fixed number of degrees per pixel, and the camera eases there, covering a
/// share of the way each frame, within limits of its own. The bot keeps where the camera heads
/// (`Target`), learns the degrees per pixel once, from its first large drag on each axis (predicting
/// where the easing ends from the steps of three aims), and a limit from an aim that came to rest
/// short of its target; a new level keeps the degrees per pixel and forgets the limits. Angles are (yaw,
/// pitch) in degrees.
class AutoplayAim {
public:
    /// A new level: the camera rests at `aim`, its limits unknown.
    void Reset(glm::dvec2 aim);
    /// A shot begins: the sling is pressed.
    void Press();
    /// The aim of a frame in which the camera may turn.
    void See(glm::dvec2 aim);
    /// Where the camera is heading.
    glm::dvec2 Target() const { return _target; }
    /// The drag (pixels) that makes the camera head for `wanted`; the target follows it.
    glm::vec2 DragFor(glm::dvec2 wanted);
    /// A large drag is still teaching how far a pixel turns: the next drag waits for it.
    bool Learning() const { return _learning; }
    /// Whether `aim` lies inside the limits learned so far.
    bool Reachable(glm::dvec2 aim) const;
    glm::dvec2 DegreesPerPixel() const { return _degreesPerPixel; }

private:
    /// Where the easing that the last three aims show comes to rest, or nothing when they do not
    /// show one.
    std::optional<glm::dvec2> Resting() const;

    glm::dvec2 _target{0};
    std::array<glm::dvec2, 3> _aims{}; ///< The last aims seen, oldest first.
    int _seen = 0;                     ///< Aims seen since the last large drag, or since the reset.
    std::array<int, 2> _stillFrames{}; ///< Frames in a row with the aim held short, per axis.
    int _sinceDrag = 0;                ///< Frames seen since the last drag.
    glm::dvec2 _degreesPerPixel{0.3, 0.3};
    bool _learning = false;         ///< The last large drag still teaches the degrees per pixel.
    std::array<bool, 2> _learned{}; ///< The degrees per pixel of an axis were learned (once).
    glm::dvec2 _learnFrom{0};       ///< The target before that drag.
    glm::vec2 _learnDrag{0};        ///< That drag.
    std::array<int, 2> _heldSide{}; ///< Per axis: the side (+1 above, -1 below) of the last stop short.
    glm::dvec2 _heldAt{0};          ///< Where that stop was.
    glm::dvec2 _low{-360, -90};     ///< Lowest yaw and pitch known to be reachable.
    glm::dvec2 _high{360, 90};      ///< Highest.
};
