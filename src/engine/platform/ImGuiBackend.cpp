#include "engine/platform/ImGuiBackend.h"

#if SLINGSHOT_DEBUG_UI
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <string>
#endif

namespace Engine {

#if SLINGSHOT_DEBUG_UI
namespace {

/// Keeps names as ImGui wants them, NUL-terminated, without a new allocation each call.
class CString {
public:
    // The pointer is good until the next call on the same object, which reuses the buffer.
    const char* operator()(std::string_view text) {
        _text.assign(text);
        return _text.c_str();
    }

private:
    std::string _text;
};

class ImGuiWidgets final : public DebugWidgets {
public:
    void Text(std::string_view text) override {
        // Takes both ends of the text, so no terminator or copy is needed.
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
    }
    bool Button(std::string_view label) override { return ImGui::Button(_name(label)); }
    bool InputInt(std::string_view label, int& value) override {
        return ImGui::InputInt(_name(label), &value);
    }
    bool Choice(std::string_view label, int& index, std::span<const char* const> items) override {
        return ImGui::Combo(_name(label), &index, items.data(), int(items.size()));
    }
    void SameLine() override { ImGui::SameLine(); }
    bool Section(std::string_view title) override {
        return ImGui::CollapsingHeader(_name(title), ImGuiTreeNodeFlags_DefaultOpen);
    }

private:
    CString _name;
};

class ImGuiBackend final : public DebugUiBackend {
public:
    ImGuiBackend(SDL_Window* window, SDL_GLContext context) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr; // no imgui.ini in the working folder
        ImGui::StyleColorsDark();
        ImGui_ImplSDL2_InitForOpenGL(window, context);
#if SLINGSHOT_GLES
        ImGui_ImplOpenGL3_Init("#version 300 es");
#else
        ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
    }
    ~ImGuiBackend() override {
        // Reverse of the set-up: both backends need the context to shut down.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }

    void BeginFrame() override {
        // The backends go first, as ImGui::NewFrame uses the display size and input they supply.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
    }
    void DrawPanel(DebugPanel& panel) override {
        // Only a first placement; the user may move the window afterwards.
        ImGui::SetNextWindowPos({16, 16}, ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize({420, 560}, ImGuiCond_FirstUseEver);
        bool open = true;
        if (ImGui::Begin(_title(panel.Title()), &open))
            panel.Draw(_widgets);
        // Needed even when Begin returns false for a collapsed window. The close request waits
        // until after it, so the panel never reacts inside a half-built window.
        ImGui::End();
        if (!open)
            panel.OnCloseRequested();
    }
    void EndFrame() override {
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

private:
    ImGuiWidgets _widgets;
    CString _title;
};

} // namespace

std::unique_ptr<DebugUiBackend> CreateImGuiBackend(SDL_Window* window, SDL_GLContext context) {
    return std::make_unique<ImGuiBackend>(window, context);
}

bool ImGuiTakesEvent(const SDL_Event& event) {
    if (ImGui::GetCurrentContext() == nullptr)
        return false;
    // ImGui sees every event, but only the kinds listed below can be kept from the game. Releases
    // always pass, so a key pressed before ImGui took the keyboard does not stay down in the game.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

#else

std::unique_ptr<DebugUiBackend> CreateImGuiBackend(SDL_Window*, SDL_GLContext) {
    return nullptr;
}

bool ImGuiTakesEvent(const SDL_Event&) {
    return false;
}

#endif

} // namespace Engine
