/*
 * Opens `url` when the element on the same object is clicked. Awake subscribes, OnDestroy
 * unsubscribes, and Open does the work and logs any failure.
 */
#include "game/views/TextUrlLink.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SharedObjects.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiElement.h"

namespace Client {

void TextUrlLink::Awake() {
    // The callback captures `this`, so it must not outlast the behaviour. An object without an
    // element simply takes no clicks.
    if (auto* element = Object().GetBehaviour<Engine::UiElement>())
        _clickSubscription = element->OnPointerClick([this] { Open(); });
}

void TextUrlLink::OnDestroy() {
    if (auto* element = Object().GetBehaviour<Engine::UiElement>())
        element->Unsubscribe(_clickSubscription);
}

void TextUrlLink::Open() {
    Engine::UrlOpener* opener = Shared().Find<Engine::UrlOpener>();
    if (!opener) {
        Engine::Log::Error("TextUrlLink: this runtime opens no addresses");
        return;
    }
    // Text that does not count as a web address is treated as a page in the content directory.
    const Engine::Status opened =
        Engine::IsWebUrl(url) ? opener->Open(url)
                              : opener->OpenContentPage(Shared().Get<Engine::Paths>().ContentDir(), url);
    if (!opened)
        Engine::Log::Error("TextUrlLink on \"{}\": {}", Object().Name(), opened.Err().Text());
}

} // namespace Client
