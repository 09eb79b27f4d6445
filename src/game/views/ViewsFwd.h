#pragma once

// The scene-side views that component records refer to through checked handles.
namespace Client {
class CharacterView;
class CharacterRagdollWrapper;
class SlingshotView;
class EnemyWavePoint;
class HealthBar_InstanceCanvas;
class UIButtonStyle;
class SlingshotQueuePopup;
class UpgradePopup;
class WinScreen;
class LevelGroupPopup;
class SpecialUnitButton;
class CoinPartilcesView;
class UiBurstFx;
class ProgressBar;
class UiHelpPointer;
class ScreenHider;
class SettingsScreen;
class GameDebugWindow;
namespace View {
class ProjectileStone;
} // namespace View
} // namespace Client

namespace Engine {
class Collider;
class Template;
} // namespace Engine
