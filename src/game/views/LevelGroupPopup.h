#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <glm/vec4.hpp>
#include <string>

namespace Engine {
class UiImage;
} // namespace Engine

namespace Client {

/// The lobby's level-group progress: a row of cells, one per level of the group, and the icons of
/// this group and the next. Bound to "levelGroup.cells" (whose children are the cells, each with
/// the special face, the default face and the icon as its first three children),
/// "levelGroup.icon" and "levelGroup.nextIcon".
class LevelGroupPopup : public Engine::Behaviour {
public:
    enum class CellType { Default = 0, Special = 1 };

    Engine::ObjectRef cellsParent;
    Engine::Ref<Engine::UiImage> groupIconImage;
    Engine::Ref<Engine::UiImage> nextGroupIconImage;

    void Bind();
    int GetCellsCount() const;
    void SetCellType(int i, CellType cellType);
    void SetCellColor(int i, const glm::vec4& color);
    /// Shows `sprite` as the cell's icon; an empty name hides the icon.
    void SetCellIcon(int i, const std::string& sprite);
    /// Shows the special face when `v` is true, the default face otherwise.
    void SetCellState(int i, bool v);

private:
    /// Child `child` of cell `i`, if the cell has it.
    Engine::SceneObject* CellPart(int i, std::size_t child) const;
};

} // namespace Client
