/*
 * Simulates an SDK whose start takes time: Init stores the moment it will be ready, and Update
 * compares the time it is given with that moment. Both must therefore be given times from the same
 * clock.
 */
#include "engine/analytics/SocialService.h"

#include "engine/core/Log.h"

namespace Engine {

Status SocialService::Init(double now) {
    if (_initFails)
        return Error{"Social", "", "an SDK that initialises", "a failure to initialise"};
    if (_readyAt || _initialized) {
        Log::Info("Social: already initialising");
        return {};
    }
    Log::Info("Social: initialising");
    _readyAt = now + _initSeconds;
    // Lets a delay of zero finish within Init itself.
    Update(now);
    return {};
}

void SocialService::Update(double now) {
    if (_initialized || !_readyAt || now < *_readyAt)
        return;
    _initialized = true;
    Log::Info("Social: initialised");
}

void SocialService::SetAdvertiserTrackingEnabled(bool enabled) {
    _advertiserTracking = enabled;
    Log::Info("Social: advertiser tracking {}", enabled ? "enabled" : "disabled");
}

} // namespace Engine
