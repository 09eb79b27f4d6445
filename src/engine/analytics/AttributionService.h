#pragma once

namespace Engine {

/// The local install-attribution SDK: creating its scene object starts it; a stop switch.
class AttributionService {
public:
    void Start();
    bool IsStarted() const { return _started; }
    void Stop(bool stopped);
    bool IsStopped() const { return _stopped; }

private:
    bool _started = false;
    bool _stopped = false;
};

} // namespace Engine
