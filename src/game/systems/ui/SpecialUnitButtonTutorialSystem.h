#pragma once

#include "ecs/System.h"
#include "ecs/World.h"

namespace Client {

class CanvasView;

/// The upgrade tutorial: the screen darkens but for the units upgrade button, the hand bounces over
/// it, and until it is clicked every other click and every press is swallowed. The pipeline holds two
/// of these: the interceptor runs first in the frame, the default step after the lobby's popups.
class SpecialUnitButtonTutorialSystem : public Ecs::System {
public:
    enum class Type { ClickInterceptor = 0, Default = 1 };

    explicit SpecialUnitButtonTutorialSystem(Type type) : _type(type) {}

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void Intercept(Ecs::World& world);
    void Default(Ecs::World& world);

    Type _type;
    CanvasView* _canvas = nullptr;
};

} // namespace Client
