#pragma once

#include "engine/core/Result.h"

#include <memory>
#include <string>

namespace Engine {

class Display;
class Runtime;
class UiFont;
class UiRenderer;

/// Plugs the interface into a runtime and its display: installs the interface world with the
/// sprites of content/ui/sprites.json and the render world's font, hands each frame's input to
/// the widgets right after it takes effect, and draws the canvases over every frame shown (the
/// Interface stage).
class UiDisplay {
public:
    UiDisplay();
    ~UiDisplay();
    UiDisplay(const UiDisplay&) = delete;
    UiDisplay& operator=(const UiDisplay&) = delete;

    /// Names the file and place of a broken interface content, or the failure of its renderer.
    Status Open(Runtime& runtime, Display& display);
    /// Frees the GPU side; call before the display closes.
    void Close();

private:
    void Draw();

    Runtime* _runtime = nullptr;
    Display* _display = nullptr;
    std::unique_ptr<UiFont> _font;
    std::unique_ptr<UiRenderer> _renderer;
};

} // namespace Engine
