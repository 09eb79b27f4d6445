/*
 * Counts button presses from 0; the press that finds 4 restarts the count and opens the debugger
 * if an SDK is installed.
 */
#include "game/services/AppLovinDebugButton.h"

#include "engine/ads/AdsSdk.h"
#include "engine/core/Log.h"
#include "engine/core/SharedObjects.h"

void AppLovinDebugButton::OnPressed() {
    if (pressCount++ != 4)
        return;
    pressCount = 0;
    Engine::Log::Info("ShowMediationDebugger");
    if (Engine::AdsSdk* sdk = Shared().Find<Engine::AdsSdk>())
        sdk->ShowMediationDebugger();
}
