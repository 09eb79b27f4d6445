/*
 * Opens an SDL window with a GL context and turns SDL's events into the game's own. Window::Open
 * makes an SdlWindow and runs its Open, which starts the video system, sets the GL attributes and
 * then creates the window and the context, in that order. PollEvents empties the event queue: Dear
 * ImGui has first pick, then mouse, touch and keys go to Input, focus and quit to the callbacks.
 * Mouse and touch both arrive as one pointer in drawable pixels with y up, through ToPixels and
 * Touch.
 */
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/ImGuiBackend.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GlDialect.h"

#include <SDL.h>
#include <fmt/format.h>
#include <glm/common.hpp>
#include <string>
#include <string_view>

namespace Engine {

namespace {

class SdlWindow final : public Window {
public:
    ~SdlWindow() override;
    Status Open(const WindowOptions& options);

    void PollEvents(Input& input, const WindowCallbacks& callbacks) override;
    void Present() override { SDL_GL_SwapWindow(_window); }
    glm::ivec2 DrawableSize() const override;
    std::unique_ptr<DebugUiBackend> OpenDebugUi() override { return CreateImGuiBackend(_window, _context); }
    double Seconds() const override {
        // Counter ticks divided by ticks per second. The zero point is arbitrary, so only
        // differences between two calls mean anything.
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }
    // Cut to whole milliseconds: 0.0169 s sleeps for 16 ms. The test keeps a negative time, such
    // as a frame already over its budget, out of the conversion to unsigned.
    void Sleep(double seconds) const override {
        if (seconds > 0) {
            SDL_Delay(static_cast<Uint32>(seconds * 1000));
        }
    }

private:
    /// Window coordinates (y down) to drawable pixels with y up.
    glm::vec2 ToPixels(float x, float y) const;
    void Touch(const SDL_TouchFingerEvent& finger, Input& input);

