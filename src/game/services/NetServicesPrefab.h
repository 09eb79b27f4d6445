#pragma once

#include "engine/scene/Template.h"

namespace Client {

struct Config;

/// The outside-services template that the start-up instantiates once: one object carrying
/// NetServicesInit (with the outside SDKs' templates) and AppLovin (reading `config`, which must
/// outlive every instance).
Engine::Template NetServicesPrefab(const Config& config);

} // namespace Client
