#include "game/views/TextUrlLink.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiElement.h"

namespace Client {

void TextUrlLink::Awake() {
    if (auto* element = Object().GetBehaviour<Engine::UiElement>())
        _clickSubscription = element->OnPointerClick([this] { Open(); });
}

void TextUrlLink::OnDestroy() {
    if (auto* element = Object().GetBehaviour<Engine::UiElement>())
        element->Unsubscribe(_clickSubscription);
}

void TextUrlLink::Open() {
    Engine::UrlOpener* opener = Engine::UrlOpener::Of(GetRuntime());
    if (!opener) {
        Engine::Log::Error("TextUrlLink: this runtime opens no addresses");
        return;
    }
    Engine::Runtime& runtime = GetRuntime();
    const Engine::Status opened = Engine::IsWebUrl(url)
                                      ? opener->Open(url)
                                      : opener->OpenContentPage(runtime.GetPaths().ContentDir(), url);
    if (!opened)
        Engine::Log::Error("TextUrlLink on \"{}\": {}", Object().Name(), opened.Err().Text());
}

} // namespace Client
