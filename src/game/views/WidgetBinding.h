#pragma once

#include "engine/scene/SceneObject.h"

#include <string_view>

namespace Client::WidgetBinding {

/// The first object called `name` below `root`, depth first; nullptr, with an error line naming
/// `view`, when the layout has none.
Engine::SceneObject* Find(const Engine::SceneObject& root, std::string_view name, std::string_view view);

/// The `T` behaviour of the widget called `name` below `root`; nullptr, with an error line, when
/// the widget or its behaviour is missing.
template <class T> T* Get(const Engine::SceneObject& root, std::string_view name, std::string_view view);

void ReportMissingBehaviour(std::string_view name, std::string_view view);

template <class T> T* Get(const Engine::SceneObject& root, std::string_view name, std::string_view view) {
    Engine::SceneObject* object = Find(root, name, view);
    if (!object)
        return nullptr;
    T* behaviour = object->GetBehaviour<T>();
    if (!behaviour)
        ReportMissingBehaviour(name, view);
    return behaviour;
}

/// Shows or hides `object` when it is still there.
inline void SetActive(Engine::SceneObject* object, bool active) {
    if (object)
        object->SetActive(active);
}

} // namespace Client::WidgetBinding
