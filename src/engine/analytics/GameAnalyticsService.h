#pragma once

#include "engine/core/Result.h"

namespace Engine {

/// The local game-analytics SDK. Like such SDKs, it needs its scene object before it can initialise.
class GameAnalyticsService {
public:
    /// Initialises; an error when its scene object does not exist.
    Status Initialize();
    bool IsInitialized() const { return _initialized; }
    void SetEnabledEventSubmission(bool enabled);
    bool EventSubmissionEnabled() const { return _eventSubmission; }

    /// Its scene object woke or went away.
    void SetObjectPresent(bool present) { _objectPresent = present; }
    bool ObjectPresent() const { return _objectPresent; }

private:
    bool _objectPresent = false;
    bool _initialized = false;
    bool _eventSubmission = true;
};

} // namespace Engine
