#pragma once

#include "ecs/DelHereSystem.h"
#include "ecs/Shared.h"
#include "ecs/System.h"
#include "ecs/TypeName.h"
#include "ecs/World.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Ecs {

/// A step left out of the pipeline because its `Inject` or `Init` failed.
struct StepFailure {
    std::string step;        ///< Readable type name of the step's system.
    std::string missingType; ///< The shared object it asked for that nobody injected; empty otherwise.
    std::string what;        ///< What failed.

    /// "<step> is disabled: <what>".
    std::string Text() const;
};

/// An ordered pipeline of systems over one world. Steps run in the order they were added; a one-frame
/// removal point (`DelHere`) is a step of its own, and removals after the last step (`DelAfterLast`)
/// follow every step. An exception escaping a step goes to the error handler, and the pipeline goes on
/// with the next step.
class Systems {
public:
    /// Receives the readable type name of the failed system and the exception's message.
    using ErrorHandler = std::function<void(std::string_view systemName, std::string_view what)>;

    explicit Systems(World& world);
    /// Runs `Destroy` when the pipeline was initialised and not yet destroyed.
    ~Systems();
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;

    /// Appends a system of type T built from `args`.
    template <class T, class... A> Systems& Add(A&&... args) {
        static_assert(std::is_base_of_v<System, T>, "a pipeline step derives from Ecs::System");
        return AddStep(std::make_unique<T>(std::forward<A>(args)...), TypeName<T>());
    }
    /// Appends a system; a null one is a broken invariant (left out in a release build).
    Systems& Add(std::unique_ptr<System> system);
    /// Appends the one-frame removal point of T: T leaves every entity that has it.
    template <class T> Systems& DelHere() {
        return AddStep(std::make_unique<DelHereSystem<T>>(_world), "Ecs::DelHere<" + TypeName<T>() + ">");
    }
    /// Shares `object` as T with every system, replacing an earlier object of the same type.
    template <class T> Systems& Inject(T& object) {
        _shared.Set(object);
        return *this;
    }
    /// Removes T from every entity that has it after the last step of each run, even after steps added
    /// later: the point for records raised from outside between two runs. Once per type.
    template <class T> Systems& DelAfterLast() {
        return AddLastStep(std::make_unique<DelHereSystem<T>>(_world),
                           "Ecs::DelAfterLast<" + TypeName<T>() + ">");
    }

    /// Runs every system's `Inject`, then every system's `Init`. Once; no step can be added afterwards.
    /// Returns the steps left out because one of the two failed: empty when every step runs.
    [[nodiscard]] std::vector<StepFailure> Init();
    /// Runs every step once, in order. Running before `Init` or after `Destroy` is a broken invariant
    /// (a release build runs nothing).
    void Run();
    /// Runs every system's `Destroy`, in order. Once; does nothing before `Init`.
    void Destroy();

    World& GetWorld() { return _world; }
    const Shared& GetShared() const { return _shared; }
    /// Replaces the handler of exceptions escaping a step; the default writes them to std::cerr.
    void SetErrorHandler(ErrorHandler handler);

private:
    struct Step {
        std::unique_ptr<System> system;
        std::string name;
        bool ready = true; ///< False once its Inject or Init failed: it runs no more.
    };
    enum class Stage { Building, Running, Destroyed };

    Systems& AddStep(std::unique_ptr<System> system, std::string name);
    Systems& AddLastStep(std::unique_ptr<System> system, std::string name);
    /// Whether steps may still be added; adding one after `Init` is a broken invariant (a release build
    /// leaves that step out).
    bool AcceptsSteps(const std::string& name) const;
    /// Runs `call` on every ready step; `onFailure(step)` handles what escapes it.
    template <class F, class H> void ForEachStep(F&& call, H&& onFailure);
    /// Disables the step and describes the exception being handled.
    static StepFailure SetUpFailure(Step& step);
    /// Hands the exception being handled to the error handler.
    void ReportFailure(const Step& step);

    World& _world;
    Shared _shared;
    std::vector<Step> _steps;
    std::vector<Step> _lastSteps; ///< Removals after the last step, always after every other step.
    ErrorHandler _errorHandler;
    Stage _stage = Stage::Building;
};

} // namespace Ecs
