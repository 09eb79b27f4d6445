#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace Client {

/// A text that opens `url` with the platform's opener when its widget is clicked.
class TextUrlLink : public Engine::Behaviour {
public:
    std::string url; ///< A web address, or an .html page of the content folder ("legal/privacy.html").

    void Awake() override;
    void OnDestroy() override;

private:
    void Open();

    int _clickSubscription = 0;
};

} // namespace Client
