#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {

/// The scene object of one outside SDK: it finds the runtime's services when it wakes and tells its
/// SDK that it is there. Without installed services it logs an error and does nothing.
class OutsideServiceObject : public Behaviour {
public:
    enum class Kind { EventReporter, GameAnalytics, Attribution };

    explicit OutsideServiceObject(Kind kind) : _kind(kind) {}
    Kind GetKind() const { return _kind; }

    void Awake() override;
    void OnDestroy() override;

private:
    Kind _kind;
};

} // namespace Engine
