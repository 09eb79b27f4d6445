#pragma once

#include <string>

namespace Client {

/// One item that experience unlocks for the slingshot (an asset: lock lists refer to the same record).
struct PlayerLockItemConfig {
    enum class Type { Unit = 0, Arrow = 1, Stone = 2 };

    Type type = Type::Unit;           ///< What the slingshot shoots for this item.
    std::string characterPrefab;      ///< Name of the character template shot, for `Unit` items.
    std::string sprite;               ///< Name of the item's picture on the win screen's unlock bar.
    std::string spriteBackground;     ///< Name of the background picture on the win screen.
    std::string slingshotQueueSprite; ///< Name of the item's icon in the queue popup and the special button.
    std::string textForWinScreen = "None"; ///< Caption shown on the win screen.
};

} // namespace Client
