/*
 * Opens a window and a renderer, installs the render world and hooks all three into the runtime's
 * frame stages. Open must succeed before Run, which lets the runtime drive the stages. The stages
 * capture this object, so it must stay alive while frames run. After Close they find no window and
 * do nothing.
 */
#include "engine/display/Display.h"

#include "engine/Runtime.h"
#include "engine/render/BakeCache.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

Display::~Display() {
    Close();
}

Status Display::Open(Runtime& runtime, const DisplayOptions& options,
                     const std::filesystem::path& contentDir) {
    _runtime = &runtime;
    _options = options;
    if (!options.headless) {
        auto window = Window::Open(options.window);
        if (!window) {
            // An early return leaves what is already open in the members, where Close or the
            // destructor frees it.
            return window.Err();
        }
        _window = std::move(*window);
    }
    _world = &RenderWorld::Install(runtime, nullptr);
    if (Status loaded = _world->LoadContent(contentDir, BakeCache::Of(runtime.GetPaths())); !loaded) {
        return loaded;
    }
    if (options.headless) {
        _world->SetRenderer(CreateNullRenderer());
    } else {
        Result<std::unique_ptr<Renderer>> renderer = CreateGlRenderer(_world->Materials(), _world->GetFont());
        if (!renderer) {
            return renderer.Err();
        }
        _world->SetRenderer(std::move(*renderer));
        // Gives the world a size before the first frame; the Render stage asks again each frame,
        // so a resized window is followed.
        _world->SetViewport(_window->DrawableSize());
    }

    runtime.AddStage(FrameStage::Input, [this](float) {
        if (_window) {
            WindowCallbacks callbacks;
            callbacks.onFocus = [this](bool focused) { _runtime->NotifyFocus(focused); };
            callbacks.onQuit = [this] { _runtime->RequestQuit(); };
            _window->PollEvents(_runtime->GetInput(), callbacks);
        }
    });
    runtime.AddStage(FrameStage::Render, [this](float) {
        if (!Draws())
            return;
        _world->SetViewport(_window->DrawableSize());
        _world->Render(_runtime->GetTime().time);
    });
    runtime.AddStage(FrameStage::Present, [this](float) {
        if (Draws())
            _window->Present();
    });
    return {};
}

bool Display::Draws() const {
    return _window && _world != nullptr && _world->GetRenderer();
}

std::uint64_t Display::Run(double maxSeconds, float fixedDelta, bool uncapped) {
    // Fixed steps need no clock, so the same frames can be run with or without drawing; the last
    // argument tells the runtime which it is.
    if (!_window || uncapped) {
        return _runtime->RunFixed(fixedDelta, maxSeconds, Draws());
    }
    // The window supplies both the clock and the sleep that pace the real-time loop.
    Window& window = *_window;
    return _runtime->RunRealTime([&window] { return window.Seconds(); },
                                 [&window](double seconds) { window.Sleep(seconds); }, maxSeconds);
}

void Display::Close() {
    if (_world != nullptr) {
        // The renderer goes while its window still exists. Clearing the pointer makes a second
        // Close, such as the destructor's, harmless.
        _world->ReleaseRenderer();
        _world = nullptr;
    }
    _window.reset();
}

} // namespace Engine
