#pragma once

#include "engine/core/Result.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiLayoutLoader.h"
#include "engine/ui/UiSpriteAtlas.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Input;
class Runtime;
class UiCanvas;
class UiElement;

/// The interface side of the runtime: the enabled canvases, the sprite atlas, the materials and
/// the font, the press in progress and the frame's draw list. It lives as a feature of the
/// persistent scene, so every scene's canvases find it.
class UiWorld {
public:
    UiWorld();

    /// Creates the interface world of `runtime`.
    static UiWorld& Install(Runtime& runtime);

    /// Loads ui/sprites.json under `contentDir`, then reads and checks every other file of ui/ as an
    /// interface layout named after its file ("ui/Level.json" is "Level"), or names the first fault.
    /// The drawn sprites are kept in `cache`.
    Status LoadContent(const std::filesystem::path& contentDir, const BakeCache& cache = {});
    /// The checked layout called `name`, or nullptr.
    const UiLayout* FindLayout(std::string_view name) const;
    const std::map<std::string, UiLayout, std::less<>>& Layouts() const { return _layouts; }
    UiSpriteAtlas& Sprites() { return _sprites; }
    const UiSpriteAtlas& Sprites() const { return _sprites; }
    /// The material called `name` ("grayscale" always exists), or nullptr.
    const UiMaterial* FindMaterial(std::string_view name) const;
    const UiMaterial& AddMaterial(UiMaterial material);
    /// The font that labels draw with; nullptr draws no text (headless).
    void SetFont(const UiFont* font) { _font = font; }

    void Add(UiCanvas& canvas);
    void Remove(UiCanvas& canvas);
    /// Enabled canvases, lowest sort order first.
    const std::vector<UiCanvas*>& Canvases() const { return _canvases; }

    /// The window size in pixels that canvases lay out for.
    void SetViewport(glm::vec2 pixels) { _viewport = glm::max(pixels, glm::vec2(1)); }
    glm::vec2 Viewport() const { return _viewport; }

    /// Lays every enabled canvas out for the viewport.
    void Layout();
    /// The frame's step after input: lays every canvas out, then gives this frame's press and
    /// release to the topmost widget under the pointer (pointer-down at the press, click at a
    /// release over the widget pressed).
    void ProcessInput(const Input& input);
    /// True while the press in progress (or the one released this frame) began on a widget that
    /// takes presses: that press, its hold and its release belong to the interface.
    bool PressTakenByInterface() const { return _pressTaken; }
    /// The widget that reacts to a press at `pixel`: the topmost one hit, or the nearest of its
    /// parents that handles presses; nullptr when nothing is hit or the hit widget blocks.
    UiElement* PressTarget(glm::vec2 pixel) const;
    /// The topmost widget hit at `pixel` over every canvas, or nullptr.
    UiElement* HitTest(glm::vec2 pixel) const;

    /// The topmost visible widget called `name` over every canvas, or nullptr.
    UiElement* FindVisible(std::string_view name) const;
    /// The first widget called `name` over every canvas, visible or not, or nullptr.
    UiElement* Find(std::string_view name) const;
    /// The canvas a widget belongs to.
    static UiCanvas* CanvasOf(const UiElement& element);

    /// Rebuilds the draw list from every canvas.
    void BuildDrawList();
    const UiDrawList& DrawList() const { return _drawList; }

private:
    UiSpriteAtlas _sprites;
    std::map<std::string, UiLayout, std::less<>> _layouts;
    std::deque<UiMaterial> _materials; ///< A deque: graphics keep pointers to its entries.
    const UiFont* _font = nullptr;
    std::vector<UiCanvas*> _canvases;
    glm::vec2 _viewport{1280, 720};
    Ref<UiElement> _pressed;
    bool _pressTaken = false;
    UiDrawList _drawList;
};

} // namespace Engine
