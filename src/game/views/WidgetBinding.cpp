/*
 * Finds layout widgets by name and logs the ones that are missing, leaving the caller a null to
 * handle.
 */
#include "game/views/WidgetBinding.h"

#include "engine/core/Log.h"

namespace Client::WidgetBinding {
namespace {

Engine::SceneObject* FindBelow(const Engine::SceneObject& root, std::string_view name) {
    for (Engine::SceneObject* child : root.Children()) {
        if (child->Name() == name)
            return child;
        // A child's whole subtree comes before its next sibling, so among equal names a deep match
        // under the first child wins over a direct second child.
        if (Engine::SceneObject* found = FindBelow(*child, name))
            return found;
    }
    return nullptr;
}

} // namespace

Engine::SceneObject* Find(const Engine::SceneObject& root, std::string_view name, std::string_view view) {
    Engine::SceneObject* found = FindBelow(root, name);
    if (!found)
        Engine::Log::Error("{}: the layout has no widget \"{}\" under \"{}\"", view, name, root.Name());
    return found;
}

void ReportMissingBehaviour(std::string_view name, std::string_view view) {
    Engine::Log::Error("{}: the widget \"{}\" is not of the kind the view needs", view, name);
}

} // namespace Client::WidgetBinding
