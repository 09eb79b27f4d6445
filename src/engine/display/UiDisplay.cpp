/*
 * Connects the interface world to the runtime's frame: input is handed over at the InputApplied
 * stage and the canvases are drawn at the Interface stage. The display must be open first, since
 * its font and window are used here. Without a window no renderer is made, yet widgets still
 * receive input. The interface world is looked up by type in each stage, so a frame without one is
 * skipped.
 */
#include "engine/display/UiDisplay.h"

#include "engine/Runtime.h"
#include "engine/display/Display.h"
#include "engine/render/BakeCache.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiRenderFont.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiWorld.h"

namespace Engine {

// Defined here because the header only forward-declares the types that the unique_ptr members must
// be able to delete.
UiDisplay::UiDisplay() = default;

UiDisplay::~UiDisplay() {
    Close();
}

Status UiDisplay::Open(Runtime& runtime, Display& display) {
    _runtime = &runtime;
    _display = &display;
    UiWorld& ui = UiWorld::Install(runtime);
    if (Status loaded = ui.LoadContent(runtime.GetPaths().ContentDir(), BakeCache::Of(runtime.GetPaths()));
        !loaded)
        return loaded;
    if (RenderWorld* world = display.World(); world && world->GetFont().Loaded()) {
        _font = std::make_unique<UiRenderFont>(world->GetFont());
        ui.SetFont(_font.get());
    }
    if (display.GetWindow()) {
        Result<std::unique_ptr<UiRenderer>> renderer = CreateGlUiRenderer(display.World()->GetFont().Atlas());
        if (!renderer)
            return renderer.Err();
        _renderer = std::move(*renderer);
        ui.SetViewport(glm::vec2(display.GetWindow()->DrawableSize()));
        runtime.AddStage(FrameStage::Interface, [this](float) { Draw(); });
    }
    runtime.AddStage(FrameStage::InputApplied, [this](float) {
        if (UiWorld* world = _runtime->Shared().Find<UiWorld>()) {
            // The size is refreshed before the input, so the widgets are hit where this frame's
            // window shows them.
            if (_display && _display->GetWindow())
                world->SetViewport(glm::vec2(_display->GetWindow()->DrawableSize()));
            world->ProcessInput(_runtime->GetInput());
        }
    });
    return {};
}

void UiDisplay::Draw() {
    UiWorld* world = _runtime ? _runtime->Shared().Find<UiWorld>() : nullptr;
    if (!world || !_renderer || !_display || !_display->GetWindow())
        return;
    // The order matters: the draw list is built from the finished layout, and the renderer reads
    // that list.
    world->Layout();
    world->BuildDrawList();
    _renderer->Draw(world->DrawList(), world->Sprites(), world->Viewport());
}

void UiDisplay::Close() {
    _renderer.reset();
    // The interface world holds a plain pointer to the font, so it is taken back before the font
    // is freed. Once _runtime is null, a second call skips this.
    if (_runtime)
        if (UiWorld* world = _runtime->Shared().Find<UiWorld>())
            world->SetFont(nullptr);
    _font.reset();
    _display = nullptr;
    _runtime = nullptr;
}

} // namespace Engine
