#include "game/services/AppLovinDebugButton.h"

#include "engine/Runtime.h"
#include "engine/ads/AdsSdk.h"
#include "engine/core/Log.h"

void AppLovinDebugButton::OnPressed() {
    if (pressCount++ != 4)
        return;
    pressCount = 0;
    Engine::Log::Info("ShowMediationDebugger");
    if (Engine::AdsSdk* sdk = Engine::AdsSdk::Find(GetRuntime()))
        sdk->ShowMediationDebugger();
}
