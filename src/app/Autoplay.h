#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <random>
#include <string>

namespace Engine {
class Input;
class Runtime;
} // namespace Engine

/// How well the bot plays: 1 aims as well as the slingshot allows and reacts at once; 0 misses by
/// several degrees and takes over a second to react.
struct AutoplaySkill {
    double skill = 1; ///< [Limit: 0 to 1]

    /// Standard deviation of the aiming error, degrees, on each axis.
    double AimErrorDegrees() const { return (1 - skill) * 6; }
    /// Seconds between seeing something to do and starting it.
    double ReactionSeconds() const { return 0.1 + (1 - skill) * 1.2; }
};

/// Plays the game as a player would, through the same input as a person or a script: presses
/// "lobby.start", "win.next" and "fail.restart" when they can be pressed, and in a level stretches
/// the sling, drags to turn the aim onto the enemy nearest the door (for a stone, the one with the
/// most enemies around it) and releases. It sees only what a snapshot shows and what is on
/// screen (where a widget is), and finds the launch direction by searching the slingshot's own
/// ballistic path. Its choices draw on a generator of its own, so the same seed, fixed delta and
/// skill give the same run.
class Autoplay {
public:
    Autoplay(Engine::Runtime& runtime, Engine::Input& input, std::uint32_t seed, AutoplaySkill skill);

    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }

    /// Step 1 of the frame, before Input::BeginFrame: reads the snapshot and queues its input.
    void BeforeInput();

private:
    enum class Phase { Watching, Aiming };
    /// Yaw (degrees, about up, 0 along +z) and pitch (degrees, up positive) of a direction.
    struct Aim {
        double yaw = 0;
        double pitch = 0;
    };

    /// Presses and releases the first of the screens' buttons it may press; true when it did.
    bool PressScreenButton();
    void PlayLevel(const nlohmann::json& game);
    /// Where to aim for `target` from the launch, or nothing when no direction reaches it.
    static std::optional<Aim> SolveAim(const nlohmann::json& launch, const glm::vec3& target);
    /// The enemy to shoot at with `item` loaded, or nothing while no enemy lives.
    static std::optional<glm::vec3> ChooseTarget(const nlohmann::json& game, const std::string& item);
    /// A point of the window where a press reaches the game rather than a widget.
    std::optional<glm::vec2> FreePoint() const;
    void Release();
    /// True once the reaction delay that starts at the first call after a reset has passed.
    bool Reacted();
    double Gaussian();

    Engine::Runtime& _runtime;
    Engine::Input& _input;
    std::mt19937 _random;
    AutoplaySkill _skill;
    bool _enabled = false;

    Phase _phase = Phase::Watching;
    std::optional<double> _reactAt;         ///< Game time at which the current reaction ends.
    std::optional<glm::vec2> _clickRelease; ///< A button press to release in the next frame.
    glm::vec2 _pointer{0};                  ///< Where the bot's pointer is while the sling is held.
    Aim _error;                             ///< This shot's aiming error.
    std::optional<Aim> _lastAim;            ///< The aim seen in the frame before.
    glm::vec2 _sent{0};                     ///< Pixels dragged since the aim last settled.
    std::optional<Aim> _sentFrom;           ///< The settled aim the drag of `_sent` started from.
    glm::vec2 _degreesPerPixel{0.3f, 0.3f}; ///< Learned response of the aim to a drag (yaw, pitch).
    double _aimStarted = 0;
    int _corrections = 0;
    int _framesAiming = 0;
};
