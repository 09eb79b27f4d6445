#pragma once

namespace Ecs {

class Shared;
class Systems;

/// A step of a pipeline. Every step is optional: override the ones the system needs.
class System {
public:
    virtual ~System() = default;

    /// Takes the shared objects the system needs; runs for every system before any `Init`.
    virtual void Inject(const Shared&) {}
    /// Runs once, in pipeline order, after every system got its shared objects.
    virtual void Init(Systems&) {}
    /// Runs once per frame, in pipeline order.
    virtual void Run(Systems&) {}
    /// Runs once when the pipeline is torn down, in pipeline order.
    virtual void Destroy(Systems&) {}
};

} // namespace Ecs
