#pragma once

#include "engine/core/Result.h"

#include <optional>

namespace Engine {

/// The local social-network SDK: initialisation that takes a while and can be set to fail, and the
/// advertiser-tracking flag. It logs what it is asked to do.
class SocialService {
public:
    /// `initSeconds`: real time from Init until it reports itself initialised. `initFails`: Init fails.
    SocialService(float initSeconds, bool initFails) : _initSeconds(initSeconds), _initFails(initFails) {}

    /// Starts initialising at real time `now`; an error when set to fail.
    Status Init(double now);
    /// Finishes the initialisation once its time has come.
    void Update(double now);
    bool IsInitialized() const { return _initialized; }
    void SetAdvertiserTrackingEnabled(bool enabled);
    std::optional<bool> AdvertiserTrackingEnabled() const { return _advertiserTracking; }

private:
    float _initSeconds;
    bool _initFails;
    std::optional<double> _readyAt;
    bool _initialized = false;
    std::optional<bool> _advertiserTracking;
};

} // namespace Engine