    // Both stay null until Open gets that far; the destructor relies on it after a failed Open.
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    // Means something only while _fingerDown is true; no id value is reserved for "no finger".
    SDL_FingerID _finger = 0;
    bool _fingerDown = false;
};

// Undoes Open backwards: the context goes before the window it was made on. The null checks cover
// an Open that stopped halfway.
SdlWindow::~SdlWindow() {
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Status SdlWindow::Open(const WindowOptions& options) {
    // Touch drives the pointer itself; SDL's mouse events made from touches would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other direction is off as well: a click that also came as a finger would reach both the
    // mouse and the touch cases of PollEvents.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Error{"", "the video system", "SDL's video system started", SDL_GetError()};
    // Without a display SDL falls back to drivers that draw nowhere: a player would get a game that
    // runs unseen. Only hidden windows (benchmarks, tests) may render offscreen.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.hidden && (driver == "offscreen" || driver == "dummy"))
        return Error{"", "the window", "a display to open it on (run with --headless, or under xvfb-run)",
                     "no display: DISPLAY and WAYLAND_DISPLAY are not set, the video driver is \"" +
                         std::string(driver) + "\""};
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    if (GlDialect::kEs) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed the drawable may have more pixels than the window has units; ToPixels
    // makes up the difference.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (_window == nullptr)
        return Error{"", "the window", fmt::format("a window of {}x{} pixels", options.width, options.height),
                     SDL_GetError()};
    _context = SDL_GL_CreateContext(_window);
    // Returning here leaves the window in _window, for the destructor to destroy.
    if (_context == nullptr)
        return Error{"", "the GL context",
                     GlDialect::kEs ? "an OpenGL ES 3.0 context" : "an OpenGL 3.3 core context",
                     SDL_GetError()};
    // The glGetString calls below need a current context, and so does whatever draws afterwards.
    SDL_GL_MakeCurrent(_window, _context);
    SDL_GL_SetSwapInterval(0); // the runtime caps the frame rate itself
    Log::Info("Window {}x{} with {} on {}", options.width, options.height,
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return {};
}

// At least 1 each way, so that ratios such as Camera::Aspect never divide by zero.
glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

// Mouse events count in window units from the top-left corner. In a 1280x720 window with a
// 2560x1440 drawable the scale is 2, so (100, 50) becomes (200, (720 - 50) * 2) = (200, 1340). The
// floor of 1 guards the division against a window of size zero.
glm::vec2 SdlWindow::ToPixels(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    const glm::vec2 scale = glm::vec2(DrawableSize()) / glm::max(glm::vec2(w, h), glm::vec2(1));
    return {x * scale.x, (static_cast<float>(h) - y) * scale.y};
}

// On a 1280x720 drawable a finger at (0.25, 0.25) lands at (320, 540): y is flipped, and so is the
// sign of dy.
void SdlWindow::Touch(const SDL_TouchFingerEvent& finger, Input& input) {
    // Finger coordinates are fractions of the window; only the first finger down is the pointer.
    const glm::vec2 size = DrawableSize();
    const glm::vec2 position{finger.x * size.x, (1 - finger.y) * size.y};
    // A second finger fails this test and then the id test below, so it is ignored. It does not
    // take over when the first lifts either; the pointer comes back only with a new
    // SDL_FINGERDOWN.
    if (finger.type == SDL_FINGERDOWN && !_fingerDown) {
        _fingerDown = true;
        _finger = finger.fingerId;
        input.Push(InputEvent::PointerDown(position));
    } else if (_fingerDown && finger.fingerId == _finger) {
        if (finger.type == SDL_FINGERMOTION) {
            input.Push(InputEvent::PointerMove(position, {finger.dx * size.x, -finger.dy * size.y}));
        } else if (finger.type == SDL_FINGERUP) {
            _fingerDown = false;
            input.Push(InputEvent::PointerUp(position));
        }
    }
}

void SdlWindow::PollEvents(Input& input, const WindowCallbacks& callbacks) {
    // Calling an empty std::function throws, so both callbacks may be left unset and are tested
    // first.
    auto focus = [&](bool focused) {
        if (callbacks.onFocus) {
            callbacks.onFocus(focused);
        }
    };
    auto quit = [&] {
        if (callbacks.onQuit) {
            callbacks.onQuit();
        }
    };
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Asked before the switch, so a click or key that ImGui takes never reaches Input.
        if (ImGuiTakesEvent(event))
            continue;
        switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit();
            break;
        // Phones send no focus event that can be relied on here, so going to the background and
        // coming back are reported as focus lost and gained.
        case SDL_APP_WILLENTERBACKGROUND:
            focus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            focus(true);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                focus(false);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                focus(true);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes from touches carry this id; they are dropped even if the
            // hint set in Open has no effect. Other buttons are not the pointer.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                const glm::vec2 p =
                    ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                input.Push(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(p)
                                                             : InputEvent::PointerUp(p));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                const glm::vec2 p =
                    ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                // ToPixels is meant for positions and adds the window's height in its flip;
                // subtracting the mapped origin cancels that. At scale 2 a relative move of (10,
                // 5) gives (20, -10).
                const glm::vec2 origin = ToPixels(0, 0);
                const glm::vec2 delta =
                    ToPixels(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)) -
                    origin;
                input.Push(InputEvent::PointerMove(p, delta));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Touch(event.tfinger, input);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key repeats its SDL_KEYDOWN; only the first one counts, so each press gives
            // one KeyDown. The name comes from SDL_GetKeyName, the same spelling that IsKeyName
            // accepts.
            if (event.key.repeat == 0) {
                input.Push(InputEvent::Key(event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown
                                                                     : InputEvent::Type::KeyUp,
                                           SDL_GetKeyName(event.key.keysym.sym)));
            }
            break;
        default:
            break;
        }
    }
}

} // namespace

// SDL wants a zero-terminated name, which a string_view does not promise, hence the copy. "f3"
// finds the key F3, but its name "F3" differs, so the answer is false.
bool Window::IsKeyName(std::string_view name) {
    const std::string text(name);
    const SDL_Keycode key = SDL_GetKeyFromName(text.c_str());
    // SDL finds keys whatever the case; the game compares names exactly, so only SDL's own spelling counts.
    return key != SDLK_UNKNOWN && text == SDL_GetKeyName(key);
}

// On failure `window` goes out of scope here, and its destructor frees whatever Open had already
// made.
Result<std::unique_ptr<Window>> Window::Open(const WindowOptions& options) {
    auto window = std::make_unique<SdlWindow>();
    if (Status opened = window->Open(options); !opened)
        return opened.Err();
    return std::unique_ptr<Window>(std::move(window));
}

} // namespace Engine
