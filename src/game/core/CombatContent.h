#pragma once

namespace Engine {
class ContentRegistry;
}

namespace Client {

/// Registers the behaviours of character templates, the door and wave points: CharacterView,
/// CharacterAnim, EyeArea, HealthBar_InstanceCanvas, DoorView and EnemyWavePoint.
void RegisterCombatContent(Engine::ContentRegistry& registry);

} // namespace Client
