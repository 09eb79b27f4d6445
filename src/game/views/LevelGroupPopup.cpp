/*
 * Drives a row of level cells that are told apart only by their position among the children of one
 * parent. Bind looks up that parent and the two group icons and has to run first; the setters then
 * reach a cell's faces and icon through CellPart.
 */
#include "game/views/LevelGroupPopup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "game/views/GameWidgets.h"
#include "game/views/WidgetBinding.h"

namespace Client {
namespace {
constexpr const char* kView = "LevelGroupPopup";
// Positions of the parts among a cell's children, so reordering those children in the content
// breaks the popup.
constexpr std::size_t kSpecialFace = 0, kDefaultFace = 1, kIcon = 2;
} // namespace

void LevelGroupPopup::Bind() {
    using namespace WidgetBinding;
    const Engine::SceneObject& root = Object();
    cellsParent = Find(root, Widgets::levelGroupCells, kView);
    groupIconImage = Get<Engine::UiImage>(root, Widgets::levelGroupIcon, kView);
    nextGroupIconImage = Get<Engine::UiImage>(root, Widgets::levelGroupNextIcon, kView);
}

int LevelGroupPopup::GetCellsCount() const {
    const Engine::SceneObject* cells = cellsParent.Get();
    return cells ? int(cells->Children().size()) : 0;
}

// Gives nullptr for an index outside the row or a cell with too few children: with 5 cells `i` = 5
// is refused, and a cell of two children has no part 2.
Engine::SceneObject* LevelGroupPopup::CellPart(int i, std::size_t child) const {
    const Engine::SceneObject* cells = cellsParent.Get();
    if (!cells || i < 0 || std::size_t(i) >= cells->Children().size())
        return nullptr;
    const auto& parts = cells->Children()[std::size_t(i)]->Children();
    return child < parts.size() ? parts[child] : nullptr;
}

void LevelGroupPopup::SetCellType(int i, CellType cellType) {
    SetCellState(i, cellType == CellType::Special);
}

// Both faces are set in one call, so a cell that is reused never keeps the old face on.
void LevelGroupPopup::SetCellState(int i, bool v) {
    WidgetBinding::SetActive(CellPart(i, kSpecialFace), v);
    WidgetBinding::SetActive(CellPart(i, kDefaultFace), !v);
}

// Tints the hidden face too, so the colour holds when SetCellState swaps the faces later.
void LevelGroupPopup::SetCellColor(int i, const glm::vec4& color) {
    for (std::size_t face : {kSpecialFace, kDefaultFace})
        if (Engine::SceneObject* part = CellPart(i, face))
            if (auto* image = part->GetBehaviour<Engine::UiImage>())
                image->color = color;
}

void LevelGroupPopup::SetCellIcon(int i, const std::string& sprite) {
    Engine::SceneObject* icon = CellPart(i, kIcon);
    WidgetBinding::SetActive(icon, !sprite.empty());
    if (auto* image = icon ? icon->GetBehaviour<Engine::UiImage>() : nullptr)
        image->sprite = sprite;
}

} // namespace Client
