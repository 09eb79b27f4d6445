#pragma once

#include "engine/scene/Ref.h"
#include "game/core/config/PlayerLockItemConfig.h"
#include "game/views/ViewsFwd.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

// Records of the slingshot entity.
namespace Client::Components {

struct Slingshot {
    Engine::Ref<CharacterRagdollWrapper> characterRagdoll;
    const Engine::Template* stretchedCharacterViewPrefab =
        nullptr;              ///< Unit kind loaded when the item is a unit.
    bool needInit = true;     ///< Until the aiming scheme starts the first reload.
    std::int32_t queueId = 0; ///< Index in SlingshotQueue of the loaded item.
    PlayerLockItemConfig::Type queueType = PlayerLockItemConfig::Type::Unit;
    glm::vec3 rabberOffset{0}; ///< Offset of the loaded projectiles from the rubber point.
    std::vector<Engine::Ref<CharacterRagdollWrapper>> characters; ///< Rag-dolls of the loaded units.
    std::vector<Engine::ObjectRef> projectlineTransforms;         ///< Every projectile currently loaded.
    Engine::Ref<SlingshotView> view;

    void Init(Engine::Ref<SlingshotView> slingshotView) { view = slingshotView; }
};

/// Aiming scheme A; its SetState clears the state time.
struct SlingshotControllA {
    enum class State { Idle = 0, Stretched = 1 };
    State state = State::Idle;
    std::int32_t subState = 0;
    float stateTime = 0;
    bool needStateInit = true; ///< The state's entry actions are still to run.

    void SetState(State next) {
        state = next;
        stateTime = 0;
        needStateInit = true;
    }
};

/// Aiming scheme B; its SetState keeps the state time.
struct SlingshotControllB {
    enum class State { Idle = 0, Stretched = 1 };
    State state = State::Idle;
    std::int32_t subState = 0;
    float stateTime = 0;
    bool needStateInit = true;

    void SetState(State next) {
        state = next;
        needStateInit = true;
    }
};

struct CameraControll {
    bool isInit = false;
    glm::vec2 offset{0};                 ///< Degrees of pitch and yaw from the starting orientation.
    glm::quat defaultRotate{1, 0, 0, 0}; ///< Camera rotation at start.
    glm::vec2 defaultRotate2{0};         ///< Starting pitch and yaw.
    bool isLock = true;                  ///< The camera is frozen.
};

/// Build the queue.
struct SlingshotQueueCreate {};

/// The items the slingshot shoots, in order.
struct SlingshotQueue {
    struct Item {
        const PlayerLockItemConfig* lockItem = nullptr;
        bool useOnce = false;                          ///< The item leaves the queue once shot.
        const Engine::Template* trailPrefab = nullptr; ///< Trail attached to its projectile.
        std::int32_t popupColorState = 0;              ///< 0: an ordinary item; 1: the special unit.

        /// "useOnce={0}, lockItem{1}"
        std::string ToString() const;
    };

    std::vector<Item> _list;

    int Count() const { return int(_list.size()); }
    /// An index outside the list throws std::out_of_range (an error of the caller).
    const Item& Get(int i) const { return _list.at(std::size_t(i)); }
    void Set(int i, const Item& item) { _list.at(std::size_t(i)) = item; }
    const PlayerLockItemConfig* GetLockItem(int i) const { return Get(i).lockItem; }
    void Add(const Item& item) { _list.push_back(item); }
    void Remove(int id);
};

/// Load the projectiles of a queue item (one frame).
struct SlingshotCreateProjectileCmd {
    std::int32_t queueId = 0;
    void Init(std::int32_t id) { queueId = id; }
};

struct SlingshotProjectiles {
    std::int32_t queueId = 0; ///< Queue index of the item whose projectiles are loaded.
};

/// The loaded projectiles follow the stretched rubber this frame.
struct SlingshotProjectileUpdate {};
/// The loaded projectiles have left the slingshot.
struct SlingshotProjectilesRemove {};
/// Release (one frame).
struct SlingshotShotCmd {};
/// A shot was made (one frame).
struct SlingshotShotEvent {};

struct SlingshotReload {
    float timer = 0; ///< Seconds of cooldown remaining.
    void Init(float duration) { timer = duration; }
};

/// The cooldown ended (one frame).
struct SlingshotReloadEvent {};

} // namespace Client::Components
