#pragma once

#include "ecs/Systems.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Client {

/// Adds the level scene's systems in their fixed order, each one-frame removal at its point. With
/// `only`, just the steps of those numbers (every removal keeps its point among them): a part of
/// the level run on its own, in the level's order.
void AddLevelPipeline(Ecs::Systems& systems, std::span<const int> only = {});

/// The battle's steps: perception, the brain, the attack cycle, the blows, damage, the health
/// bars, deaths, the bodies and the door.
inline constexpr int kCombatSteps[] = {14, 15, 16, 21, 28, 29, 30, 31, 32};

/// A numbered step of a pipeline table. A step whose system is not in the game yet keeps its
/// place and its removals, so the order of the table never changes as systems arrive.
class PipelineTable {
public:
    using Factory = std::function<std::unique_ptr<Ecs::System>()>;

    /// A table that adds the steps numbered in `only`, or every step when it is empty.
    explicit PipelineTable(Ecs::Systems& systems, std::span<const int> only = {})
        : _systems(systems), _only(only) {}

    /// Step `number` (the next one; a gap or repeat is a broken table: a broken invariant).
    PipelineTable& Step(int number, std::string name, const Factory& make = {});
    /// One-frame removals right after the current step, in this order.
    template <class... T> PipelineTable& Removes() {
        (_systems.DelHere<T>(), ...);
        return *this;
    }
    /// Names of the steps whose systems are not in the game yet.
    const std::vector<std::string>& Waiting() const { return _waiting; }

private:
    Ecs::Systems& _systems;
    std::span<const int> _only;
    int _last = 0;
    std::vector<std::string> _waiting;
};

template <class T, class... A> PipelineTable::Factory Make(A... args) {
    return [=] { return std::make_unique<T>(args...); };
}

} // namespace Client
