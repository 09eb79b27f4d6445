#pragma once

#include "engine/scene/Behaviour.h"

namespace Client {

/// A point from which enemy waves march out; each becomes a wave point entity when play starts.
class EnemyWavePoint : public Engine::Behaviour {};

} // namespace Client
