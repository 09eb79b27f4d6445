#pragma once

#include "app/AutoplayAim.h"
#include "app/AutoplayView.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Engine {
class Input;
class Runtime;
class UiElement;
class UiWorld;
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
/// "lobby.start", "win.next" and "fail.restart" when they can be pressed, buys upgrades in the
/// lobby (the cheapest whose price its coins cover, damage before health before units on a tie),
/// presses the upgrade a lobby tutorial points at (with a video when its coins fall short), and in
/// a level stretches the sling, drags to turn the aim onto the enemy nearest the door (for
/// a stone, the one with the most enemies around it), led by the enemy's walk over the flight
/// time, and releases. It holds fire while no path reaches an enemy. It sees only what a snapshot
/// shows and what is on screen (where a widget is, a price label), and finds the launch direction
/// by searching the slingshot's own ballistic path. Its choices draw on a generator of its own, so
/// the same seed, fixed delta and skill give the same run.
class Autoplay {
public:
    Autoplay(Engine::Runtime& runtime, Engine::Input& input, std::uint32_t seed, AutoplaySkill skill);

    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }

    /// Step 1 of the frame, before Input::BeginFrame: reads the game's view and queues its input.
    void BeforeInput();
    /// Shots released since the start.
    int Shots() const { return _shots; }
    /// Upgrades bought since the start.
    int Purchases() const { return _purchases; }
    /// What the bot saw in its last frame.
    const AutoplayView& View() const { return _view; }

    /// Yaw (degrees, about up, 0 along +z) and pitch (degrees, up positive) of a direction, and the
    /// flight time to the target along that path.
    struct Aim {
        double yaw = 0;
        double pitch = 0;
        double seconds = 0;
    };
    /// Where to aim for `target` from `launch` at its speed: the flattest path that reaches it, or
    /// nothing when no direction reaches it.
    static std::optional<Aim> SolveAim(const AutoplayView::Launch& launch, const glm::vec3& target);
    /// The aim, for a release `delay` seconds from now, at a target walking at `velocity` (m/s),
    /// led by the delay and its flight time.
    static std::optional<Aim> LeadAim(const AutoplayView::Launch& launch, const glm::vec3& target,
                                      const glm::vec3& velocity, double delay);

private:
    enum class Phase { Watching, Aiming };
    /// A target and its walk since the frame before.
    struct Target {
        glm::vec3 feet{0};
        glm::vec3 position{0}; ///< The point aimed at.
        glm::vec3 velocity{0}; ///< m/s, along the ground.
        float toDoor = 0;      ///< Metres from the door.
        int group = 1;         ///< Enemies within reach of a stone's burst around it (1 for other items).
        std::size_t index = 0; ///< Its place in the view, which breaks ties.
    };

    /// Presses and releases the first of the screens' buttons it may press; true when it did.
    bool PressScreenButton();
    /// The upgrade button the purchase policy presses now, or nullptr.
    Engine::UiElement* UpgradeToBuy(const Engine::UiWorld& ui) const;
    /// The upgrade button a lobby tutorial leaves uncovered when it covers every other button, or
    /// nullptr: a player follows the hand, paying with a video when the coins fall short.
    Engine::UiElement* TutorialUpgrade(const Engine::UiWorld& ui) const;
    void Press(const Engine::UiElement& widget);
    void PlayLevel();
    /// The aims at one enemy, for a release now and for one `lead` seconds later.
    struct Solution {
        Aim now;
        Aim planned;
        glm::vec3 enemy{0}; ///< Its feet.
    };
    /// The aims at the best target (while aiming, the one chosen) that the camera can reach from
    /// `aim`, or nothing.
    std::optional<Solution> ChooseAim(glm::dvec2 aim, double lead);
    /// The living enemies, best first (the densest group for a stone, then the nearest the door,
    /// then the view's order), with their walk since a moment ago; in storage kept between frames.
    std::vector<Target>& RankTargets();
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
    glm::dvec2 _error{0};                   ///< This shot's aiming error, degrees (yaw, pitch).
    AutoplayAim _camera;
    bool _newPlay = true;     ///< The next level frame starts a play: its camera is new.
    int _framesStretched = 0; ///< Frames of this shot with the sling stretched.
    double _aimStarted = 0;
    double _releaseAt = 0;            ///< Game time at which this shot is planned to leave.
    std::optional<glm::vec3> _chosen; ///< Feet of the enemy aimed at.
    int _shots = 0;
    int _purchases = 0;
    AutoplayView _view;
    std::vector<glm::vec3> _baseline; ///< Where the enemies were at `_baselineAt`, for their walk.
    double _baselineAt = 0;
    std::vector<glm::vec3> _recent; ///< The next baseline, taken at `_recentAt`.
    std::vector<Target> _targets;   ///< This frame's ranking.
    double _recentAt = 0;
};
