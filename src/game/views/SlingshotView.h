#pragma once

#include "engine/scene/Behaviour.h"

namespace Client {

/// The level's slingshot: shown, hidden and raised into place by the level set-up; the
/// slingshot systems bind to it through the slingshot entity.
class SlingshotView : public Engine::Behaviour {};

} // namespace Client
