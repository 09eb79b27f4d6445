#pragma once

#include "engine/scene/Behaviour.h"

/// Opens the advertising SDK's mediation debugger on every fifth press of its button.
class AppLovinDebugButton : public Engine::Behaviour {
public:
    int pressCount = 0; ///< Presses since the debugger last opened. [Limit: 0 to 4]

    /// Bound to the button's click.
    void OnPressed();
};
