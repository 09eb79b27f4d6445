/*
 * Holds the state the interface shares across canvases and drives it through a frame. ProcessInput
 * lays the canvases out and turns the mouse button into pointer-down, up and click calls, and
 * BuildDrawList then collects what the canvases draw. Canvases are kept in ascending sort order,
 * so drawing runs forwards and the search for the topmost hit runs backwards.
 */
#include "engine/ui/UiWorld.h"

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"

#include <algorithm>

namespace Engine {

UiWorld::UiWorld() {
    AddMaterial({"grayscale", true, 1.0f});
}

UiWorld& UiWorld::Install(Runtime& runtime) {
    return runtime.Shared().Add<UiWorld>();
}

// Sprites come first, so they are in place when the layout loader is handed this world. Sprite
// names can be placed only once, so a repeated call fails at the first name already in the atlas.
Status UiWorld::LoadContent(const std::filesystem::path& contentDir, const BakeCache& cache) {
    const std::filesystem::path folder = contentDir / "ui";
    if (Status loaded = _sprites.LoadFile(folder / "sprites.json", cache); !loaded)
        return loaded;
    std::vector<std::filesystem::path> files;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
        if (entry.is_regular_file() && entry.path().extension() == ".json" &&
            entry.path().stem() != "sprites")
            files.push_back(entry.path());
    if (code)
        return Error{folder.string(), "", "a folder that can be listed", code.message()};
    // Directory order is unspecified; sorting makes the first fault reported the same on each run.
    std::sort(files.begin(), files.end());
    std::map<std::string, UiLayout, std::less<>> layouts;
    for (const std::filesystem::path& file : files) {
        auto layout = UiLayoutLoader::Read(file, *this);
        if (!layout)
            return layout.Err();
        layouts.emplace(file.stem().string(), std::move(layout).Value());
    }
    // Replaced only after every file was read, so a faulty layout leaves the earlier set in use.
    _layouts = std::move(layouts);
    return {};
}

const UiLayout* UiWorld::FindLayout(std::string_view name) const {
    const auto it = _layouts.find(name);
    return it == _layouts.end() ? nullptr : &it->second;
}

const UiMaterial* UiWorld::FindMaterial(std::string_view name) const {
    for (const UiMaterial& material : _materials)
        if (material.name == name)
            return &material;
    return nullptr;
}

const UiMaterial& UiWorld::AddMaterial(UiMaterial material) {
    // Overwrites an entry of the same name in place, so graphics that point to it see the new
    // values.
    for (UiMaterial& existing : _materials)
        if (existing.name == material.name)
            return existing = std::move(material);
    return _materials.emplace_back(std::move(material));
}

void UiWorld::Add(UiCanvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) != _canvases.end())
        return;
    _canvases.push_back(&canvas);
    // Canvases of equal order stay in the order they were added, the latest on top. A later change
    // of sortOrder takes effect only when another canvas is added.
    std::stable_sort(_canvases.begin(), _canvases.end(),
                     [](const UiCanvas* a, const UiCanvas* b) { return a->sortOrder < b->sortOrder; });
}

// A canvas has to be removed before it is destroyed, since the list holds plain pointers. Removing
// one that is not listed does nothing.
void UiWorld::Remove(UiCanvas& canvas) {
    std::erase(_canvases, &canvas);
}

UiElement* UiWorld::HitTest(glm::vec2 pixel) const {
    for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it)
        if (UiElement* hit = (*it)->HitTest(pixel))
            return hit;
    return nullptr;
}

UiElement* UiWorld::PressTarget(glm::vec2 pixel) const {
    UiElement* hit = HitTest(pixel);
    // Climbs from the widget hit, so a press on a label inside a button reaches the button. The
    // canvas's own object is still asked before the climb stops there.
    for (SceneObject* object = hit ? &hit->Object() : nullptr; object; object = object->Parent()) {
        UiElement* element = object->GetBehaviour<UiElement>();
        if (element && element->HandlesPointer())
            return element;
        if (object->GetBehaviour<UiCanvas>())
            break;
    }
    return nullptr;
}

void UiWorld::Layout() {
    for (UiCanvas* canvas : _canvases)
        canvas->Layout(_viewport);
}

void UiWorld::ProcessInput(const Input& input) {
    // Hit tests below need the rectangles of this frame.
    Layout();
    const glm::vec2 pointer = input.MousePosition();
    if (input.GetMouseButtonDown(0)) {
        UiElement* target = PressTarget(pointer);
        _pressed = target;
        // Written only at a press, so it still holds in the frame of the release and until the
        // next press.
        _pressTaken = target != nullptr;
        if (target)
            target->NotifyPointerDown();
    }
    if (input.GetMouseButtonUp(0)) {
        UiElement* pressed = _pressed.Get();
        // Cleared before the calls below, so their handlers already find no press in progress.
        _pressed.Reset();
        if (pressed) {
            pressed->NotifyPointerUp();
            // The up handler may have deactivated the widget, so that is checked again. A release
            // elsewhere gives the pointer-up but no click.
            if (pressed->Object().ActiveInHierarchy() && PressTarget(pointer) == pressed)
                pressed->NotifyPointerClick();
        }
    }
}

UiElement* UiWorld::FindVisible(std::string_view name) const {
    for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it)
        if (UiElement* found = (*it)->FindVisible(name))
            return found;
    return nullptr;
}

// Searches from the lowest canvas up, the reverse of FindVisible, so a name used on two canvases
// can give different widgets.
UiElement* UiWorld::Find(std::string_view name) const {
    for (UiCanvas* canvas : _canvases)
        if (UiElement* found = canvas->Find(name))
            return found;
    return nullptr;
}

UiCanvas* UiWorld::CanvasOf(const UiElement& element) {
    return element.Object().GetBehaviourInParent<UiCanvas>();
}

// Starts from an empty list and draws the lowest canvas first, so later ones cover it. It does not
// call Layout itself.
void UiWorld::BuildDrawList() {
    _drawList.Clear();
    for (UiCanvas* canvas : _canvases) {
        const UiDrawContext context{_sprites, _font, canvas->WorldToPixels()};
        canvas->Draw(_drawList, context);
    }
}

} // namespace Engine
