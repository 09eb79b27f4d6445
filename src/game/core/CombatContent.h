#pragma once

namespace Engine {
class ContentRegistry;
}

namespace Client {

/// Registers the behaviours of character templates and wave points: CharacterView, CharacterAnim,
/// EyeArea, HealthBar_InstanceCanvas and EnemyWavePoint.
void RegisterCombatContent(Engine::ContentRegistry& registry);

} // namespace Client
