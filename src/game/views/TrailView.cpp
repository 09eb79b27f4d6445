/*
 * Looks up the trail renderer once on waking and, if there is one, empties it on every reset.
 */
#include "game/views/TrailView.h"

#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"

namespace Client {

void TrailView::Awake() {
    _trailRenderer = Object().GetBehaviour<Engine::TrailRenderer>();
}

void TrailView::ResetForPool() {
    if (Engine::TrailRenderer* renderer = _trailRenderer.Get())
        renderer->Clear();
}

} // namespace Client
