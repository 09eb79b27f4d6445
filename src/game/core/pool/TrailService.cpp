/*
 * Takes trails from a pool and sets their scale, parent and position again on each request,
 * because a reused trail keeps what it had when recycled.
 */
#include "game/core/pool/TrailService.h"

#include "engine/core/Log.h"
#include "game/views/TrailView.h"

namespace Tavrine {

Engine::SceneObject& TrailService::Instantiate(const Engine::Template& prefab, Engine::SceneObject* parent,
                                               const glm::vec3& localPosition) {
    Engine::SceneObject& trail = _pool.Instantiate(prefab);
    trail.SetLocalScale({1, 1, 1});
    trail.SetParent(parent, false);
    // Set after the parent, since the position is relative to it.
    trail.SetLocalPosition(localPosition);
    if (Client::TrailView* view = trail.GetBehaviour<Client::TrailView>())
        view->ResetForPool();
    else
        Engine::Log::Error("TrailService: the template \"{}\" has no TrailView", prefab.Name());
    return trail;
}

} // namespace Tavrine
